// Platform: facts about the device and the app the game asks for: platform kind (with posing as
// another), device language, app version and identifier, the user's data folders, opening URLs
// safely, quitting, target frame rate, quality level and the screen.
#pragma once

#include "engine/platform/app_identity.h"
#include "engine/platform/app_loop.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/device_language.h"
#include "engine/platform/platform_kind.h"
#include "engine/platform/platform_options.h"
#include "engine/platform/quality_level.h"
#include "engine/platform/screen.h"
#include "engine/platform/url_opener.h"

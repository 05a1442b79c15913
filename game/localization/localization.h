// Localization: the game's language (stored, first taken from the device, stepped by the
// parents' menu), the per-language text collections, and the components that swap texts
// and pictures when the language changes; apart from those, the keyed text and image tables.
#pragma once

#include "game/localization/change_image_with_language.h"
#include "game/localization/change_text_with_language.h"
#include "game/localization/language_kit.h"
#include "game/localization/localization_keyed.h"
#include "game/localization/localization_manager.h"
#include "game/localization/localized_text_collection.h"
#include "game/localization/supported_language.h"
#include "game/localization/unique_id.h"

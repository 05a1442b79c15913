// Scene files: a JSON reader that keeps lines, the registry of scene-set fields (components,
// structs, enums, data assets), the two-phase whole-or-nothing loader of scenes and prefabs,
// the per-runtime scene manager and the content checker. Components register their fields once,
// from a static object in their own source file; the loader fills them.
#pragma once

#include "engine/resources/resources.h"
#include "engine/scene/content_check.h"
#include "engine/scene/json_reader.h"
#include "engine/scene/scene_event.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/type_registry.h"

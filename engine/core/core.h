// Core: scene objects with transforms and ordered children, components with their life
// cycle, weak references, scenes, the runtime and its frame loop, time, routines and the
// game's random source. Everything else in the engine stands on this module.
#pragma once

#include "engine/core/component.h"
#include "engine/core/random.h"
#include "engine/core/routine.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/service.h"
#include "engine/core/time.h"
#include "engine/core/tracked.h"
#include "engine/core/transform.h"

// Input: the queue of raw pointer and key events the platform pushes, 2D touch boxes on
// objects, a touch raycaster per camera, and the event system that turns each pointer into
// press, release, click and drag events on the object under it (UI providers first). A
// gesture can be handed from one object to another mid-drag.
#pragma once

#include "engine/input/box_collider_2d.h"
#include "engine/input/event_system.h"
#include "engine/input/input_queue.h"
#include "engine/input/pointer_event_data.h"
#include "engine/input/pointer_handlers.h"
#include "engine/input/pointer_hit.h"
#include "engine/input/touch_raycaster.h"

// Tweens: values, transforms and component colours animated over time with standard ease
// curves, delays, loops (restart or yoyo) and callbacks; sequences of tweens, intervals and
// callbacks (also the game's timer). One pooled manager per runtime advances them in the
// Tweens stage of each frame; handles are generation-checked and never dangle.
#pragma once

#include "engine/tween/component_tweens.h"
#include "engine/tween/ease.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_handle.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/value_tweens.h"

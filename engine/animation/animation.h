// Animation: keyframed clips as data (child transforms and active flags over time, events at
// times) read from JSON, and the Animator, a per-object player of named states that applies
// them every frame and calls the operations its object's components register for the events.
#pragma once

#include "engine/animation/animation_clip.h"
#include "engine/animation/animation_curve.h"
#include "engine/animation/animation_event.h"
#include "engine/animation/animator.h"

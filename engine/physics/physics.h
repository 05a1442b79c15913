// Physics: rigid bodies, box/sphere/capsule colliders, triggers, a 32-layer collision
// matrix and allocation-free ray casts, stepped once per fixed step by the PhysicsWorld
// service. Bullet does the work underneath; game code only ever sees these types.
#pragma once

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/physics/trigger_events.h"

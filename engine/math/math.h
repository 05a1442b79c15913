// Math: vectors, quaternions, matrices, colours and rays with the town's conventions.
// Left-handed, y up, z forward. Euler angles are degrees applied Z, then X, then Y
// (rotation = Ry * Rx * Rz) and read back each in [0, 360).
#pragma once

#include "engine/math/color.h"
#include "engine/math/mat4.h"
#include "engine/math/quat.h"
#include "engine/math/ray.h"
#include "engine/math/scalar.h"
#include "engine/math/vector.h"

#pragma once

namespace engine {
class SceneObject;
}
class RoomController;

// The room a thing a character lets go of falls into: the room the character stands in, which a
// view can show behind the room on screen, or the shown room when the character is in none
// (parked on the dock). Null when neither is known.
RoomController* RoomLetGoInto(const engine::SceneObject* character);

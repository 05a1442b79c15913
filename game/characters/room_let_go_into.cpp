/*
 * Walks up the parents for a room first and asks the street's scene controller second, so a null
 * character still gets the shown room.
 */
#include "game/characters/room_let_go_into.h"

#include "engine/scene/scene.h"
#include "game/town/room_controller.h"
#include "game/town/scene_controller.h"

using namespace engine;

RoomController* RoomLetGoInto(const SceneObject* character) {
    if (RoomController* room = character ? character->getComponentInParent<RoomController>() : nullptr)
        return room;
    SceneController* street = SceneController::instance();
    return street ? street->GetActualRoom() : nullptr;
}

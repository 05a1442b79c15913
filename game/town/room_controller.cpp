/*
 * Switches one view of the street on and off and animates its front when the street goes in or
 * out. SceneController calls OnRoomEntered to show a view in its resting pose and OnRoomExited to
 * hide it; OnChangeDepth runs on the outdoor view in both directions, since that one holds the
 * facade and doors. The list of characters decides who is brought back from the dock when the
 * current view is shown, and location 3 outdoors also counts the characters of its indoor view.
 */
#include "game/town/room_controller.h"

#include <algorithm>

#include "engine/scene/scene.h"
#include "game/characters/character.h"
#include "game/core/volume_fade.h"
#include "game/town/scene_controller.h"

using namespace engine;

namespace {
constexpr float kFacadeDepth = 7.5f;
constexpr float kFacadeLift = 4.7f;
// The closed leaves stand at -1.6 and 1.6 on their local x.
constexpr float kSlidingDoorsClosedX = 1.6f;
constexpr float kSingleDoorAngle = 115;
constexpr float kDoorSeconds = 0.5f;
// The park's outdoor view also shows its indoor one: their characters count as one room.
constexpr int kSharedLocation = 3;

// Gives the indoor view of location 3 only while the street stands outdoors there, and null in
// every other case, so callers can use it both as the test and as the room.
RoomController* sharedIndoorRoom() {
    SceneController* street = SceneController::instance();
    if (!street || street->actualDepth != 0 || street->actualRoom != kSharedLocation) return nullptr;
    return street->GetRoom(kSharedLocation, 1);
}
}  // namespace

// Only the first two doors are ever animated, so only their positions are kept for OnRoomEntered
// to put back.
void RoomController::onCreate() {
    if (Transform* group = transform().find("Interactables")) m_interactablesGroup = &group->object();
    for (int i = 0; i < std::min<int>(2, static_cast<int>(doors.size())); ++i)
        if (Transform* d = door(i)) m_doorsOriginalPosition.push_back(d->localPosition());
}

// Null covers a door beyond the list as well as a dead reference, so a view may have no door, one
// or two. The index must not be negative.
Transform* RoomController::door(int index) const {
    if (index >= static_cast<int>(doors.size())) return nullptr;
    SceneObject* o = doors[index].get();
    return o ? &o->transform() : nullptr;
}

void RoomController::fadeSounds(float volume) {
    for (auto& weak : RoomAudioSources)
        if (AudioSource* source = weak.get()) FadeVolume(*source, volume, 0.5f);
}

// Resets the pose before any animation: on the way out SceneController calls this first and
// OnChangeDepth afterwards, which then moves the facade and doors from here.
void RoomController::OnRoomEntered(bool shouldShowCharacters) {
    object().setActive(true);
    if (SceneObject* facade = facadeGroup.get()) facade->transform().setLocalPosition({0, 0, kFacadeDepth});
    for (int i = 0; i < 2; ++i)
        if (Transform* d = door(i)) d->setLocalRotation(Quat::identity());
    // Sliding doors are the ones whose position changes; turning doors need only the rotation
    // reset above.
    if (changeDoorsMovement)
        for (size_t i = 0; i < m_doorsOriginalPosition.size(); ++i)
            if (Transform* d = door(static_cast<int>(i))) d->setLocalPosition(m_doorsOriginalPosition[i]);
    fadeSounds(1);
    if (shouldShowCharacters) restoreCharacters();
}

// The street's starting views are all entered with characters wanted, so a view that is not the
// current one has to stop here. At location 3 outdoors the indoor characters are restored along
// with its own.
void RoomController::restoreCharacters() {
    RoomController* indoor = sharedIndoorRoom();
    SceneController* street = SceneController::instance();
    if (!indoor && (!street || street->GetActualRoom() != this)) return;
    // Restoring may seat a character, which never changes a room's list; copies keep it safe anyway.
    for (RoomController* room : {this, indoor == this ? nullptr : indoor}) {
        // The second entry is null when there is no shared indoor room or when this is that room,
        // which keeps its characters from being restored twice.
        if (!room) continue;
        for (size_t i = 0; i < room->RoomCharacters.size(); ++i)
            if (Character* character = room->RoomCharacters[i].get()) character->RestoreCharacterFromDock();
    }
}

// Compares by identity; a reference to a destroyed character gives null and matches nobody.
bool RoomController::lists(const Character& character) const {
    return std::any_of(RoomCharacters.begin(), RoomCharacters.end(),
                       [&](const Weak<Character>& w) { return w.get() == &character; });
}

bool RoomController::CheckIfCharacterIsInRoom(const Character& character) const {
    RoomController* indoor = sharedIndoorRoom();
    return lists(character) || (indoor && indoor->lists(character));
}

// Does not look for an earlier entry, so each join needs its own OnCharacterLeft: a character
// listed twice would still be listed after leaving once.
void RoomController::OnCharacterJoined(Character& character) {
    character.transform().setParent(&transform(), true);
    character.ActualRoomNumber = RoomNumber;
    character.ActualDepthNumber = RoomDepth;
    RoomCharacters.emplace_back(&character);
}

// Changes the list alone. The character keeps its parent and its room and depth numbers until it
// joins another room.
void RoomController::OnCharacterLeft(const Character& character) {
    auto it = std::find_if(RoomCharacters.begin(), RoomCharacters.end(),
                           [&](const Weak<Character>& w) { return w.get() == &character; });
    if (it != RoomCharacters.end()) RoomCharacters.erase(it);
}

// Called after every move for each view out of sight, including those already hidden, so it must
// stay harmless when repeated.
void RoomController::OnRoomExited() {
    object().setActive(false);
    fadeSounds(0);
}

// The two directions mirror each other. Going in, the doors open from 0 to 0.5 seconds and the
// facade lifts from 0.5 to 1; going out, the facade comes down first and the doors close behind it
// from 0.5 to 1.
void RoomController::OnChangeDepth(int newDepth) {
    const bool goingIn = newDepth == 1;
    const Ease ease = Ease::InOutQuad;
    if (SceneObject* facade = facadeGroup.get()) {
        Transform& f = facade->transform();
        if (goingIn) {
            tween::localMoveY(f, kFacadeLift, kDoorSeconds).ease(ease).delay(0.5f);
        } else {
            // OnRoomEntered has just set the facade down, so it is raised again to have a height
            // to come down from.
            f.setLocalPosition({0, kFacadeLift, kFacadeDepth});
            tween::localMoveY(f, 0, kDoorSeconds).ease(ease);
        }
    }
    Transform* first = door(0);
    Transform* second = door(1);
    if (changeDoorsMovement && first && second) {
        // For sliding doors doorsRotation is a distance, not an angle: the leaves go to
        // -doorsRotation and +doorsRotation on x when opening, and to -1.6 and 1.6 when closing.
        float x = goingIn ? doorsRotation : kSlidingDoorsClosedX;
        float delay = goingIn ? 0.0f : 0.5f;
        tween::localMoveX(*first, -x, kDoorSeconds).ease(ease).delay(delay);
        tween::localMoveX(*second, x, kDoorSeconds).ease(ease).delay(delay);
    } else if (first && second) {
        if (goingIn) {
            tween::localRotate(*first, {0, -doorsRotation, 0}, kDoorSeconds).ease(ease);
            tween::localRotate(*second, {0, doorsRotation, 0}, kDoorSeconds).ease(ease);
            // The delay of 1 second starts the closing half a second after the doors have finished
            // opening.
            if (closeDoorsAfterEntered) {
                tween::localRotate(*first, {0, 0, 0}, kDoorSeconds).ease(ease).delay(1);
                tween::localRotate(*second, {0, 0, 0}, kDoorSeconds).ease(ease).delay(1);
            }
        } else {
            tween::localRotate(*first, {0, 0, 0}, kDoorSeconds).ease(ease).delay(0.5f);
            tween::localRotate(*second, {0, 0, 0}, kDoorSeconds).ease(ease).delay(0.5f);
        }
    } else if (first) {
        if (goingIn) {
            tween::localRotate(*first, {0, kSingleDoorAngle, 0}, kDoorSeconds).ease(ease);
        } else {
            // OnRoomEntered has just turned the door shut; it is swung open again so that the
            // closing can be seen.
            first->setLocalEulerAngles({0, kSingleDoorAngle, 0});
            tween::localRotate(*first, {0, 0, 0}, kDoorSeconds).ease(ease).delay(0.5f);
        }
    }
}

void RoomController::RemoveAudioSource(AudioSource& source) {
    auto it = std::find_if(RoomAudioSources.begin(), RoomAudioSources.end(),
                           [&](const Weak<AudioSource>& w) { return w.get() == &source; });
    if (it != RoomAudioSources.end()) RoomAudioSources.erase(it);
}

namespace {
// The kept door positions and the interactables group are not registered, since onCreate works
// them out from the scene.
const auto kRoomControllerFields =
    registerComponent<RoomController>()
        .field("facadeGroup", &RoomController::facadeGroup)
        .field("doors", &RoomController::doors)
        .field("changeDoorsRotation", &RoomController::changeDoorsRotation)
        .field("changeDoorsMovement", &RoomController::changeDoorsMovement)
        .field("closeDoorsAfterEntered", &RoomController::closeDoorsAfterEntered)
        .field("doorsRotation", &RoomController::doorsRotation)
        .field("RoomNumber", &RoomController::RoomNumber)
        .field("RoomDepth", &RoomController::RoomDepth)
        .field("RoomAudioSources", &RoomController::RoomAudioSources)
        .field("RoomCharacters", &RoomController::RoomCharacters);
}  // namespace

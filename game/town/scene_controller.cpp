/*
 * Moves the street from one location or depth to another. ChangeRoom and ChangeDepth share one
 * path: they set m_isChangingLocation, update the current room or depth, switch on what will be
 * visible, pause the game and glide the camera. When the glide completes, HideUnvisibleLocations
 * switches off the rest, resumes play and clears the flag, so old and new views are both present
 * during the move. While the flag is set, further moves are refused. Showing and hiding both read
 * actualRoom and actualDepth, which must therefore change first.
 */
#include "game/town/scene_controller.h"

#include <string>

#include "engine/automation/automation.h"
#include "engine/camera/camera.h"
#include "engine/scene/scene.h"
#include "game/core/game_manager.h"
#include "game/core/location_messages.h"
#include "game/core/message_kit.h"
#include "game/core/scene_sound.h"
#include "game/core/volume_fade.h"
#include "game/dock/button_hats_pool.h"
#include "game/dock/character_selection_dock.h"
#include "game/dock/character_selection_dock_slider.h"
#include "game/dock/clothes_pool.h"
#include "game/dock/clothes_storage_pool.h"
#include "game/promotion/analytics_kit.h"

using namespace engine;
using NimbalooKit::MessageKit;

namespace {
constexpr float kMoveSeconds = 1.0f;
constexpr float kDepthMoveDelay = 0.33f;
constexpr float kOpenFrontedDepth = 8.7f;
constexpr float kUsualDepth = 7.5f;

// These are location 3 and its two neighbours, the places from which its frontage is shown
// outdoors and its inside has to be shown too.
bool isNearOpenFrontedRoom(int room) {
    return room >= 2 && room <= 4;
}

void setState(GameState state) {
    if (GameManager* manager = GameManager::instance()) manager->SetGameState(state);
}
}  // namespace

void SceneController::onCreate() {
    // Both pools are of the same component type, so they are told apart by the name of the child;
    // a missing child leaves the reference empty.
    auto poolNamed = [this](const char* name) -> ClothesPool* {
        SceneObject* child = object().findChild(name);
        return child ? child->getComponent<ClothesPool>() : nullptr;
    };
    clothesPool = poolNamed("ClothesPool");
    buttonClothesPool = poolNamed("ButtonClothesPool");
    buttonHatsPool = object().getComponentInChildren<ButtonHatsPool>(true);
    clothesStoragePool = object().getComponentInChildren<ClothesStoragePool>(true);
    // The facts are kept by a service of the runtime, so the callbacks hold a weak reference and
    // report null once this controller is gone.
    Weak<SceneController> self(this);
    AutomationFacts& facts = runtime().service<AutomationFacts>();
    facts.set("actualRoom",
              [self]() -> nlohmann::json { return self ? nlohmann::json(self->actualRoom) : nullptr; });
    facts.set("actualDepth",
              [self]() -> nlohmann::json { return self ? nlohmann::json(self->actualDepth) : nullptr; });
    facts.set("isChangingLocation", [self]() -> nlohmann::json {
        return self ? nlohmann::json(self->m_isChangingLocation) : nullptr;
    });
}

void SceneController::onDestroy() {
    AutomationFacts& facts = runtime().service<AutomationFacts>();
    for (const char* fact : {"actualRoom", "actualDepth", "isChangingLocation"}) facts.remove(fact);
}

// The starting views are entered last, after the hiding, so a listed view stays on even if it lies
// outside the visible range.
void SceneController::onStart() {
    actualRoom = startingRoomNumber;
    actualDepth = startingRoomDepth;
    ShowVisibleLocations();
    HideUnvisibleLocations();
    for (auto& room : activeStartingScenes)
        if (RoomController* r = room.get()) r->OnRoomEntered(true);
}

// Any depth other than 0 means indoors. The result is null for a number outside the list and for a
// dead reference, so callers have to check it.
RoomController* SceneController::GetRoom(int roomNumber, int depth) const {
    const auto& rooms = depth != 0 ? indoorRooms : outdoorRooms;
    if (roomNumber < 0 || roomNumber >= static_cast<int>(rooms.size())) return nullptr;
    return rooms[roomNumber].get();
}

// At location 2 outdoors this enters the inside of 3 and the frontages 1, 2 and 3, but only
// frontage 2 is asked to restore characters. The ends of the street have one neighbour. The
// message goes out once the views are on, while the camera has yet to move.
void SceneController::ShowVisibleLocations() {
    auto enter = [this](int room, int depth, bool showCharacters) {
        if (RoomController* r = GetRoom(room, depth)) r->OnRoomEntered(showCharacters);
    };
    if (actualDepth != 0) {
        enter(actualRoom, 1, true);
    } else {
        if (isNearOpenFrontedRoom(actualRoom)) enter(kOpenFrontedRoom, 1, false);
        if (actualRoom > 0) enter(actualRoom - 1, 0, false);
        enter(actualRoom, 0, true);
        if (actualRoom < kRoomCount - 1) enter(actualRoom + 1, 0, false);
    }
    MessageKit<>::Post(kMessageLocationChanged);
}

// Must agree with ShowVisibleLocations: a view entered there but not counted here would vanish
// when the camera arrives.
bool SceneController::isVisible(int room, int depth) const {
    if (actualDepth != 0) return depth != 0 && room == actualRoom;
    if (depth != 0) return room == kOpenFrontedRoom && isNearOpenFrontedRoom(actualRoom);
    return room >= actualRoom - 1 && room <= actualRoom + 1;
}

void SceneController::HideUnvisibleLocations() {
    for (int depth = 0; depth < 2; ++depth)
        for (int room = 0; room < kRoomCount; ++room)
            if (!isVisible(room, depth))
                if (RoomController* r = GetRoom(room, depth)) r->OnRoomExited();
    // Only a pause is lifted; any other state the game has reached meanwhile is kept.
    if (GameManager* manager = GameManager::instance(); manager && manager->gameState() == GameState::Paused)
        manager->SetGameState(GameState::Playing);
    // Posted while the flag is still set, so an observer that asks for another move directly from
    // this message is refused.
    MessageKit<>::Post(kMessageLocationFinishedTransition);
    m_isChangingLocation = false;
}

// A step past either end is ignored: with eight frontages, +1 from location 7 gives 8 and returns
// before anything has changed.
void SceneController::ChangeRoom(int roomDelta) {
    if (m_isChangingLocation) return;
    int target = actualRoom + roomDelta;
    if (target < 0 || target >= static_cast<int>(outdoorRooms.size())) return;
    m_isChangingLocation = true;
    // Has to run before actualRoom changes, because the time is reported under the location being
    // left.
    SavePlayingTimeAnalytics();
    actualRoom = target;
    ShowVisibleLocations();
    setState(GameState::Paused);
    depthRoomDistance = target == kOpenFrontedRoom ? kOpenFrontedDepth : kUsualDepth;
    if (Camera* camera = Camera::main()) {
        Weak<SceneController> self(this);
        // Location 0 lies at x -42, location 3 at 14 * 3 - 42 = 0 and location 7 at 56. The
        // completion of this tween ends the move.
        tween::localMoveX(camera->transform(), horizontalRoomDistance * target + firstLocationPosition,
                          kMoveSeconds)
            .ease(Ease::InOutQuad)
            .onComplete([self] {
                if (self) self->HideUnvisibleLocations();
            });
        // Outdoors the depth term is zero and z goes to -17.2. It takes as long as the sideways
        // glide, so one completion callback serves both.
        tween::localMoveZ(camera->transform(), depthRoomDistance * actualDepth + defaultCameraDepth,
                          kMoveSeconds)
            .ease(Ease::InOutQuad);
    }
    closeDockSilently();
}

// The outdoor view is fetched whichever way the move goes, as its facade and doors play the
// animation.
void SceneController::ChangeDepth(int newDepth) {
    if (m_isChangingLocation) return;
    int oldDepth = actualDepth;
    m_isChangingLocation = true;
    actualDepth = newDepth;
    depthRoomDistance = kUsualDepth;
    RoomController* outdoor = GetRoom(actualRoom, 0);
    if (actualRoom == kOpenFrontedRoom) depthRoomDistance = kOpenFrontedDepth;
    // Location 3 has its own opening sound and makes none on the way out.
    if (newDepth == 1)
        GameManager::PlaySound(actualRoom == kOpenFrontedRoom ? &SceneSound::openWoodenDoor
                                                              : &SceneSound::enterStore);
    else if (actualRoom != kOpenFrontedRoom)
        GameManager::PlaySound(&SceneSound::closeStoreDoor);
    if (outdoor && outdoor->locationEntrance) {
        if (newDepth == 1)
            outdoor->locationEntrance->OpenDoor();
        else
            outdoor->locationEntrance->CloseDoor();
    }
    // Has to come before OnChangeDepth: on the way out it resets the outdoor facade and doors,
    // which would undo the starting pose of their animation if done later.
    ShowVisibleLocations();
    setState(GameState::Paused);
    if (outdoor) outdoor->OnChangeDepth(newDepth);
    if (Camera* camera = Camera::main()) {
        Weak<SceneController> self(this);
        // Delay and glide take 1.33 seconds together, so the outdoor view is hidden only after its
        // facade has finished lifting at 1 second.
        tween::localMoveZ(camera->transform(), depthRoomDistance * newDepth + defaultCameraDepth,
                          kMoveSeconds)
            .ease(Ease::InOutQuad)
            .delay(kDepthMoveDelay)
            .onComplete([self] {
                if (self) self->HideUnvisibleLocations();
            });
    }
    closeDockSilently();
    SetBackgroundMusicVolume(oldDepth, newDepth);
}

void SceneController::closeDockSilently() {
    CharacterSelectionDock* dock = characterSelectionDock.get();
    if (CharacterSelectionDockSlider* slider = dock ? dock->slider.get() : nullptr) slider->CloseDock(false);
}

void SceneController::StartCountingTime() {
    lastPlayingTimestamp = static_cast<float>(runtime().time().time);
}

// Restarts the count itself, so successive stays do not overlap: with a last stamp of 10 and a
// clock at 25 it reports 15, and the next stay counts from 25. The stamp moves on even when there
// is no analytics kit to post to.
void SceneController::SavePlayingTimeAnalytics() {
    float now = static_cast<float>(runtime().time().time);
    float spent = now - lastPlayingTimestamp;
    lastPlayingTimestamp = now;
    std::string location = std::to_string(actualRoom) + (actualDepth == 0 ? "-Outdoor" : "-Indoor");
    GameManager* manager = GameManager::instance();
    if (NimbalooKit::AnalyticsKit* analytics = manager ? manager->analyticsKit.get() : nullptr)
        analytics->Post("TimeSpentInRoom", {{"Location", location}, {"TimeSpent", spent}});
}

// Going in raises the music from 0.5 to 1 and fades the ambiance from 0.3 to 0; going out reverses
// both. Location 3 keeps its levels, and so does a call without a real change of depth.
void SceneController::SetBackgroundMusicVolume(int oldDepth, int newDepth) {
    if (oldDepth == newDepth || actualRoom == kOpenFrontedRoom || (newDepth != 0 && newDepth != 1)) return;
    SceneSound* sounds = SceneSound::instance();
    if (!sounds) return;
    auto fade = [](const Weak<AudioSource>& weak, float volume) {
        if (AudioSource* source = weak.get()) FadeVolume(*source, volume, 2);
    };
    fade(sounds->musicSource, newDepth == 1 ? 1.0f : 0.5f);
    fade(sounds->ambianceSource, newDepth == 1 ? 0.0f : 0.3f);
}

namespace {
// actualRoom and actualDepth are not registered, because onStart sets them from the starting
// values. depthRoomDistance is, but each move overwrites it.
const auto kSceneControllerFields =
    registerComponent<SceneController>()
        .field("outdoorRooms", &SceneController::outdoorRooms)
        .field("indoorRooms", &SceneController::indoorRooms)
        .field("startingRoomNumber", &SceneController::startingRoomNumber)
        .field("startingRoomDepth", &SceneController::startingRoomDepth)
        .field("activeStartingScenes", &SceneController::activeStartingScenes)
        .field("startingCameraPosition", &SceneController::startingCameraPosition)
        .field("startingCameraRotation", &SceneController::startingCameraRotation)
        .field("depthRoomDistance", &SceneController::depthRoomDistance)
        .field("characterSelectionDock", &SceneController::characterSelectionDock);
}  // namespace

/*
 * Prepares and plays the opening scene. onCreate draws which adult and which child take which
 * place, and onStart sets up the camera, a passer-by, the dock and the music, and freezes the
 * walking adult. ShowIntroduction then starts the flight, the doors, the walk and the street sound
 * side by side. The end of the flight calls EndIntroduction, which brings in the HUD and the dock,
 * and the end of the walk calls RandomCharacterEnd, which returns the adult to physics.
 * m_randomCharacter carries the chosen walker from step to step.
 */
#include "game/ui/introduction.h"

#include "engine/camera/camera.h"
#include "engine/core/random.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween.h"
#include "game/characters/capture_character.h"
#include "game/characters/character.h"
#include "game/characters/character_animations_base.h"
#include "game/characters/character_starting_conditions.h"
#include "game/core/game_manager.h"
#include "game/core/scene_sound.h"
#include "game/core/volume_fade.h"
#include "game/dock/character_selection_dock_slider.h"
#include "game/interactables/interactable.h"
#include "game/town/room_controller.h"
#include "game/town/scene_controller.h"
#include "game/ui/game_ui_manager.h"
#include "game/ui/pedestrian_intro.h"

using namespace engine;

namespace {
constexpr float kWalkSeconds = 3;
constexpr float kArrivedLocalX = 1.4f;
constexpr float kDoorOpenAngle = 120;

CharacterStartingConditions* startOf(Character* character) {
    return character ? character->getComponent<CharacterStartingConditions>() : nullptr;
}

// Records the place in the character's starting conditions and also moves it there now. A null
// room or position leaves that part as it was, but the seat is written either way, so null clears
// an earlier captor. A character without starting conditions is left untouched.
void startIn(Character* character, RoomController* room, const Vec3* position, CaptureCharacter* seat) {
    CharacterStartingConditions* start = startOf(character);
    if (!start) return;
    if (room) {
        start->startingRoom = room;
        // Into its new room at once: a character left under a hidden room would not show until
        // that room did.
        character->transform().setParent(&room->transform(), true);
    }
    // Set after the parent, so this position holds whatever the change of parent did.
    if (position) character->transform().setPosition(*position);
    start->startingCaptor = seat;
}

// Moved by the introduction, not by physics, and left alone by the view's lost-thing watch.
void setFalling(Character* character, bool falling) {
    if (!character) return;
    if (RigidBody* body = character->getComponent<RigidBody>()) {
        // Not falling means kinematic, without gravity and busy; falling reverses all three.
        body->isKinematic = !falling;
        body->useGravity = falling;
    }
    if (Interactable* interactable = character->getComponent<Interactable>()) interactable->SetBusy(!falling);
}

void playAnimation(Character* character, CharacterAnimation animation) {
    if (CharacterAnimationsBase* animations = character ? character->characterAnimation() : nullptr)
        animations->ShowAnimation(animation);
}
}  // namespace

Character* Introduction::randomCharacter() const {
    return m_randomCharacter.get();
}

void Introduction::onCreate() {
    // Passers-by draw from a generator of their own, so their later draws do not disturb the
    // shared sequence.
    m_passersBy.setSeed(engine::random().nextU32());
    placeFamily();
}

// Before any character starts, so their own starting conditions take these places.
void Introduction::placeFamily() {
    // Entry 0 of each list belongs to the seated adult and entry 1 to the walking one. With fewer
    // than two in either, nobody is placed, the children included, and m_randomCharacter stays
    // empty, which the later steps allow for.
    if (characterStartingPosition.size() < 2 || characterStartingRoom.size() < 2) return;
    // One draw settles both adults: if the male is seated the female walks, and the reverse. The
    // children are paired the same way by a draw of their own.
    const bool maleSeated = engine::random().range(1, 3) == 1;
    Character* seated = (maleSeated ? maleAdult : femaleAdult).get();
    Character* walking = (maleSeated ? femaleAdult : maleAdult).get();
    startIn(seated, characterStartingRoom[0].get(), &characterStartingPosition[0], adultReceiver.get());
    startIn(walking, characterStartingRoom[1].get(), &characterStartingPosition[1], nullptr);
    m_randomCharacter = walking;

    const bool maleOnPavement = engine::random().range(1, 3) == 1;
    Character* standing = (maleOnPavement ? maleKid : femaleKid).get();
    Character* sitting = (maleOnPavement ? femaleKid : maleKid).get();
    startIn(standing, kidStartingRoom.get(), &kidStartingPosition, nullptr);
    // The sitting child is given a room and a captor but no position, so startIn sets none.
    startIn(sitting, kidReceiverRoom.get(), nullptr, kidReceiver.get());
}

void Introduction::onStart() {
    SceneController* grid = SceneController::instance();
    // Falls back to the main camera and keeps it, because ShowIntroduction flies the same object.
    if (!cameraTransform)
        if (Camera* main = Camera::main()) cameraTransform = &main->object();
    if (SceneObject* camera = cameraTransform.get(); grid && camera) {
        camera->transform().setLocalPosition(grid->startingCameraPosition);
        camera->transform().setLocalEulerAngles(grid->startingCameraRotation);
    }
    // Both walkers are switched off first, then AnimPedestrian starts one of them.
    for (const Weak<PedestrianIntro>* walker : {&malePedestrian, &femalePedestrian})
        if (PedestrianIntro* p = walker->get()) p->object().setActive(false);
    AnimPedestrian();
    setFalling(m_randomCharacter.get(), false);
    if (CharacterSelectionDockSlider* dock = dockSlider.get()) dock->HideDockForIntroduction();
    if (SceneSound* sounds = SceneSound::instance())
        sounds->StartLoop(&SceneSound::backgroundMusic, &SceneSound::musicSource, 1);
}

void Introduction::AnimPedestrian() {
    PedestrianIntro* male = malePedestrian.get();
    PedestrianIntro* female = femalePedestrian.get();
    PedestrianIntro* next = m_passersBy.range(0, 2) == 0 ? female : male;
    // The draw may pick a walker that is not set. The other then takes its place, and with neither
    // set nothing is started.
    if (!next) next = male ? male : female;
    if (next) next->StartAnimation();
}

// Where the grid's travel puts the camera for the location play starts in, so the picture and the
// grid agree once the flight has landed.
Vec3 Introduction::playCameraPosition() const {
    const SceneController* grid = SceneController::instance();
    if (!grid) return kPlayCameraPosition;
    // For x, the room's index times the room distance is added to the first location's offset; z
    // works the same way with the depth. Room 0 at depth 0 therefore gives exactly
    // firstLocationPosition and defaultCameraDepth. The height comes from the constant, which is
    // also the whole answer without a grid.
    return {SceneController::horizontalRoomDistance * static_cast<float>(grid->actualRoom) +
                SceneController::firstLocationPosition,
            kPlayCameraPosition.y,
            SceneController::defaultCameraDepth +
                grid->depthRoomDistance * static_cast<float>(grid->actualDepth)};
}

void Introduction::ShowIntroduction() {
    if (GameUIManager* hud = GameUIManager::instance()) hud->ShowGameIntroBars();
    Weak<Introduction> self(this);
    if (SceneObject* cameraObject = cameraTransform.get()) {
        Transform* camera = &cameraObject->transform();
        // A tween still running on the camera would pull against the flight.
        tween::killAll(*camera);
        // The move and the turn last equally long, but only the move carries the completion, so
        // EndIntroduction runs once per flight.
        tween::move(*camera, playCameraPosition(), kFlightSeconds).ease(Ease::InOutQuad).onComplete([self] {
            if (self) self->EndIntroduction();
        });
        tween::rotate(*camera, kPlayCameraRotation, kFlightSeconds).ease(Ease::InOutQuad);
    } else {
        // Without a camera there is no flight to complete, so the end is called at once. The
        // doors, the walk and the sound below still start.
        EndIntroduction();
    }
    // The doors swing opposite ways, to -120 and 120 degrees. They open in 1 second and then take
    // 2 to close, so they are shut at 3 seconds, just as the walk ends.
    for (auto [door, angle] : {std::pair{&doorLeft, -kDoorOpenAngle}, std::pair{&doorRight, kDoorOpenAngle}})
        if (SceneObject* d = door->get()) {
            tween::killAll(*d);
            tween::rotate(d->transform(), {0, angle, 0}, 1).ease(Ease::InOutQuad);
            tween::rotate(d->transform(), {0, 0, 0}, 2).delay(1).ease(Ease::InOutQuad);
        }
    GameManager::PlaySound(&SceneSound::enterStore);
    if (Character* walker = m_randomCharacter.get()) {
        // Again here: the character's own start may have handed its body back to physics.
        setFalling(walker, false);
        playAnimation(walker, CharacterAnimation::WALK);
        // Out of the shop onto the pavement, whichever way the flat figure is turned.
        Transform& t = walker->transform();
        // Only the local z changes, and Linear keeps the pace even: a distance of 6 would be
        // covered at 2 per second.
        tween::localMove(t, t.localPosition() - Vec3{0, 0, walkOutDistance}, kWalkSeconds)
            .ease(Ease::Linear)
            .onComplete([self] {
                if (self) self->RandomCharacterEnd();
            });
    }
    if (SceneSound* sounds = SceneSound::instance()) {
        // Starts at 0 and fades up to 0.3 over 2 seconds, so the street sound does not cut in
        // abruptly.
        sounds->StartLoop(&SceneSound::backgroundAmbiance, &SceneSound::ambianceSource, 0);
        if (AudioSource* ambiance = sounds->ambianceSource.get()) FadeVolume(*ambiance, 0.3f, 2);
    }
}

void Introduction::RandomCharacterEnd() {
    Character* walker = m_randomCharacter.get();
    if (!walker) return;
    Transform& t = walker->transform();
    Vec3 at = t.localPosition();
    // The walk leaves x alone, so it is set here, while y and z stay where the walk ended.
    t.setLocalPosition({kArrivedLocalX, at.y, at.z});
    playAnimation(walker, CharacterAnimation::IDLE);
    // Physics returns last, when the figure already stands in its final place; until then gravity
    // could pull it away.
    setFalling(walker, true);
}

void Introduction::EndIntroduction() {
    // This call leads on to Playing when the bars have closed. The dock's return and the music's
    // fade to 0.5 start alongside it and do not wait for that state.
    if (GameUIManager* hud = GameUIManager::instance()) hud->HideGameIntroBars();
    if (CharacterSelectionDockSlider* dock = dockSlider.get()) dock->ShowDockAfterIntroduction();
    if (SceneSound* sounds = SceneSound::instance())
        if (AudioSource* music = sounds->musicSource.get()) FadeVolume(*music, 0.5f, 0.5f);
}

namespace {
// ShowIntroduction is the only step registered as an operation; the later ones are reached through
// its tweens.
const auto kIntroductionFields =
    registerComponent<Introduction>()
        .field("cameraTransform", &Introduction::cameraTransform)
        .field("doorLeft", &Introduction::doorLeft)
        .field("doorRight", &Introduction::doorRight)
        .field("malePedestrian", &Introduction::malePedestrian)
        .field("femalePedestrian", &Introduction::femalePedestrian)
        .field("dockSlider", &Introduction::dockSlider)
        .field("maleAdult", &Introduction::maleAdult)
        .field("femaleAdult", &Introduction::femaleAdult)
        .field("characterStartingPosition", &Introduction::characterStartingPosition)
        .field("characterStartingRoom", &Introduction::characterStartingRoom)
        .field("adultReceiver", &Introduction::adultReceiver)
        .field("maleKid", &Introduction::maleKid)
        .field("femaleKid", &Introduction::femaleKid)
        .field("kidStartingPosition", &Introduction::kidStartingPosition)
        .field("kidReceiver", &Introduction::kidReceiver)
        .field("kidStartingRoom", &Introduction::kidStartingRoom)
        .field("kidReceiverRoom", &Introduction::kidReceiverRoom)
        .field("walkOutDistance", &Introduction::walkOutDistance)
        .operation("ShowIntroduction", &Introduction::ShowIntroduction);
}  // namespace

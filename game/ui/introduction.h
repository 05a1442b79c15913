#pragma once

#include <array>

#include "engine/core/core.h"
#include "engine/core/random.h"
#include "engine/math/vector.h"

class CaptureCharacter;
class Character;
class CharacterSelectionDockSlider;
class PedestrianIntro;
class RoomController;

// Sets up the family and the camera when the game scene comes alive, and plays the first
// Play's introduction: the camera flies from the title down to the street between letterbox
// bars, the shop's doors swing open and one parent walks out to join the others.
class Introduction : public engine::Component {
    SUNNY_COMPONENT(Introduction)
  public:
    // Over the café; with a grid, over the location play starts in.
    static constexpr engine::Vec3 kPlayCameraPosition{0, 5, -17.2f};
    static constexpr engine::Vec3 kPlayCameraRotation{22, 0, 0};
    static constexpr float kFlightSeconds = 6;

    engine::Weak<engine::SceneObject> cameraTransform;
    engine::Weak<engine::SceneObject> doorLeft, doorRight;
    engine::Weak<PedestrianIntro> malePedestrian, femalePedestrian;
    engine::Weak<CharacterSelectionDockSlider> dockSlider;
    engine::Weak<Character> maleAdult, femaleAdult;
    std::vector<engine::Vec3> characterStartingPosition;
    std::vector<engine::Weak<RoomController>> characterStartingRoom;
    engine::Weak<CaptureCharacter> adultReceiver;
    engine::Weak<Character> maleKid, femaleKid;
    engine::Vec3 kidStartingPosition;
    engine::Weak<CaptureCharacter> kidReceiver;
    // The rooms the two kids start in: the one on the pavement, the one in the seat.
    engine::Weak<RoomController> kidStartingRoom, kidReceiverRoom;
    // How far the walking parent comes out, towards the street, in 3 s.
    float walkOutDistance = 4.5f;

    void ShowIntroduction();
    void AnimPedestrian();
    // The adult who walks in.
    Character* randomCharacter() const;
    engine::Vec3 playCameraPosition() const;
    // The passers-by's draws, apart from the game's: how long the title stays must not shift the
    // random sequence of play.
    engine::Random& passersByRandom() { return m_passersBy; }

  protected:
    void onCreate() override;
    void onStart() override;

  private:
    void placeFamily();
    void RandomCharacterEnd();
    void EndIntroduction();

    engine::Weak<Character> m_randomCharacter;
    engine::Random m_passersBy;
};

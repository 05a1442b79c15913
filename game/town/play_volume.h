#pragma once

#include <cstdint>

#include "engine/core/core.h"
#include "engine/math/math.h"

class Interactable;

// The box a view's loose things live in: inside its walls, above its floor, in front of its back
// wall. Carried things are held inside it, and a free thing found outside the box of the view it
// now stands in (pushed through a wall, fallen through the floor, let go by a character in another
// view) is sent home, whichever view is shown and whether or not its own view was ever shown. The
// box is where a thing's root may stand, set in the view's own frame; views are never turned or
// scaled.
class PlayVolume : public engine::Component {
    SUNNY_COMPONENT(PlayVolume)
  public:
    engine::Vec3 center;
    engine::Vec3 size{14, 6, 6};
    // How far in front of the back a carried thing is led: a view whose furniture stands behind a
    // stop keeps carried things before it, or the pull of the finger drives them through it.
    float carryBackInset = 0;

    engine::Vec3 worldMin() const;
    engine::Vec3 worldMax() const;
    bool Contains(engine::Vec3 worldPoint) const;
    // Where a carried thing may be led: inside the box, and the inset before its back.
    engine::Vec3 Clamp(engine::Vec3 worldPoint) const;
    // The volume of the view the object stands in, or null.
    static PlayVolume* Around(const engine::SceneObject& object);
    // From its creation on, a thing is judged wherever it goes: things taken from a view before it
    // is first shown, things worn at the start, things made during play.
    static void Watch(Interactable& interactable);
    // The volume of the view the thing was made in, or null for things made in no view.
    static PlayVolume* HomeOf(const Interactable& interactable);
    // Puts a thing that has hopped home back among its own view's things, so it stays and sleeps
    // with that view rather than with the one it was lost in.
    static void TakeBack(Interactable& interactable);

  protected:
    void onCreate() override;
    void onUpdate() override;
    void onDestroy() override;

  private:
    static bool isHeld(const Interactable& interactable);
    static bool insideAny(engine::Vec3 worldPoint);
    static void sendHomeWhatIsLost();
};

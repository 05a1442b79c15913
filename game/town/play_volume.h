#pragma once

#include <vector>

#include "engine/core/core.h"
#include "engine/math/math.h"

class Interactable;

// The box a view's loose things live in: inside its walls, above its floor, in front of its back
// wall. Carried things are held inside it, and a free thing found outside it (pushed through a
// wall, fallen through the floor) is sent home. The box is where a thing's root may stand, set in
// the view's own frame; views are never turned or scaled.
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

  protected:
    void onStart() override;
    void onUpdate() override;

  private:
    static bool isHeld(const Interactable& interactable);

    std::vector<engine::Weak<Interactable>> m_interactables;
};

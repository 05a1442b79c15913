#pragma once

#include "engine/camera/camera.h"
#include "engine/input/pointer_hit.h"

namespace engine {

// Lets a camera's touches reach the 2D touch boxes it shows. Put it on the camera's object;
// switch it off to stop the child's touches reaching that view.
class TouchRaycaster : public Component {
    SUNNY_COMPONENT(TouchRaycaster)
  public:
    // The nearest live box on the camera ray through the point, among objects on layers the
    // camera draws; of boxes side by side at that depth, the one whose middle is nearest the
    // point. False when the point is outside the camera's viewport or nothing is hit.
    bool raycast(Vec2 screenPos, PointerHit& hit) const;
    // The enabled camera on this object, or null.
    Camera* camera() const;

  protected:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine

#pragma once

#include "engine/camera/camera.h"
#include "engine/core/scene_object.h"
#include "engine/core/tracked.h"
#include "engine/math/vector.h"

namespace engine {

class EventSystem;

// What lies under a pointer. Hits from UI providers have no camera and no world point.
struct PointerHit {
    Weak<SceneObject> object;
    Weak<Camera> camera;
    Vec3 worldPosition;
    float distance = 0;  // along the camera ray
};

// Something drawn over the world that takes touches first, such as the UI canvas.
// Register it with EventSystem::addHitProvider; it leaves the event system when it dies.
class PointerHitProvider {
  public:
    virtual ~PointerHitProvider();
    // The object under the point, or null to let the touch through.
    virtual SceneObject* hitTest(Vec2 screenPos) = 0;
    // Higher is asked first.
    virtual int hitPriority() const { return 0; }

  private:
    friend class EventSystem;
    EventSystem* m_eventSystem = nullptr;
};

}  // namespace engine

#pragma once

#include <vector>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/service.h"
#include "engine/input/pointer_hit.h"
#include "engine/math/vector.h"

namespace engine {

class Canvas;

// Hit testing across every enabled canvas of a runtime. It is the touch system's first
// provider: the UI takes a touch before the cameras do.
class UiHitTester : public Service, public PointerHitProvider {
  public:
    explicit UiHitTester(Runtime& runtime);

    // The top-most raycast-target object under the point: canvases from the highest sort
    // order (the last enabled first among equals), then top-most inside each. Null on a miss.
    SceneObject* hitTest(Vec2 screenPos) override;
    int hitPriority() const override { return 100; }

    void add(Canvas& canvas) { m_canvases.push_back(&canvas); }
    void remove(Canvas& canvas);

  private:
    std::vector<Canvas*> m_canvases;
};

}  // namespace engine

#pragma once

#include <vector>

#include "engine/core/core.h"
#include "engine/math/math.h"

namespace engine {

class Canvas;

// Hit testing across every enabled canvas of a runtime, for the touch system to ask
// before the cameras.
class UiHitTester : public Service {
public:
    explicit UiHitTester(Runtime&) {}

    // The top-most raycast-target object under the point: canvases from the highest sort
    // order (the last enabled first among equals), then top-most inside each. Null on a miss.
    SceneObject* hitTest(Vec2 screenPos);

    void add(Canvas& canvas) { m_canvases.push_back(&canvas); }
    void remove(Canvas& canvas);

private:
    std::vector<Canvas*> m_canvases;
};

}  // namespace engine

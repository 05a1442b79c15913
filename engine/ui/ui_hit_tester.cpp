#include "engine/ui/ui_hit_tester.h"

#include <algorithm>

#include "engine/ui/canvas.h"

namespace engine {

void UiHitTester::remove(Canvas& canvas) {
    m_canvases.erase(std::remove(m_canvases.begin(), m_canvases.end(), &canvas), m_canvases.end());
}

SceneObject* UiHitTester::hitTest(Vec2 screenPos) {
    // Same order as the overlays draw, walked from the top.
    std::stable_sort(m_canvases.begin(), m_canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    for (auto it = m_canvases.rbegin(); it != m_canvases.rend(); ++it)
        if (SceneObject* hit = (*it)->hitTest(screenPos)) return hit;
    return nullptr;
}

}  // namespace engine

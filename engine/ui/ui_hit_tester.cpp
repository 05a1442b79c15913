#include "engine/ui/ui_hit_tester.h"

#include <algorithm>
#include <utility>

#include "engine/input/event_system.h"
#include "engine/ui/canvas.h"

namespace engine {

UiHitTester::UiHitTester(Runtime& runtime) {
    runtime.service<EventSystem>().addHitProvider(*this);
}

void UiHitTester::remove(Canvas& canvas) {
    m_canvases.erase(std::remove(m_canvases.begin(), m_canvases.end(), &canvas), m_canvases.end());
}

SceneObject* UiHitTester::hitTest(Vec2 screenPos) {
    // Same order as the overlays draw, walked from the top. An insertion sort keeps equal
    // orders as they were enabled and, unlike std::stable_sort, never allocates.
    for (size_t i = 1; i < m_canvases.size(); ++i)
        for (size_t j = i; j > 0 && m_canvases[j - 1]->sortOrder > m_canvases[j]->sortOrder; --j)
            std::swap(m_canvases[j - 1], m_canvases[j]);
    for (auto it = m_canvases.rbegin(); it != m_canvases.rend(); ++it)
        if (SceneObject* hit = (*it)->hitTest(screenPos)) return hit;
    return nullptr;
}

}  // namespace engine

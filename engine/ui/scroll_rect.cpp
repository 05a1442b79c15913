/*
 * Scrolls by changing the content's anchoredPosition, which is where the scroll offset lives.
 * extent measures content and view afresh on one start-to-end axis, so clamping and positions
 * share the same arithmetic for both directions. A drag moves the content first and then clamps
 * it. Calls do nothing, or return 0, when the content reference is empty.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>

#include "engine/math/scalar.h"
#include "engine/scene/type_registry.h"

namespace engine {

// Along the scrolling axis, "start" is where reading begins: the top, or the left. Vertical
// values are negated so both axes grow from start to end.
ScrollRect::Extent ScrollRect::extent(const RectTransform& contentRect) const {
    ScreenRect view = layoutOfObject(object()).local;
    ScreenRect c = contentRect.rectInParent(view);
    if (axis == Axis::Horizontal) return {c.x, c.x + c.width, view.x, view.x + view.width};
    // Negating swaps the edges, so the top becomes the start. Content from y -300 to 100 in a view
    // from -100 to 100 gives content -100..300 and view -100..100.
    return {-(c.y + c.height), -c.y, -(view.y + view.height), -view.y};
}

// Takes an amount along the start-to-end axis. Vertically that runs downward while y grows upward,
// hence the subtraction.
void ScrollRect::shift(RectTransform& contentRect, float amount) const {
    if (axis == Axis::Horizontal)
        contentRect.anchoredPosition.x += amount;
    else
        contentRect.anchoredPosition.y -= amount;
}

void ScrollRect::clampContent() {
    RectTransform* c = content.get();
    if (!c) return;
    Extent e = extent(*c);
    float correction = 0;
    // The fitting case comes first, since short content must go to the start even if it leaves a
    // gap at the end. Otherwise at most one end has a gap: content -80..320 in view -100..100 is
    // moved by -20.
    if (e.contentEnd - e.contentStart <= e.viewEnd - e.viewStart)
        correction = e.viewStart - e.contentStart;
    else if (e.contentStart > e.viewStart)
        correction = e.viewStart - e.contentStart;
    else if (e.contentEnd < e.viewEnd)
        correction = e.viewEnd - e.contentEnd;
    shift(*c, correction);
}

void ScrollRect::drag(Vec2 screenDelta) {
    RectTransform* c = content.get();
    if (!c) return;
    Affine2 toLocal;
    if (!layoutOfObject(object()).toScreen.invert(toLocal)) return;
    // A delta is a direction, so only the linear part of the inverse applies; adding the
    // translation would make the content jump.
    Vec2 local{toLocal.a * screenDelta.x + toLocal.c * screenDelta.y,
               toLocal.b * screenDelta.x + toLocal.d * screenDelta.y};
    if (axis == Axis::Horizontal)
        c->anchoredPosition.x += local.x;
    else
        c->anchoredPosition.y += local.y;
    clampContent();
}

float ScrollRect::scrollPosition() const {
    const RectTransform* c = content.get();
    if (!c) return 0;
    Extent e = extent(*c);
    float range = (e.contentEnd - e.contentStart) - (e.viewEnd - e.viewStart);
    // Content -250..150 in view -100..100 has a range of 200 and is at 150 / 200 = 0.75.
    return range > 0 ? clamp01((e.viewStart - e.contentStart) / range) : 0;
}

void ScrollRect::setScrollPosition(float position) {
    RectTransform* c = content.get();
    if (!c) return;
    Extent e = extent(*c);
    float range = std::max(0.0f, (e.contentEnd - e.contentStart) - (e.viewEnd - e.viewStart));
    // The shift is the wanted start minus the current one. For 0.5 in that same case, the start
    // should be -200, so the content moves by 50. A range of 0 aligns the starts.
    shift(*c, (e.viewStart - clamp01(position) * range) - e.contentStart);
}

}  // namespace engine

namespace engine {
namespace {
const bool kAxisEnum = registerEnum<ScrollRect::Axis>(
    {{"Vertical", ScrollRect::Axis::Vertical}, {"Horizontal", ScrollRect::Axis::Horizontal}});
const auto kScrollRectFields =
    registerComponent<ScrollRect>().field("axis", &ScrollRect::axis).field("content", &ScrollRect::content);
}  // namespace
}  // namespace engine

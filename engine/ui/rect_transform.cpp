/*
 * Computes where a UI object sits by climbing its parents and composing layouts on the way back
 * down. layoutOfObject stops at a canvas or at the root, and each RectTransform passed on the way
 * adds its own rect, scale and rotation through layoutIn. Nothing is cached, so a call costs a
 * walk up the hierarchy and reflects the current field values.
 */
#include "engine/ui/rect_transform.h"

#include "engine/scene/type_registry.h"
#include "engine/ui/canvas.h"

namespace engine {

void RectTransform::stretchToParent() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {};
    // With no extra size the rect equals the anchor span, whatever the pivot. The Transform's
    // local x and y still shift it.
    sizeDelta = {};
}

ScreenRect RectTransform::rectInParent(const ScreenRect& p) const {
    Vec2 anchorLow{p.x + anchorMin.x * p.width, p.y + anchorMin.y * p.height};
    Vec2 span{(anchorMax.x - anchorMin.x) * p.width, (anchorMax.y - anchorMin.y) * p.height};
    Vec2 size = span + sizeDelta;
    Vec3 offset = transform().localPosition();
    // The pivot is placed first, at its own fraction of the anchor span, and the corner is derived
    // from it. In a 200 by 100 parent at the origin, the default fields give a span of 0, a pivot
    // at (100, 50) and a 100 by 100 rect from (50, 0).
    Vec2 pivotAt{anchorLow.x + span.x * pivot.x + anchoredPosition.x + offset.x,
                 anchorLow.y + span.y * pivot.y + anchoredPosition.y + offset.y};
    return {pivotAt.x - pivot.x * size.x, pivotAt.y - pivot.y * size.y, size.x, size.y};
}

RectLayout RectTransform::layoutIn(const RectLayout& parent) const {
    ScreenRect inParent = rectInParent(parent.local);
    Vec2 pivotAt{inParent.x + pivot.x * inParent.width, inParent.y + pivot.y * inParent.height};

    // Scale and rotation as the transform would show them in the screen plane.
    const Transform& t = transform();
    Vec3 scale = t.localScale();
    // The rotated, scaled axes become the columns of the 2D map. Their z is dropped, so a turn
    // about x or y shows as a narrower rect.
    Vec3 xAxis = t.localRotation() * Vec3{scale.x, 0, 0};
    Vec3 yAxis = t.localRotation() * Vec3{0, scale.y, 0};
    Affine2 local{xAxis.x, xAxis.y, yAxis.x, yAxis.y, pivotAt.x, pivotAt.y};

    RectLayout out;
    // The origin is the pivot, which is why scale and rotation act around it; the map's
    // translation then puts it at pivotAt.
    out.local = {-pivot.x * inParent.width, -pivot.y * inParent.height, inParent.width, inParent.height};
    // The right-hand map applies first: own units to parent units, then to the screen.
    out.toScreen = parent.toScreen * local;
    return out;
}

RectLayout layoutOfObject(const SceneObject& object) {
    // Tested before the rect transform, so a canvas ends the climb even when it has a parent.
    if (const Canvas* canvas = object.getComponent<Canvas>()) return canvas->rootLayout();
    const SceneObject* parent = object.parent();
    if (const RectTransform* rect = object.getComponent<RectTransform>()) {
        return rect->layoutIn(parent ? layoutOfObject(*parent) : Canvas::screenLayout(1.0f));
    }
    // An object with neither component is passed through, and its own Transform has no effect on
    // the layout.
    return parent ? layoutOfObject(*parent) : Canvas::screenLayout(1.0f);
}

RectLayout RectTransform::layout() const {
    return layoutOfObject(object());
}

}  // namespace engine

namespace engine {
namespace {
const auto kRectTransformFields = registerComponent<RectTransform>()
                                      .field("anchorMin", &RectTransform::anchorMin)
                                      .field("anchorMax", &RectTransform::anchorMax)
                                      .field("pivot", &RectTransform::pivot)
                                      .field("anchoredPosition", &RectTransform::anchoredPosition)
                                      .field("sizeDelta", &RectTransform::sizeDelta);
}  // namespace
}  // namespace engine

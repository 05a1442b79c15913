#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/platform/screen.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_hit_tester.h"

namespace engine {
namespace {

// Walks a canvas's active subtree in drawing order, handing each object its layout, the
// groups' alpha, the masks' clip and whether raycasts may reach it.
template <class Visit>
void walk(const Canvas& canvas, SceneObject& object, UiDrawContext context, bool raycastable, Visit& visit) {
    if (!object.activeInHierarchy()) return;
    if (const Canvas* own = object.getComponent<Canvas>()) {
        if (own != &canvas) return;
        context.layout = canvas.rootLayout();
    } else if (const RectTransform* rect = object.getComponent<RectTransform>()) {
        context.layout = rect->layoutIn(context.layout);
    }
    if (const CanvasGroup* group = object.getComponent<CanvasGroup>(); group && group->isActiveAndEnabled()) {
        context.alpha *= group->alpha();
        raycastable = raycastable && group->blocksRaycasts;
    }
    visit(object, context, raycastable);
    if (const RectMask* mask = object.getComponent<RectMask>(); mask && mask->isActiveAndEnabled()) {
        ScreenRect bounds = context.layout.screenBounds();
        context.clip = context.clipped ? intersect(context.clip, bounds) : bounds;
        context.clipped = true;
    }
    for (int i = 0; i < object.childCount(); ++i) walk(canvas, object.child(i), context, raycastable, visit);
}

Graphic* liveGraphic(const SceneObject& object) {
    Graphic* g = object.getComponent<Graphic>();
    return g && g->isActiveAndEnabled() ? g : nullptr;
}

}  // namespace

float Canvas::scaleFactor() const {
    const Screen& s = screen();
    if (s.width <= 0 || s.height <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    float logWidth = std::log2(s.width / referenceResolution.x);
    float logHeight = std::log2(s.height / referenceResolution.y);
    return std::exp2(lerp(logWidth, logHeight, clamp01(matchWidthOrHeight)));
}

RectLayout Canvas::screenLayout(float scale) {
    const Screen& s = screen();
    RectLayout layout;
    layout.local = {0, 0, s.width / scale, s.height / scale};
    layout.toScreen = Affine2::uniformScale(scale);
    return layout;
}

void Canvas::collectQuads(std::vector<ScreenQuad>& out) {
    if (!isActiveAndEnabled() || screen().width <= 0 || screen().height <= 0) return;
    UiDrawContext root;
    root.canvasScale = scaleFactor();
    auto draw = [&](SceneObject& object, const UiDrawContext& context, bool) {
        if (context.alpha <= 0) return;
        if (Graphic* g = liveGraphic(object)) g->appendQuads(context, out);
    };
    walk(*this, object(), root, true, draw);
}

SceneObject* Canvas::hitTest(Vec2 screenPos) const {
    if (!isActiveAndEnabled()) return nullptr;
    SceneObject* top = nullptr;
    auto test = [&](SceneObject& object, const UiDrawContext& context, bool raycastable) {
        if (!raycastable) return;
        Graphic* g = liveGraphic(object);
        if (!g || !g->raycastTarget) return;
        if (context.clipped && !context.clip.contains(screenPos)) return;
        // Later in drawing order is on top, so the last hit wins.
        if (context.layout.containsScreenPoint(screenPos)) top = &object;
    };
    walk(*this, object(), UiDrawContext{}, true, test);
    return top;
}

void Canvas::onEnable() {
    runtime().service<Overlays>().add(*this);
    runtime().service<UiHitTester>().add(*this);
}

void Canvas::onDisable() {
    runtime().service<Overlays>().remove(*this);
    runtime().service<UiHitTester>().remove(*this);
}

}  // namespace engine

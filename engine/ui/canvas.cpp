/*
 * Lays out, draws and hit-tests one UI tree. collectQuads() and hitTest() share walk(), which goes
 * down the hierarchy and passes each child its parent's layout, alpha, clip and raycast flag, so
 * hits follow the same order and rectangles as drawing. Enabling adds the canvas to the Overlays
 * and UiHitTester services, and disabling takes it out of both.
 */
#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/math/scalar.h"
#include "engine/platform/screen.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_hit_tester.h"

namespace engine {
namespace {

// Walks a canvas's active subtree in drawing order, handing each object's live graphic (or
// null) its layout, the groups' alpha, the masks' clip and whether raycasts may reach it.
template <class Visit>
void walk(const Canvas& canvas, SceneObject& object, UiDrawContext context, bool raycastable, Visit& visit) {
    if (!object.activeInHierarchy()) return;
    const UiParts parts = findUiParts(object);
    if (parts.canvas) {
        if (parts.canvas != &canvas) return;  // a canvas further down draws itself
        context.layout = canvas.rootLayout();
    } else if (parts.rect) {
        context.layout = parts.rect->layoutIn(context.layout);
    }
    if (parts.group && parts.group->isActiveAndEnabled()) {
        context.alpha *= parts.group->alpha();
        raycastable = raycastable && parts.group->blocksRaycasts;
    }
    visit(parts.graphic && parts.graphic->isActiveAndEnabled() ? parts.graphic : nullptr, context,
          raycastable);
    // After the visit, so a mask clips its descendants but not the graphic on its own object.
    // Nested masks narrow the clip to the part they share.
    if (parts.mask && parts.mask->isActiveAndEnabled()) {
        ScreenRect bounds = context.layout.screenBounds();
        context.clip = context.clipped ? intersect(context.clip, bounds) : bounds;
        context.clipped = true;
    }
    for (int i = 0; i < object.childCount(); ++i) walk(canvas, object.child(i), context, raycastable, visit);
}

}  // namespace

float Canvas::scaleFactor() const {
    const Screen& s = screen();
    if (s.width <= 0 || s.height <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    // Blending logarithms lets opposite ratios cancel out: at 960x2160 against 1920x1080 the logs
    // are -1 and 1, so a match of 0.5 gives 0 and a scale of 1, where averaging the ratios 0.5 and
    // 2 would give 1.25.
    float logWidth = std::log2(s.width / referenceResolution.x);
    float logHeight = std::log2(s.height / referenceResolution.y);
    return std::exp2(lerp(logWidth, logHeight, clamp01(matchWidthOrHeight)));
}

RectLayout Canvas::screenLayout(float scale) {
    const Screen& s = screen();
    RectLayout layout;
    // The division here and the scale in toScreen cancel out, so the rect covers the whole screen:
    // 1920 pixels at scale 2 are 960 units. The scale must not be zero.
    layout.local = {0, 0, s.width / scale, s.height / scale};
    layout.toScreen = Affine2::uniformScale(scale);
    return layout;
}

void Canvas::collectQuads(std::vector<ScreenQuad>& out) {
    if (!isActiveAndEnabled() || screen().width <= 0 || screen().height <= 0) return;
    UiDrawContext root;
    root.canvasScale = scaleFactor();
    auto draw = [&](Graphic* graphic, const UiDrawContext& context, bool) {
        if (graphic && context.alpha > 0) graphic->appendQuads(context, out);
    };
    walk(*this, object(), root, true, draw);
}

SceneObject* Canvas::hitTest(Vec2 screenPos) const {
    if (!isActiveAndEnabled()) return nullptr;
    SceneObject* top = nullptr;
    auto test = [&](Graphic* graphic, const UiDrawContext& context, bool raycastable) {
        if (!raycastable || !graphic || !graphic->raycastTarget) return;
        if (context.clipped && !context.clip.contains(screenPos)) return;
        // Later in drawing order is on top, so the last hit wins.
        if (context.layout.containsScreenPoint(screenPos)) top = &graphic->object();
    };
    // A default context is enough here: walk() sets the layout at the canvas's own object, and the
    // test does not read the canvas scale.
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

namespace engine {
namespace {
const auto kCanvasFields = registerComponent<Canvas>()
                               .field("referenceResolution", &Canvas::referenceResolution)
                               .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
                               .field("sortOrder", &Canvas::sortOrder);
}  // namespace
}  // namespace engine

#pragma once

#include <vector>

#include "engine/core/scene_object.h"
#include "engine/render/overlay.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/ui_component.h"

namespace engine {

// The root of a UI tree, drawn in screen space over the cameras. Its rect is the whole
// screen in reference units: the scale from reference to screen pixels blends the width
// and height ratios on a log scale (match 0 follows the width, 1 the height). While
// enabled it is an overlay source and a hit-test target; its active subtree draws in
// hierarchy order, later siblings on top. A canvas further down draws itself.
class Canvas : public UiComponent, public OverlaySource {
    SUNNY_COMPONENT(Canvas)
  public:
    Canvas() : UiComponent(Kind::Canvas) {}

    Vec2 referenceResolution{1920, 1080};
    float matchWidthOrHeight = 0.5f;
    int sortOrder = 0;  // higher draws later, on top

    // Screen pixels per reference pixel (1 while the screen or the reference is empty).
    float scaleFactor() const;
    RectLayout rootLayout() const { return screenLayout(scaleFactor()); }
    // The whole screen at `scale` screen pixels per unit.
    static RectLayout screenLayout(float scale);

    int overlayOrder() const override { return sortOrder; }
    void collectQuads(std::vector<ScreenQuad>& out) override;
    // The top-most raycast-target graphic's object under a screen point, or null.
    SceneObject* hitTest(Vec2 screenPos) const;

  protected:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine

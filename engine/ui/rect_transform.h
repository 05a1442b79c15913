#pragma once

#include "engine/core/scene_object.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/ui_component.h"

namespace engine {

// The rect of a UI object inside its parent's rect. Anchors are normalized in the parent
// rect; the pivot is normalized in this rect; anchoredPosition moves the pivot from the
// anchor point; sizeDelta adds to the size the anchors span. The Transform's local scale
// and rotation apply around the pivot, and its local x and y add to anchoredPosition, so
// local-move and punch tweens work on UI objects too.
class RectTransform : public UiComponent {
    SUNNY_COMPONENT(RectTransform)
  public:
    RectTransform() : UiComponent(Kind::RectTransform) {}

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100, 100};

    // Stretches over the whole parent rect.
    void stretchToParent();

    // Computed on demand from the canvas down, so they are right even between frames.
    RectLayout layout() const;
    ScreenRect screenRect() const { return layout().screenBounds(); }
    void worldCorners(Vec2 out[4]) const { layout().corners(out); }
    Vec2 screenCenter() const { return layout().screenCenter(); }

    // This rect inside a parent laid out as `parent`.
    RectLayout layoutIn(const RectLayout& parent) const;
    // This rect in the units of a parent rect, before its own scale and rotation.
    ScreenRect rectInParent(const ScreenRect& parentRect) const;
};

// The layout an object's children are placed in: a canvas's screen, a rect transform's rect,
// or, for an object with neither, its parent's.
RectLayout layoutOfObject(const SceneObject& object);

}  // namespace engine

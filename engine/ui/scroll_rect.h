#pragma once

#include "engine/core/component.h"
#include "engine/core/tracked.h"
#include "engine/ui/rect_transform.h"

namespace engine {

// Scrolls a content rect (a child of this object) through this object's rect along one
// axis by drags, clamped so the content always covers the view; content smaller than the
// view sits at its start (the top, or the left). Pair it with a RectMask to hide the rest.
// Assumes the content is neither scaled nor rotated.
class ScrollRect : public Component {
    SUNNY_COMPONENT(ScrollRect)
  public:
    enum class Axis { Vertical, Horizontal };

    Axis axis = Axis::Vertical;
    Weak<RectTransform> content;

    // Moves the content with the finger by a screen-pixel delta (what the touch system's
    // drag reports); the other axis is ignored.
    void drag(Vec2 screenDelta);
    // 0 at the start (top or left), 1 at the end; 0 when everything fits.
    float scrollPosition() const;
    void setScrollPosition(float position);
    // Brings the content back inside its limits (after it was resized, say).
    void clampContent();

  private:
    struct Extent {
        float contentStart, contentEnd, viewStart, viewEnd;  // along the axis, in this rect's units
    };
    Extent extent(const RectTransform& contentRect) const;
    void shift(RectTransform& contentRect, float amount) const;
};

}  // namespace engine

#pragma once

#include <vector>

#include "engine/render/screen_quad.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/ui_component.h"

namespace engine {

// What a canvas hands each graphic as it collects quads.
struct UiDrawContext {
    RectLayout layout;
    float canvasScale = 1;
    float alpha = 1;  // product of the canvas groups above
    bool clipped = false;
    ScreenRect clip;
};

// Base of everything a canvas draws (images, texts). It draws in its object's rect.
class Graphic : public UiComponent {
  public:
    Color color() const { return m_color; }
    void setColor(Color c) { m_color = c; }
    // Multiplies the colour without touching it, so pressed feedback and colour tweens
    // don't overwrite each other.
    Color stateTint() const { return m_stateTint; }
    void setStateTint(Color c) { m_stateTint = c; }
    // Whether hit testing stops at this graphic.
    bool raycastTarget = true;

    virtual void appendQuads(const UiDrawContext& context, std::vector<ScreenQuad>& out) = 0;

  protected:
    Graphic() : UiComponent(Kind::Graphic) {}

    Color drawColor(const UiDrawContext& context) const;
    // One quad from corners in local units (counter-clockwise from the bottom left).
    void emitQuad(const UiDrawContext& context, const Vec2 localCorners[4], const Vec2 uvs[4],
                  const Image* image, bool alphaOnly, std::vector<ScreenQuad>& out) const;
    // One axis-aligned quad in local units with a uv box.
    void emitRect(const UiDrawContext& context, const ScreenRect& localRect, const ScreenRect& uvRect,
                  const Image* image, bool alphaOnly, std::vector<ScreenQuad>& out) const;

  private:
    Color m_color;
    Color m_stateTint;
};

}  // namespace engine

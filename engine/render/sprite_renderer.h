#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/render/sprite.h"

namespace engine {

// Draws a sprite as a quad in its object's local XY plane, facing -z (towards a camera that
// looks along +z). Transparent: drawn back to front, sortingOrder first.
class SpriteRenderer : public Component {
    SUNNY_COMPONENT(SpriteRenderer)
  public:
    std::shared_ptr<const Sprite> sprite;
    bool flipX = false;
    bool flipY = false;
    int sortingOrder = 0;  // higher draws later, over nearer sprites of a lower order
    Vec2 size;             // world units; zero uses the sprite's own size

    Color color() const { return m_color; }
    void setColor(Color c) { m_color = c; }
    // The quad's size in the object's local units.
    Vec2 drawSize() const;

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    Color m_color;
};

}  // namespace engine

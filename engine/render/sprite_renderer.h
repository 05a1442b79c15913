#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/render/sprite.h"

namespace engine {

// Draws a sprite as a quad in its object's local XY plane, facing -z (towards a camera that
// looks along +z). Transparent: drawn back to front, sortingOrder first.
// A texture offset or tiling other than none makes the picture repeat inside its own region
// of the atlas, so it can scroll (signs, screens) without breaking the batch of its atlas.
class SpriteRenderer : public Component {
    SUNNY_COMPONENT(SpriteRenderer)
  public:
    std::shared_ptr<const Sprite> sprite;
    bool flipX = false;
    bool flipY = false;
    int sortingOrder = 0;  // higher draws later, over nearer sprites of a lower order
    Vec2 size;             // world units; zero uses the sprite's own size
    // In sprite widths and heights: the offset moves the picture inside the quad (a positive x
    // slides it left), the tiling is how many copies fit across it.
    Vec2 textureOffset;
    Vec2 textureTiling{1, 1};

    Color color() const { return m_color; }
    void setColor(Color c) { m_color = c; }
    // The quad's size in the object's local units.
    Vec2 drawSize() const;
    bool repeatsTexture() const { return textureOffset != Vec2{} || textureTiling != Vec2{1, 1}; }

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    Color m_color;
};

}  // namespace engine

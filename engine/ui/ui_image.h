#pragma once

#include <memory>

#include "engine/math/scalar.h"
#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"

namespace engine {

// A sprite (or plain colour when the sprite is null) drawn in the object's rect: whole,
// nine-sliced by the sprite's border, or partly filled. A simple image shows the part of its
// sprite in `uvRect`; past the sprite's edges the picture repeats, so moving the rect scrolls it.
class UiImage : public Graphic {
    SUNNY_COMPONENT(UiImage)
  public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Horizontal fills use Left or Right (anything else means Left), vertical ones Bottom or
    // Top (anything else means Bottom); radial fills start from the middle of that edge.
    enum class FillOrigin { Bottom, Right, Top, Left };

    std::shared_ptr<const Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Bottom;
    bool fillClockwise = true;
    // Simple and filled images keep the sprite's aspect, centred in the rect.
    bool preserveAspect = false;
    // In sprite widths and heights from its bottom left; the whole sprite by default.
    ScreenRect uvRect{0, 0, 1, 1};

    float fillAmount() const { return m_fillAmount; }
    void setFillAmount(float amount) { m_fillAmount = clamp01(amount); }

    void appendQuads(const UiDrawContext& context, std::vector<ScreenQuad>& out) override;

  private:
    ScreenRect drawRect(const ScreenRect& rect) const;
    ScreenRect spriteUvs() const;
    void appendSimple(const UiDrawContext& context, std::vector<ScreenQuad>& out) const;
    const Image* texture() const { return sprite && sprite->atlas ? &sprite->atlas->image : nullptr; }
    void appendSliced(const UiDrawContext& context, std::vector<ScreenQuad>& out) const;
    void appendLinearFill(const UiDrawContext& context, const ScreenRect& rect,
                          std::vector<ScreenQuad>& out) const;
    void appendRadialFill(const UiDrawContext& context, const ScreenRect& rect,
                          std::vector<ScreenQuad>& out) const;

    float m_fillAmount = 1;
};

}  // namespace engine

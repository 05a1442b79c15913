#pragma once

#include <memory>

#include "engine/audio/audio.h"
#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/render/render.h"
#include "engine/tween/tween.h"

namespace sunny {

// A toy in the demo street: a tap bounces it with a sound and a sparkle burst; a drag
// carries it in its own plane under the finger, and letting go hops it back home.
class DemoToy : public engine::Component,
                public engine::IPointerClickHandler,
                public engine::IBeginDragHandler,
                public engine::IDragHandler,
                public engine::IEndDragHandler {
    SUNNY_COMPONENT(DemoToy)
  public:
    std::shared_ptr<const engine::AudioClip> tapClip;
    std::shared_ptr<const engine::AudioClip> dropClip;
    engine::Weak<engine::ParticleSystem> sparkles;

    void onPointerClick(engine::PointerEventData& event) override;
    void onPointerBeginDrag(engine::PointerEventData& event) override;
    void onPointerDrag(engine::PointerEventData& event) override;
    void onPointerEndDrag(engine::PointerEventData& event) override;

  protected:
    void onStart() override;

  private:
    void play(const std::shared_ptr<const engine::AudioClip>& clip);
    engine::Vec3 m_home;
    engine::Vec3 m_grabOffset;
    engine::TweenHandle m_motion;
};

}  // namespace sunny

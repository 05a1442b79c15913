#pragma once

#include <memory>

#include "engine/audio/audio.h"
#include "engine/core/core.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween.h"

// Gives a UI button its squash and stretch: a tap squashes it, it springs back, and only then
// does the button's action run. Taps during the spring are dropped.
class ButtonFeedback : public engine::Component {
    SUNNY_COMPONENT(ButtonFeedback)
  public:
    engine::SceneEvent onTap;
    std::shared_ptr<const engine::AudioClip> audioOnTap;
    float scaleX = 0.7f;
    float scaleY = 1.3f;
    float transitionTime = 0.2f;
    engine::Ease transitionEase = engine::Ease::OutBack;

    void OnButtonTap();

  protected:
    void onStart() override;

  private:
    bool m_isAnimating = false;
};

/*
 * Listens to the Button on its own object, squashes the object on a tap, tweens it back and
 * invokes onTap when that tween completes. m_isAnimating spans the time from the accepted tap to
 * the completion.
 */
#include "game/ui/button_feedback.h"

#include "engine/ui/ui.h"
#include "game/core/game_manager.h"

using namespace engine;

void ButtonFeedback::onStart() {
    Weak<ButtonFeedback> self(this);
    if (auto* button = getComponent<Button>())
        button->onClick.add([self] {
            if (self) self->OnButtonTap();
        });
}

void ButtonFeedback::OnButtonTap() {
    // A tap during the tween would read a half-restored scale as the resting one and leave the
    // button deformed.
    if (m_isAnimating) return;
    m_isAnimating = true;
    GameManager::PlaySound(audioOnTap);
    Vec3 s = transform().localScale();
    // With the default factors a button at scale 1 jumps to 0.7 by 1.3, then tweens back to s.
    transform().setLocalScale({s.x * scaleX, s.y * scaleY, s.z});
    Weak<ButtonFeedback> self(this);
    tween::scale(transform(), s, transitionTime).ease(transitionEase).onComplete([self] {
        if (!self) return;
        // Cleared before the event, so a handler may start another tap.
        self->m_isAnimating = false;
        self->onTap.invoke();
    });
}

namespace {
const auto kButtonFeedbackFields = registerComponent<ButtonFeedback>()
                                       .field("onTap", &ButtonFeedback::onTap)
                                       .field("audioOnTap", &ButtonFeedback::audioOnTap)
                                       .field("scaleX", &ButtonFeedback::scaleX)
                                       .field("scaleY", &ButtonFeedback::scaleY)
                                       .field("transitionTime", &ButtonFeedback::transitionTime)
                                       .field("transitionEase", &ButtonFeedback::transitionEase)
                                       .operation("OnButtonTap", &ButtonFeedback::OnButtonTap);
}  // namespace

/*
 * Animates a popup as a fade of its CanvasGroup together with a scale between 0.9 and 1. Show and
 * Close report to the UIController before they animate. The controller itself calls Hide and
 * UnHide for popups that wait under another one, which leaves isTapAllowed as it was.
 */
#include "game/ui/popup_window_base.h"

#include "game/ui/ui_controller.h"

using namespace engine;

namespace {
const Vec3 kShrunk{0.9f, 0.9f, 0.9f};
}

void PopupUIManagerWindowBase::onEnable() {
    m_canvasGroup = getComponent<CanvasGroup>();
}

void PopupUIManagerWindowBase::Show(bool playSound, float delay) {
    if (UIController* ui = UIController::instance()) {
        ui->OnPopupShowed(*this);
        if (playSound) ui->playWindowSound(true);
    }
    isTapAllowed = true;
    UnHide(delay);
}

void PopupUIManagerWindowBase::Close(bool playSound, float delay, bool closeOthers) {
    if (UIController* ui = UIController::instance()) {
        ui->OnPopupClosed(*this, closeOthers);
        if (playSound) ui->playWindowSound(false);
    }
    isTapAllowed = false;
    Hide(delay);
}

void PopupUIManagerWindowBase::stopAnimations() {
    m_fade.kill(false);
    m_scale.kill(false);
}

void PopupUIManagerWindowBase::UnHide(float delay) {
    // Ends a running Hide first; its switchOff would otherwise deactivate the window while it
    // opens again.
    stopAnimations();
    object().setActive(true);
    CanvasGroup* group = m_canvasGroup.get();
    if (group) group->setAlpha(0);
    transform().setLocalScale(kShrunk);
    if (group) m_fade = tween::fade(*group, 1, 0.1f).ease(Ease::OutQuad).delay(delay);
    m_scale = tween::scale(transform(), Vec3::one(), 0.3f).ease(Ease::OutExpo).delay(delay);
}

void PopupUIManagerWindowBase::Hide(float delay) {
    stopAnimations();
    CanvasGroup* group = m_canvasGroup.get();
    if (group) group->setAlpha(1);
    transform().setLocalScale(Vec3::one());
    Weak<SceneObject> self(&object());
    auto switchOff = [self] {
        if (self) self->setActive(false);
    };
    // With a CanvasGroup the object goes off when the 0.1 s fade ends, before the 0.3 s scale is
    // through; without one the scale has to do it.
    if (group) m_fade = tween::fade(*group, 0, 0.1f).ease(Ease::OutQuad).delay(delay).onComplete(switchOff);
    m_scale = tween::scale(transform(), kShrunk, 0.3f).ease(Ease::OutExpo).delay(delay);
    if (!group) m_scale.onComplete(switchOff);
}

/*
 * Turns pointer events into a press, its visual feedback and a click. press() saves the object's
 * scale and the graphic it tinted, and endPress() puts both back, whether the pointer comes up or
 * the component is disabled. m_pressed pairs the two, so a release with no press before it does
 * nothing.
 */
#include "engine/ui/button.h"

#include "engine/scene/type_registry.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_hit_tester.h"

namespace engine {

bool Button::isInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::allowsInteraction(object());
}

Graphic* Button::target() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return getComponent<Graphic>();
}

void Button::press() {
    // A second finger must not save the squashed scale as the one to go back to.
    if (m_pressed || !isInteractable()) return;
    m_pressed = true;
    m_scaleBeforePress = transform().localScale();
    const Vec3& s = m_scaleBeforePress;
    transform().setLocalScale({s.x * pressedScale, s.y * pressedScale, s.z});
    if (Graphic* g = target()) {
        g->setStateTint(pressedTint);
        // Remembered because targetGraphic may change during the press, and the tint must come off
        // the graphic that got it.
        m_tinted = g;
    }
}

void Button::endPress() {
    if (!m_pressed) return;
    m_pressed = false;
    transform().setLocalScale(m_scaleBeforePress);
    if (Graphic* g = m_tinted.get()) g->setStateTint(Color::white());
    m_tinted.reset();
}

void Button::release(bool pointerInside) {
    if (!m_pressed) return;
    // Before the click, so listeners find the button no longer pressed.
    endPress();
    if (pointerInside) click();
}

void Button::onPointerDown(PointerEventData&) {
    press();
}

void Button::onPointerUp(PointerEventData& event) {
    SceneObject* under = runtime().service<UiHitTester>().hitTest(event.position);
    release(under && under->transform().isChildOf(transform()));
}

void Button::click() {
    // Checked again, since interactable may have been turned off between press and release.
    if (!isInteractable()) return;
    onClick.invoke();
    onClickCalls.invoke();
}

}  // namespace engine

namespace engine {
namespace {
// The registered name onClick stands for onClickCalls, not for the code listeners in onClick.
const auto kButtonFields = registerComponent<Button>()
                               .field("interactable", &Button::interactable)
                               .field("targetGraphic", &Button::targetGraphic)
                               .field("pressedTint", &Button::pressedTint)
                               .field("pressedScale", &Button::pressedScale)
                               .field("onClick", &Button::onClickCalls);
}  // namespace
}  // namespace engine

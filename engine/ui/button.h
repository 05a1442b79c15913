#pragma once

#include "engine/core/core.h"
#include "engine/ui/callback_list.h"
#include "engine/ui/graphic.h"

namespace engine {

// A pressable UI object. While pressed its target graphic is tinted and its object squashed;
// both come back on release. The touch system calls press() on pointer down and
// release(pointerInside) on pointer up; a release inside is the click, so it must not call
// click() as well. click() is for callers with no pointer (the game driver).
class Button : public Component {
    SUNNY_COMPONENT(Button)
public:
    bool interactable = true;
    Weak<Graphic> targetGraphic;  // empty: the graphic on this object
    Color pressedTint{0.78f, 0.78f, 0.78f, 1};
    float pressedScale = 0.9f;
    CallbackList onClick;

    // Its own flag, enabled and live, and every canvas group above allowing it.
    bool isInteractable() const;
    bool isPressed() const { return m_pressed; }

    void press();
    void release(bool pointerInside);
    void click();

protected:
    void onDisable() override { endPress(); }

private:
    Graphic* target() const;
    void endPress();

    bool m_pressed = false;
    Vec3 m_scaleBeforePress;
    Weak<Graphic> m_tinted;
};

}  // namespace engine

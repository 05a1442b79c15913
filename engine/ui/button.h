#pragma once

#include "engine/core/component.h"
#include "engine/core/tracked.h"
#include "engine/input/pointer_event_data.h"
#include "engine/input/pointer_handlers.h"
#include "engine/scene/scene_event.h"
#include "engine/ui/callback_list.h"
#include "engine/ui/graphic.h"

namespace engine {

// A pressable UI object. While pressed its target graphic is tinted and its object squashed;
// both come back on release. A pointer down presses it; a pointer up releases it, and a
// release still over it is the click. click() is for callers with no pointer.
class Button : public Component, public IPointerDownHandler, public IPointerUpHandler {
    SUNNY_COMPONENT(Button)
  public:
    bool interactable = true;
    Weak<Graphic> targetGraphic;  // empty: the graphic on this object
    Color pressedTint{0.78f, 0.78f, 0.78f, 1};
    float pressedScale = 0.9f;
    CallbackList onClick;
    // The calls a scene sets for a click; they run after the code listeners.
    SceneEvent onClickCalls;

    // Its own flag, enabled and live, and every canvas group above allowing it.
    bool isInteractable() const;
    bool isPressed() const { return m_pressed; }

    void press();
    void release(bool pointerInside);
    void click();

    void onPointerDown(PointerEventData& event) override;
    void onPointerUp(PointerEventData& event) override;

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

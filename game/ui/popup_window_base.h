#pragma once

#include "engine/core/core.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"

// The base of every popup window: its opening and closing animation, and the report of each
// opening and closing to the UIController, which keeps the stack.
class PopupUIManagerWindowBase : public engine::Component {
  public:
    void Show(bool playSound, float delay);
    void Close(bool playSound, float delay, bool closeOthers);
    // The animations alone, without telling the controller.
    void Hide(float delay);
    void UnHide(float delay);
    bool tapAllowed() const { return isTapAllowed; }

  protected:
    void onEnable() override;
    // Set while the popup is open, so a button cannot act twice while it closes.
    bool isTapAllowed = false;

  private:
    void stopAnimations();
    engine::Weak<engine::CanvasGroup> m_canvasGroup;
    engine::TweenHandle m_fade;
    engine::TweenHandle m_scale;
};

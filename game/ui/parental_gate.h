#pragma once

#include <functional>
#include <string>

#include "engine/tween/tween.h"
#include "engine/ui/ui.h"
#include "game/ui/popup_window_base.h"

// Guards everything for grown-ups: three coloured padlocks and a written instruction naming
// one colour and a count. The right lock tapped that many times in a row closes the gate, and
// every popup under it, then runs the caller's success; a wrong lock starts the count again.
// The colour and the count are drawn anew at each opening.
class ParentalGate : public PopupUIManagerWindowBase {
    SUNNY_COMPONENT(ParentalGate)
  public:
    using Callback = std::function<void()>;

    engine::Weak<engine::UiText> instructionsLabel;
    engine::Weak<engine::UiImage> pinkButtonProgress;
    engine::Weak<engine::UiImage> yellowButtonProgress;
    engine::Weak<engine::UiImage> greenButtonProgress;

    void Show(const std::string& reason, Callback onSuccess);
    void OnLockTap(const std::string& lockColor);
    void OnCloseButtonTap();

    void SetChallenge();
    void SetText();
    void HighlightLock(const std::string& lockColor);
    void CheckIfParentalGateSucceeded();

    const std::string& selectedColor() const { return m_selectedColor; }
    int remainingTaps() const { return m_remainingTaps; }
    int originalRemainingTaps() const { return m_originalRemainingTaps; }
    bool succeeded() const { return m_parentalGateSuccees; }

  protected:
    void onCreate() override;
    void onDestroy() override;

  private:
    struct Lock {
        const char* color;
        engine::Weak<engine::UiImage> ParentalGate::*progress;
        engine::TweenHandle fill;
    };
    Lock* lockOf(const std::string& color);
    void fillTo(Lock& lock, float amount);

    Callback m_onParentalGateSuccess;
    std::string m_parentalGateReason;
    std::string m_selectedColor;
    int m_remainingTaps = 0;
    int m_originalRemainingTaps = 0;
    bool m_parentalGateSuccees = false;
    Lock m_locks[3] = {{"Pink", &ParentalGate::pinkButtonProgress, {}},
                       {"Yellow", &ParentalGate::yellowButtonProgress, {}},
                       {"Green", &ParentalGate::greenButtonProgress, {}}};
    engine::Sequence m_closing;
};

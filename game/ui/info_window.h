#pragma once

#include <functional>
#include <string>

#include "engine/ui/ui.h"
#include "game/ui/popup_window_base.h"

// The general message window: a title, a text and one or two buttons. It closes itself when
// either button is tapped, then runs that button's action.
class InfoWindow : public PopupUIManagerWindowBase {
    SUNNY_COMPONENT(InfoWindow)
  public:
    using Action = std::function<void()>;
    engine::Weak<engine::UiText> titleLabel;
    engine::Weak<engine::UiText> infoLabel;
    engine::Weak<engine::SceneObject> neutralButton;
    engine::Weak<engine::UiText> neutralButtonLabel;
    engine::Weak<engine::SceneObject> positiveButton;
    engine::Weak<engine::UiText> positiveButtonLabel;

    void Show(const std::string& newTitleText, const std::string& newInfoText,
              const std::string& leftButtonText, Action leftButtonAction,
              const std::string& rightButtonText = {}, Action rightButtonAction = {});
    void SetContent(const std::string& newTitleText, const std::string& newInfoText,
                    const std::string& leftButtonText, Action leftButtonAction,
                    const std::string& rightButtonText, Action rightButtonAction);
    void OnNeutralButtonTap();
    void OnPositiveButtonTap();

  private:
    void tapped(const Action& action);
    Action m_neutralButtonAction;
    Action m_positiveButtonAction;
};

/*
 * Fills the window's labels and buttons, and runs a button's action after asking the window to
 * close. Show sets the content before the base class opens the window. Both buttons end in tapped,
 * where isTapAllowed lets one tap through and blocks the rest until it is set again.
 */
#include "game/ui/info_window.h"

#include "engine/scene/scene.h"

using namespace engine;

namespace {
constexpr float kButtonOffsetX = 216;

void setText(const Weak<UiText>& label, const std::string& text) {
    if (UiText* t = label.get()) t->text = text;
}

// Keeps the button's y, but sets its z to 0.
void placeAtX(SceneObject& button, float x) {
    Vec3 p = button.transform().localPosition();
    button.transform().setLocalPosition({x, p.y, 0});
}
}  // namespace

void InfoWindow::Show(const std::string& newTitleText, const std::string& newInfoText,
                      const std::string& leftButtonText, Action leftButtonAction,
                      const std::string& rightButtonText, Action rightButtonAction) {
    SetContent(newTitleText, newInfoText, leftButtonText, std::move(leftButtonAction), rightButtonText,
               std::move(rightButtonAction));
    PopupUIManagerWindowBase::Show(true, 0);
}

void InfoWindow::SetContent(const std::string& newTitleText, const std::string& newInfoText,
                            const std::string& leftButtonText, Action leftButtonAction,
                            const std::string& rightButtonText, Action rightButtonAction) {
    setText(titleLabel, newTitleText);
    setText(infoLabel, newInfoText);
    // Both actions are replaced on each call, so none from an earlier message survives.
    m_neutralButtonAction = std::move(leftButtonAction);
    m_positiveButtonAction = std::move(rightButtonAction);
    SceneObject* left = neutralButton.get();
    SceneObject* right = positiveButton.get();
    if (left) left->setActive(true);
    // An empty right text chooses the one-button layout. Two buttons stand at -216 and 216; a
    // single one goes back to 0, since an earlier message may have moved it aside.
    if (!rightButtonText.empty()) {
        if (right) {
            right->setActive(true);
            placeAtX(*right, kButtonOffsetX);
        }
        if (left) placeAtX(*left, -kButtonOffsetX);
        setText(neutralButtonLabel, leftButtonText);
        setText(positiveButtonLabel, rightButtonText);
    } else {
        if (right) right->setActive(false);
        if (left) placeAtX(*left, 0);
        // Only the single button falls back to OK. With two buttons an empty left text stays
        // empty.
        setText(neutralButtonLabel, leftButtonText.empty() ? "OK" : leftButtonText);
    }
}

void InfoWindow::tapped(const Action& action) {
    if (!isTapAllowed) return;
    // Cleared before closing, so a double tap or a tap on the other button does nothing.
    isTapAllowed = false;
    Action run = action;  // the window may be shown again from inside the action
    // Closing comes first; after the action it would close a message that the action itself had
    // just shown.
    Close(true, 0, false);
    if (run) run();
}

void InfoWindow::OnNeutralButtonTap() {
    tapped(m_neutralButtonAction);
}
void InfoWindow::OnPositiveButtonTap() {
    tapped(m_positiveButtonAction);
}

namespace {
const auto kInfoWindowFields = registerComponent<InfoWindow>()
                                   .field("titleLabel", &InfoWindow::titleLabel)
                                   .field("infoLabel", &InfoWindow::infoLabel)
                                   .field("neutralButton", &InfoWindow::neutralButton)
                                   .field("neutralButtonLabel", &InfoWindow::neutralButtonLabel)
                                   .field("positiveButton", &InfoWindow::positiveButton)
                                   .field("positiveButtonLabel", &InfoWindow::positiveButtonLabel)
                                   .operation("OnNeutralButtonTap", &InfoWindow::OnNeutralButtonTap)
                                   .operation("OnPositiveButtonTap", &InfoWindow::OnPositiveButtonTap);
}  // namespace

/*
 * Bobs an arrow and passes a tap to the HUD as a move by depth. The game state hides the arrow and
 * later restores what was shown; the location messages hide it when a move begins and show it when
 * one ends at its own room. m_isBusy blocks further taps from the first tap, or the start of a
 * move, until that matching end.
 */
#include "game/town/depth_button.h"

#include <cmath>

#include "engine/scene/scene.h"
#include "game/core/game_manager.h"
#include "game/core/location_messages.h"
#include "game/core/message_kit.h"
#include "game/town/scene_controller.h"
#include "game/ui/game_ui_manager.h"

using namespace engine;
using NimbalooKit::MessageKit;

void DepthButton::onStart() {
    if (SceneObject* arrow = Arrow.get()) m_initPosZ = arrow->transform().localPosition().z;
    m_roomController = object().getComponentInParent<RoomController>();
    if (GameManager* manager = GameManager::instance()) {
        manager->subscribe(*this, &DepthButton::OnGameStateChanged);
        // Applies the state the game is already in instead of waiting for the next change. While
        // playing this hides the arrow, as m_previousState starts false.
        OnGameStateChanged();
    }
    MessageKit<>::AddObserver(kMessageLocationChanged, this, &DepthButton::OnLocationChanging);
    MessageKit<>::AddObserver(kMessageLocationFinishedTransition, this, &DepthButton::OnFinishedTransition);
}

void DepthButton::onDestroy() {
    // The bus keeps plain callbacks: a destroyed button must leave it.
    MessageKit<>::RemoveObserver(kMessageLocationChanged, this, &DepthButton::OnLocationChanging);
    MessageKit<>::RemoveObserver(kMessageLocationFinishedTransition, this,
                                 &DepthButton::OnFinishedTransition);
}

void DepthButton::onUpdate() {
    // sin(6t) repeats about every 1.05 seconds, and the default amplitude takes z 0.1 to either
    // side of its starting value. x and y are overwritten each frame, so only z is kept from the
    // scene.
    if (SceneObject* arrow = Arrow.get())
        arrow->transform().setLocalPosition(
            {0, 0.05f, m_initPosZ + AmplitudeZ * std::sin(6 * static_cast<float>(runtime().time().time))});
}

void DepthButton::setArrowShown(bool shown) {
    if (SceneObject* arrow = Arrow.get()) arrow->setActive(shown);
}

void DepthButton::OnGameStateChanged() {
    GameManager* manager = GameManager::instance();
    if (!manager) return;
    if (manager->gameState() == GameState::Playing) {
        setArrowShown(m_previousState);
        return;
    }
    // Must be read before the arrow is hidden, or false would be saved and the arrow would stay
    // hidden on the return to Playing.
    if (SceneObject* arrow = Arrow.get()) m_previousState = arrow->activeSelf();
    setArrowShown(false);
}

void DepthButton::OnLocationChanging() {
    setArrowShown(false);
    m_isBusy = true;
}

void DepthButton::OnFinishedTransition() {
    SceneController* grid = SceneController::instance();
    if (grid && grid->GetActualRoom() == m_roomController.get()) {
        setArrowShown(true);
        m_isBusy = false;
    } else {
        // m_isBusy is left as it is: a button away from the current room keeps ignoring taps until
        // a move ends at its own.
        setArrowShown(false);
    }
}

void DepthButton::OnTap() {
    if (m_isBusy) return;
    m_isBusy = true;
    if (GameUIManager* hud = GameUIManager::instance()) hud->OnTapMoveDepthButton(depth);
}

namespace {
const auto kDepthButtonFields = registerComponent<DepthButton>()
                                    .field("depth", &DepthButton::depth)
                                    .field("AmplitudeZ", &DepthButton::AmplitudeZ)
                                    .field("Arrow", &DepthButton::Arrow)
                                    .operation("OnTap", &DepthButton::OnTap);
}  // namespace

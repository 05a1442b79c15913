/*
 * Keeps the street's buttons in step with the game state and passes their taps on. It subscribes
 * to the GameManager and sets the arrows on entering Playing or the title. Travel taps go through
 * one shared guard to the SceneController, while the play and home buttons change the state. The
 * introduction calls in to show and hide its bars, and the end of the hiding is what moves the
 * game to Playing.
 */
#include "game/ui/game_ui_manager.h"

#include "engine/log/log.h"
#include "engine/scene/scene.h"
#include "game/core/game_delegate.h"
#include "game/core/game_manager.h"
#include "game/core/scene_sound.h"
#include "game/town/scene_controller.h"
#include "game/ui/parental_control.h"
#include "game/ui/parental_gate.h"
#include "game/ui/ui_controller.h"

using namespace engine;

namespace {
constexpr float kTravelGuardSeconds = 1;
constexpr float kBarSeconds = 0.5f;

void setActive(const Weak<SceneObject>& o, bool active) {
    if (SceneObject* object = o.get()) object->setActive(active);
}

// The arrow's image is its tap area: disabling it hides the arrow and stops its taps.
void setArrowShown(const Weak<SceneObject>& arrow, bool shown) {
    if (SceneObject* o = arrow.get())
        if (auto* image = o->getComponent<UiImage>()) image->setEnabled(shown);
}

void setState(GameState state) {
    if (GameManager* manager = GameManager::instance()) manager->SetGameState(state);
}
}  // namespace

// The menu button comes back through HideGameTitle and the introduction group through
// ShowGameIntroBars.
void GameUIManager::onCreate() {
    setActive(MenuButton, false);
    setActive(GameTitleGroup, false);
    setActive(GameIntroGroup, false);
}

void GameUIManager::onStart() {
    if (GameManager* manager = GameManager::instance()) {
        manager->subscribe(*this, &GameUIManager::OnGameStateChanged);
    }
    // Applies the state already in force instead of waiting for the next change.
    OnGameStateChanged();
}

void GameUIManager::OnGameStateChanged() {
    GameManager* manager = GameManager::instance();
    if (!manager) return;
    switch (manager->gameState()) {
        case GameState::Playing:
            SetDirectionArrows();
            break;
        case GameState::GameTitle:
            setActive(MenuButton, false);
            setArrowShown(LeftArrow, false);
            setArrowShown(RightArrow, false);
            break;
        case GameState::Intro:
            // Cleared on entering the state, not on the play tap, so the introduction counts as
            // seen whichever way it was reached.
            m_isFirstTime = false;
            break;
        case GameState::Paused:
            break;
    }
}

void GameUIManager::SetDirectionArrows() {
    log::info("SET DIRECTION");
    SceneController* grid = SceneController::instance();
    if (!grid) return;
    // The first room has no left arrow and the last, kRoomCount - 1, no right one. Rooms between
    // them show both.
    setArrowShown(LeftArrow, grid->actualRoom != 0);
    setArrowShown(RightArrow, grid->actualRoom != SceneController::kRoomCount - 1);
}

// An arrow needs both an active object and an enabled image. This turns the objects on, then
// SetDirectionArrows decides the images by room.
void GameUIManager::HideGameTitle() {
    setActive(LeftArrow, true);
    setActive(RightArrow, true);
    setActive(MenuButton, true);
    SetDirectionArrows();
}

// Accepts a tap, with its sound, unless another was accepted within the last second. Room and
// depth moves share the flag, so neither can begin during the other's guard time. A caller must do
// nothing on false.
bool GameUIManager::acceptTravelTap() {
    if (m_isMovingRooms) return false;
    m_isMovingRooms = true;
    GameManager::PlaySound(&SceneSound::ChangeRoom);
    Weak<GameUIManager> self(this);
    m_travelGuard = tween::sequence();
    // Time alone lifts the guard; nothing here waits for the grid to finish its move.
    m_travelGuard.appendInterval(kTravelGuardSeconds).appendCallback([self] {
        if (self) self->m_isMovingRooms = false;
    });
    return true;
}

void GameUIManager::OnTapChangeRoomButton(int direction) {
    if (!acceptTravelTap()) return;
    if (SceneController* grid = SceneController::instance()) grid->ChangeRoom(direction);
    // Reads actualRoom as ChangeRoom has left it, so it has to come after the move.
    SetDirectionArrows();
}

void GameUIManager::OnTapMoveDepthButton(int depth) {
    if (!acceptTravelTap()) return;
    if (SceneController* grid = SceneController::instance()) grid->ChangeDepth(depth);
    SetDirectionArrows();
}

void GameUIManager::OnTapOnPlayButton() {
    // The first play goes through the introduction, later ones straight to Playing.
    setState(m_isFirstTime ? GameState::Intro : GameState::Playing);
    GameManager::PlaySound(&SceneSound::GenericButton);
}

void GameUIManager::OnTapOnHomeButton() {
    GameManager::PlaySound(&SceneSound::CloseWindow);
    setState(GameState::GameTitle);
}

void GameUIManager::OnTapOnParentalControlButton() {
    UIController* ui = UIController::instance();
    ParentalGate* gate = ui ? ui->parentalGate.get() : nullptr;
    if (!gate) return;
    // The menu opens from the callback handed to the gate. The controller may be gone by the time
    // that runs, so it is held weakly and tested again.
    Weak<UIController> owner(ui);
    gate->Show("ParentalControl", [owner] {
        if (ParentalControl* menu = owner ? owner->parentalControl() : nullptr) menu->Show();
    });
}

void GameUIManager::HideMenuButtonForIntroduction() {
    setActive(MenuButton, false);
}

void GameUIManager::ShowGameIntroBars() {
    setActive(GameIntroGroup, true);
    // Only the target scale is set here. After an earlier HideGameIntroBars the bars grow from a
    // height of 0.
    for (const auto& bar : {GameIntroUpperBar, GameIntroLowerBar})
        if (SceneObject* o = bar.get())
            tween::scale(o->transform(), Vec3{1, 1, 1}, kBarSeconds).ease(Ease::InOutQuint);
}

// Flattens both bars over the same half second and lets the lower one's tween carry the
// completion. Without a lower bar the finish runs at once, so the game does not stay stuck in the
// introduction.
void GameUIManager::HideGameIntroBars() {
    if (SceneObject* upper = GameIntroUpperBar.get())
        tween::scale(upper->transform(), Vec3{1, 0, 1}, kBarSeconds).ease(Ease::InOutQuint);
    SceneObject* lower = GameIntroLowerBar.get();
    auto finish = [self = Weak<GameUIManager>(this)] {
        if (!self) return;
        // The delegate hears of the start and the bars' group is switched off before the state
        // turns to Playing, so subscribers to that change run after both.
        if (GameDelegate* game = GameDelegate::instance()) game->OnGameStartedAfterIntroduction();
        setActive(self->GameIntroGroup, false);
        setState(GameState::Playing);
    };
    if (lower)
        tween::scale(lower->transform(), Vec3{1, 0, 1}, kBarSeconds)
            .ease(Ease::InOutQuint)
            .onComplete(finish);
    else
        finish();
}

namespace {
const auto kGameUIManagerFields =
    registerComponent<GameUIManager>()
        .field("MenuButton", &GameUIManager::MenuButton)
        .field("LeftArrow", &GameUIManager::LeftArrow)
        .field("RightArrow", &GameUIManager::RightArrow)
        .field("GameTitleGroup", &GameUIManager::GameTitleGroup)
        .field("GameIntroGroup", &GameUIManager::GameIntroGroup)
        .field("GameIntroLowerBar", &GameUIManager::GameIntroLowerBar)
        .field("GameIntroUpperBar", &GameUIManager::GameIntroUpperBar)
        .operation("OnTapChangeRoomButton", &GameUIManager::OnTapChangeRoomButton)
        .operation("OnTapMoveDepthButton", &GameUIManager::OnTapMoveDepthButton)
        .operation("OnTapOnPlayButton", &GameUIManager::OnTapOnPlayButton)
        .operation("OnTapOnHomeButton", &GameUIManager::OnTapOnHomeButton)
        .operation("OnTapOnParentalControlButton", &GameUIManager::OnTapOnParentalControlButton);
}  // namespace

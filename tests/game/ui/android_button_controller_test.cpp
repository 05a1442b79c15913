/*
 * Presses the back key through the game states in one fixed order, each press starting from what
 * the last one left, so the steps cannot be rearranged.
 */
#include "game/ui/android_button_controller.h"

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/prefs/prefs.h"
#include "game/core/game_manager.h"
#include "game/ui/info_window.h"
#include "game/ui/ui_controller.h"

using namespace engine;

namespace {

TEST(BackKeyTest, ClosesPopupsLeavesPlayAndAsksBeforeQuitting) {
    setPrefs(std::make_unique<Prefs>());
    Runtime rt;
    auto* manager = &rt.createObject("GameManager").addComponent<GameManager>();
    SceneObject& root = rt.createObject("UI");
    auto& ui = root.addComponent<UIController>();
    SceneObject& window = root.createChild("Info");
    window.addComponent<CanvasGroup>();
    ui.infoTextWindow = &window.addComponent<InfoWindow>();
    auto& controller = rt.createObject("Back").addComponent<AndroidButtonController>();
    std::string error;
    controller.quitGameQuestion = {"texts/quit_question",
                                   Resources::tryLoad<LocalizedTextCollection>("texts/quit_question", error)};
    // Without the loaded text there is no question to show, so the test stops here and prints the
    // loader's error.
    ASSERT_TRUE(controller.quitGameQuestion) << error;
    rt.stepFrames(1);
    // The press only reaches the controller when a frame is stepped.
    auto back = [&] {
        rt.service<Input>().keyDown(Key::Back);
        rt.stepFrames(1);
    };

    manager->SetGameState(GameState::Intro);
    back();  // the introduction ignores it
    EXPECT_EQ(manager->gameState(), GameState::Intro);
    manager->SetGameState(GameState::Playing);
    back();
    EXPECT_EQ(manager->gameState(), GameState::GameTitle);
    back();
    EXPECT_EQ(ui.actualPopup(), ui.infoTextWindow.get());
    back();
    EXPECT_EQ(ui.actualPopup(), nullptr);
    EXPECT_EQ(manager->gameState(), GameState::GameTitle);
    // Closing the question with the back key counts as a no: the title stays and nothing has asked
    // to quit.
    EXPECT_FALSE(quitRequested());
}

}  // namespace

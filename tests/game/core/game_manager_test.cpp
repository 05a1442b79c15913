/*
 * Checks the game manager inside a small live runtime: what its activation switches on, who hears
 * a state change, what is logged and what the automation facts report. The fixture builds the
 * interface, intro and manager objects afresh for each test and wires them before the manager
 * wakes. A separate case steps frames to see that a TimeSpeed component keeps hold of the
 * runtime's time scale.
 */
#include "game/core/game_manager.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/automation/automation.h"
#include "engine/log/log.h"
#include "game/core/time_speed.h"

using namespace engine;

namespace {

class Capture : public log::Sink {
  public:
    void write(log::Level, std::string_view text) override { lines.emplace_back(text); }
    std::vector<std::string> lines;
};

class GameManagerTest : public ::testing::Test {
  protected:
    GameManagerTest() {
        ui = &rt.createObject("UI");
        ui->setActive(false);
        intro = &rt.createObject("Intro");
        intro->setActive(false);
        SceneObject& o = rt.createObject("GameManager");
        // The object is off while the component is added and its two references are filled in, so
        // the manager finds both set when it is switched on. The first test relies on this: it
        // expects both objects on without stepping a frame.
        o.setActive(false);
        manager = &o.addComponent<GameManager>();
        manager->userInterface = ui;
        manager->nimbalooIntro = intro;
        o.setActive(true);
    }
    Runtime rt;
    SceneObject* ui = nullptr;
    SceneObject* intro = nullptr;
    GameManager* manager = nullptr;
};

TEST_F(GameManagerTest, CreationSwitchesOnTheInterfaceAndTheIntro) {
    EXPECT_TRUE(ui->activeSelf());
    EXPECT_TRUE(intro->activeSelf());
    EXPECT_EQ(manager->gameState(), GameState::Intro);
    EXPECT_EQ(GameManager::instance(), manager);
}

TEST_F(GameManagerTest, EverySetCallsEverySubscriberInOrderEvenWhenUnchanged) {
    std::vector<std::pair<int, GameState>> heard;
    manager->gameStateChanged.add([&] { heard.push_back({1, manager->gameState()}); });
    manager->gameStateChanged.add([&] { heard.push_back({2, manager->gameState()}); });
    manager->SetGameState(GameState::Playing);
    manager->SetGameState(GameState::Playing);
    EXPECT_EQ(heard, (std::vector<std::pair<int, GameState>>{{1, GameState::Playing},
                                                             {2, GameState::Playing},
                                                             {1, GameState::Playing},
                                                             {2, GameState::Playing}}));
}

TEST_F(GameManagerTest, StateChangesAreLoggedOnlyWhenDebugIsAllowed) {
    Capture capture;
    log::addSink(capture);
    manager->SetGameState(GameState::GameTitle);
    // The change to GameTitle came before the flag was set and must leave no line, so the capture
    // holds Paused alone.
    manager->allowDebug = true;
    manager->SetGameState(GameState::Paused);
    log::removeSink(capture);
    EXPECT_EQ(capture.lines, std::vector<std::string>{"<color=green>Game State Changed : Paused</color>"});
}

TEST_F(GameManagerTest, TheDriverSeesTheStateByName) {
    manager->SetGameState(GameState::GameTitle);
    nlohmann::json facts;
    rt.service<AutomationFacts>().writeTo(facts);
    EXPECT_EQ(facts["gameState"], "GameTitle");
}

TEST(TimeSpeedTest, HoldsTheTimeScaleWhileItExists) {
    Runtime rt;
    rt.createObject("Slow").addComponent<TimeSpeed>().Speed = 0.25f;
    rt.stepFrames(1);
    EXPECT_FLOAT_EQ(rt.time().timeScale, 0.25f);
    // Putting the scale back by hand shows that the component writes 0.25 again on a later frame,
    // not just once.
    rt.time().timeScale = 1;
    rt.stepFrames(1);
    EXPECT_FLOAT_EQ(rt.time().timeScale, 0.25f);
}

}  // namespace

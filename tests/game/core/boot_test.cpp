/*
 * Runs the game from its boot scene in simulated time and checks the order of events: logo, title,
 * introduction, play, room change and scene replacement. The fixture loads the boot scene, which
 * brings in the street by itself, and each test then steps the clock to a moment just before or
 * after an expected change. The waits within a test add up, so changing one shifts all the checks
 * after it.
 */
#include <gtest/gtest.h>

#include "engine/camera/camera.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene.h"
#include "game/core/game_manager.h"
#include "game/core/message_kit.h"
#include "game/core/nimbaloo_curtain.h"
#include "game/town/scene_controller.h"
#include "game/ui/game_ui_manager.h"

using namespace engine;

namespace {

// The boot scene and a small street from tests/data/game, started as the game starts them.
class BootTest : public ::testing::Test {
  protected:
    // The message table, the preferences and the resource roots are global and outlive a test, so
    // they are set afresh before the boot scene loads; the test data must be among the roots by
    // then.
    BootTest() {
        NimbalooKit::MessageKit<>::ClearMessageTable();
        setPrefs(std::make_unique<Prefs>());
        auto roots = Resources::roots();
        roots.insert(roots.begin(), SUNNY_TEST_DATA "/game");
        Resources::setRoots(roots);
        auto boot = rt.service<SceneManager>().loadSingle("scenes/BootFixture");
        // A step of zero time lets the load go through without using up any of the logo's time.
        rt.step(0);
        EXPECT_FALSE(boot->failed());
    }
    // The runtime is a member, so it is destroyed only after this body has run; the roots and
    // preferences are replaced while it still exists.
    ~BootTest() override {
        Resources::resetRoots();
        setPrefs(std::make_unique<Prefs>());
    }
    GameState state() const { return GameManager::instance()->gameState(); }
    Runtime rt;
};

TEST_F(BootTest, TheLogoHandsOverToTheTitleAndTheStreetComesAlive) {
    EXPECT_EQ(state(), GameState::Intro);
    EXPECT_TRUE(rt.findScene("BootFixture")->findRoot("UI")->activeSelf());
    // The logo is still on at 1.2 s and gone at 1.7 s, so the hand-over must fall between these
    // two points.
    rt.stepSeconds(1.2);
    // The street is loaded but held until the logo ends.
    Scene* street = rt.findScene("StreetFixture");
    ASSERT_NE(street, nullptr);
    EXPECT_FALSE(street->isLive());
    rt.stepSeconds(0.5);
    EXPECT_EQ(state(), GameState::GameTitle);
    EXPECT_TRUE(street->isLive());
    EXPECT_FALSE(rt.findScene("BootFixture")->findRoot("Logo")->activeSelf());

    // The street's camera is at the title pose, blurred, and touch is off on the title.
    Camera* camera = Camera::main();
    EXPECT_NEAR(camera->transform().localPosition().y, 3, 1e-4f);
    EXPECT_TRUE(camera->blur);
    EXPECT_FALSE(camera->getComponent<TouchRaycaster>()->enabled());
    EXPECT_TRUE(street->findRoot("Title")->activeSelf());
}

TEST_F(BootTest, TheFirstPlayRunsTheIntroductionIntoPlay) {
    rt.stepSeconds(2);
    ASSERT_EQ(state(), GameState::GameTitle);
    GameUIManager::instance()->OnTapOnPlayButton();
    // The state goes back to Intro, the same value as during the logo, until the introduction has
    // played out.
    EXPECT_EQ(state(), GameState::Intro);
    rt.stepSeconds(6.6);  // the camera's flight, then the bars close
    EXPECT_EQ(state(), GameState::Playing);
    Camera* camera = Camera::main();
    EXPECT_FALSE(camera->blur);
    EXPECT_TRUE(camera->getComponent<TouchRaycaster>()->enabled());
    EXPECT_FALSE(rt.findScene("StreetFixture")->findRoot("Title")->activeSelf());

    SceneController::instance()->ChangeRoom(1);
    // Changing rooms pauses the game and turns touch off until the camera has arrived, within 1.1
    // s.
    EXPECT_EQ(state(), GameState::Paused);
    EXPECT_FALSE(camera->getComponent<TouchRaycaster>()->enabled());
    rt.stepSeconds(1.1);
    EXPECT_EQ(state(), GameState::Playing);
    EXPECT_FLOAT_EQ(camera->transform().localPosition().x, -28);
}

TEST_F(BootTest, TheCurtainOpensTwoSecondsAfterTheTitleAndCoversAReplacement) {
    auto* curtain =
        rt.findScene("BootFixture")->findByPath("UI/Curtain")->getComponent<NimbalooKit::NimbalooCurtain>();
    ASSERT_TRUE(curtain->curtainRootGroup);
    SceneObject* group = &curtain->curtainRootGroup->object();
    rt.stepSeconds(1.6);  // the title: the curtain is still closed
    ASSERT_EQ(state(), GameState::GameTitle);
    EXPECT_TRUE(group->activeSelf());
    // The title has come by 1.6 s, so the curtain is open by 1.6 + 2 + 0.8 = 4.4 s at the latest;
    // this wait ends at 4.5 s.
    rt.stepSeconds(2.9);  // opened two seconds after the title, in 0.8 s
    EXPECT_FALSE(group->activeSelf());

    // The handle is kept as a number because the old scene goes away, while the new one has the
    // same name and only the handle tells them apart.
    int oldStreet = rt.findScene("StreetFixture")->handle();
    GameManager::instance()->LoadScene("StreetFixture");
    rt.stepSeconds(0.5);
    EXPECT_EQ(rt.findScene("StreetFixture")->handle(), oldStreet);  // still closing
    rt.stepSeconds(0.5);
    Scene* street = rt.findScene("StreetFixture");
    ASSERT_NE(street, nullptr);
    EXPECT_NE(street->handle(), oldStreet);
    EXPECT_TRUE(street->isLive());
    rt.stepSeconds(1);
    EXPECT_FALSE(group->activeSelf());
    EXPECT_FALSE(curtain->IsAnimating());
}

TEST_F(BootTest, TheFirstTitleCountsTheLaunch) {
    rt.stepSeconds(5);
    // The count is exactly 1 because the fixture started with empty preferences.
    EXPECT_EQ(prefs().getInt("ApplicationSessions"), 1);
}

}  // namespace

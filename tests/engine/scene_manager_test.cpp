#include "scene_fixture.h"

using namespace engine;
using namespace scenetest;

namespace {

class SceneManagerTest : public SceneTest {
  protected:
    SceneManager& scenes() { return rt.service<SceneManager>(); }
};

TEST_F(SceneManagerTest, HeldAdditiveLoadWaitsThenActivatesInSceneOrderAtTheFramesEnd) {
    auto load = scenes().loadAdditive("scenes/shop");
    load->allowActivation = false;
    ASSERT_NE(load->scene(), nullptr);
    EXPECT_FALSE(load->scene()->isLive());
    EXPECT_EQ(load->scene()->name(), "shop");
    rt.stepFrames(3);
    EXPECT_FALSE(load->isDone());
    EXPECT_EQ(take(), Lines{});

    load->allowActivation = true;
    rt.stepFrames(1);
    EXPECT_TRUE(load->isDone());
    EXPECT_FALSE(load->failed());
    EXPECT_TRUE(load->scene()->isLive());
    EXPECT_EQ(take(), (Lines{"shop:create", "shop:enable", "till:create", "till:enable", "street:create",
                             "street:enable"}));
    rt.stepFrames(1);
    EXPECT_EQ(take(), (Lines{"shop:start", "till:start", "street:start"}));
}

TEST_F(SceneManagerTest, ActivationHappensAtTheEndOfTheFrame) {
    SceneObject& probe = rt.createObject("Probe");
    Counter& c = probe.addComponent<Counter>();
    c.tag = "probe";
    rt.stepFrames(1);
    take();
    auto load = scenes().loadAdditive("scenes/park");
    EXPECT_EQ(take(), Lines{});  // built, not yet live
    rt.stepFrames(1);
    EXPECT_EQ(take(), (Lines{"park:create", "park:enable"}));
    EXPECT_EQ(rt.activeScene(), probe.scene());  // an additive load leaves the active scene alone
}

TEST_F(SceneManagerTest, AHeldLoadKeepsLaterLoadsWaiting) {
    auto first = scenes().loadAdditive("scenes/shop");
    first->allowActivation = false;
    auto second = scenes().loadAdditive("scenes/park");
    rt.stepFrames(1);
    EXPECT_FALSE(second->isDone());
    first->allowActivation = true;
    rt.stepFrames(1);
    EXPECT_TRUE(first->isDone() && second->isDone());
    Lines lifted = take();
    ASSERT_FALSE(lifted.empty());
    EXPECT_EQ(lifted.front(), "shop:create");
    EXPECT_EQ(lifted.back(), "park:enable");
}

TEST_F(SceneManagerTest, LoadSingleReplacesEveryOpenScene) {
    scenes().loadAdditive("scenes/shop");
    rt.stepFrames(1);
    rt.stepSeconds(1);
    take();
    auto load = scenes().loadSingle("scenes/park");
    EXPECT_EQ(rt.sceneCount(), 2);  // nothing replaced until the frame ends
    rt.stepFrames(1);
    // Scenes end their roots last first.
    EXPECT_EQ(take(),
              (Lines{"street:destroy", "shop:destroy", "till:destroy", "park:create", "park:enable"}));
    ASSERT_EQ(rt.sceneCount(), 1);
    EXPECT_EQ(rt.activeScene(), load->scene());
    EXPECT_EQ(scenes().activeScene(), load->scene());
    EXPECT_FLOAT_EQ(rt.time().timeSinceSceneLoad(), 0);
    rt.stepFrames(6);
    EXPECT_NEAR(rt.time().timeSinceSceneLoad(), 0.1, 1e-6);
}

TEST_F(SceneManagerTest, UnloadWaitsForTheFramesEnd) {
    auto shop = scenes().loadAdditive("scenes/shop");
    auto park = scenes().loadAdditive("scenes/park");
    rt.stepFrames(1);
    take();
    scenes().setActiveScene(*park->scene());
    EXPECT_EQ(rt.activeScene(), park->scene());
    scenes().unload(*shop->scene());
    EXPECT_NE(shop->scene(), nullptr);
    rt.stepFrames(1);
    EXPECT_EQ(shop->scene(), nullptr);
    EXPECT_EQ(take(), (Lines{"shop:start", "till:start", "street:start", "park:start", "street:destroy",
                             "shop:destroy", "till:destroy"}));
    EXPECT_EQ(rt.sceneCount(), 1);
}

TEST_F(SceneManagerTest, AFailedLoadLogsItsProblemsAndLeavesTheWorldUntouched) {
    auto shop = scenes().loadSingle("scenes/shop");
    rt.stepFrames(2);
    take();
    ErrorLog log;
    auto broken = scenes().loadSingle("scenes/broken");
    auto missing = scenes().loadAdditive("scenes/none");
    EXPECT_TRUE(broken->isDone());
    EXPECT_TRUE(broken->failed());
    EXPECT_EQ(broken->scene(), nullptr);
    EXPECT_EQ(broken->errors(), Lines{"tests/data/scenes/scenes/broken.scene:4: Bad: \"tag\" on Counter: "
                                      "expected a string, got a number"});
    EXPECT_TRUE(missing->failed());
    EXPECT_EQ(log.lines, (Lines{"Scene \"scenes/broken\" did not load:", broken->errors()[0],
                                "Scene \"scenes/none\" did not load:", "missing resource \"scenes/none\""}));
    rt.stepFrames(2);
    EXPECT_EQ(take(), Lines{});  // not even the good object of the broken scene lived
    ASSERT_EQ(rt.sceneCount(), 1);
    EXPECT_EQ(rt.activeScene(), shop->scene());
}

}  // namespace

/*
 * Drives SceneManager through loads, activations and unloads and checks on which frame each takes
 * effect. A load request returns a handle at once, its scene is built while not live, and the
 * switch to live happens at the end of a frame once allowActivation permits it. Loads activate in
 * the order requested, so a held one blocks those behind it, whereas a failed one does not. The
 * hook log tells the steps apart, and it has to be emptied with take() between them.
 */
#include "scene_fixture.h"

using namespace engine;
using namespace scenetest;

namespace {

class SceneManagerTest : public SceneTest {
  protected:
    // The manager belongs to the fixture's runtime, so its queue and build budget start afresh in
    // each test.
    SceneManager& scenes() { return rt.service<SceneManager>(); }
};

TEST_F(SceneManagerTest, HeldAdditiveLoadWaitsThenActivatesInSceneOrderAtTheFramesEnd) {
    auto load = scenes().loadAdditive("scenes/shop");
    // The hold must be set before the next frame is stepped, because that frame could already
    // activate the scene.
    load->allowActivation = false;
    ASSERT_NE(load->scene(), nullptr);
    EXPECT_FALSE(load->scene()->isLive());
    EXPECT_EQ(load->scene()->name(), "shop");
    // Several frames pass to show that the hold lasts rather than delaying activation by one
    // frame.
    rt.stepFrames(3);
    EXPECT_FALSE(load->isDone());
    EXPECT_EQ(take(), Lines{});

    load->allowActivation = true;
    rt.stepFrames(1);
    EXPECT_TRUE(load->isDone());
    EXPECT_FALSE(load->failed());
    EXPECT_TRUE(load->scene()->isLive());
    // Hooks run depth first in scene order, with create and enable paired on each object: Shop,
    // its child Till, then Street.
    EXPECT_EQ(take(), (Lines{"shop:create", "shop:enable", "till:create", "till:enable", "street:create",
                             "street:enable"}));
    // Activation came at the end of the previous frame, so the starts fall in this one.
    rt.stepFrames(1);
    EXPECT_EQ(take(), (Lines{"shop:start", "till:start", "street:start"}));
}

TEST_F(SceneManagerTest, ActivationHappensAtTheEndOfTheFrame) {
    SceneObject& probe = rt.createObject("Probe");
    Counter& c = probe.addComponent<Counter>();
    c.tag = "probe";
    // This lets the probe's own hooks run and clears them, leaving just the park's in the checks
    // below.
    rt.stepFrames(1);
    take();
    auto load = scenes().loadAdditive("scenes/park");
    EXPECT_EQ(take(), Lines{});  // built, not yet live
    rt.stepFrames(1);
    EXPECT_EQ(take(), (Lines{"park:create", "park:enable"}));
    EXPECT_EQ(rt.activeScene(), probe.scene());  // an additive load leaves the active scene alone
}

// The second load is ready and not held itself, yet it must wait, so that scenes go live in the
// order they were requested.
TEST_F(SceneManagerTest, AHeldLoadKeepsLaterLoadsWaiting) {
    auto first = scenes().loadAdditive("scenes/shop");
    first->allowActivation = false;
    auto second = scenes().loadAdditive("scenes/park");
    rt.stepFrames(1);
    EXPECT_FALSE(second->isDone());
    first->allowActivation = true;
    rt.stepFrames(1);
    EXPECT_TRUE(first->isDone() && second->isDone());
    // Once the hold is lifted both activate in the same frame, and the first and last entries
    // prove their order.
    Lines lifted = take();
    ASSERT_FALSE(lifted.empty());
    EXPECT_EQ(lifted.front(), "shop:create");
    EXPECT_EQ(lifted.back(), "park:enable");
}

TEST_F(SceneManagerTest, LoadSingleReplacesEveryOpenScene) {
    scenes().loadAdditive("scenes/shop");
    rt.stepFrames(1);
    // A second goes by so that the reset of timeSinceSceneLoad further down can be told from a
    // clock that never ran.
    rt.stepSeconds(1);
    take();
    auto load = scenes().loadSingle("scenes/park");
    // The two scenes are the old shop and the park, which is built but not yet live.
    EXPECT_EQ(rt.sceneCount(), 2);  // nothing replaced until the frame ends
    rt.stepFrames(1);
    // Scenes end their roots last first.
    EXPECT_EQ(take(),
              (Lines{"street:destroy", "shop:destroy", "till:destroy", "park:create", "park:enable"}));
    ASSERT_EQ(rt.sceneCount(), 1);
    EXPECT_EQ(rt.activeScene(), load->scene());
    EXPECT_EQ(scenes().activeScene(), load->scene());
    EXPECT_FLOAT_EQ(rt.time().timeSinceSceneLoad(), 0);
    // Six frames make 0.1 seconds, so a step is one sixtieth of a second.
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
    // The scene stays usable for the rest of the frame in which unload was called.
    EXPECT_NE(shop->scene(), nullptr);
    rt.stepFrames(1);
    EXPECT_EQ(shop->scene(), nullptr);
    // The frame runs in full before the unload, so objects about to be destroyed still get their
    // start hooks.
    EXPECT_EQ(take(), (Lines{"shop:start", "till:start", "street:start", "park:start", "street:destroy",
                             "shop:destroy", "till:destroy"}));
    EXPECT_EQ(rt.sceneCount(), 1);
}

// "shop" is three pieces: Shop, its Till, then Street.
TEST_F(SceneManagerTest, AnAdditiveLoadBuildsAcrossFramesAndLivesOnlyWhenWhole) {
    scenes().setBuildBudget({});  // a piece a frame
    auto load = scenes().loadAdditive("scenes/shop");
    load->allowActivation = false;
    Scene& scene = *load->scene();
    // With an empty budget the request itself builds nothing. The scene exists, but its first
    // piece arrives with the next frame.
    EXPECT_EQ(scene.rootCount(), 0);
    rt.stepFrames(1);
    EXPECT_EQ(scene.rootCount(), 1);
    EXPECT_EQ(scene.findByPath("Shop/Till"), nullptr);
    rt.stepFrames(1);
    EXPECT_NE(scene.findByPath("Shop/Till"), nullptr);
    // One piece is left, and the spare frames show that a finished scene still waits for
    // permission.
    rt.stepFrames(4);
    EXPECT_EQ(scene.rootCount(), 2);
    EXPECT_FALSE(scene.isLive());
    EXPECT_FALSE(load->isDone());
    EXPECT_EQ(take(), Lines{});

    load->allowActivation = true;
    rt.stepFrames(1);
    EXPECT_TRUE(load->isDone() && scene.isLive());
    EXPECT_EQ(take(), (Lines{"shop:create", "shop:enable", "till:create", "till:enable", "street:create",
                             "street:enable"}));
}

// Going live waits for nothing: the frame that allows it builds what is left.
TEST_F(SceneManagerTest, AllowingAPartlyBuiltLoadFinishesItThatFrame) {
    // The smallest budget makes sure that one frame leaves the load partly built, with Street
    // still to come.
    scenes().setBuildBudget({});
    auto load = scenes().loadAdditive("scenes/shop");
    load->allowActivation = false;
    rt.stepFrames(1);
    ASSERT_EQ(load->scene()->rootCount(), 1);
    load->allowActivation = true;
    rt.stepFrames(1);
    ASSERT_TRUE(load->isDone());
    EXPECT_NE(load->scene()->findByPath("Street"), nullptr);
    // Three objects with a create and an enable each make six hooks, so nothing was skipped by
    // finishing early.
    EXPECT_EQ(take().size(), 6u);
}

TEST_F(SceneManagerTest, AnAdditiveLoadWithProblemsFailsOnceBuiltAndHoldsUpNothing) {
    scenes().setBuildBudget({});
    ErrorLog log;
    auto broken = scenes().loadAdditive("scenes/broken");
    // The hold shows that failing needs no permission: this load ends by itself and lets the park
    // behind it through.
    broken->allowActivation = false;
    auto park = scenes().loadAdditive("scenes/park");
    // Problems come to light as the pieces are built, so the handle cannot report failure yet.
    EXPECT_FALSE(broken->isDone() || broken->failed());
    rt.stepFrames(4);
    EXPECT_TRUE(broken->isDone());
    EXPECT_EQ(broken->scene(), nullptr);
    const Lines expected{
        "tests/data/scenes/scenes/broken.scene:4: Bad: \"tag\" on Counter: expected a string, "
        "got a number"};
    EXPECT_EQ(broken->errors(), expected);
    EXPECT_EQ(log.lines, (Lines{"Scene \"scenes/broken\" did not load:", expected[0]}));
    // The failed load can be collected from the manager, and it is the same object as the caller's
    // handle.
    EXPECT_EQ(scenes().takeFailedLoad().get(), broken.get());
    EXPECT_TRUE(park->isDone());
    EXPECT_EQ(take(), (Lines{"park:create", "park:enable", "park:start"}));  // no hook of the good object
    EXPECT_EQ(rt.sceneCount(), 1);
}

// Unloading a scene that is still being built cancels the load, which must neither finish later
// nor count as a failure.
TEST_F(SceneManagerTest, UnloadingALoadStillBuildingEndsIt) {
    scenes().setBuildBudget({});
    auto load = scenes().loadAdditive("scenes/shop");
    load->allowActivation = false;
    rt.stepFrames(1);
    scenes().unload(*load->scene());
    rt.stepFrames(2);
    EXPECT_EQ(load->scene(), nullptr);
    // Permission given after the scene is gone must not bring it back.
    load->allowActivation = true;
    rt.stepFrames(1);
    EXPECT_TRUE(load->isDone());
    EXPECT_FALSE(load->failed());
    EXPECT_EQ(rt.sceneCount(), 0);
    EXPECT_EQ(take(), Lines{});
}

TEST_F(SceneManagerTest, AFailedLoadLogsItsProblemsAndLeavesTheWorldUntouched) {
    auto shop = scenes().loadSingle("scenes/shop");
    rt.stepFrames(2);
    take();
    ErrorLog log;
    auto broken = scenes().loadSingle("scenes/broken");
    auto missing = scenes().loadAdditive("scenes/none");
    // With the default budget the failure is known when the call returns, before a frame is
    // stepped.
    EXPECT_TRUE(broken->isDone());
    EXPECT_TRUE(broken->failed());
    EXPECT_EQ(broken->scene(), nullptr);
    EXPECT_EQ(broken->errors(), Lines{"tests/data/scenes/scenes/broken.scene:4: Bad: \"tag\" on Counter: "
                                      "expected a string, got a number"});
    EXPECT_TRUE(missing->failed());
    // Each failure logs a heading with the scene's name and then its problems, in the order of the
    // requests.
    EXPECT_EQ(log.lines, (Lines{"Scene \"scenes/broken\" did not load:", broken->errors()[0],
                                "Scene \"scenes/none\" did not load:", "missing resource \"scenes/none\""}));
    // A failed single load must not go on to replace the open scene on a later frame.
    rt.stepFrames(2);
    EXPECT_EQ(take(), Lines{});  // not even the good object of the broken scene lived
    ASSERT_EQ(rt.sceneCount(), 1);
    EXPECT_EQ(rt.activeScene(), shop->scene());
}

}  // namespace

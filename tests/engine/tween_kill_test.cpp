/*
 * Steps tweens frame by frame and checks how they stop before their time: through their handle,
 * through their target, from inside a callback, or because the object they belong to is destroyed.
 * Each test builds tweens, steps the Runtime, then reads the moved value, the handle's state and
 * often a log of the callbacks that fired. A step is 1/60 s, so 30 frames take a one-second linear
 * tween half way. The callbacks capture test variables by reference, so those must still exist
 * whenever a frame is stepped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/tween/tween.h"

using namespace engine;

namespace {

class TweenKill : public ::testing::Test {
  protected:
    // Holds v by reference, so the float must outlive the tween. The linear curve lets tests work
    // out values by hand: from 0, the value is end * elapsed / duration.
    TweenHandle linear(float& v, float end, float duration) {
        return tween::to([&v] { return v; }, [&v](float x) { v = x; }, end, duration).ease(Ease::Linear);
    }

    Runtime rt;
    float a = 0, b = 0;
    std::vector<std::string> calls;
};

TEST_F(TweenKill, KillLeavesTheValueAndFiresNothing) {
    TweenHandle h = linear(a, 1.0f, 1.0f).onComplete([&] { calls.push_back("complete"); });
    // 30 of 60 frames bring a to 0.5. The 60 frames after the kill would carry it to 1 if the
    // tween still ran.
    rt.stepFrames(30);
    h.kill();
    EXPECT_FALSE(h.isActive());
    rt.stepFrames(60);
    EXPECT_NEAR(a, 0.5f, 1e-4f);
    EXPECT_TRUE(calls.empty());
}

TEST_F(TweenKill, KillCompletingJumpsToTheEndAndFiresCompletionOnce) {
    TweenHandle h = linear(a, 2.0f, 1.0f).onComplete([&] { calls.push_back("complete"); });
    rt.stepFrames(10);
    // Passing true finishes the tween instead of leaving the value where it is, so a goes straight
    // from about 0.33 to 2.
    h.kill(true);
    EXPECT_EQ(a, 2.0f);
    EXPECT_EQ(calls, std::vector<std::string>{"complete"});
    // Goes past frame 60, where the tween would have ended by itself, so a second completion would
    // show in the log.
    rt.stepFrames(60);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(TweenKill, CompletingATweenStillInItsDelayStartsItFirst) {
    a = 5;
    TweenHandle h =
        linear(a, 1.0f, 1.0f).delay(2.0f).onStart([&] { calls.push_back("start"); }).onComplete([&] {
            calls.push_back("complete");
        });
    // No frame has been stepped, so the whole delay is still ahead. Start must nevertheless be
    // reported, and before complete.
    h.complete();
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "complete"}));
    EXPECT_FALSE(h.isActive());
}

TEST_F(TweenKill, CompletingAnEndlessYoyoEndsOnTheEndValue) {
    TweenHandle h = linear(a, 1.0f, 1.0f).loops(-1, LoopType::Yoyo);
    rt.stepFrames(90);  // on the way back
    // At 1.5 s the value is 0.5 and falling. An endless tween has no last loop to finish, so
    // completing takes the end value, not the start the current loop is heading for.
    h.complete();
    EXPECT_EQ(a, 1.0f);
    EXPECT_FALSE(h.isActive());
}

TEST_F(TweenKill, AnEndedHandleNeverReachesTheTweenThatReusesItsSlot) {
    TweenHandle first = linear(a, 1.0f, 0.1f);
    // 0.1 s is 6 frames, so the first tween has ended and its slot is free before the second is
    // made.
    rt.stepFrames(10);
    ASSERT_FALSE(first.isActive());
    TweenHandle second = linear(b, 1.0f, 1.0f);
    EXPECT_EQ(second.id().index, first.id().index) << "the pool reuses the slot";
    // Both handles now carry the same index, so the index alone cannot tell them apart. If these
    // calls got through, b would jump to 1 or wait out a 5 s delay instead of reading 0.5 after 30
    // frames.
    first.kill(true);
    first.delay(5.0f).onComplete([&] { calls.push_back("stale"); });
    EXPECT_TRUE(second.isActive());
    rt.stepFrames(30);
    EXPECT_NEAR(b, 0.5f, 1e-4f);
    EXPECT_TRUE(calls.empty());
}

TEST_F(TweenKill, EmptyHandleDoesNothing) {
    TweenHandle none;
    EXPECT_FALSE(none.isActive());
    none.kill(true);
    // Setters on an empty handle must still return something that can be chained.
    none.ease(Ease::InBack).delay(1);
}

TEST_F(TweenKill, KillAllEndsOnlyTheTweensOfThatTarget) {
    // The addresses of these ints are the target keys. The test makes no use of their values.
    int key1 = 0, key2 = 0;
    TweenHandle t1 = linear(a, 1.0f, 1.0f).target(&key1).onComplete([&] { calls.push_back("a"); });
    TweenHandle t2 = linear(b, 1.0f, 1.0f).target(&key2);
    rt.stepFrames(6);
    // The result is the number of tweens ended. With true they also jump to their end and fire
    // their completion.
    EXPECT_EQ(tween::killAll(&key1, true), 1);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(calls, std::vector<std::string>{"a"});
    EXPECT_FALSE(t1.isActive());
    EXPECT_TRUE(t2.isActive());
    EXPECT_EQ(tween::killAll(&key2), 1);
    // Without true the value stays where 6 of 60 frames brought it, at 0.1.
    EXPECT_NEAR(b, 0.1f, 1e-4f);
    EXPECT_EQ(tween::killAll(&key2), 0);
}

TEST_F(TweenKill, KillAllOnATransformEndsItsShortcuts) {
    SceneObject& o = rt.createObject("Box");
    TweenHandle m = tween::localMove(o.transform(), {1, 0, 0}, 1.0f);
    TweenHandle s = tween::scale(o.transform(), 2.0f, 1.0f);
    rt.stepFrames(1);
    // No target() was set on either tween: the transform shortcuts register their transform as the
    // target themselves.
    EXPECT_EQ(tween::killAll(o.transform(), true), 2);
    EXPECT_EQ(o.transform().localPosition(), (Vec3{1, 0, 0}));
    EXPECT_EQ(o.transform().localScale(), (Vec3{2, 2, 2}));
    EXPECT_FALSE(m.isActive() || s.isActive());
    TweenHandle again = tween::localMoveY(o.transform(), 1, 1.0f);
    EXPECT_EQ(tween::killAll(o), 1) << "the object stands for its transform";
    EXPECT_FALSE(again.isActive());
}

// Changes made from inside callbacks.

TEST_F(TweenKill, ACallbackMayKillItsOwnTween) {
    int updates = 0;
    // Declared on its own first because the lambda captures it by reference. By the time a frame
    // runs the callback, h holds the tween's handle.
    TweenHandle h;
    h = linear(a, 1.0f, 1.0f).onUpdate([&] {
        if (++updates == 3) h.kill();
    });
    rt.stepFrames(30);
    EXPECT_EQ(updates, 3);
    EXPECT_FALSE(h.isActive());
}

TEST_F(TweenKill, ACallbackMayCompleteItsOwnTween) {
    int completes = 0;
    TweenHandle h;
    // Completing from inside the tween's own update must not lead to a second completion, neither
    // within that step nor in the frames that follow.
    h = linear(a, 1.0f, 1.0f).onUpdate([&] { h.complete(); }).onComplete([&] { ++completes; });
    rt.stepFrames(5);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenKill, ACallbackMayKillATweenThatHasNotMovedYetThisFrame) {
    TweenHandle later;
    // Still an empty handle here, but assigned before the first step. The first tween is advanced
    // first, so its update kills the second before that has moved, and b stays at 0.
    linear(a, 1.0f, 1.0f).onUpdate([&] { later.kill(); });
    later = linear(b, 1.0f, 1.0f);
    rt.stepFrames(10);
    EXPECT_EQ(b, 0.0f);
}

TEST_F(TweenKill, ACallbackMayStartTweensWhichWaitForTheNextFrame) {
    int64_t chainedDoneOn = -1;
    linear(a, 1.0f, 0.5f).onComplete([&] {
        // Enough new tweens to make the pool grow while the first one's callback runs.
        for (int i = 0; i < 600; ++i) linear(b, 1.0f, 0.5f);
        // Made on frame 30, these first move on frame 31 and need 30 frames, so they end on frame
        // 60.
        linear(b, 1.0f, 0.5f).onComplete([&] { chainedDoneOn = rt.time().frameCount; });
    });
    rt.stepFrames(30);
    EXPECT_EQ(b, 0.0f);
    rt.stepFrames(30);
    EXPECT_EQ(chainedDoneOn, 60);
    EXPECT_EQ(b, 1.0f);
}

TEST_F(TweenKill, ACallbackMayKillAllTweensOfItsTarget) {
    int key = 0;
    TweenHandle other = linear(b, 1.0f, 1.0f).target(&key);
    // The first update of self ends both tweens, including the one whose callback is running, and
    // both must land on their end value.
    TweenHandle self = linear(a, 1.0f, 1.0f).target(&key).onUpdate([&] { tween::killAll(&key, true); });
    rt.stepFrames(2);
    EXPECT_FALSE(self.isActive() || other.isActive());
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 1.0f);
}

// Targets that go away.

TEST_F(TweenKill, ATweenOnADestroyedObjectStopsWithoutTouchingIt) {
    SceneObject& o = rt.createObject("Box");
    Weak<SceneObject> weak(&o);
    bool completed = false;
    TweenHandle h = tween::localMove(o.transform(), {10, 0, 0}, 1.0f).onComplete([&] { completed = true; });
    rt.stepFrames(10);
    o.destroy();
    rt.stepFrames(1);
    // Without proof that the object is really gone, the steps below would show nothing about a
    // freed target.
    ASSERT_FALSE(weak);
    rt.stepFrames(60);  // with ASan this would catch any touch of the freed transform
    EXPECT_FALSE(h.isActive());
    EXPECT_FALSE(completed);
}

TEST_F(TweenKill, ACallbackMayDestroyTheTarget) {
    SceneObject& o = rt.createObject("Box");
    SceneObject& other = rt.createObject("Other");
    int updates = 0;
    TweenHandle h = tween::localMove(o.transform(), {10, 0, 0}, 1.0f).onUpdate([&] {
        if (++updates == 5) o.destroy();
    });
    // A tween made after the object is gone stops too.
    TweenHandle late;
    tween::localMove(other.transform(), {1, 0, 0}, 0.05f).onComplete([&] {
        late = tween::localMove(o.transform(), {0, 1, 0}, 1.0f);
    });
    rt.stepFrames(60);
    EXPECT_EQ(updates, 5) << "the destroy lands at the end of that frame; the tween stops after it";
    EXPECT_FALSE(h.isActive());
    EXPECT_FALSE(late.isActive());
}

TEST_F(TweenKill, ALinkedValueTweenStopsWithItsOwner) {
    SceneObject& o = rt.createObject("Owner");
    // A value tween has only a getter and a setter, so link is what ties it to the life of an
    // object.
    TweenHandle h = linear(a, 1.0f, 1.0f).link(o);
    rt.stepFrames(6);
    o.destroy();
    rt.stepFrames(30);
    EXPECT_FALSE(h.isActive());
    // The destroy lands at the end of the next frame, which still moves it once.
    EXPECT_NEAR(a, 7.0f / 60, 1e-4f);
}

}  // namespace

/*
 * Tests sequences: timelines that hold tweens, callbacks, gaps and other sequences, and play them
 * as one. A test builds a sequence, steps the Runtime at 60 frames a second, then compares the
 * box's x and a log of labels, each with the frame it fired on. Building has to be finished before
 * the first step, since a sequence that has started refuses further items. Once inside a sequence,
 * a tween follows its timing and is killed with it.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/core.h"
#include "engine/tween/tween.h"

using namespace engine;

namespace {

using Log = std::vector<std::pair<std::string, int64_t>>;  // what fired, on which frame

class TweenSequence : public ::testing::Test {
  protected:
    // The callback keeps its own copy of the label but reaches the log through the fixture. The
    // frame is read when it fires, not when it is built.
    std::function<void()> note(std::string what) {
        return [this, what] { log.emplace_back(what, rt.time().frameCount); };
    }
    TweenHandle moveX(float to, float duration) {
        return tween::localMoveX(box.transform(), to, duration).ease(Ease::Linear);
    }
    float x() const { return box.transform().localPosition().x; }

    Runtime rt;
    // Created from rt, so it must stay declared below it: members are initialised in the order of
    // their declaration.
    SceneObject& box = rt.createObject("Box");
    Log log;
};

TEST_F(TweenSequence, TimerCallsAfterItsInterval) {
    // The returned handle is dropped at once and the sequence plays on without it. 0.3 s * 60
    // gives frame 18.
    tween::sequence().appendInterval(0.3f).appendCallback(note("sound"));
    rt.stepFrames(40);
    EXPECT_EQ(log, (Log{{"sound", 18}}));
}

TEST_F(TweenSequence, ItemsRunInOrderAtTheirTimes) {
    Sequence s = tween::sequence();
    // append adds at the end of the timeline, join starts together with the item appended last,
    // and insertCallback takes a time from the start. So the first move fills 0 to 0.5 s, the
    // second 0.5 to 1 s, the joined one 0.5 to 0.75 s, and the gap ends at 1.25 s, frame 75.
    s.append(moveX(1, 0.5f).onComplete(note("a done")))
        .appendCallback(note("after a"))
        .append(moveX(3, 0.5f).onStart(note("b start")).onComplete(note("b done")))
        .join(tween::localMoveY(box.transform(), 2, 0.25f).onComplete(note("joined done")))
        .insertCallback(0.1f, note("at 0.1"))
        .appendInterval(0.25f)
        .appendCallback(note("end"))
        .onComplete(note("sequence done"));
    rt.stepFrames(30);
    EXPECT_NEAR(x(), 1.0f, 1e-5f);
    rt.stepFrames(15);
    EXPECT_NEAR(x(), 2.0f, 1e-4f) << "the second move starts where the first ended";
    rt.stepFrames(60);
    // Several entries share a frame, so this also fixes the order within one: a move's completion
    // comes before the callback after it, and that before the next move's start.
    EXPECT_EQ(log, (Log{{"at 0.1", 6},
                        {"a done", 30},
                        {"after a", 30},
                        {"b start", 30},
                        {"joined done", 45},
                        {"b done", 60},
                        {"end", 75},
                        {"sequence done", 75}}));
    EXPECT_EQ(box.transform().localPosition(), (Vec3{3, 2, 0}));
}

TEST_F(TweenSequence, DelayAndNestedSequences) {
    Sequence inner = tween::sequence();
    inner.appendInterval(0.2f).appendCallback(note("inner")).append(moveX(1, 0.3f));
    Sequence outer = tween::sequence();
    // The delay of 0.5 s puts the outer start on frame 30. The inner callback follows 0.2 s later,
    // on frame 42, and the inner sequence lasts 0.2 + 0.3 s, which puts the outer end on frame 60.
    outer.delay(0.5f).appendCallback(note("outer start")).append(inner).appendCallback(note("outer end"));
    rt.stepFrames(100);
    EXPECT_EQ(log, (Log{{"outer start", 30}, {"inner", 42}, {"outer end", 60}}));
    EXPECT_EQ(x(), 1.0f);
}

TEST_F(TweenSequence, InsertPlacesAtATimeWithoutMovingTheAppendPoint) {
    Sequence s = tween::sequence();
    // The inserted move fills 0.5 to 1 s. The appended one begins where that ends, at 1 s, hence
    // frame 60 in the log.
    s.insert(0.5f, moveX(2, 0.5f)).append(moveX(5, 0.5f).onStart(note("append start")));
    rt.stepFrames(45);
    EXPECT_NEAR(x(), 1.0f, 1e-4f);
    rt.stepFrames(60);
    EXPECT_EQ(log, (Log{{"append start", 60}}));
    EXPECT_EQ(x(), 5.0f);
}

TEST_F(TweenSequence, ANestedTweenTakesItsLoopsAndDelayWithIt) {
    Sequence s = tween::sequence();
    // The child takes up 0.1 + 2 * 0.25 = 0.6 s, so the callback lands on frame 36. Frame 24 is
    // 0.4 s, which is 0.05 s into the way back: 1 - 0.05 / 0.25 = 0.8.
    s.append(moveX(1, 0.25f).delay(0.1f).loops(2, LoopType::Yoyo)).appendCallback(note("after"));
    rt.stepFrames(24);
    EXPECT_NEAR(x(), 0.8f, 1e-4f) << "on the way back";
    rt.stepFrames(20);
    EXPECT_EQ(x(), 0.0f);
    EXPECT_EQ(log, (Log{{"after", 36}}));
}

TEST_F(TweenSequence, KilledHalfWayStopsEverythingInIt) {
    TweenHandle first = moveX(1, 0.5f).onComplete(note("first done"));
    TweenHandle second = moveX(2, 0.5f);
    Sequence s = tween::sequence();
    s.append(first).append(second).appendCallback(note("end")).onComplete(note("done"));
    rt.stepFrames(15);
    // Killing the sequence also ends the handles of its children, even the second, which has not
    // begun.
    s.kill();
    EXPECT_FALSE(s.isActive());
    EXPECT_FALSE(first.isActive());
    EXPECT_FALSE(second.isActive());
    rt.stepFrames(60);
    EXPECT_NEAR(x(), 0.5f, 1e-4f);
    EXPECT_TRUE(log.empty());
}

TEST_F(TweenSequence, CompletingRunsToTheEndFiringWhatLiesOnTheWay) {
    Sequence s = tween::sequence();
    s.append(moveX(1, 0.5f)).appendCallback(note("middle")).append(moveX(4, 0.5f)).onComplete(note("done"));
    rt.stepFrames(10);
    // Everything up to the end happens inside this call, so both entries carry frame 10 although
    // "middle" lies at 0.5 s.
    s.complete();
    EXPECT_EQ(x(), 4.0f);
    EXPECT_EQ(log, (Log{{"middle", 10}, {"done", 10}}));
}

TEST_F(TweenSequence, RestartLoopsReplayFromTheStart) {
    int steps = 0;
    Sequence s = tween::sequence();
    // Lies at time 0, so it fires on the first step, frame 1, rather than while the sequence is
    // built.
    s.appendCallback(note("begin"))
        .append(moveX(1, 0.5f))
        .append(moveX(2, 0.5f))
        .loops(2)
        .onStepComplete([&] { ++steps; });
    // 75 frames are 1.25 s: one loop of 1 s, then half of the first move, played again from 0.
    rt.stepFrames(75);
    EXPECT_NEAR(x(), 0.5f, 1e-4f) << "back from the first move's start";
    rt.stepFrames(60);
    EXPECT_EQ(x(), 2.0f);
    EXPECT_EQ(steps, 2);
    // The second loop starts on the frame the first one ends.
    EXPECT_EQ(log, (Log{{"begin", 1}, {"begin", 60}}));
}

TEST_F(TweenSequence, YoyoPlaysTheTimelineBackwards) {
    Sequence s = tween::sequence();
    // Backwards from 1 s, frame 75 is half way through the second move, between 3 and 1, so x is
    // 2. Frame 105 is half way through the first, at 0.5, and frame 120 is back at 0.
    s.append(moveX(1, 0.5f)).append(moveX(3, 0.5f)).loops(2, LoopType::Yoyo);
    rt.stepFrames(60);
    EXPECT_EQ(x(), 3.0f);
    rt.stepFrames(15);
    EXPECT_NEAR(x(), 2.0f, 1e-4f);
    rt.stepFrames(30);
    EXPECT_NEAR(x(), 0.5f, 1e-4f);
    rt.stepFrames(15);
    EXPECT_EQ(x(), 0.0f);
    EXPECT_FALSE(s.isActive());
}

TEST_F(TweenSequence, ACallbackMayKillItsSequence) {
    Sequence s = tween::sequence();
    // The kill comes from the first item, before the move gets any time, so x must stay exactly 0.
    s.appendCallback([&] { s.kill(); }).append(moveX(1, 0.5f)).appendCallback(note("never"));
    rt.stepFrames(60);
    EXPECT_EQ(x(), 0.0f);
    EXPECT_TRUE(log.empty());
}

TEST_F(TweenSequence, AChildWhoseTargetIsGoneIsSkippedAndTheTimerGoesOn) {
    SceneObject& doomed = rt.createObject("Doomed");
    Sequence s = tween::sequence();
    // The move keeps its 0.5 s in the timeline even after its target is gone, so the callback
    // still fires on frame 30.
    s.append(tween::localMoveX(doomed.transform(), 5, 0.5f)).appendCallback(note("end"));
    rt.stepFrames(6);
    doomed.destroy();
    rt.stepFrames(60);
    EXPECT_EQ(log, (Log{{"end", 30}}));
}

TEST_F(TweenSequence, BadBuildsAreRefused) {
    TweenHandle shared = moveX(1, 0.5f);
    Sequence a = tween::sequence();
    Sequence b = tween::sequence();
    a.append(shared);
    b.append(shared);  // already in a: refused
    b.append(b);       // itself: refused
    // With no duration it ends on its first step, so the single frame below is enough to make this
    // an ended handle.
    TweenHandle ended = moveX(1, 0);
    rt.stepFrames(1);
    b.append(ended);                 // ended: refused
    a.appendCallback(note("late"));  // a has started: refused
    rt.stepFrames(60);
    EXPECT_EQ(x(), 1.0f);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(b.isActive()) << "b stayed empty and ended at once";
}

}  // namespace

/*
 * Pins down when tweens move and end: on which frame, after a delay, over uneven frames, under
 * scaled time and across loops. Tests step the Runtime by a number of 1/60 s frames or by explicit
 * frame lengths, then check values, callback counts and whether the handle is still active. A
 * tween first moves on the step after its creation, or in the same frame's tween pass if made
 * before stepping starts. Linear curves keep the expected values easy to derive, and the default
 * curve has its own test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/core.h"
#include "engine/tween/tween.h"

using namespace engine;

namespace {

class TweenTiming : public ::testing::Test {
  protected:
    // Both lambdas go through the fixture, so a test can change value from outside while the tween
    // runs.
    TweenHandle linear(float end, float duration) {
        return tween::to([this] { return value; }, [this](float v) { value = v; }, end, duration)
            .ease(Ease::Linear);
    }
    int64_t frame() const { return rt.time().frameCount; }

    Runtime rt;
    float value = 0;
};

TEST_F(TweenTiming, EndsOnTheFrameItsTimeRunsOutAtExactlyItsEndValue) {
    int completions = 0;
    int64_t completedOn = -1;
    TweenHandle h = linear(0.7f, 1.0f).onComplete([&] {
        ++completions;
        completedOn = frame();
    });
    // One frame short of 1 s: the tween must still be active and below its end, so that finishing
    // a frame early is caught too.
    rt.stepFrames(59);
    EXPECT_TRUE(h.isActive());
    EXPECT_LT(value, 0.7f);
    rt.stepFrames(1);
    EXPECT_EQ(completedOn, 60);
    EXPECT_EQ(value, 0.7f);
    EXPECT_FALSE(h.isActive());
    rt.stepFrames(5);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(value, 0.7f);
}

// Starts a one-second tween from its first onUpdate.
class StartsTweenOnUpdate : public Component {
    SUNNY_COMPONENT(StartsTweenOnUpdate)
  public:
    // Besides holding the frame, -1 in startedOn marks that no tween has been started yet.
    int64_t startedOn = -1, completedOn = -1;
    float value = 0;

  protected:
    void onUpdate() override {
        // onUpdate runs every frame. Without this check each frame would start another tween on
        // the same value and overwrite startedOn.
        if (startedOn >= 0) return;
        startedOn = runtime().time().frameCount;
        tween::to([this] { return value; }, [this](float v) { value = v; }, 1.0f, 1.0f).onComplete([this] {
            completedOn = runtime().time().frameCount;
        });
    }
};

TEST_F(TweenTiming, ATweenStartedInOnUpdateEndsSixtyFramesLater) {
    auto& c = rt.createObject("Starter").addComponent<StartsTweenOnUpdate>();
    rt.stepFrames(1);
    EXPECT_EQ(c.value, 0.0f) << "not advanced in the frame it was made";
    // Ten frames more than the tween needs, so a late end gives a wrong difference instead of an
    // unset completedOn.
    rt.stepFrames(70);
    EXPECT_EQ(c.completedOn - c.startedOn, 60);
    EXPECT_EQ(c.value, 1.0f);
}

struct UnevenCase {
    const char* name;
    float delay;
    // Frame lengths in seconds. values needs an entry for each one, as both are read with the same
    // index.
    std::vector<float> deltas;
    std::vector<float> values;  // after each frame, linear 0 -> 1 over 1 s
};

TEST_F(TweenTiming, UnevenFramesNeverOvershootAndEndOnTime) {
    // In the delayed case the second frame reaches 0.4 s, 0.1 s past the delay, and the value is
    // already 0.1: the rest of the frame goes into movement. The last 0.3 s frame reaches 1.3 s,
    // exactly delay plus duration. In the long-frame case the total of 1.2 s must still stop at 1.
    const UnevenCase cases[] = {
        {"no delay", 0, {0.1f, 0.25f, 0.3f, 0.2f, 0.15f, 0.2f}, {0.1f, 0.35f, 0.65f, 0.85f, 1.0f, 1.0f}},
        {"one long frame past the end", 0, {0.3f, 0.3f, 0.3f, 0.3f}, {0.3f, 0.6f, 0.9f, 1.0f}},
        {"delay ends mid-frame",
         0.3f,
         {0.2f, 0.2f, 0.3f, 0.3f, 0.3f, 0.2f},
         {0, 0.1f, 0.4f, 0.7f, 1.0f, 1.0f}},
    };
    for (const UnevenCase& c : cases) {
        Runtime local;
        float v = 0;
        int completions = 0;
        tween::to([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f)
            .ease(Ease::Linear)
            .delay(c.delay)
            .onComplete([&] { ++completions; });
        for (size_t i = 0; i < c.deltas.size(); ++i) {
            local.step(c.deltas[i]);
            EXPECT_NEAR(v, c.values[i], 1e-5f) << c.name << " frame " << i;
            EXPECT_LE(v, 1.0f) << c.name;
            // The table's exact 1.0 marks the frames on which the tween has ended. Entries after
            // the first one check that completion is not fired again.
            bool ended = c.values[i] == 1.0f;
            EXPECT_EQ(completions, ended ? 1 : 0) << c.name << " frame " << i;
            if (ended) {
                EXPECT_EQ(v, 1.0f) << c.name;
            }
        }
    }
}

TEST_F(TweenTiming, DelayReadsTheStartValueWhenItEndsAndStartsOnce) {
    int starts = 0;
    linear(10.0f, 1.0f).delay(0.5f).onStart([&] { ++starts; });
    rt.stepFrames(15);
    value = 4;  // moved by something else during the delay
    rt.stepFrames(15);
    EXPECT_EQ(starts, 1);
    // Frame 30 uses up the delay exactly, so the tween has started but has no time left to move.
    EXPECT_EQ(value, 4.0f);
    rt.stepFrames(30);
    // Half way from 4 to 10 is 7. Had the start been read at creation, as 0, this would be 5.
    EXPECT_NEAR(value, 7.0f, 1e-4f);
    rt.stepFrames(60);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(value, 10.0f);
}

TEST_F(TweenTiming, ScaledTimeByDefaultUnscaledOnRequest) {
    float unscaled = 0;
    TweenHandle scaledTween = linear(1.0f, 1.0f);
    TweenHandle unscaledTween =
        tween::to([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1.0f, 1.0f).unscaledTime();
    // From here 60 frames give the scaled tween 0.5 s but the unscaled one its full 1 s.
    rt.time().timeScale = 0.5f;
    rt.stepFrames(60);
    EXPECT_FALSE(unscaledTween.isActive());
    EXPECT_EQ(unscaled, 1.0f);
    EXPECT_NEAR(value, 0.5f, 1e-4f);
    rt.stepFrames(60);
    EXPECT_FALSE(scaledTween.isActive());
    EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenTiming, DefaultCurveIsOutQuad) {
    tween::to([this] { return value; }, [this](float v) { value = v; }, 1.0f, 1.0f);
    rt.stepFrames(30);
    // OutQuad at half time is 1 - 0.5 * 0.5 = 0.75.
    EXPECT_NEAR(value, 0.75f, 1e-4f);
}

TEST_F(TweenTiming, CurveByNameAndAnUnknownNameKeepsTheCurve) {
    float other = 0;
    linear(1.0f, 1.0f).ease("InQuad");
    // An unknown name is ignored, so the default OutQuad stays: 0.75 at half time, where InQuad
    // above gives 0.25.
    tween::to([&] { return other; }, [&](float v) { other = v; }, 1.0f, 1.0f).ease("Wobbly");
    rt.stepFrames(30);
    EXPECT_NEAR(value, 0.25f, 1e-4f);
    EXPECT_NEAR(other, 0.75f, 1e-4f) << "still OutQuad";
}

TEST_F(TweenTiming, ZeroDurationLandsOnItsEndOnItsFirstStep) {
    int completions = 0;
    linear(3.0f, 0).onComplete([&] { ++completions; });
    // Creating the tween writes nothing, even with no duration. The value changes on the first
    // step.
    EXPECT_EQ(value, 0.0f);
    rt.stepFrames(1);
    EXPECT_EQ(value, 3.0f);
    EXPECT_EQ(completions, 1);
}

struct LoopCase {
    const char* name;
    int loops;
    LoopType type;
    int frames;  // at 60 Hz; each loop is 1 s from 0 to 1
    float value;
    // The number of loops finished by then, including the last one.
    int stepCompletes;
    // Also decides the expected completions: 0 while the tween is running, 1 once it has ended.
    bool active;
};

TEST_F(TweenTiming, LoopsRestartOrPingPong) {
    // Frames divided by 60 give the loops played. 615 is 10.25 loops, so a restart reads 0.25 with
    // 10 finished. 675 is 11.25, and since the twelfth yoyo loop runs backwards, it reads 1 - 0.25
    // = 0.75. An even number of yoyo loops ends on the start, an odd one on the end.
    const LoopCase cases[] = {
        {"zero loops play once", 0, LoopType::Restart, 60, 1.0f, 1, false},
        {"restart mid second loop", 3, LoopType::Restart, 90, 0.5f, 1, true},
        {"restart done", 3, LoopType::Restart, 180, 1.0f, 3, false},
        {"yoyo on the way back", 2, LoopType::Yoyo, 75, 0.75f, 1, true},
        {"yoyo done, back at the start", 2, LoopType::Yoyo, 120, 0.0f, 2, false},
        {"odd yoyo ends at the end", 3, LoopType::Yoyo, 180, 1.0f, 3, false},
        {"endless restart", -1, LoopType::Restart, 615, 0.25f, 10, true},
        {"endless yoyo", -1, LoopType::Yoyo, 675, 0.75f, 11, true},
    };
    for (const LoopCase& c : cases) {
        Runtime local;
        float v = 0;
        int stepCompletes = 0, completes = 0;
        TweenHandle h = tween::to([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f)
                            .ease(Ease::Linear)
                            .loops(c.loops, c.type)
                            .onStepComplete([&] { ++stepCompletes; })
                            .onComplete([&] { ++completes; });
        local.stepFrames(c.frames);
        EXPECT_NEAR(v, c.value, 1e-4f) << c.name;
        EXPECT_EQ(stepCompletes, c.stepCompletes) << c.name;
        EXPECT_EQ(completes, c.active ? 0 : 1) << c.name;
        EXPECT_EQ(h.isActive(), c.active) << c.name;
        if (!c.active) {
            // Only a finished tween must match exactly. A running one carries the rounding of its
            // summed frame times.
            EXPECT_EQ(v, c.value) << c.name << ": exact end";
        }
    }
}

TEST_F(TweenTiming, OnUpdateFiresOncePerStepItMoves) {
    int updates = 0;
    linear(1.0f, 0.5f).delay(0.25f).onUpdate([&] { ++updates; });
    // The delay takes 15 frames and the movement 30, so the tween ends on frame 45. The remaining
    // 75 frames must add no updates.
    rt.stepFrames(120);
    // The step that ends the delay sets the start value, then 30 steps of movement.
    EXPECT_EQ(updates, 31);
}

}  // namespace

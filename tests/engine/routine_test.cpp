/*
 * Steps a Runtime frame by frame and checks on which frame its coroutines resume. A routine is
 * started on a host component, runs at once to its first wait, and is resumed by later steps until
 * it ends, is stopped or loses its host. The routines write frame numbers or ids into variables
 * owned by the test, so timing and order can be compared exactly.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/core.h"

using namespace engine;

namespace {

class Host : public Component {
    SUNNY_COMPONENT(Host)
};

class RoutineTest : public ::testing::Test {
  public:
    Runtime rt;
    // Must stay declared after rt: members are initialised in order, and this one is created
    // through it.
    Host& host = rt.createObject("Host").addComponent<Host>();
    std::vector<int64_t> marks;
    void mark() { marks.push_back(rt.time().frameCount); }
};

TEST_F(RoutineTest, RunsToItsFirstWaitAtOnce) {
    // The routine takes what it needs as parameters, not captures. Parameters are kept in the
    // coroutine's frame, while captures would live in the lambda object, which is gone once this
    // statement ends.
    host.startRoutine([](RoutineTest& t) -> Routine {
        t.mark();
        co_await nextFrame();
        t.mark();
    }(*this));
    EXPECT_EQ(marks, (std::vector<int64_t>{0}));
    rt.stepFrames(3);
    EXPECT_EQ(marks, (std::vector<int64_t>{0, 1}));
}

TEST_F(RoutineTest, WaitSecondsOnTheFixedClock) {
    struct Case {
        double seconds;
        int64_t resumeFrame;
    };
    // At 60 frames a second, 0.02 s is 1.2 frames, so it resumes on frame 2. A wait of zero still
    // gives up the current frame and resumes on the next.
    const Case cases[] = {{1.0, 60}, {0.5, 30}, {0.0, 1}, {1.0 / 60, 1}, {0.02, 2}};
    for (const Case& c : cases) {
        // A new Runtime for each case starts the frame count at zero again, so the resume frame
        // equals the frames waited.
        Runtime local;
        Host& h = local.createObject("H").addComponent<Host>();
        int64_t resumed = -1;
        h.startRoutine([](Runtime& r, double s, int64_t& out) -> Routine {
            co_await waitSeconds(s);
            out = r.time().frameCount;
        }(local, c.seconds, resumed));
        local.stepFrames(70);
        EXPECT_EQ(resumed, c.resumeFrame) << c.seconds;
    }
}

TEST_F(RoutineTest, ScaledAndRealtimeWaits) {
    rt.time().timeScale = 0.5f;
    int64_t scaled = -1, realtime = -1;
    host.startRoutine([](Runtime& r, int64_t& out) -> Routine {
        co_await waitSeconds(0.5);
        out = r.time().frameCount;
    }(rt, scaled));
    host.startRoutine([](Runtime& r, int64_t& out) -> Routine {
        co_await waitSecondsRealtime(0.5);
        out = r.time().frameCount;
    }(rt, realtime));
    rt.stepFrames(61);
    // At half speed, 0.5 s of scaled time takes a full second, or 60 frames, while the realtime
    // wait ignores the scale and takes 30.
    EXPECT_EQ(realtime, 30);
    EXPECT_EQ(scaled, 60);
}

TEST_F(RoutineTest, WaitUntilChecksEveryFrame) {
    bool ready = false;
    host.startRoutine([](bool& flag, RoutineTest& t) -> Routine {
        co_await waitUntil([&] { return flag; });
        t.mark();
    }(ready, *this));
    rt.stepFrames(5);
    EXPECT_TRUE(marks.empty());
    ready = true;
    rt.stepFrames(1);
    // The flag was set after frame 5, so the check in frame 6 is the first to see it.
    EXPECT_EQ(marks, (std::vector<int64_t>{6}));
}

TEST_F(RoutineTest, StopsWhenItsComponentIsDisabledOrDestroyed) {
    auto loop = [](RoutineTest& t) -> Routine {
        for (;;) {
            co_await nextFrame();
            t.mark();
        }
    };
    host.startRoutine(loop(*this));
    rt.stepFrames(2);
    host.setEnabled(false);
    rt.stepFrames(2);
    EXPECT_EQ(marks.size(), 2u);
    host.setEnabled(true);  // re-enabling does not bring it back
    rt.stepFrames(1);
    EXPECT_EQ(marks.size(), 2u);

    host.startRoutine(loop(*this));
    host.object().setActive(false);
    rt.stepFrames(1);
    EXPECT_EQ(marks.size(), 2u);
    host.object().setActive(true);
    // The routine stopped by the inactive object must stay stopped: if it came back, the next
    // frame would add two marks instead of one.
    host.startRoutine(loop(*this));
    host.destroy();
    rt.stepFrames(3);
    EXPECT_EQ(marks.size(), 3u);  // ran in the frame it was destroyed in, then no more
    EXPECT_EQ(rt.routines().runningCount(), 0);
}

TEST_F(RoutineTest, CannotStartOnAnInactiveComponent) {
    host.setEnabled(false);
    EXPECT_FALSE(host.startRoutine([]() -> Routine { co_return; }()));
}

TEST_F(RoutineTest, ARoutineMayStopItselfAndStartOthers) {
    RoutineId self;
    self = host.startRoutine([](Host& h, RoutineId& me, RoutineTest& t) -> Routine {
        // The routine gets its id by reference because the id is assigned only after startRoutine
        // returns. Its first wait lets that happen before the id is used.
        co_await nextFrame();
        h.startRoutine([](RoutineTest& t2) -> Routine {
            co_await nextFrame();
            t2.mark();
        }(t));
        // Stopping itself does not cut the body short here: it runs on to the next wait and is not
        // resumed from there.
        h.stopRoutine(me);
        co_await nextFrame();
        t.mark();  // never reached
    }(host, self, *this));
    rt.stepFrames(4);
    // The inner routine starts during frame 1 and waits once, so it marks frame 2.
    EXPECT_EQ(marks, (std::vector<int64_t>{2}));
}

TEST_F(RoutineTest, TheLivingResumeInStartOrderAfterOthersEnd) {
    std::vector<int> order;
    auto run = [](std::vector<int>& out, int id, int frames) -> Routine {
        for (int i = 0; i < frames; ++i) {
            co_await nextFrame();
            out.push_back(id);
        }
    };
    const int lives[] = {5, 1, 5, 1, 5, 2, 5};
    for (int id = 0; id < 7; ++id) host.startRoutine(run(order, id, lives[id]));
    rt.stepFrames(3);
    // Frame 1 resumes all seven, frame 2 only 0, 2, 4, 5 and 6, and frame 3 only 0, 2, 4 and 6.
    // The ended ones leave no gap and do not reorder the rest.
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 0, 2, 4, 5, 6, 0, 2, 4, 6}));
}

}  // namespace

namespace {

// A condition that owns what it watches must release it exactly once.
TEST(RoutineOwnership, AnOwningConditionIsReleasedOnce) {
    auto watched = std::make_shared<bool>(false);
    std::weak_ptr<bool> observer = watched;
    {
        Runtime rt;
        Host& host = rt.createObject("Host").addComponent<Host>();
        host.startRoutine([](std::shared_ptr<bool> flag) -> Routine {
            // The condition holds its own copy of the pointer besides the routine's parameter, and
            // it is awaited as a named variable, so it lives in the coroutine's frame.
            auto ready = waitUntil([flag] { return *flag; });
            co_await ready;
        }(watched));
        rt.stepFrames(2);
        *watched = true;
        rt.stepFrames(2);
        // The routine has ended while its Runtime still lives, and only the test's own pointer is
        // left. A higher count would mean a copy was kept.
        EXPECT_EQ(watched.use_count(), 1);
    }
    watched.reset();
    EXPECT_TRUE(observer.expired());
}

}  // namespace

/*
 * Plays small JSON clips on a four-object character and checks the transforms, active flags and
 * events that result. Clips are parsed from text, put into the Animator's states, started with
 * play() or as the default state, and then moved on by stepping the runtime. play() applies the
 * pose at its start time at once, while events fire during steps. The event tests collect names in
 * a shared list, so both order and repeats are checked.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/animation/animation.h"
#include "engine/core/core.h"
#include "engine/log/log.h"
#include "engine/scene/json_reader.h"

using namespace engine;

namespace {

using Names = std::vector<std::string>;

// A bad clip is reported as a test failure with the parser's message, and an empty clip is
// returned in its place, so callers never hold a null pointer.
std::shared_ptr<const AnimationClip> clipFrom(const char* json) {
    std::string error;
    auto parsed = parseJson(json, "t.anim", error);
    auto clip = parsed ? AnimationClip::fromJson(*parsed, "t.anim", error) : std::nullopt;
    EXPECT_TRUE(clip) << error;
    return std::make_shared<const AnimationClip>(clip ? std::move(*clip) : AnimationClip{});
}

// Slides Body along x from 0 to 1 over one second.
const char* kSlide = R"({"name": "Slide", "loop": %s, "length": 1,
    "curves": [{"path": "Body", "property": "localPosition.x", "keys": [[0, 0], [1, 1]]}]})";

// Fills the %s in kSlide, so the looping and the one-shot clip differ in nothing but that flag.
std::shared_ptr<const AnimationClip> slide(bool loop) {
    char text[512];
    std::snprintf(text, sizeof text, kSlide, loop ? "true" : "false");
    return clipFrom(text);
}

// Listens from construction to destruction, so it has to exist before the call whose warnings are
// to be counted.
struct WarningCatcher : log::Sink {
    WarningCatcher() { log::addSink(*this); }
    ~WarningCatcher() override { log::removeSink(*this); }
    void write(log::Level level, std::string_view text) override {
        if (level >= log::Level::Warning) lines.emplace_back(text);
    }
    int count(std::string_view part) const {
        int n = 0;
        // Counts lines, not occurrences: a line that contains the part twice still adds one.
        for (const auto& l : lines) n += l.find(part) != std::string::npos;
        return n;
    }
    Names lines;
};

// A character: Girl with Body/Head below it and a Hat on the Head.
class AnimatorTest : public ::testing::Test {
  protected:
    // Raises the cap on a single step, so long steps such as 2.5 seconds reach the animator whole.
    void SetUp() override { rt.time().maximumDeltaTime = 10; }

    Animator& animate(std::vector<AnimatorState> states) {
        Animator& a = girl.addComponent<Animator>();
        // The states arrive after the component has been added, so nothing plays until play() is
        // called or a step starts the default state.
        a.states = std::move(states);
        return a;
    }
    float bodyX() const { return body.transform().localPosition().x; }

    // Must come first: the references below are bound to objects created in this runtime.
    Runtime rt;
    SceneObject& girl = rt.createObject("Girl");
    SceneObject& body = girl.createChild("Body");
    SceneObject& head = body.createChild("Head");
    SceneObject& hat = head.createChild("Hat");
};

TEST_F(AnimatorTest, LoopWrapsAndOnceHoldsItsLastFrame) {
    Animator& a = animate({{"Loop", slide(true)}, {"Once", slide(false)}});
    a.play("Loop");
    rt.step(0.5f);
    EXPECT_NEAR(bodyX(), 0.5f, 1e-5f);
    // 0.5 + 0.75 = 1.25 seconds: the position wraps to 0.25, while normalizedTime keeps the
    // finished pass and reads 1.25.
    rt.step(0.75f);
    EXPECT_NEAR(bodyX(), 0.25f, 1e-5f);
    EXPECT_NEAR(a.normalizedTime(), 1.25f, 1e-5f);

    a.play("Once");
    rt.step(0.75f);
    // 1.5 seconds into a one-second clip: both the position and normalizedTime stop at 1, yet the
    // state still counts as playing.
    rt.step(0.75f);
    EXPECT_FLOAT_EQ(bodyX(), 1);
    EXPECT_FLOAT_EQ(a.normalizedTime(), 1);
    EXPECT_TRUE(a.isPlaying("Once"));
    body.transform().setLocalPosition({5, 0, 0});
    rt.step(0.1f);
    EXPECT_FLOAT_EQ(bodyX(), 1);  // held, not just left alone
}

TEST_F(AnimatorTest, StateLengthAndAdvanceFollowBothSpeeds) {
    struct Case {
        float stateSpeed, animatorSpeed, length, xAfterQuarterSecond;
    };
    // The speeds multiply, and the length is the clip's length divided by the product. With 2 and
    // 0.5 the product is 1, so the length is 1 and x is 0.25; with 0.5 and 1 the length is 2 and x
    // is 0.125. A product of zero or less stands still and reports an infinite length.
    const Case cases[] = {
        {1, 1, 1, 0.25f},     {2, 1, 0.5f, 0.5f},  {2, 0.5f, 1, 0.25f},
        {0.5f, 1, 2, 0.125f}, {0, 1, INFINITY, 0}, {1, -1, INFINITY, 0},  // never runs backwards
    };
    for (const auto& c : cases) {
        Runtime local;
        local.time().maximumDeltaTime = 10;
        SceneObject& o = local.createObject("O");
        SceneObject& b = o.createChild("Body");
        Animator& a = o.addComponent<Animator>();
        a.states = {{"Slide", slide(false), c.stateSpeed}};
        a.speed = c.animatorSpeed;
        a.play("Slide");
        EXPECT_EQ(a.currentStateLength(), c.length) << c.stateSpeed << " x " << c.animatorSpeed;
        local.step(0.25f);
        EXPECT_NEAR(b.transform().localPosition().x, c.xAfterQuarterSecond, 1e-5f)
            << c.stateSpeed << " x " << c.animatorSpeed;
    }
}

TEST_F(AnimatorTest, UnscaledTimeIsASetting) {
    Animator& a = animate({{"Slide", slide(false)}});
    a.play("Slide");
    // With a scale of 0 the scaled delta is 0, so only an animator on unscaled time can move.
    rt.time().timeScale = 0;
    rt.step(0.25f);
    EXPECT_FLOAT_EQ(bodyX(), 0);
    a.useUnscaledTime = true;
    rt.step(0.25f);
    EXPECT_NEAR(bodyX(), 0.25f, 1e-5f);
}

TEST_F(AnimatorTest, DefaultStatePlaysOnEnableAndRestartsWhenReenabled) {
    // Added from code: the states come after the component is enabled.
    Animator& a = animate({{"Idle", slide(true)}, {"Walk", slide(true)}});
    a.defaultState = "Walk";
    EXPECT_EQ(a.currentStateName(), "");
    // The step that starts the default state also advances it by its full delta, so Walk is
    // already at 0.5.
    rt.step(0.5f);
    EXPECT_TRUE(a.isPlaying("Walk"));
    EXPECT_NEAR(bodyX(), 0.5f, 1e-5f);

    a.play("Idle");
    // Deactivating forgets the state that play() chose. On activation Walk starts again from 0 at
    // once, without a step, and Idle does not resume.
    girl.setActive(false);
    EXPECT_FALSE(a.isPlaying("Idle"));
    girl.setActive(true);
    EXPECT_TRUE(a.isPlaying("Walk"));
    EXPECT_FLOAT_EQ(a.normalizedTime(), 0);
}

TEST_F(AnimatorTest, SwitchingMidwayAppliesTheNewStateAtOnce) {
    auto rise = clipFrom(R"({"name": "Rise", "length": 2,
        "curves": [{"path": "Body/Head", "property": "localPosition.y", "keys": [[0, 0], [2, 4]]}]})");
    Animator& a = animate({{"Slide", slide(true)}, {"Rise", rise}});
    a.play("Slide");
    rt.step(0.5f);
    // The second argument is a fraction of the clip: 0.5 of 2 seconds is 1 second, where y is 2.
    // The pose is checked before any step.
    ASSERT_TRUE(a.play("Rise", 0.5f));
    EXPECT_EQ(a.currentStateName(), "Rise");
    EXPECT_FLOAT_EQ(a.normalizedTime(), 0.5f);
    EXPECT_FLOAT_EQ(a.currentStateLength(), 2);
    EXPECT_FLOAT_EQ(head.transform().localPosition().y, 2);
    rt.step(0.5f);
    EXPECT_FLOAT_EQ(head.transform().localPosition().y, 3);
    EXPECT_NEAR(bodyX(), 0.5f, 1e-5f);  // no longer animated

    // An unknown name returns false and leaves the current state running.
    EXPECT_FALSE(a.play("Fly"));
    EXPECT_EQ(a.currentStateName(), "Rise");
}

TEST_F(AnimatorTest, ActiveCurvesSwitchChildrenAcrossLoops) {
    auto blink = clipFrom(R"({"name": "HatBlink", "loop": true, "length": 1,
        "curves": [{"path": "Body/Head/Hat", "property": "active", "keys": [[0, true], [0.5, false]]}]})");
    Animator& a = animate({{"Blink", blink}});
    // Starts switched off, so the clip must be able to find and switch on an inactive child.
    hat.setActive(false);
    a.play("Blink");
    EXPECT_TRUE(hat.activeInHierarchy());
    // The clip time goes 0.25, 0.75, 0.95 and then 1.05, which wraps to 0.05, where the first key
    // switches the hat on again.
    const std::pair<float, bool> steps[] = {{0.25f, true}, {0.5f, false}, {0.2f, false}, {0.1f, true}};
    for (auto [delta, active] : steps) {
        rt.step(delta);
        EXPECT_EQ(hat.activeSelf(), active) << "after " << rt.time().time;
    }
}

TEST_F(AnimatorTest, EulerCurvesKeepTheOtherAnglesAndNeverFlip) {
    auto nod = clipFrom(R"({"name": "Nod", "length": 1,
        "curves": [{"path": "Body/Head", "property": "localEulerAngles.x", "keys": [[0, 0], [1, 120]]}]})");
    // The clip drives x alone, so y must stay 90 while x climbs to 120. Beyond 90 degrees, angles
    // read back from a rotation can come out as another triple for the same pose, which would show
    // here as a jump.
    head.transform().setLocalEulerAngles({0, 90, 0});
    Animator& a = animate({{"Nod", nod}});
    a.play("Nod");
    for (int frame = 1; frame <= 10; ++frame) {
        rt.step(0.1f);
        // 120 degrees over ten steps of 0.1 seconds is 12 degrees a step.
        Quat expected = Quat::euler(12.0f * frame, 90, 0);
        EXPECT_LT(angleBetween(head.transform().localRotation(), expected), 0.05f) << "frame " << frame;
    }
    // Someone else turning the head is kept for the angles the clip leaves alone.
    a.play("Nod");
    head.transform().setLocalEulerAngles({0, 45, 0});
    // Halfway gives x = 60, combined with the y of 45 that was set after play().
    rt.step(0.5f);
    EXPECT_LT(angleBetween(head.transform().localRotation(), Quat::euler(60, 45, 0)), 0.05f);
}

TEST_F(AnimatorTest, MissingPathsAreSkippedWithOneWarning) {
    // The character has no Arm. The second curve is there to show that the rest of the clip still
    // plays: the scale goes from 1 to 3 and reads 2 halfway.
    auto clip = clipFrom(R"({"name": "Wave", "length": 1, "curves": [
        {"path": "Body/Arm", "property": "localEulerAngles.z", "keys": [[0, 0], [1, 90]]},
        {"path": "Body", "property": "localScale.y", "keys": [[0, 1], [1, 3]]}]})");
    WarningCatcher log;
    Animator& a = animate({{"Wave", clip}});
    a.play("Wave");
    // Played again on purpose: the missing path must not be reported a second time.
    a.play("Wave");
    rt.step(0.5f);
    EXPECT_FLOAT_EQ(body.transform().localScale().y, 2);
    EXPECT_EQ(log.count("Body/Arm"), 1);
}

// Events every quarter of a looping one-second clip.
const char* kQuarters = R"({"name": "Quarters", "loop": true, "length": 1, "events": [
    {"time": 0, "name": "e0"}, {"time": 0.25, "name": "e25"},
    {"time": 0.5, "name": "e50"}, {"time": 0.75, "name": "e75"}]})";

class AnimatorEventTest : public AnimatorTest {
  protected:
    // Handlers are registered before play() and no step is run, so even an event at time 0 is
    // heard by the caller's first step.
    Animator& listen(std::shared_ptr<const AnimationClip> clip) {
        Animator& a = animate({{"Main", std::move(clip)}});
        for (const char* name : {"e0", "e25", "e50", "e75", "end"})
            a.onEvent(name, [this](const AnimationEvent& e) { heard.push_back(e.name); });
        a.play("Main");
        return a;
    }
    Names heard;
};

TEST_F(AnimatorEventTest, EachPassFiresEachEventOnce) {
    struct Case {
        const char* label;
        std::vector<float> deltas;
        Names expected;
    };
    // 140 steps of 0.01 make 1.4 seconds: one full pass, then e0 and e25 again. Ending between two
    // events keeps rounding from deciding the result.
    std::vector<float> tinySteps(140, 0.01f);
    const Case cases[] = {
        {"nothing passed yet still fires the start", {0}, {"e0"}},
        {"tiny steps", tinySteps, {"e0", "e25", "e50", "e75", "e0", "e25"}},
        {"one step past several", {0.8f}, {"e0", "e25", "e50", "e75"}},
        {"landing on an event fires it once", {0.25f, 0.25f, 0.1f}, {"e0", "e25", "e50"}},
        {"loop wrap", {0.9f, 0.2f}, {"e0", "e25", "e50", "e75", "e0"}},
        {"one step over two loops",
         {2.3f},
         {"e0", "e25", "e50", "e75", "e0", "e25", "e50", "e75", "e0", "e25"}},
    };
    for (const auto& c : cases) {
        heard.clear();
        Animator& a = listen(clipFrom(kQuarters));
        for (float d : c.deltas) rt.step(d);
        EXPECT_EQ(heard, c.expected) << c.label;
        // The next case adds a new Animator to the same girl. The empty step lets the old one go
        // first; otherwise it would keep adding to heard.
        a.destroy();
        rt.step(0);
    }
}

TEST_F(AnimatorEventTest, OnceStateFiresItsEndEventOnceWhileHolding) {
    listen(clipFrom(R"({"name": "Bow", "length": 1, "events": [{"time": 1, "name": "end"}]})"));
    // 1.6 seconds in all: the end is crossed in the third step, and the fourth one, which only
    // holds, must not fire it again.
    for (int i = 0; i < 4; ++i) rt.step(0.4f);
    EXPECT_EQ(heard, Names{"end"});
}

TEST_F(AnimatorEventTest, AZeroLengthLoopActsAsAHeldPose) {
    // With no length given and its only key at 0, the clip is 0 seconds long, so there is no pass
    // to wrap around. It fires its event once, holds x at 2 and reports a normalizedTime of 1.
    Animator& a = listen(clipFrom(R"({"name": "Sit", "loop": true, "events": [{"time": 0, "name": "e0"}],
        "curves": [{"path": "Body", "property": "localPosition.x", "keys": [[0, 2]]}]})"));
    for (int i = 0; i < 3; ++i) rt.step(0.1f);
    EXPECT_EQ(heard, Names{"e0"});
    EXPECT_FLOAT_EQ(bodyX(), 2);
    EXPECT_FLOAT_EQ(a.normalizedTime(), 1);
}

TEST_F(AnimatorEventTest, StartingMidwayFiresFromThere) {
    Animator& a = listen(clipFrom(kQuarters));
    // listen() has already started Main from 0, but with no step run e0 has not fired. The restart
    // covers 0.5 to 0.8, with the event exactly at the start included.
    a.play("Main", 0.5f);
    rt.step(0.3f);
    EXPECT_EQ(heard, (Names{"e50", "e75"}));
}

TEST_F(AnimatorEventTest, AHandlerSwitchingStateEndsTheOldPass) {
    Animator& a = listen(clipFrom(kQuarters));
    a.states.push_back({"Other", slide(false)});
    // Takes the place of the e25 handler that listen() registered; with both in place e25 would be
    // heard twice.
    a.onEvent("e25", [&](const AnimationEvent& e) {
        heard.push_back(e.name);
        a.play("Other");
    });
    // This step also reaches e50 and e75, but they belong to the pass the handler ended, so they
    // must stay silent.
    rt.step(0.9f);
    EXPECT_EQ(heard, (Names{"e0", "e25"}));
    EXPECT_TRUE(a.isPlaying("Other"));
}

// Hears events as a component on the animated object.
class Listener : public Component, public AnimationEventReceiver {
    SUNNY_COMPONENT(Listener)
  public:
    // Keeps copies, so the arguments can be checked after the step is over.
    void onAnimationEvent(const AnimationEvent& e) override { heard.push_back(e); }
    std::vector<AnimationEvent> heard;
};

TEST_F(AnimatorEventTest, ReceiversAndHandlersGetTheArguments) {
    auto clip = clipFrom(R"({"name": "Intro", "length": 1, "events": [
        {"time": 0, "name": "ShowTitle", "string": "Sunny", "float": 1.5, "int": 3}]})");
    Listener& listener = girl.addComponent<Listener>();
    Animator& a = animate({{"Intro", clip}});
    std::string title;
    // Both routes are used at once: the receiver on the animated object and a named handler owned
    // by it. Neither may keep the event from the other.
    a.onEvent("ShowTitle", listener, [&](const AnimationEvent& e) { title = e.stringArgument; });
    a.play("Intro");
    rt.step(0.1f);
    EXPECT_EQ(title, "Sunny");
    ASSERT_EQ(listener.heard.size(), 1u);
    EXPECT_FLOAT_EQ(listener.heard[0].floatArgument, 1.5f);
    EXPECT_EQ(listener.heard[0].intArgument, 3);
}

TEST_F(AnimatorEventTest, HandlersOfDestroyedOwnersAreNotCalled) {
    // Two components of one type on the same object, so handlers must be told apart by component,
    // not by object.
    Listener& owner = girl.addComponent<Listener>();
    Listener& other = girl.addComponent<Listener>();
    Animator& a = listen(clipFrom(kQuarters));
    int calls = 0;
    a.onEvent("e25", owner, [&](const AnimationEvent&) { ++calls; });
    a.onEvent("e25", owner, [&](const AnimationEvent&) { calls += 10; });  // replaces the first
    a.onEvent("e25", other, [&](const AnimationEvent&) { calls += 100; });
    rt.step(0.3f);
    // The replaced handler adds nothing: 10 from owner's second one plus 100 from other.
    EXPECT_EQ(calls, 110);
    owner.destroy();
    rt.step(0);  // gone at the end of this frame
    // Goes from 0.3 to 1.3 and passes e25 once more; only other's handler is left, so 110 becomes
    // 210.
    rt.step(1.0f);
    EXPECT_EQ(calls, 210);
}

TEST_F(AnimatorEventTest, AnUnhandledEventIsLoggedOncePerName) {
    WarningCatcher log;
    Animator& a = animate({{"Main", clipFrom(kQuarters)}});
    a.onEvent("e0", [](const AnimationEvent&) {});
    a.play("Main");
    // e25 is passed three times, at 0.25, 1.25 and 2.25, yet is logged once. The empty handler is
    // enough to keep e0 out of the log.
    rt.step(2.5f);
    EXPECT_EQ(log.count("e25"), 1);
    EXPECT_EQ(log.count("e50"), 1);
    EXPECT_EQ(log.count("e0"), 0);
}

}  // namespace

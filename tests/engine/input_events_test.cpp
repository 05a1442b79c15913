/*
 * Drives the event system with queued pointer input and checks which handlers hear what, in what
 * order. The tests push downs, moves and ups into Input, step a frame to have them dispatched, and
 * compare the shared call log with an expected list. Recorder components write to that log, and
 * their hook lets a test act from inside a handler, for instance to hand a drag over or destroy
 * the target. The fixture sets the screen to 1920 x 1080, so world positions map to known pixels,
 * and restores it afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/platform/screen.h"

using namespace engine;

namespace {

using Calls = std::vector<std::string>;
// One log for all recorders, so the order between objects shows as well as the order within one.
// SetUp clears it because it outlives a test.
Calls g_calls;

// Hears every pointer event as "name:kind"; drags also note the pointer's x in pixels.
// `hook` runs inside each handler, after the note.
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
    SUNNY_COMPONENT(Recorder)
  public:
    explicit Recorder(std::string name) : m_name(std::move(name)) {}
    std::function<void(const std::string& kind, PointerEventData&)> hook;

    void onPointerDown(PointerEventData& e) override { note("down", e); }
    void onPointerUp(PointerEventData& e) override { note("up", e); }
    void onPointerClick(PointerEventData& e) override { note("click", e); }
    void onPointerBeginDrag(PointerEventData& e) override { note("begin", e); }
    void onPointerDrag(PointerEventData& e) override {
        // The x goes into the note, so a test can tell which move a drag came from, as in
        // A:drag980.
        note("drag" + std::to_string(static_cast<int>(std::lround(e.position.x))), e);
    }
    void onPointerEndDrag(PointerEventData& e) override { note("end", e); }

  private:
    void note(const std::string& kind, PointerEventData& e) {
        g_calls.push_back(m_name + ":" + kind);
        if (hook) hook(kind, e);
    }
    std::string m_name;
};

// Takes clicks alone, so a down or up on its object has to look further up the parents.
class ClickOnly : public Component, public IPointerClickHandler {
    SUNNY_COMPONENT(ClickOnly)
  public:
    void onPointerClick(PointerEventData&) override { g_calls.push_back("clickOnly:click"); }
};

// A camera at z = -10 looking along +z over a 1920 x 1080 screen; boxes of 2 x 2 at z = 0
// are about 190 px wide.
class PointerEventsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g_calls.clear();
        saved = screen();
        screen().width = 1920;
        screen().height = 1080;
        SceneObject& cam = rt.createObject("Camera");
        cam.transform().setPosition({0, 0, -10});
        camera = &cam.addComponent<Camera>();
        cam.addComponent<TouchRaycaster>();
    }
    void TearDown() override { screen() = saved; }

    SceneObject& box(const std::string& name, float x, Vec2 size = {2, 2}) {
        SceneObject& o = rt.createObject(name);
        o.transform().setPosition({x, 0, 0});
        o.addComponent<BoxCollider2D>().size = size;
        o.addComponent<Recorder>(name);
        return o;
    }
    // The whole pixel nearest the screen point of a world x on the boxes' plane.
    Vec2 at(float worldX) const {
        // Whole pixels keep the positions exact, so a test can predict the x in a drag note with a
        // plain int cast.
        Vec3 s = camera->worldToScreenPoint({worldX, 0, 0});
        return {std::round(s.x), std::round(s.y)};
    }
    Calls take() { return std::exchange(g_calls, {}); }
    void frame() { rt.stepFrames(1); }

    Screen saved;
    Runtime rt;
    Camera* camera = nullptr;
    Input& input = rt.service<Input>();
    EventSystem& events = rt.service<EventSystem>();
};

TEST_F(PointerEventsTest, ClickOrDragDependsOnTheScaledThreshold) {
    struct Case {
        int screenHeight;
        float thresholdAt1080p;
        float move;
        bool drags;
    };
    // The threshold scales with the screen height: 10 at 1080 becomes 20 at 2160, so 19 px is a
    // click and 21 a drag. Reaching it exactly counts as a drag, as 10 px at 1080 shows.
    const Case cases[] = {
        {1080, 10, 9, false},  {1080, 10, 10, true}, {1080, 10, 30, true},
        {2160, 10, 19, false}, {2160, 10, 21, true}, {1080, 40, 30, false},
    };
    const Calls click{"A:down", "A:up", "A:click"};
    for (const Case& c : cases) {
        screen().height = c.screenHeight;
        screen().width = c.screenHeight * 16 / 9;
        events.dragThresholdAt1080p = c.thresholdAt1080p;
        // Wide enough that the longest move of 30 px ends on the box; the distance alone then
        // decides, not leaving the target.
        box("A", 0, {6, 6});
        Vec2 p = at(0);
        // (0.6, 0.8) has length 1, so the pointer travels c.move px in all: a move of 10 is 6
        // across and 8 up.
        Vec2 moved = p + Vec2{c.move * 0.6f, c.move * 0.8f};
        input.pointerDown(0, p);
        input.pointerMove(0, moved);
        input.pointerUp(0, moved);
        frame();
        int x = static_cast<int>(std::lround(moved.x));
        // Once a drag has begun the release gives no click, and up comes before end.
        Calls drag{"A:down", "A:begin", "A:drag" + std::to_string(x), "A:up", "A:end"};
        EXPECT_EQ(take(), c.drags ? drag : click) << c.screenHeight << " px high, moved " << c.move;
        rt.activeScene()->findRoot("A")->destroy();
        frame();
    }
}

TEST_F(PointerEventsTest, UpAndEndDragGoToThePressTargetWhereverThePointerIs) {
    box("A", -1);
    box("B", 1);  // touches A at x = 0
    // A small slide over the edge: no drag, and not released over A, so no click.
    input.pointerDown(0, at(-0.02f));
    input.pointerUp(0, at(0.02f));
    frame();
    EXPECT_EQ(take(), (Calls{"A:down", "A:up"}));
    // A drag from A onto B stays with A.
    input.pointerDown(0, at(-1));
    input.pointerMove(0, at(1));
    input.pointerUp(0, at(1));
    frame();
    EXPECT_EQ(take(), (Calls{"A:down", "A:begin", "A:drag" + std::to_string(int(at(1).x)), "A:up", "A:end"}));
}

TEST_F(PointerEventsTest, NearestObjectWithAHandlerOfTheKindTakesTheEvent) {
    SceneObject& parent = box("Parent", 0, {0.1f, 0.1f});
    SceneObject& child = rt.createObject("Child");
    child.transform().setParent(&parent.transform());
    child.addComponent<BoxCollider2D>().size = {2, 2};
    child.addComponent<ClickOnly>();
    // A second recorder on one object: both hear an event that reaches it, in the order they were
    // added.
    parent.addComponent<Recorder>("Parent2");
    Vec2 p = at(0.5f);  // on the child only

    input.pointerDown(0, p);
    input.pointerUp(0, p);
    frame();
    // The child has no down or up handler, so those climb to the parent, but its click handler
    // keeps the click from going on. The press target and the click target may thus be different
    // objects.
    EXPECT_EQ(take(), (Calls{"Parent:down", "Parent2:down", "Parent:up", "Parent2:up", "clickOnly:click"}));

    // A disabled handler does not hold the event back from the ancestor.
    child.getComponent<ClickOnly>()->setEnabled(false);
    parent.getComponent<Recorder>()->setEnabled(false);
    input.pointerDown(0, p);
    input.pointerUp(0, p);
    frame();
    EXPECT_EQ(take(), (Calls{"Parent2:down", "Parent2:up", "Parent2:click"}));
}

TEST_F(PointerEventsTest, TwoFingersDragTwoObjectsAtOnce) {
    box("A", -3);
    box("B", 3);
    Vec2 a = at(-3), b = at(3);
    input.pointerDown(0, a);
    input.pointerDown(1, b);
    input.pointerMove(0, a + Vec2{20, 0});
    input.pointerMove(1, b + Vec2{-30, 0});
    input.pointerMove(0, a + Vec2{40, 0});
    frame();
    auto x = [](Vec2 p, float dx) { return std::to_string(static_cast<int>(p.x + dx)); };
    // Events go out in the order they were pushed, not grouped by finger. The move that passes the
    // threshold gives both begin and a drag.
    EXPECT_EQ(take(), (Calls{"A:down", "B:down", "A:begin", "A:drag" + x(a, 20), "B:begin",
                             "B:drag" + x(b, -30), "A:drag" + x(a, 40)}));
    // delta covers the last move alone, from 20 to 40 px, not the 40 px since the press.
    EXPECT_EQ(events.pointer(0)->delta, (Vec2{20, 0}));
    EXPECT_EQ(events.pointer(1)->pressPosition, b);
    input.pointerUp(1, b);
    input.pointerMove(0, a + Vec2{60, 0});
    frame();
    EXPECT_EQ(take(), (Calls{"B:up", "B:end", "A:drag" + x(a, 60)}));
    EXPECT_EQ(events.pointer(1), nullptr);
}

// The dock's case: a drag on a button is handed to the character it lets out, and the same
// finger carries on. Every move is one drag event, to one object, whenever the hand-over happens.
TEST_F(PointerEventsTest, HandOverMidDragContinuesOnTheNewObject) {
    struct Case {
        const char* when;
        std::string kind;  // the dock's handler that hands over
    };
    const Case cases[] = {{"in begin drag", "begin"}, {"in the second drag", "drag"}};
    for (const Case& c : cases) {
        SceneObject& dock = box("Dock", -3);
        SceneObject& character = box("Character", 3);
        Vec2 p = at(-3);
        int drags = 0;
        // The x is part of the kind, so drags are told by their prefix. The count only advances in
        // the drag case, because && stops before ++drags otherwise.
        dock.getComponent<Recorder>()->hook = [&](const std::string& kind, PointerEventData& e) {
            bool isDrag = kind.rfind("drag", 0) == 0;
            if ((c.kind == "begin" && kind == "begin") || (c.kind == "drag" && isDrag && ++drags == 2)) {
                EXPECT_TRUE(events.transferDrag(e.pointerId, character));
            }
        };
        input.pointerDown(4, p);
        for (int i = 1; i <= 4; ++i) input.pointerMove(4, p + Vec2{20.0f * i, 0});
        frame();
        input.pointerUp(4, p + Vec2{80, 0});
        frame();
        auto d = [&](int i) { return "drag" + std::to_string(static_cast<int>(p.x) + 20 * i); };
        // Handing over in begin comes before any drag, so the character gets all four moves.
        // Handing over in the dock's second drag uses up move 2 there, so the character starts
        // with move 3; either way end on the dock comes before begin on the character.
        Calls expected =
            c.kind == "begin"
                ? Calls{"Dock:down",         "Dock:begin",        "Dock:end",          "Character:begin",
                        "Character:" + d(1), "Character:" + d(2), "Character:" + d(3), "Character:" + d(4),
                        "Character:up",      "Character:end"}
                : Calls{"Dock:down",    "Dock:begin",      "Dock:" + d(1),      "Dock:" + d(2),
                        "Dock:end",     "Character:begin", "Character:" + d(3), "Character:" + d(4),
                        "Character:up", "Character:end"};
        EXPECT_EQ(take(), expected) << c.when;
        dock.destroy();
        character.destroy();
        frame();
    }
}

TEST_F(PointerEventsTest, HandOverNeedsAPressedPointer) {
    SceneObject& a = box("A", 0);
    EXPECT_FALSE(events.transferDrag(0, a));
    // A press not yet dragging starts its drag on the new object.
    input.pointerDown(0, at(3));  // over nothing
    frame();
    // The finger has not moved, so begin is sent without a drag. The release then goes to the new
    // object, although the press was over nothing.
    EXPECT_TRUE(events.transferDrag(0, a));
    input.pointerUp(0, at(3));
    frame();
    EXPECT_EQ(take(), (Calls{"A:begin", "A:up", "A:end"}));
}

class FakeCanvas : public PointerHitProvider {
  public:
    explicit FakeCanvas(SceneObject& answer) : answer(answer) {}
    SceneObject* hitTest(Vec2) override { return &answer; }
    SceneObject& answer;
};

TEST_F(PointerEventsTest, UiIsHitBeforeTheWorld) {
    box("World", 0);
    SceneObject& button = rt.createObject("Button");
    button.addComponent<Recorder>("Button");
    FakeCanvas canvas(button);
    events.addHitProvider(canvas);
    input.pointerDown(Input::kMousePointer, at(0));
    frame();
    EXPECT_FALSE(events.pointer(Input::kMousePointer)->camera);
    input.pointerUp(Input::kMousePointer, at(0));
    frame();
    EXPECT_EQ(take(), (Calls{"Button:down", "Button:up", "Button:click"}));
}

TEST_F(PointerEventsTest, TargetDestroyedMidDragIsDropped) {
    SceneObject& a = box("A", 0);
    Vec2 p = at(0);
    input.pointerDown(0, p);
    input.pointerMove(0, p + Vec2{30, 0});
    frame();
    take();
    // Destroys the target from inside its own drag handler; the note is already written by then,
    // so this one drag still shows in the log.
    a.getComponent<Recorder>()->hook = [&](const std::string&, PointerEventData&) { a.destroy(); };
    input.pointerMove(0, p + Vec2{40, 0});
    frame();
    EXPECT_EQ(take(), (Calls{"A:drag" + std::to_string(static_cast<int>(p.x) + 40)}));
    input.pointerMove(0, p + Vec2{50, 0});
    frame();
    ASSERT_NE(events.pointer(0), nullptr);
    EXPECT_FALSE(events.pointer(0)->dragTarget);
    // The gesture itself lives on without a target: the pointer stays pressed and dragging, but
    // its later moves and up reach nobody.
    EXPECT_TRUE(events.pointer(0)->dragging);
    input.pointerUp(0, p + Vec2{50, 0});
    frame();
    EXPECT_EQ(take(), Calls{});
}

TEST_F(PointerEventsTest, CancelEndsTheDragAndForgetsThePress) {
    box("A", -3);
    box("B", 3);
    input.pointerDown(0, at(-3));
    input.pointerDown(1, at(3));
    input.pointerMove(0, at(-3) + Vec2{30, 0});
    frame();
    take();
    // Acts at once, without waiting for a frame.
    events.cancelAll();
    EXPECT_EQ(take(), (Calls{"A:end"}));  // B was pressed, never dragged
    // The presses are forgotten, so the moves and ups that still arrive belong to no gesture.
    input.pointerMove(0, at(-3) + Vec2{60, 0});
    input.pointerUp(0, at(-3));
    input.pointerUp(1, at(3));
    frame();
    EXPECT_EQ(take(), Calls{});
    EXPECT_EQ(events.pointer(0), nullptr);
}

// A platform that loses an up sends a second down: the first gesture ends cleanly.
TEST_F(PointerEventsTest, SecondDownWithoutAnUpEndsTheFirstGesture) {
    box("A", -3);
    box("B", 3);
    input.pointerDown(0, at(-3));
    input.pointerMove(0, at(-3) + Vec2{30, 0});
    input.pointerDown(0, at(3));
    input.pointerUp(0, at(3));
    frame();
    Calls calls = take();
    // The lost up is not made up for: A hears end but no up, and all of it before B's down.
    Calls expected{"A:down", "A:begin", "A:drag" + std::to_string(int(at(-3).x + 30)), "A:end", "B:down",
                   "B:up",   "B:click"};
    EXPECT_EQ(calls, expected);
}

}  // namespace

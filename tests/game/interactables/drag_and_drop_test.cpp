#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "game/interactables/interactable.h"
#include "game/interactables/interactable_drag_and_drop.h"
#include "interactable_world.h"

using namespace engine;
using namespace interactabletest;

namespace {

std::vector<std::string> g_heard;

// A receiver that notes what it hears and takes the object when told to.
class Receiver : public Component, public IDragAndDropEvents {
    SUNNY_COMPONENT(Receiver)
  public:
    std::string name;
    bool accepts = false;
    void OnDraggingOver(Interactable&) override { ++overs; }
    void OnDragExit(Interactable&) override { g_heard.push_back(name + ":exit"); }
    bool OnDragEndedOverThis(Interactable&) override {
        g_heard.push_back(name + ":drop");
        return accepts;
    }
    int overs = 0;
};

// A part of the carried object that notes its pick-ups and drops.
class Carried : public Component, public IWhileDragAndDropEvents {
    SUNNY_COMPONENT(Carried)
  public:
    void OnDrag() override { g_heard.push_back("picked up"); }
    void OnDrop(bool) override { g_heard.push_back("dropped"); }
};

class DragTest : public InteractableWorld {
  protected:
    DragTest() : InteractableWorld({.soundKit = true}) {
        g_heard.clear();
        sceneSound->OnDrag = makeClip("pick-up");
        sceneSound->OnDrop = makeClip("drop");
        near = &receiver("Near", -4);
        far = &receiver("Far", -2);
        interactable = &makeInteractable(rt, "Jar", {0, 0.5f, -7.5f},
                                         [](SceneObject& root) { root.addComponent<Carried>(); });
        drag = interactable->dragAndDrop();
        rt.stepFrames(30);  // settle on the floor
        startedClipNames();
    }

    Receiver& receiver(const char* name, float z) {
        auto& r = makeReceiverObject(rt, name, {0, 1, z}, {30, 30, 0.2f}).addComponent<Receiver>();
        r.name = name;
        return r;
    }

    Vec2 jarOnScreen() const { return onScreen(interactable->transform().position()); }
    // Presses on the jar, moves `moves` times by `step` pixels, and lets go.
    void gesture(int moves, Vec2 step, bool release = true) {
        finger.press(jarOnScreen());
        finger.moveBy(moves, step);
        if (release) finger.release();
    }

    Receiver* near = nullptr;
    Receiver* far = nullptr;
    InteractableDragAndDrop* drag = nullptr;
    Interactable* interactable = nullptr;
};

TEST_F(DragTest, ATapWithoutMovementDoesNothing) {
    gesture(0, {});
    EXPECT_FALSE(drag->IsDragging);
    EXPECT_TRUE(g_heard.empty());
}

// The release reaches the object twice, as the finger's lift and as the drag's end: it is dropped
// once, with one drop sound.
TEST_F(DragTest, OneReleaseDropsTheObjectOnce) {
    gesture(8, {0, 30});
    EXPECT_EQ(g_heard, (std::vector<std::string>{"picked up", "Near:exit", "Near:drop", "Far:exit",
                                                 "Far:drop", "dropped"}));
    EXPECT_EQ(startedClipNames(), (std::vector<std::string>{"pick-up", "drop"}));
    EXPECT_FALSE(drag->IsDragging);
}

// A second finger on the carried object neither picks it up again nor drops it: the object
// stays with the first finger and gets its own physics layer back at the drop.
TEST_F(DragTest, ASecondFingerOnTheCarriedObjectChangesNothing) {
    const int ownLayer = interactable->surfaceCollider()->object().layer();
    gesture(8, {0, 30}, false);
    g_heard.clear();
    startedClipNames();

    Finger second(rt, 1);
    second.tap(jarOnScreen());
    second.drag(jarOnScreen(), 6, {30, 0});
    EXPECT_TRUE(drag->IsDragging);
    EXPECT_TRUE(g_heard.empty()) << g_heard.front();
    EXPECT_TRUE(startedClipNames().empty());

    Vec2 before = jarOnScreen();
    finger.moveBy(20, {-20, 0});
    rt.stepFrames(10);
    EXPECT_LT(jarOnScreen().x, before.x - 50) << "still led by the first finger";
    finger.release();
    EXPECT_EQ(std::count(g_heard.begin(), g_heard.end(), "dropped"), 1);
    EXPECT_FALSE(drag->IsDragging);
    EXPECT_EQ(interactable->surfaceCollider()->object().layer(), ownLayer);
}

TEST_F(DragTest, TheNearerReceiverIsAskedFirstAndBothHearTheirExitBefore) {
    near->accepts = false;
    far->accepts = true;
    gesture(8, {0, 30}, false);
    EXPECT_TRUE(drag->IsDragging);
    EXPECT_EQ(drag->receivers().size(), 2u);
    EXPECT_GT(near->overs, 0);
    finger.releaseAt(jarOnScreen());
    EXPECT_EQ(g_heard, (std::vector<std::string>{"picked up", "Near:exit", "Near:drop", "Far:exit",
                                                 "Far:drop", "dropped"}));
    EXPECT_FALSE(drag->IsDragging);

    g_heard.clear();
    near->accepts = true;
    gesture(8, {0, 30});
    EXPECT_EQ(g_heard,
              (std::vector<std::string>{"picked up", "Near:exit", "Near:drop", "Far:exit", "dropped"}));
}

// The list of receivers under the object is kept between frames; one destroyed meanwhile is
// left out of the calls instead of being called through a dangling pointer.
TEST_F(DragTest, AReceiverDestroyedDuringTheDragIsNotCalledAgain) {
    far->accepts = true;
    gesture(8, {0, 30}, false);
    ASSERT_EQ(drag->receivers().size(), 2u);
    near->object().destroy();
    rt.stepFrames(2);  // the destroy happens at the end of the frame; the carried object stays still
    g_heard.clear();
    finger.releaseAt(jarOnScreen());
    EXPECT_EQ(g_heard, (std::vector<std::string>{"Far:exit", "Far:drop", "dropped"}));
    EXPECT_FALSE(drag->IsDragging);
}

TEST_F(DragTest, TheCarriedObjectStaysInsideTheBoxInFrontOfTheCamera) {
    gesture(40, {60, 60}, false);
    rt.stepFrames(30);
    Vec3 p = interactable->transform().position();
    Vec3 c = camera->transform().position();
    EXPECT_LE(p.x, c.x + 4.5f + 0.05f);
    EXPECT_LE(p.y, 3.5f + 0.05f);
    EXPECT_GE(p.z, c.z + 5.7f - 0.05f);
    EXPECT_LE(p.z, c.z + 11.2f + 0.05f);
}

TEST_F(DragTest, AShortDragDropsStraightWithOnlyThePushAway) {
    gesture(3, {0, 40});
    Vec3 v = interactable->rigidbody()->velocity();
    EXPECT_NEAR(v.x, 0, 0.2f);
    EXPECT_NEAR(v.z, 2, 0.2f);
}

TEST_F(DragTest, LetGoOverNothingItHopsHomeAndIsBusyOnTheWay) {
    near->object().setActive(false);
    far->object().setActive(false);
    drag->BackToStartingPositionWhenReleased = true;
    Vec3 home = drag->GetInitialPosition();
    gesture(12, {40, 20});
    EXPECT_TRUE(interactable->isBusy);
    gesture(6, {10, 0});  // refused while it flies home
    rt.stepSeconds(0.45);
    EXPECT_FALSE(interactable->isBusy);
    EXPECT_NEAR(distance(interactable->transform().position(), home), 0, 0.3f);
}

}  // namespace

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "game/interactables/interactable.h"
#include "game/interactables/interactable_drag_and_drop.h"

using namespace engine;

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

class DragTest : public ::testing::Test {
protected:
    DragTest() {
        g_heard.clear();
        SceneObject& cam = rt.createObject("Camera");
        cam.transform().setLocalPosition({0, 2, -17.2f});
        camera = &cam.addComponent<Camera>();
        camera->isMain = true;
        cam.addComponent<TouchRaycaster>();
        rt.createObject("Floor").addComponent<BoxCollider>().size = {40, 1, 40};
        rt.findScene("Untitled")->findRoot("Floor")->transform().setLocalPosition({0, -0.5f, 0});
        near = &receiver("Near", -4);
        far = &receiver("Far", -2);

        SceneObject& jar = rt.createObject("Jar");
        jar.setActive(false);
        jar.transform().setLocalPosition({0, 0.5f, -7.5f});
        jar.addComponent<RigidBody>();
        jar.createChild("SurfaceCollider").addComponent<BoxCollider>().size = {0.5f, 0.5f, 0.5f};
        jar.createChild("BetweenInteractablesCollider").addComponent<BoxCollider>().size = {0.5f, 0.5f, 0.5f};
        jar.createChild("View");
        SceneObject& touch = jar.createChild("TouchDetector");
        touch.addComponent<BoxCollider2D>().size = {1, 1};
        drag = &touch.addComponent<InteractableDragAndDrop>();
        interactable = &jar.addComponent<Interactable>();
        jar.setActive(true);
        rt.stepFrames(30);  // settle on the floor
    }

    Receiver& receiver(const char* name, float z) {
        SceneObject& o = rt.createObject(name);
        o.setLayer(13);
        o.transform().setLocalPosition({0, 1, z});
        o.addComponent<BoxCollider>().size = {30, 30, 0.2f};
        auto& r = o.addComponent<Receiver>();
        r.name = name;
        return r;
    }

    Vec2 jarOnScreen() const {
        Vec3 p = camera->worldToScreenPoint(interactable->transform().position());
        return {p.x, p.y};
    }
    // Presses on the jar, moves `moves` times by `step` pixels, and lets go.
    void gesture(int moves, Vec2 step, bool release = true) {
        Input& input = rt.service<Input>();
        Vec2 at = jarOnScreen();
        input.pointerDown(0, at);
        rt.stepFrames(1);
        for (int i = 0; i < moves; ++i) {
            at += step;
            input.pointerMove(0, at);
            rt.stepFrames(1);
        }
        if (release) {
            input.pointerUp(0, at);
            rt.stepFrames(1);
        }
    }

    Runtime rt;
    Camera* camera = nullptr;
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

TEST_F(DragTest, TheNearerReceiverIsAskedFirstAndBothHearTheirExitBefore) {
    near->accepts = false;
    far->accepts = true;
    gesture(8, {0, 30}, false);
    EXPECT_TRUE(drag->IsDragging);
    EXPECT_EQ(drag->receivers().size(), 2u);
    EXPECT_GT(near->overs, 0);
    rt.service<Input>().pointerUp(0, jarOnScreen());
    rt.stepFrames(1);
    EXPECT_EQ(g_heard, (std::vector<std::string>{"Near:exit", "Near:drop", "Far:exit", "Far:drop"}));
    EXPECT_FALSE(drag->IsDragging);

    g_heard.clear();
    near->accepts = true;
    gesture(8, {0, 30});
    EXPECT_EQ(g_heard, (std::vector<std::string>{"Near:exit", "Near:drop", "Far:exit"}));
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

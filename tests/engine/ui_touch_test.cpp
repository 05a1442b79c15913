/*
 * Sends finger input through the whole chain, from Input to a canvas button and to a world object
 * with a collider behind it, to see who gets the press. The fixture builds both targets and steps
 * one frame before the tests touch anything. The counts of clicks and world presses then tell
 * which of the two took the touch.
 */
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/ui/ui.h"
#include "ui_fixture.h"

namespace engine::testing {
namespace {

// A world object behind the UI that counts the presses it gets.
class WorldTarget : public Component, public IPointerDownHandler {
    SUNNY_COMPONENT(WorldTarget)
  public:
    int presses = 0;
    void onPointerDown(PointerEventData&) override { ++presses; }
};

class UiTouchTest : public UiTest {
  protected:
    UiTouchTest() {
        SceneObject& camObject = rt.createObject("Camera");
        camObject.transform().setLocalPosition({0, 0, -10});
        camObject.addComponent<Camera>();
        camObject.addComponent<TouchRaycaster>();
        SceneObject& behind = rt.createObject("Behind");
        behind.addComponent<BoxCollider2D>().size = {100, 100};
        world = &behind.addComponent<WorldTarget>();

        SceneObject& b = element("Play", {200, 100});
        b.addComponent<UiImage>();
        button = &b.addComponent<Button>();
        button->onClick.add([this] { ++clicks; });
        rt.stepFrames(1);
    }
    // A frame runs after each of down, move and up, so that each is handled on its own instead of
    // the three arriving in one frame.
    void touch(Vec2 down, Vec2 up) {
        Input& input = rt.service<Input>();
        input.pointerDown(0, down);
        rt.stepFrames(1);
        input.pointerMove(0, up);
        rt.stepFrames(1);
        input.pointerUp(0, up);
        rt.stepFrames(1);
    }
    WorldTarget* world = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(UiTouchTest, AButtonTakesTheTouchBeforeTheWorld) {
    touch({960, 540}, {965, 545});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(world->presses, 0);
    // The button spans x 860 to 1060 and y 490 to 590, so this point misses it.
    touch({500, 200}, {500, 200});  // beside the button: the world behind gets it
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(world->presses, 1);
}

TEST_F(UiTouchTest, ReleasingOffTheButtonIsNoClickAndUndoesThePress) {
    Input& input = rt.service<Input>();
    input.pointerDown(0, {960, 540});
    rt.stepFrames(1);
    EXPECT_TRUE(button->isPressed());
    EXPECT_FLOAT_EQ(button->transform().localScale().x, 0.9f);
    touch({960, 540}, {100, 100});
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->isPressed());
    EXPECT_FLOAT_EQ(button->transform().localScale().x, 1.0f);
}

}  // namespace
}  // namespace engine::testing

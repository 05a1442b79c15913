/*
 * Exercises a button's press, release and click life on a real canvas, then the listener list
 * behind its click event. A press shrinks the button's transform and sets a state tint on a
 * graphic, and a release puts both back and counts a click if it ended inside. The fixture's
 * listener adds to a counter, so each test compares scale, tint and clicks after a sequence of
 * calls. The last two tests use a bare list whose listeners edit it while it runs.
 */
#include <vector>

#include "ui_fixture.h"

using namespace engine;

namespace {

class UiButtonTest : public engine::testing::UiTest {
  protected:
    // The base fixture has built the canvas by the time this list runs, so imageElement can be
    // called here. The image must stay declared before the button, which is added to the image's
    // object.
    UiButtonTest() : image(imageElement("Play", {200, 100})), button(image.object().addComponent<Button>()) {
        button.onClick.add([this] { ++clicks; });
    }
    Vec3 scale() const { return button.transform().localScale(); }

    UiImage& image;
    Button& button;
    int clicks = 0;
};

TEST_F(UiButtonTest, PressSquashesAndTintsReleaseRestores) {
    button.transform().setLocalScale({2, 2, 1});
    button.press();
    EXPECT_TRUE(button.isPressed());
    // The squash is relative to the scale at the press: 2 becomes 1.8, a factor of 0.9, while z
    // keeps its 1.
    EXPECT_EQ(scale(), (Vec3{1.8f, 1.8f, 1}));
    EXPECT_EQ(image.stateTint(), button.pressedTint);
    EXPECT_EQ(quads()[0].color, button.pressedTint);
    EXPECT_EQ(image.color(), Color::white());  // a colour tween's value is left alone

    button.release(true);
    EXPECT_FALSE(button.isPressed());
    EXPECT_EQ(scale(), (Vec3{2, 2, 1}));
    EXPECT_EQ(image.stateTint(), Color::white());
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiButtonTest, ReleaseOutsideRestoresWithoutAClick) {
    button.press();
    button.release(false);
    EXPECT_EQ(scale(), Vec3::one());
    EXPECT_EQ(clicks, 0);
    button.release(true);  // no press to end
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiButtonTest, SecondPressDoesNotSquashTwice) {
    button.press();
    button.press();
    button.release(true);
    // A second squash, or saving the already squashed scale as the one to restore, would leave
    // this below one.
    EXPECT_EQ(scale(), Vec3::one());
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiButtonTest, DisablingWhilePressedRestoresTheLook) {
    button.press();
    button.object().setActive(false);
    EXPECT_EQ(scale(), Vec3::one());
    EXPECT_EQ(image.stateTint(), Color::white());
    EXPECT_FALSE(button.isPressed());
}

TEST_F(UiButtonTest, NotInteractableIgnoresPressesAndClicks) {
    auto& group = canvasObject->addComponent<CanvasGroup>();
    struct Case {
        const char* name;
        bool buttonInteractable, groupInteractable;
    };
    // Each case switches off just one of the two flags, so either alone must block both press and
    // click.
    for (const Case& c : {Case{"button off", false, true}, Case{"group off", true, false}}) {
        SCOPED_TRACE(c.name);
        button.interactable = c.buttonInteractable;
        group.interactable = c.groupInteractable;
        button.press();
        EXPECT_FALSE(button.isPressed());
        EXPECT_EQ(scale(), Vec3::one());
        button.click();
        EXPECT_EQ(clicks, 0);
        // Still in the way of touches on the street below.
        EXPECT_EQ(hit({960, 540}), &button.object());
    }
}

TEST_F(UiButtonTest, TargetGraphicElsewhereIsTinted) {
    UiImage& icon = imageElement(button.object(), "Icon", {50, 50});
    button.targetGraphic = &icon;
    button.press();
    EXPECT_EQ(icon.stateTint(), button.pressedTint);
    EXPECT_EQ(image.stateTint(), Color::white());
    button.release(false);
    EXPECT_EQ(icon.stateTint(), Color::white());
}

TEST_F(UiButtonTest, ClickWithoutAPointerCallsListeners) {
    button.click();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button.isPressed());
}

TEST(CallbackListTest, ListenersMayChangeTheListWhileItRuns) {
    CallbackList list;
    std::vector<int> calls;
    CallbackList::Id second = 0;
    // The ids are captured by reference because add returns an id only after the lambda exists.
    // The first run records 1 and 2. The listener added meanwhile waits for the next run, which
    // records just 3.
    CallbackList::Id first = list.add([&] {
        calls.push_back(1);
        list.remove(first);  // itself
        list.add([&] { calls.push_back(3); });
    });
    second = list.add([&] {
        calls.push_back(2);
        list.remove(second);
    });
    list.invoke();
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    calls.clear();
    list.invoke();
    EXPECT_EQ(calls, (std::vector<int>{3}));
    list.clear();
    EXPECT_TRUE(list.empty());
}

TEST(CallbackListTest, RemovedLaterListenerIsNotCalled) {
    CallbackList list;
    int later = 0;
    CallbackList::Id laterId = 0;
    list.add([&] { list.remove(laterId); });
    laterId = list.add([&] { ++later; });
    list.invoke();
    EXPECT_EQ(later, 0);
}

}  // namespace

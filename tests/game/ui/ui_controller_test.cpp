/*
 * Exercises the popup stack, the shared background and camera blur, the start popup rotation and
 * the info window's buttons. The fixture builds a small scene with two info windows and one
 * registered camera, and the tests show and close windows while stepping time. Blur is counted by
 * request, from popups and from the title state alike, so the tests compare that count with what
 * the camera and background show. The launch counters live in the preferences, which are replaced
 * around each test.
 */
#include "game/ui/ui_controller.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/camera/camera.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/ui.h"
#include "game/core/game_manager.h"
#include "game/ui/info_window.h"
#include "game/ui/loading_window.h"

using namespace engine;

namespace {

class UiControllerTest : public ::testing::Test {
  protected:
    UiControllerTest() {
        // Empty preferences go in before the game objects exist, so that none of them can read
        // counters left by an earlier test.
        setPrefs(std::make_unique<Prefs>());
        manager = &rt.createObject("GameManager").addComponent<GameManager>();
        SceneObject& root = rt.createObject("UI");
        ui = &root.addComponent<UIController>();
        SceneObject& bg = root.createChild("Background");
        ui->background = &bg.addComponent<UiImage>();
        a = &popup(root, "A");
        b = &popup(root, "B");
        SceneObject& cam = rt.createObject("Street");
        street = &cam.addComponent<Camera>();
        ui->AddCameraBlur(*street);
        rt.stepFrames(1);
    }
    // Replaces the preferences again, so the launch counts written here do not reach the next
    // test.
    ~UiControllerTest() override { setPrefs(std::make_unique<Prefs>()); }

    // The window starts inactive, so activeSelf() later tells whether it was shown.
    InfoWindow& popup(SceneObject& root, const char* name) {
        SceneObject& o = root.createChild(name);
        o.addComponent<CanvasGroup>();
        auto& w = o.addComponent<InfoWindow>();
        o.setActive(false);
        return w;
    }
    bool backgroundOn() const { return ui->background->object().activeSelf(); }

    Runtime rt;
    GameManager* manager = nullptr;
    UIController* ui = nullptr;
    InfoWindow* a = nullptr;
    InfoWindow* b = nullptr;
    Camera* street = nullptr;
};

TEST_F(UiControllerTest, PopupsStackAndComeBackInOrder) {
    a->Show("A", "", "", {});
    b->Show("B", "", "", {});
    rt.stepSeconds(0.5);
    // A is hidden while B covers it but stays on the stack and keeps its blur request, which makes
    // two.
    EXPECT_EQ(ui->actualPopup(), b);
    EXPECT_FALSE(a->object().activeSelf());
    EXPECT_EQ(ui->showingBlurCount(), 2);
    // The false at the end asks to return to the popup beneath. The next test passes true there,
    // which closes the others too.
    b->Close(true, 0, false);
    rt.stepSeconds(0.5);
    EXPECT_EQ(ui->actualPopup(), a);
    EXPECT_TRUE(a->object().activeSelf());
    EXPECT_TRUE(backgroundOn());
    EXPECT_TRUE(street->blur);
    a->Close(true, 0, false);
    rt.stepSeconds(0.5);
    EXPECT_EQ(ui->actualPopup(), nullptr);
    EXPECT_FALSE(backgroundOn());
    EXPECT_FALSE(street->blur);
}

TEST_F(UiControllerTest, ClosingWithOthersEmptiesTheStackButKeepsTheTitlesBlur) {
    manager->SetGameState(GameState::GameTitle);
    a->Show("A", "", "", {});
    b->Show("B", "", "", {});
    b->Close(true, 0, true);
    rt.stepSeconds(0.5);
    EXPECT_EQ(ui->actualPopup(), nullptr);
    EXPECT_FALSE(a->object().activeSelf());
    EXPECT_FALSE(backgroundOn());
    // The title and two popups made three requests. Closing both popups gives two back, and the
    // title's own one keeps the camera blurred until the state changes.
    EXPECT_EQ(ui->showingBlurCount(), 1);
    EXPECT_TRUE(street->blur);
    manager->SetGameState(GameState::Playing);
    EXPECT_EQ(ui->showingBlurCount(), 0);
    EXPECT_FALSE(street->blur);
}

TEST_F(UiControllerTest, ReopeningTheTopPopupAsksForNoMoreBlur) {
    a->Show("A", "", "", {});
    // A is already on top, so showing it again must not add a request that a single close could
    // not release.
    a->Show("A", "", "", {});
    EXPECT_EQ(ui->showingBlurCount(), 1);
    a->Close(false, 0, false);
    a->Close(false, 0, false);  // more closes than opens never goes below zero
    EXPECT_EQ(ui->showingBlurCount(), 0);
}

TEST_F(UiControllerTest, TheStartPopupRotatesOverLaunches) {
    struct Case {
        int sessions, last, expectedLast, expectedSessions;
    };
    // The counter of popups moves on even launches only; "5" is out of the rotation. The launch
    // count stops at the largest int rather than wrapping round to a negative one.
    const int most = std::numeric_limits<int>::max();
    // Launch 2 moves the counter from 0 to 1, launch 4 from 1 to 2, and launch 6 wraps it from 2
    // to 0. The stored 5 also returns to 0. Launches 1 and 3 leave it alone, and so does a count
    // of 0 although it is even.
    const Case cases[] = {{0, 0, 0, 1}, {1, 0, 0, 2}, {2, 0, 1, 3}, {4, 1, 2, 5},
                          {6, 2, 0, 7}, {8, 5, 0, 9}, {3, 2, 2, 4}, {most, 1, 1, most}};
    // Both keys are overwritten for each row, so no case depends on the one before it.
    for (const Case& c : cases) {
        prefs().setInt("ApplicationSessions", c.sessions);
        prefs().setInt("LastPopupShowed", c.last);
        ui->ShowStartPopup();
        EXPECT_EQ(prefs().getInt("ApplicationSessions"), c.expectedSessions) << c.sessions;
        EXPECT_EQ(prefs().getInt("LastPopupShowed"), c.expectedLast) << c.sessions;
    }
}

TEST_F(UiControllerTest, TheFirstTitleCountsTheLaunchThreeSecondsLater) {
    manager->SetGameState(GameState::GameTitle);
    // The checks at 2.9 s and 3.1 s straddle the delay, so counting too early fails as well as not
    // counting.
    rt.stepSeconds(2.9);
    EXPECT_FALSE(prefs().hasKey("ApplicationSessions"));
    rt.stepSeconds(0.2);
    EXPECT_EQ(prefs().getInt("ApplicationSessions"), 1);
    manager->SetGameState(GameState::Playing);
    manager->SetGameState(GameState::GameTitle);
    // Four seconds is longer than the delay, so a second count on returning to the title would
    // have shown by now.
    rt.stepSeconds(4);
    EXPECT_EQ(prefs().getInt("ApplicationSessions"), 1);
}

TEST_F(UiControllerTest, AnInfoWindowButtonClosesItThenActsOnce) {
    SceneObject& left = a->object().createChild("Left");
    SceneObject& right = a->object().createChild("Right");
    auto& leftLabel = left.addComponent<UiText>();
    a->neutralButton = &left;
    a->positiveButton = &right;
    a->neutralButtonLabel = &leftLabel;
    int quits = 0;
    a->Show("Leave?", "", "No", {}, "Yes", [&] { ++quits; });
    EXPECT_TRUE(right.activeSelf());
    // With two buttons the left one makes room for the other; with one button, further down, it
    // sits at 0.
    EXPECT_FLOAT_EQ(left.transform().localPosition().x, -216);
    a->OnPositiveButtonTap();
    a->OnPositiveButtonTap();  // closing: ignored
    // The action has run without any time being stepped, and the second tap added nothing.
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(ui->actualPopup(), nullptr);

    // The same window is reused without a positive button, so the button and offset from the first
    // showing must both be undone.
    a->Show("", "", "", {});
    EXPECT_FALSE(right.activeSelf());
    EXPECT_FLOAT_EQ(left.transform().localPosition().x, 0);
    EXPECT_EQ(leftLabel.text, "OK");
}

}  // namespace

/*
 * Runs the curtain prefab through closing, opening and delayed opening by stepping a runtime frame
 * by frame, then compares pose, colour, overlay alpha and callbacks with fixed expectations. The
 * fixture supplies a canvas and a chosen screen size, and makeCurtain must come first because the
 * other helpers read through the curtain pointer it sets. The colour index and the screen are
 * shared beyond one test, so both are put back at the end. Timings hang on two lengths: a close
 * reports after 0.7 s, and an opening ends after 0.8 s.
 */
#include "game/core/nimbaloo_curtain.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/automation/automation.h"
#include "engine/log/log.h"
#include "engine/platform/screen.h"
#include "engine/scene/scene.h"
#include "engine/ui/ui.h"

using namespace engine;
using NimbalooKit::NimbalooCurtain;

namespace {

constexpr float kFrame = 1.0f / 60;

// The expected colours in palette order. Tests index this with colorIndex, so both the order and
// the count of eight matter.
const std::array<Color, 8> kPalette = {
    Color(1.0f, 0.82f, 0.0f),      Color(1.0f, 0.529f, 0.196f),   Color(0.98f, 0.255f, 0.196f),
    Color(1.0f, 0.314f, 0.706f),   Color(0.549f, 0.431f, 0.784f), Color(0.0f, 0.784f, 1.0f),
    Color(0.196f, 0.882f, 0.784f), Color(0.745f, 0.871f, 0.275f),
};

void expectNear(Vec3 actual, Vec3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

// The real curtain prefab under a canvas, on a screen the test chooses (put back afterwards).
class CurtainTest : public ::testing::Test {
  protected:
    // The screen is copied in the initialiser, before the body changes it; copying it later would
    // save the test's own size. The colour index is static and would otherwise carry over from an
    // earlier test.
    CurtainTest() : m_savedScreen(screen()) {
        NimbalooCurtain::colorIndex = 0;
        setScreen(1920, 1080);
        canvasObject = &rt.createObject("Canvas");
        canvas = &canvasObject->addComponent<Canvas>();
        canvasObject->addComponent<RectTransform>().stretchToParent();
    }
    ~CurtainTest() override {
        screen() = m_savedScreen;
        NimbalooCurtain::colorIndex = 0;
    }

    static void setScreen(int width, int height) {
        screen().width = width;
        screen().height = height;
    }
    // Made and started, as the boot scene has it: closed in the current colour.
    NimbalooCurtain& makeCurtain() {
        SceneObject* root = instantiatePrefab("prefabs/Curtain", &canvasObject->transform());
        EXPECT_NE(root, nullptr);
        curtain = root->getComponent<NimbalooCurtain>();
        // One frame lets the new component start. Until then the closed pose and the current
        // colour cannot be relied on.
        rt.stepFrames(1);
        return *curtain;
    }
    SceneObject& group() const { return curtain->curtainRootGroup->object(); }
    Transform& pose() const { return curtain->curtainRootGroup->transform(); }
    // Every part shows the same palette colour.
    void expectColour(const Color& c) const {
        ASSERT_FALSE(curtain->partsToBeColored.empty());
        for (const auto& part : curtain->partsToBeColored) {
            ASSERT_TRUE(part);
            EXPECT_NEAR(part->color().r, c.r, 1e-4f) << part->object().name();
            EXPECT_NEAR(part->color().g, c.g, 1e-4f) << part->object().name();
            EXPECT_NEAR(part->color().b, c.b, 1e-4f) << part->object().name();
            EXPECT_EQ(part->color().a, 1.0f) << part->object().name();
        }
    }
    void expectOverlayAlpha(float alpha) const {
        EXPECT_NEAR(curtain->starBackground->color().a, alpha, 1e-4f);
        EXPECT_NEAR(curtain->logo->color().a, alpha, 1e-4f);
    }
    // Closes fully, then opens fully.
    void closeAndOpen() {
        curtain->Show({});
        // Both waits run a little past the animation they cover: 0.75 s for the 0.7 s close and
        // 0.85 s for the 0.8 s opening. The opening therefore begins only after the close has
        // reported.
        rt.stepSeconds(0.75);
        curtain->Hide();
        rt.stepSeconds(0.85);
    }
    // Screen points from corner to corner, one pixel inside the edges.
    static std::vector<Vec2> screenGrid() {
        // Nine steps each way give 81 points. With a width of 1920, i = 0 gives x = 1, i = 4 gives
        // 960 and i = 8 gives 1919, so the outermost points still lie on the screen.
        std::vector<Vec2> points;
        const float w = static_cast<float>(screen().width), h = static_cast<float>(screen().height);
        for (int i = 0; i <= 8; ++i)
            for (int j = 0; j <= 8; ++j) points.push_back({1 + (w - 2) * i / 8, 1 + (h - 2) * j / 8});
        return points;
    }
    SceneObject* hit(Vec2 p) { return rt.service<UiHitTester>().hitTest(p); }
    // Hit testing sees rects, not the ring's hole, so the open pose is checked by hand: the
    // ring's centre slice is all hole, the plain panels are solid.
    bool frameCovers(Vec2 p) const {
        for (const auto& part : curtain->partsToBeColored) {
            const RectLayout layout = part->getComponent<RectTransform>()->layout();
            if (!layout.containsScreenPoint(p)) continue;
            // A part without a sprite has no border to leave a hole, so being inside its rectangle
            // is enough to count as covered.
            if (!part->sprite) return true;
            Affine2 toLocal;
            // A transform that cannot be inverted, such as one squashed to zero size, gives no
            // local point to test, so the part is skipped.
            if (!layout.toScreen.invert(toLocal)) continue;
            const Vec2 q = toLocal.apply(p);
            const Vec4& border = part->sprite->border;
            const ScreenRect& r = layout.local;
            // The point is compared in the part's own space, where turning and scaling no longer
            // matter. Border x and z trim the low and high ends of the x axis, y and w those of
            // the y axis; what remains between them is the hole.
            const bool inHole = q.x > r.x + border.x && q.x < r.x + r.width - border.z &&
                                q.y > r.y + border.y && q.y < r.y + r.height - border.w;
            if (!inHole) return true;
        }
        return false;
    }

    Runtime rt;
    SceneObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
    NimbalooCurtain* curtain = nullptr;

  private:
    Screen m_savedScreen;
};

TEST_F(CurtainTest, StartsClosedInTheCurrentColourWithStarsAndLogoShowing) {
    // A start index other than zero shows that starting uses the current colour and does not
    // advance it: the index is still 3 afterwards.
    NimbalooCurtain::colorIndex = 3;
    makeCurtain();
    EXPECT_TRUE(group().activeSelf());
    expectNear(pose().localPosition(), {0, 86, 0}, "position");
    // The z scale of 0 marks the start pose. A finished close leaves 1 there, which lets later
    // tests tell the two apart.
    expectNear(pose().localScale(), {1, 1, 0}, "scale");
    expectNear(pose().localEulerAngles(), {0, 0, 0}, "rotation");
    expectOverlayAlpha(1);
    EXPECT_EQ(NimbalooCurtain::colorIndex, 3);
    expectColour(kPalette[3]);
    EXPECT_FALSE(curtain->IsAnimating());
}

TEST_F(CurtainTest, ShowCallsBackWhenTheLogoIsInAndIgnoresASecondShow) {
    makeCurtain();
    int first = 0, second = 0;
    curtain->Show([&] { ++first; });
    curtain->Show([&] { ++second; });
    EXPECT_TRUE(curtain->IsAnimating());
    expectColour(kPalette[1]);  // advanced once, by the first request only

    // At 60 frames a second, 41 frames are about 0.683 s and the 42nd lands on 0.7 s, so the
    // callback is pinned to a single frame.
    rt.stepFrames(41);
    EXPECT_EQ(first, 0) << "before 0.7 s";
    rt.stepFrames(1);
    EXPECT_EQ(first, 1) << "at 0.7 s";
    expectOverlayAlpha(1);
    expectNear(pose().localPosition(), {0, 86, 0}, "closed position");
    expectNear(pose().localScale(), {1, 1, 1}, "closed scale");

    rt.stepSeconds(2);
    EXPECT_EQ(first, 1);
    // The second request is dropped, not queued: its callback has still not run two seconds later,
    // and the colour has moved on only once.
    EXPECT_EQ(second, 0);
    EXPECT_EQ(NimbalooCurtain::colorIndex, 1);
    EXPECT_TRUE(group().activeSelf());
}

TEST_F(CurtainTest, EachCloseTakesTheNextColourAndEightBringItBack) {
    makeCurtain();
    for (int close = 1; close <= 8; ++close) {
        closeAndOpen();
        // The eighth close wraps around, since 8 % 8 is 0, and brings back the first colour.
        EXPECT_EQ(NimbalooCurtain::colorIndex, close % 8) << "close " << close;
        expectColour(kPalette[close % 8]);
    }
}

TEST_F(CurtainTest, AColourIndexOutsideThePaletteStartsItOver) {
    makeCurtain();
    // One value just past the end, one far past it and one negative: each must fall back to index
    // 0 instead of being wrapped, so 100 does not become 4.
    for (int bad : {8, 100, -1}) {
        NimbalooCurtain::colorIndex = bad;
        curtain->ChangeColor(true);
        EXPECT_EQ(NimbalooCurtain::colorIndex, 0) << bad;
        expectColour(kPalette[0]);
    }
}

TEST_F(CurtainTest, OpeningTurnsAndBlowsTheGroupUpForTheScreenShape) {
    struct Case {
        int width, height;
        float scale;
    };
    // Only the taller-than-wide screen takes the larger scale of 28. The square one shares 20 with
    // the wide one, which fixes the side that equality falls on.
    for (const Case& c : {Case{1920, 1080, 20}, Case{1080, 1920, 28}, Case{1000, 1000, 20}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        setScreen(c.width, c.height);
        makeCurtain();
        curtain->Show({});
        rt.stepSeconds(0.75);
        curtain->Hide();
        // 47 frames are about 0.783 s and one more makes 0.8 s, the frame on which the group must
        // switch off.
        rt.stepFrames(47);
        EXPECT_TRUE(group().activeSelf()) << "still opening just before 0.8 s";
        rt.stepFrames(1);
        EXPECT_FALSE(group().activeSelf()) << "off at 0.8 s";
        EXPECT_FALSE(curtain->IsAnimating());
        expectNear(pose().localScale(), {c.scale, c.scale, 1}, "open scale");
        expectNear(pose().localEulerAngles(), {0, 0, 90}, "open rotation");
        expectNear(pose().localPosition(), {0, 0, 0}, "open position");
        expectOverlayAlpha(0);
        curtain->object().destroy();
        rt.stepFrames(1);
    }
}

// The artwork's job: the closed frame hides every pixel, the open one none.
TEST_F(CurtainTest, ClosedCoversTheScreenAndOpenUncoversIt) {
    struct Case {
        int width, height;
    };
    for (const Case& c : {Case{1920, 1080}, Case{1080, 1920}, Case{2400, 1080}, Case{1080, 2400}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        setScreen(c.width, c.height);
        makeCurtain();
        curtain->Show({});
        rt.stepSeconds(0.75);
        for (Vec2 p : screenGrid()) {
            SceneObject* under = hit(p);
            // It is not enough that something is hit: the object must be a direct child of the
            // curtain's group, so the canvas or another object behind it would not count.
            EXPECT_TRUE(under && under->transform().parent() == &pose())
                << "closed, at " << p.x << "," << p.y;
        }
        curtain->Hide();
        rt.stepSeconds(0.85);
        group().setActive(true);  // to lay out the open pose
        for (Vec2 p : screenGrid()) EXPECT_FALSE(frameCovers(p)) << "open, at " << p.x << "," << p.y;
        curtain->object().destroy();
        rt.stepFrames(1);
    }
}

TEST_F(CurtainTest, HideWithDelayOnAnOpenCurtainRunsTheOpeningAgain) {
    makeCurtain();
    closeAndOpen();
    ASSERT_FALSE(group().activeSelf());
    // Without this the group would already be in its open pose, and a second opening could not be
    // told from no opening at all.
    curtain->SetStartPosition();  // so the second opening shows in the pose
    curtain->HideWithDelay();

    // One frame short of the one-second wait, so nothing may have moved yet. The next 0.9 s cover
    // that last frame and the 0.8 s opening.
    rt.stepSeconds(1 - kFrame);
    expectNear(pose().localScale(), {1, 1, 0}, "untouched during the wait");
    expectOverlayAlpha(1);
    rt.stepSeconds(0.9);
    expectNear(pose().localScale(), {20, 20, 1}, "opened again");
    expectNear(pose().localEulerAngles(), {0, 0, 90}, "turned again");
    expectOverlayAlpha(0);
    EXPECT_FALSE(group().activeSelf());
    EXPECT_FALSE(curtain->IsAnimating());
}

TEST_F(CurtainTest, DelayedHideKeepsTheCurtainClosedForItsWait) {
    makeCurtain();
    curtain->Show({});
    rt.stepSeconds(0.75);
    curtain->DelayedHide(2);
    // At 1.9 s the two-second wait is still running. Another second brings the total to 2.9 s,
    // past the 2.8 s that the wait and the opening need together.
    rt.stepSeconds(1.9);
    EXPECT_TRUE(group().activeSelf());
    expectOverlayAlpha(1);
    rt.stepSeconds(1);
    EXPECT_FALSE(group().activeSelf());
}

TEST_F(CurtainTest, HideLetsAHeldSceneLoadGoAtOnce) {
    auto roots = Resources::roots();
    // The test data goes in front of the existing roots, which stay in place because the curtain
    // prefab is still loaded through them. The list is not tied to this runtime, so it is reset at
    // the end.
    roots.insert(roots.begin(), SUNNY_TEST_DATA "/game");
    Resources::setRoots(roots);
    makeCurtain();
    auto load = rt.service<SceneManager>().loadAdditive("scenes/CurtainBackdrop");
    // With activation refused, the load stays unfinished even after three frames. Hide must lift
    // this itself, in the call and not when the opening ends.
    load->allowActivation = false;
    rt.stepFrames(3);
    ASSERT_FALSE(load->failed());
    EXPECT_FALSE(load->isDone()) << "held";

    curtain->Hide(load);
    EXPECT_TRUE(load->allowActivation);
    rt.stepFrames(1);
    EXPECT_TRUE(load->isDone()) << "live while the curtain is still opening";
    EXPECT_TRUE(group().activeSelf());
    Resources::resetRoots();
}

// At launch the curtain is closed but not animating, so a close may come while the first
// opening is under way: the close must win, not be switched off by the opening's end.
TEST_F(CurtainTest, ACloseDuringTheFirstOpeningStaysClosed) {
    makeCurtain();
    curtain->Hide();
    // Halfway through the 0.8 s opening. The 1.5 s after Show then run well past the point where
    // the first opening would have switched the group off.
    rt.stepSeconds(0.4);
    int shown = 0;
    curtain->Show([&] { ++shown; });
    rt.stepSeconds(1.5);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(group().activeSelf());
    // A closed curtain still counts as animating after its callback has run; in these tests it
    // stops only once an opening has finished.
    EXPECT_TRUE(curtain->IsAnimating());
    expectNear(pose().localScale(), {1, 1, 1}, "closed scale");
    expectNear(pose().localEulerAngles(), {0, 0, 0}, "closed rotation");
    expectOverlayAlpha(1);
}

TEST_F(CurtainTest, ReportsItsColourToTheDriverWhileItLives) {
    makeCurtain();
    closeAndOpen();
    auto facts = [&] {
        nlohmann::json out = nlohmann::json::object();
        rt.service<AutomationFacts>().writeTo(out);
        return out;
    };
    // The default of -1 cannot be mistaken for a real index, so a missing fact fails here. One
    // close has moved the index from 0 to 1.
    EXPECT_EQ(facts().value("colorIndex", -1), 1);
    curtain->object().destroy();
    rt.stepFrames(1);
    EXPECT_FALSE(facts().contains("colorIndex"));
}

TEST_F(CurtainTest, MissingPartsAreNamedAndNothingMoves) {
    log::MemorySink sink;
    log::addSink(sink);
    SceneObject& o = canvasObject->createChild("BareCurtain");
    // Added directly and not from the prefab, so none of its part references are set. Each call
    // below must then return without starting anything, and Show must not run its callback.
    auto& bare = o.addComponent<NimbalooCurtain>();
    rt.stepFrames(1);
    bool shown = false;
    bare.Show([&] { shown = true; });
    bare.Hide();
    bare.HideWithDelay();
    rt.stepSeconds(2);
    log::removeSink(sink);

    EXPECT_FALSE(shown);
    EXPECT_FALSE(bare.IsAnimating());
    std::string errors;
    for (const auto& line : sink.drain())
        if (line.level == log::Level::Error) errors += line.text + "\n";
    for (const char* field : {"curtainRootGroup", "starBackground", "logo"})
        EXPECT_NE(errors.find(std::string("\"BareCurtain\": ") + field + " is not set"), std::string::npos)
            << errors;
}

}  // namespace

/*
 * Covers the ready-made tweens: moves, scales, rotations, jumps and punches on transforms, fades
 * and colours on components, and getter and setter tweens for vectors and colours. Tests step a
 * Runtime, check values on the way within a tolerance, and compare most end states exactly,
 * because a finished tween lands on its end value. Rotations are compared by the angle between
 * quaternions, since different Euler angles can describe the same rotation. Table tests create a
 * new Runtime for each case, so no tween or elapsed time carries over.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/core.h"
#include "engine/tween/tween.h"

using namespace engine;

namespace {

class TweenShortcuts : public ::testing::Test {
  protected:
    // The order of these three matters: box is created from rt and t is taken from box, and
    // members are initialised as declared.
    Runtime rt;
    SceneObject& box = rt.createObject("Box");
    Transform& t = box.transform();
};

void expectNear(Vec3 actual, Vec3 expected, float tolerance, const char* what = "") {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

TEST_F(TweenShortcuts, MoveInWorldSpaceUnderAMovedParent) {
    SceneObject& child = box.createChild("Child");
    // The parent's offset puts the child at world x = 10. Half way to (12, 4, 0) is then (11, 2,
    // 0), and the end is (2, 4, 0) relative to the parent.
    t.setLocalPosition({10, 0, 0});
    tween::move(child.transform(), {12, 4, 0}, 0.5f).ease(Ease::Linear);
    rt.stepFrames(15);
    expectNear(child.transform().position(), {11, 2, 0}, 1e-4f);
    rt.stepFrames(15);
    EXPECT_EQ(child.transform().position(), (Vec3{12, 4, 0}));
    expectNear(child.transform().localPosition(), {2, 4, 0}, 1e-5f);
}

TEST_F(TweenShortcuts, OneAxisTweensLeaveTheOtherAxesToOthers) {
    t.setLocalPosition({1, 2, 3});
    // Both tweens run on one transform at the same time. If either wrote the whole position, it
    // would undo the other's axis or the untouched z.
    tween::localMoveX(t, 5, 1.0f);
    tween::localMoveY(t, -2, 0.5f);
    rt.stepFrames(60);
    EXPECT_EQ(t.localPosition(), (Vec3{5, -2, 3}));
}

TEST_F(TweenShortcuts, ScaleWholeUniformOrOneAxis) {
    tween::scale(t, 3.0f, 0.5f);
    rt.stepFrames(30);
    EXPECT_EQ(t.localScale(), (Vec3{3, 3, 3}));
    // Starts from the uniform 3 left by the first tween, so x and y show whether a one-axis scale
    // leaves them alone.
    tween::scaleZ(t, 0.5f, 0.5f);
    rt.stepFrames(30);
    EXPECT_EQ(t.localScale(), (Vec3{3, 3, 0.5f}));
}

struct RotateCase {
    const char* name;
    Vec3 from, to;
    Vec3 middle;  // read back at half time, linear
};

TEST_F(TweenShortcuts, RotateGoesEachAngleTheShortWayRound) {
    // From 350 to 10 the short way is 20 degrees up through 0, so half time reads 0. From 20 to
    // -40 it is 60 down, and the middle of -10 reads as 350. From 100 to 300 it is 160 down rather
    // than 200 up, so y passes 20.
    const RotateCase cases[] = {
        {"across zero", {0, 350, 0}, {0, 10, 0}, {0, 0, 0}},
        {"backwards", {0, 90, 0}, {0, 30, 0}, {0, 60, 0}},
        {"negative target", {0, 0, 20}, {0, 0, -40}, {0, 0, 350}},
        {"two axes", {10, 100, 0}, {50, 300, 0}, {30, 20, 0}},
    };
    for (const RotateCase& c : cases) {
        // The fixture's own Runtime exists as well, yet the tween made below is advanced by this
        // newer one.
        Runtime local;
        Transform& r = local.createObject("R").transform();
        r.setLocalEulerAngles(c.from);
        tween::localRotate(r, c.to, 1.0f).ease(Ease::Linear);
        local.stepFrames(30);
        Quat expectedMiddle = Quat::euler(c.middle);
        EXPECT_LT(angleBetween(r.localRotation(), expectedMiddle), 0.05f) << c.name;
        local.stepFrames(30);
        EXPECT_LT(angleBetween(r.localRotation(), Quat::euler(c.to)), 1e-3f) << c.name;
    }
}

TEST_F(TweenShortcuts, RotateWholeTurnsThroughEveryDegree) {
    // From 0 to -720 over 1 s, linear: each sixth of a second turns another 120 degrees.
    t.setLocalEulerAngles({0, 0, 0});
    // Unlike localRotate, this keeps whole turns. The short way from 0 to -720 would be no
    // movement at all.
    tween::localRotateWhole(t, {0, 0, -720}, 1.0f).ease(Ease::Linear);
    const float readings[] = {-120, -240, -360, -480, -600, -720};
    for (float z : readings) {
        rt.stepFrames(10);
        // The end looks the same as the start, so only the readings on the way, such as -120 and
        // -240, prove that the box turned.
        EXPECT_LT(angleBetween(t.localRotation(), Quat::euler(0, 0, z)), 0.05f) << z;
    }
}

TEST_F(TweenShortcuts, RotateInWorldSpace) {
    SceneObject& child = box.createChild("Child");
    t.setLocalEulerAngles({0, 90, 0});
    // The target is a world angle: under a parent turned by 90 degrees, a world 180 leaves a local
    // 90.
    tween::rotate(child.transform(), {0, 180, 0}, 0.5f);
    rt.stepFrames(30);
    EXPECT_LT(angleBetween(child.transform().rotation(), Quat::euler(0, 180, 0)), 1e-3f);
    EXPECT_LT(angleBetween(child.transform().localRotation(), Quat::euler(0, 90, 0)), 1e-3f);
}

struct JumpCase {
    const char* name;
    float power;
    int hops;
    float at;         // fraction of the time
    float aboveLine;  // height over the straight line there
};

TEST_F(TweenShortcuts, JumpArcsPowerAboveTheLineMidHopAndLandsOnTheEnd) {
    // Heights follow a parabola within each hop: a quarter into a hop of power 1 is 4 * 0.25 *
    // 0.75 = 0.75. With two hops, 0.25 of the time is the middle of the first hop, and 0.5 is the
    // landing between them.
    const JumpCase cases[] = {
        {"one hop, middle", 1.0f, 1, 0.5f, 1.0f},        {"one hop, quarter", 1.0f, 1, 0.25f, 0.75f},
        {"two hops, first peak", 2.0f, 2, 0.25f, 2.0f},  {"two hops, touching down", 2.0f, 2, 0.5f, 0.0f},
        {"two hops, second peak", 2.0f, 2, 0.75f, 2.0f}, {"negative power dips", -0.5f, 1, 0.5f, -0.5f},
    };
    // The end lies higher than the start, so the base line climbs too. Half way it is at (2, 2,
    // 0), and one hop of power 1 must reach (2, 3, 0).
    const Vec3 start{0, 1, 0}, end{4, 3, 0};
    for (const JumpCase& c : cases) {
        Runtime local;
        Transform& j = local.createObject("J").transform();
        j.setPosition(start);
        tween::jump(j, end, c.power, c.hops, 1.0f).ease(Ease::Linear);
        // Adding 0.5 rounds to the nearest frame, as the cast alone would drop a whole frame if
        // the product fell just under an integer.
        local.stepFrames(static_cast<int>(c.at * 60 + 0.5f));
        Vec3 onLine = lerp(start, end, c.at);
        expectNear(j.position(), onLine + Vec3{0, c.aboveLine, 0}, 1e-4f, c.name);
        local.stepFrames(60);
        EXPECT_EQ(j.position(), end) << c.name;
    }
}

TEST_F(TweenShortcuts, PunchesSwingAroundTheStartAndEndExactlyOnIt) {
    t.setLocalPosition({1, 2, 3});
    t.setLocalEulerAngles({0, 33, 0});
    t.setLocalScale({2, 2, 2});
    // Kept as a quaternion so that the end can be compared exactly, without a round trip through
    // Euler angles.
    const Quat startRotation = t.localRotation();
    float furthest = 0, furthestBack = 0;
    // Records the extremes on every step, because the peaks of the swing need not fall on the
    // frames where the test stops to look.
    tween::punchPosition(t, {1, 0, 0}, 1.0f).ease(Ease::Linear).onUpdate([&] {
        float offset = t.localPosition().x - 1;
        furthest = std::max(furthest, offset);
        furthestBack = std::min(furthestBack, offset);
    });
    // The punches last 0.7 and 0.9 s, 42 and 54 frames, so all three are over by frame 60.
    tween::punchScale(t, {0.5f, 0.5f, 0.5f}, 0.7f);
    tween::punchRotation(t, {0, 0, 30}, 0.9f, 6, 0.5f);
    rt.stepFrames(30);
    // Makes sure that the punch is really displacing the box, or the exact return below would
    // prove nothing.
    EXPECT_NE(t.localPosition(), (Vec3{1, 2, 3}));
    rt.stepFrames(30);
    EXPECT_EQ(t.localPosition(), (Vec3{1, 2, 3}));
    EXPECT_EQ(t.localScale(), (Vec3{2, 2, 2}));
    EXPECT_EQ(t.localRotation(), startRotation);
    EXPECT_GT(furthest, 0.8f);
    EXPECT_LT(furthestBack, -0.5f) << "full elasticity swings back past the start";
}

TEST_F(TweenShortcuts, PunchWithoutElasticityNeverCrossesTheStart) {
    float furthestBack = 0;
    // The last argument is the elasticity. At 0 the swing stays on the side of the punch.
    tween::punchPosition(t, {0, 1, 0}, 1.0f, 8, 0.0f).onUpdate([&] {
        furthestBack = std::min(furthestBack, t.localPosition().y);
    });
    rt.stepFrames(61);
    // The minimum starts at 0 and can only fall, so exactly 0 means that no step went below the
    // start.
    EXPECT_EQ(furthestBack, 0.0f);
    EXPECT_EQ(t.localPosition(), Vec3{});
}

TEST_F(TweenShortcuts, ValuesOfEveryKindThroughASetter) {
    Vec2 v2;
    Vec3 v3;
    Color c = Color::black();
    tween::to([&] { return v2; }, [&](Vec2 v) { v2 = v; }, Vec2{2, 4}, 0.5f).ease(Ease::Linear);
    // Runs on the default curve, so only its end is checked. The two linear ones are also read
    // half way.
    tween::to([&] { return v3; }, [&](Vec3 v) { v3 = v; }, Vec3{1, 2, 3}, 0.5f);
    tween::to([&] { return c; }, [&](Color v) { c = v; }, Color{1, 0.5f, 0, 0}, 0.5f).ease(Ease::Linear);
    rt.stepFrames(15);
    EXPECT_NEAR(v2.y, 2.0f, 1e-4f);
    // Black is opaque, so half way to (1, 0.5, 0, 0) green has risen to 0.25 and alpha has dropped
    // from 1 to 0.5.
    EXPECT_NEAR(c.g, 0.25f, 1e-4f);
    EXPECT_NEAR(c.a, 0.5f, 1e-4f);
    rt.stepFrames(15);
    EXPECT_EQ(v2, (Vec2{2, 4}));
    EXPECT_EQ(v3, (Vec3{1, 2, 3}));
    EXPECT_EQ(c, (Color{1, 0.5f, 0, 0}));
}

// Stand-ins for the sprite, canvas group and filled image components.
class FakeSprite : public Component {
    SUNNY_COMPONENT(FakeSprite)
  public:
    // The tween functions accept these classes through their accessor names, as they share only
    // Component as a base. Renaming color, alpha, fillAmount or their setters would break the
    // calls below.
    Color color() const { return m_color; }
    void setColor(Color c) { m_color = c; }

  private:
    // Three different channel values, so a fade that mixed up or changed channels would be
    // noticed.
    Color m_color{0.2f, 0.4f, 0.6f, 1};
};

class FakeGroup : public Component {
    SUNNY_COMPONENT(FakeGroup)
  public:
    float alpha() const { return m_alpha; }
    void setAlpha(float a) { m_alpha = a; }

  private:
    float m_alpha = 1;
};

class FakeFilledImage : public Component {
    SUNNY_COMPONENT(FakeFilledImage)
  public:
    float fillAmount() const { return m_fill; }
    void setFillAmount(float f) { m_fill = f; }

  private:
    float m_fill = 0;
};

TEST_F(TweenShortcuts, FadeAndColourOnComponents) {
    auto& sprite = box.addComponent<FakeSprite>();
    auto& group = box.addComponent<FakeGroup>();
    auto& image = box.addComponent<FakeFilledImage>();
    tween::fade(sprite, 0.0f, 0.5f).ease(Ease::Linear);
    tween::fade(group, 0.25f, 0.5f);
    tween::fillAmount(image, 1.0f, 0.5f);
    rt.stepFrames(15);
    EXPECT_NEAR(sprite.color().a, 0.5f, 1e-4f);
    EXPECT_EQ(sprite.color().withAlpha(1), (Color{0.2f, 0.4f, 0.6f, 1})) << "fade keeps the colour";
    rt.stepFrames(15);
    EXPECT_EQ(sprite.color().a, 0.0f);
    EXPECT_EQ(group.alpha(), 0.25f);
    EXPECT_EQ(image.fillAmount(), 1.0f);
    // Moves all four channels, so alpha also comes back from the 0 that the fade left.
    tween::color(sprite, Color{1, 0, 0, 1}, 0.5f);
    rt.stepFrames(30);
    EXPECT_EQ(sprite.color(), (Color{1, 0, 0, 1}));
}

TEST_F(TweenShortcuts, ComponentTweensStopWithTheirComponentAndGroupUnderIt) {
    auto& sprite = box.addComponent<FakeSprite>();
    auto& group = box.addComponent<FakeGroup>();
    TweenHandle fade = tween::fade(sprite, 0.0f, 1.0f);
    TweenHandle groupFade = tween::fade(group, 0.0f, 1.0f);
    rt.stepFrames(6);
    // Counts 1 although the sprite's fade runs on the same object: the target is the component,
    // not the object holding it.
    EXPECT_EQ(tween::killAll(group, true), 1);
    EXPECT_EQ(group.alpha(), 0.0f);
    // Only the component goes away and the box stays, so the fade has to follow the life of the
    // sprite itself.
    sprite.destroy();
    rt.stepFrames(30);  // ASan catches any write to the freed sprite
    EXPECT_FALSE(fade.isActive());
    EXPECT_FALSE(groupFade.isActive());
}

}  // namespace

/*
 * Checks the rotation math and the transform hierarchy by working out poses by hand and comparing
 * them within a tolerance. The first tests need only Quat and the scalar helpers, while those on
 * TransformTest create objects in a Runtime and read their world or local values back after moves,
 * reparenting, reordering and destruction.
 */
#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/math/scalar.h"

using namespace engine;

namespace {

// Components are compared one at a time, so a failure shows which axis is off.
void expectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(EulerAngles, RoundTripIntoZeroTo360) {
    struct Case {
        Vec3 in, expected;
    };
    // Inputs outside the range come back wrapped: -10 as 350, and 765 as 45 after two full turns
    // are taken off.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},         {{10, 20, 30}, {10, 20, 30}},     {{-10, 0, 0}, {350, 0, 0}},
        {{0, -90, 0}, {0, 270, 0}},     {{0, 0, 720 + 45}, {0, 0, 45}},   {{45, 180, 90}, {45, 180, 90}},
        {{80, 300, 10}, {80, 300, 10}}, {{0, 359.5f, 0}, {0, 359.5f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
        // Going to a quaternion and back loses precision, hence a wider tolerance than the
        // default.
        expectNear(Quat::euler(c.in).eulerAngles(), c.expected, 2e-3f);
    }
}

TEST(EulerAngles, AppliesZThenXThenY) {
    // Z 90 takes x to y; X 90 then takes y to z; Y 90 then takes z to x.
    Quat q = Quat::euler(90, 90, 90);
    expectNear(q * Vec3{1, 0, 0}, {1, 0, 0});
    expectNear(Quat::euler(0, 0, 90) * Vec3{1, 0, 0}, {0, 1, 0});
    expectNear(Quat::euler(0, 90, 0) * Vec3{0, 0, 1}, {1, 0, 0});
}

// With X at 90 degrees, Y and Z turn about the same line, so many pairs of angles give one
// rotation. The angles read back may differ from 30 and 40, which is why the rotated axes are
// compared instead.
TEST(EulerAngles, GimbalLockStillRebuildsTheSameRotation) {
    Quat q = Quat::euler(90, 30, 40);
    Quat back = Quat::euler(q.eulerAngles());
    for (Vec3 axis : {Vec3::right(), Vec3::up(), Vec3::forward()}) expectNear(back * axis, q * axis, 1e-3f);
}

TEST(Rounding, HalvesGoToEven) {
    // Halves go to the even neighbour, so 1.5 and 2.5 both give 2, while 2.4 and 2.6 go to the
    // nearest as usual.
    const std::pair<float, int> cases[] = {{0.5f, 0},   {1.5f, 2}, {2.5f, 2}, {-0.5f, 0},
                                           {-1.5f, -2}, {2.4f, 2}, {2.6f, 3}};
    for (auto [in, out] : cases) EXPECT_EQ(roundToIntHalfToEven(in), out) << in;
    // A tiny negative angle wraps to just under 360 and must not reach it, since 360 itself stands
    // for 0.
    EXPECT_FLOAT_EQ(wrapAngle360(-0.0001f) < 360.0f ? 1.0f : 0.0f, 1.0f);
    EXPECT_FLOAT_EQ(wrapAngle360(360), 0);
    EXPECT_FLOAT_EQ(wrapAngle360(-90), 270);
}

class TransformTest : public ::testing::Test {
  protected:
    // The test framework makes a new fixture for each test, so objects and scenes do not carry
    // over.
    Runtime rt;
};

TEST_F(TransformTest, WorldPoseComposesParents) {
    SceneObject& parent = rt.createObject("P");
    parent.transform().setLocalPosition({10, 0, 0});
    parent.transform().setLocalEulerAngles({0, 90, 0});
    parent.transform().setLocalScale({2, 2, 2});
    SceneObject& child = parent.createChild("C");
    child.transform().setLocalPosition({0, 0, 1});
    // Scale comes first, then rotation, then position: (0, 0, 1) doubles to (0, 0, 2), the quarter
    // turn about Y makes it (2, 0, 0), and adding 10 gives 12.
    expectNear(child.transform().position(), {12, 0, 0});
    expectNear(child.transform().eulerAngles(), {0, 90, 0});
    expectNear(child.transform().lossyScale(), {2, 2, 2});
    parent.transform().setLocalPosition({0, 5, 0});
    expectNear(child.transform().position(), {2, 5, 0});  // a parent move reaches the cached child
}

TEST_F(TransformTest, ReparentKeepsWorldPoseOrLocalValues) {
    SceneObject& a = rt.createObject("A");
    a.transform().setLocalPosition({1, 2, 3});
    a.transform().setLocalEulerAngles({0, 0, 45});
    SceneObject& b = rt.createObject("B");
    b.transform().setLocalPosition({5, 0, 0});
    b.transform().setLocalScale({2, 1, 1});

    // With true the object stays where it is in the world and its local values are recomputed.
    a.transform().setParent(&b.transform(), true);
    expectNear(a.transform().position(), {1, 2, 3});
    expectNear(a.transform().eulerAngles(), {0, 0, 45});
    // The offset from B is (-4, 2, 3), and dividing by B's scale of (2, 1, 1) gives (-2, 2, 3).
    expectNear(a.transform().localPosition(), {-2, 2, 3});

    SceneObject& c = rt.createObject("C");
    c.transform().setLocalPosition({1, 1, 1});
    c.transform().setParent(&b.transform(), false);
    expectNear(c.transform().localPosition(), {1, 1, 1});
    // With false the local values stay and the world position follows: 1 times 2 plus 5 is 7 on X.
    expectNear(c.transform().position(), {7, 1, 1});

    // Leaving a parent with true keeps the world position, so the old parent's offset and scale
    // end up in the local values.
    c.transform().setParent(nullptr, true);
    expectNear(c.transform().position(), {7, 1, 1});
    EXPECT_EQ(c.parent(), nullptr);
}

TEST_F(TransformTest, ReparentUnderOwnDescendantIsRefused) {
    SceneObject& a = rt.createObject("A");
    SceneObject& b = a.createChild("B");
    // B is detached first so that A can legally go under it, which makes the next call the one
    // that would close the loop.
    b.transform().setParent(nullptr);
    a.transform().setParent(&b.transform());
    b.transform().setParent(&a.transform());  // would make a loop
    // The refused call changes nothing: A is still under B, and B is still a root.
    EXPECT_EQ(a.parent(), &b);
    EXPECT_EQ(b.parent(), nullptr);
}

TEST_F(TransformTest, SiblingOrderAndLookUps) {
    SceneObject& p = rt.createObject("P");
    SceneObject& x = p.createChild("X");
    SceneObject& y = p.createChild("Y");
    SceneObject& z = p.createChild("Z");
    z.transform().setAsFirstSibling();
    EXPECT_EQ(&p.child(0), &z);
    // The order is now Z, X, Y, so moving Z to the front pushed X from 0 to 1.
    EXPECT_EQ(x.transform().siblingIndex(), 1);
    y.transform().setSiblingIndex(0);
    EXPECT_EQ(&p.transform().child(0).object(), &y);
    // An index past the end is clamped to the last place instead of failing.
    x.transform().setSiblingIndex(99);
    EXPECT_EQ(&p.child(2), &x);
    EXPECT_EQ(p.transform().find("Y"), &y.transform());
    EXPECT_EQ(p.transform().find("y"), nullptr);  // exact names only
    EXPECT_EQ(rt.activeScene()->findByPath("P/Z"), &z);
    EXPECT_EQ(rt.activeScene()->findByPath("P/Q"), nullptr);
}

TEST_F(TransformTest, WeakReferencesReadEmptyOnceDestroyed) {
    SceneObject& o = rt.createObject("O");
    SceneObject& child = o.createChild("C");
    // The child is watched too, because destroying the parent has to take it along.
    Weak<SceneObject> w(&o), wc(&child);
    o.destroy();
    EXPECT_TRUE(w);  // still there until the frame ends
    // In the meantime code can ask the object itself whether it is on its way out, as the weak
    // reference does not tell.
    EXPECT_TRUE(o.isBeingDestroyed());
    rt.stepFrames(1);
    EXPECT_FALSE(w);
    EXPECT_FALSE(wc);
    // A new object in the same slot is not mistaken for the old one.
    SceneObject& fresh = rt.createObject("Fresh");
    EXPECT_FALSE(w);
    EXPECT_TRUE(Weak<SceneObject>(&fresh));
}

}  // namespace

/*
 * Drops, pushes and slides rigid bodies in a full Runtime and checks where they end up. Transforms
 * work in both directions: a test writes one to place or teleport a body, the next fixed step
 * takes it over, and the simulated pose is read back from it. A fixed step lasts 0.02 seconds,
 * which the expected numbers rely on. Tests that need an exact count of steps use fixedStep(), and
 * those that wait for a body to settle step whole seconds.
 */
#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/physics/physics.h"

using namespace engine;

namespace {

class PhysicsBodiesTest : public ::testing::Test {
  protected:
    SceneObject& floor() {
        SceneObject& o = rt.createObject("Floor");
        // Half its height below zero, so the top face lies at y = 0 and a unit box rests on it
        // with its centre at 0.5.
        o.transform().setPosition({0, -0.5f, 0});
        o.addComponent<BoxCollider>().size = {20, 1, 20};
        return o;
    }
    RigidBody& box(Vec3 at, const char* name = "Box") {
        SceneObject& o = rt.createObject(name);
        o.transform().setPosition(at);
        o.addComponent<BoxCollider>();
        return o.addComponent<RigidBody>();
    }
    // One frame that holds exactly one fixed step.
    void fixedStep() { rt.step(rt.time().fixedDeltaTime); }
    PhysicsWorld& world() { return rt.service<PhysicsWorld>(); }
    Runtime rt;
};

TEST_F(PhysicsBodiesTest, DroppedBoxComesToRestOnTheFloorAndStaysPut) {
    floor();
    RigidBody& b = box({0, 3, 0});
    rt.stepSeconds(4);
    EXPECT_NEAR(b.transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(b.velocity().length(), 0.0f, 1e-3f);
    EXPECT_TRUE(b.isSleeping());
    Vec3 rested = b.transform().position();
    Quat restedRotation = b.transform().rotation();
    rt.stepSeconds(2);
    // Compared exactly, because a sleeping body must not drift at all.
    EXPECT_EQ(b.transform().position(), rested);
    EXPECT_EQ(b.transform().rotation(), restedRotation);
}

TEST_F(PhysicsBodiesTest, SettingVelocityWakesASleepingBody) {
    floor();
    RigidBody& b = box({0, 0.5f, 0});
    rt.stepSeconds(4);
    ASSERT_TRUE(b.isSleeping());
    b.setVelocity({0, 5, 0});
    EXPECT_FALSE(b.isSleeping());
    fixedStep();
    // One step at nearly 5 units per second lifts the box by about 0.1, from 0.5 to roughly 0.6.
    EXPECT_GT(b.transform().position().y, 0.55f);
}

TEST_F(PhysicsBodiesTest, GravitySwitchHoldsAndReleasesTheBody) {
    RigidBody& b = box({0, 5, 0});
    b.useGravity = false;
    rt.stepSeconds(1);
    EXPECT_EQ(b.transform().position(), Vec3(0, 5, 0));
    b.useGravity = true;
    rt.stepSeconds(1);
    // One second of free fall takes about 4.9 of the 5 units; there is no floor in this test.
    EXPECT_LT(b.transform().position().y, 1.0f);
    EXPECT_LT(b.velocity().y, -8.0f);
}

TEST_F(PhysicsBodiesTest, KinematicBodyFollowsItsTransformAndPushesOthers) {
    floor();
    RigidBody& pusher = box({-3, 0.5f, 0}, "Pusher");
    pusher.isKinematic = true;
    RigidBody& pushed = box({0, 0.5f, 0}, "Pushed");
    rt.stepSeconds(1);
    EXPECT_EQ(pusher.transform().position(), Vec3(-3, 0.5f, 0));
    for (int i = 0; i < 150; ++i) {
        // Each step moves the pusher 0.02 in 0.02 seconds, which the engine reports as a velocity
        // of 1, and 150 steps bring it from -3 to 0. The boxes are one unit wide, so the pushed
        // one must end near x = 1.
        pusher.transform().translate({0.02f, 0, 0});
        fixedStep();
    }
    EXPECT_NEAR(pusher.transform().position().x, 0.0f, 1e-4f);
    EXPECT_NEAR(pusher.velocity().x, 1.0f, 0.01f);
    EXPECT_GT(pushed.transform().position().x, 0.9f);

    // Back to a simulated body: it now falls from its new place and comes to rest like any other.
    pusher.isKinematic = false;
    pusher.transform().setPosition({-6, 3, 0});
    rt.stepSeconds(3);
    EXPECT_NEAR(pusher.transform().position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsBodiesTest, TeleportsOfBodiesAndStaticCollidersAreTakenOver) {
    SceneObject& shelf = floor();
    RigidBody& b = box({0, 0.5f, 0});
    rt.stepSeconds(1);
    b.transform().setPosition({4, 2, 1});
    fixedStep();
    EXPECT_NEAR(b.transform().position().x, 4.0f, 1e-4f);
    // The tolerance covers one step of gravity, 9.81 * 0.02 * 0.02, or about 0.004.
    EXPECT_NEAR(b.transform().position().y, 2.0f, 0.01f);
    rt.stepSeconds(2);
    // The box has come to rest on the floor by now and must notice that a collider without a body
    // has moved away.
    shelf.transform().setPosition({0, -20, 0});
    rt.stepSeconds(1);
    EXPECT_LT(b.transform().position().y, -1.0f);
}

TEST_F(PhysicsBodiesTest, BodiesAsleepOnSomethingThatGoesAwayFall) {
    SceneObject& shelf = floor();
    RigidBody& crate = box({0, 0.5f, 0}, "Crate");
    RigidBody& top = box({0, 1.5f, 0}, "Top");
    rt.stepSeconds(4);
    ASSERT_TRUE(top.isSleeping());
    // With the crate gone the sleeping box above has to wake and drop one unit, from 1.5 to 0.5.
    crate.object().setActive(false);
    rt.stepSeconds(1.5);
    EXPECT_NEAR(top.transform().position().y, 0.5f, 0.02f);
    rt.stepSeconds(3);
    ASSERT_TRUE(top.isSleeping());
    // Here just the collider is switched off while its object stays active, which must wake the
    // sleeper as well.
    shelf.getComponent<BoxCollider>()->setEnabled(false);
    rt.stepSeconds(1);
    EXPECT_LT(top.transform().position().y, -2.0f);
}

TEST_F(PhysicsBodiesTest, CapsuleHeightIsEndToEndAlongItsDirection) {
    // Radius 0.5, height 2: lying down it rests on its side, standing on a cap.
    const std::pair<int, float> cases[] = {{0, 0.5f}, {1, 1.0f}, {2, 0.5f}};
    floor();
    for (auto [direction, restY] : cases) {
        SCOPED_TRACE(direction);
        SceneObject& o = rt.createObject("Capsule");
        o.transform().setPosition({0, 3, 0});
        auto& capsule = o.addComponent<CapsuleCollider>();
        capsule.direction = direction;
        // Without this the upright capsule could topple and rest on its side at 0.5 instead of 1.
        o.addComponent<RigidBody>().freezeRotation = true;
        rt.stepSeconds(3);
        EXPECT_NEAR(o.transform().position().y, restY, 0.02f);
        o.destroy();
        // The destroyed capsule leaves during this frame; otherwise the next one, dropped at the
        // same spot, would land on it.
        rt.stepFrames(1);
    }
}

// Force gives amount / mass * 0.02, so 10 on mass 2 yields 0.1. Impulse gives amount / mass, so 2
// on mass 2 yields 1. VelocityChange adds the amount itself, and Acceleration adds amount * 0.02,
// both whatever the mass.
struct ForceCase {
    ForceMode mode;
    float mass;
    float amount;
    float expectedVelocity;
};

TEST_F(PhysicsBodiesTest, ForcesChangeVelocityByTheirModeAndMass) {
    const ForceCase cases[] = {
        {ForceMode::Force, 1, 10, 0.2f},         {ForceMode::Force, 2, 10, 0.1f},
        {ForceMode::Impulse, 1, 2, 2.0f},        {ForceMode::Impulse, 2, 2, 1.0f},
        {ForceMode::VelocityChange, 1, 3, 3.0f}, {ForceMode::VelocityChange, 2, 3, 3.0f},
        {ForceMode::Acceleration, 1, 5, 0.1f},   {ForceMode::Acceleration, 2, 5, 0.1f},
    };
    for (const ForceCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode) << " mass " << c.mass);
        RigidBody& b = box({0, 10, 0});
        b.mass = c.mass;
        b.useGravity = false;
        fixedStep();
        b.addForce({c.amount, 0, 0}, c.mode);
        // addForce only stores the force; the velocity changes in the next fixed step, and the one
        // after must not apply it again.
        EXPECT_EQ(b.velocity().x, 0.0f) << "applied before the step";
        fixedStep();
        EXPECT_NEAR(b.velocity().x, c.expectedVelocity, 1e-5f);
        fixedStep();
        EXPECT_NEAR(b.velocity().x, c.expectedVelocity, 1e-5f) << "applied once";
        b.object().destroy();
        rt.stepFrames(1);
    }
}

TEST_F(PhysicsBodiesTest, ChildColliderMadeTriggerMidFallKeepsVelocityAndFallsThrough) {
    floor();
    SceneObject& root = rt.createObject("Crate");
    root.transform().setPosition({0, 4, 0});
    RigidBody& b = root.addComponent<RigidBody>();
    // The collider sits on a child but belongs to the body on the root, so changing it changes the
    // body's shape.
    BoxCollider& child = root.createChild("Shell").addComponent<BoxCollider>();
    rt.stepSeconds(0.3);
    float before = b.velocity().y;
    child.isTrigger = true;
    fixedStep();
    // The step adds its usual 9.81 * 0.02, about 0.196, to the fall speed. Changing the shape must
    // not reset the velocity.
    EXPECT_NEAR(b.velocity().y, before - 9.81f * 0.02f, 1e-3f);
    rt.stepSeconds(2);
    EXPECT_LT(root.transform().position().y, -2.0f);
}

// At scale 1 the box centre is 1 + 0.5 = 1.5 below the root and its underside another 0.5, so the
// root rests at 2. Scale 2 doubles each of these lengths, giving 4.
struct CompoundRestCase {
    float rootScale;
    float expectedRootY;
};

TEST_F(PhysicsBodiesTest, CompoundChildPosesIncludeOffsetsAndScale) {
    // A child box one unit below its root, with its centre a further half unit down.
    const CompoundRestCase cases[] = {{1, 2.0f}, {2, 4.0f}};
    floor();
    for (const CompoundRestCase& c : cases) {
        SCOPED_TRACE(c.rootScale);
        SceneObject& root = rt.createObject("Stool");
        root.transform().setPosition({0, 8, 0});
        root.transform().setLocalScale(Vec3::one() * c.rootScale);
        RigidBody& b = root.addComponent<RigidBody>();
        b.freezeRotation = true;
        SceneObject& leg = root.createChild("Leg");
        leg.transform().setLocalPosition({0, -1, 0});
        leg.addComponent<BoxCollider>().center = {0, -0.5f, 0};
        rt.stepSeconds(4);
        EXPECT_NEAR(root.transform().position().y, c.expectedRootY, 0.03f);
        root.destroy();
        rt.stepFrames(1);
    }
}

TEST_F(PhysicsBodiesTest, AColliderMovedOffItsBodysMiddleCarriesTheBodyFromThere) {
    floor();
    RigidBody& b = box({0, 0.5f, 0});
    b.freezeRotation = true;
    rt.stepSeconds(2);
    ASSERT_NEAR(b.transform().position().y, 0.5f, 0.02f);
    // The box now sits one unit above the body's origin, so resting with its centre at 0.5 puts
    // the body at -0.5, below the floor's surface.
    b.getComponent<BoxCollider>()->center = {0, 1, 0};
    rt.stepSeconds(2);
    EXPECT_NEAR(b.transform().position().y, -0.5f, 0.02f) << "the box rests on the floor a unit above it";
    RaycastHit hit;
    ASSERT_TRUE(world().raycast(Ray{{0, 10, 0}, {0, -1, 0}}, 20, kAllLayers, hit));
    EXPECT_EQ(hit.collider, b.getComponent<BoxCollider>());
    // The top of the box is at y = 1 and the ray starts at 10, so queries must see the shifted
    // collider too.
    EXPECT_NEAR(hit.distance, 9.0f, 0.03f);
}

TEST_F(PhysicsBodiesTest, FrictionDecidesHowFarASlidingBoxGoes) {
    const float frictions[] = {0.0f, 0.6f};
    float travelled[2];
    for (int i = 0; i < 2; ++i) {
        // Each friction value gets a Runtime of its own, so the two runs share no bodies.
        Runtime local;
        SceneObject& ground = local.createObject("Floor");
        ground.transform().setPosition({0, -0.5f, 0});
        auto& groundCollider = ground.addComponent<BoxCollider>();
        groundCollider.size = {100, 1, 100};
        groundCollider.material.friction = frictions[i];
        SceneObject& o = local.createObject("Box");
        o.transform().setPosition({0, 0.5f, 0});
        o.addComponent<BoxCollider>().material.friction = frictions[i];
        auto& b = o.addComponent<RigidBody>();
        b.freezeRotation = true;
        local.stepSeconds(0.5);
        b.setVelocity({4, 0, 0});
        local.stepSeconds(1);
        travelled[i] = o.transform().position().x;
    }
    // Without friction the box covers 4 * 1 = 4 units. At 0.6 it brakes by about 5.9 per second
    // and would stop after 16 / 11.8, or about 1.4 units.
    EXPECT_NEAR(travelled[0], 4.0f, 0.1f);
    EXPECT_LT(travelled[1], 2.0f);
}

TEST_F(PhysicsBodiesTest, BouncinessMakesABallBounce) {
    floor().getComponent<BoxCollider>()->material.bounciness = 1;
    SceneObject& o = rt.createObject("Ball");
    o.transform().setPosition({0, 2, 0});
    auto& ball = o.addComponent<SphereCollider>();
    ball.material.bounciness = 1;
    o.addComponent<RigidBody>();
    float lowest = 10, highAfterLow = 0;
    for (int i = 0; i < 90; ++i) {
        fixedStep();
        float y = o.transform().position().y;
        // Each new low restarts the maximum, so the drop height of 2 does not count and only
        // heights reached after the lowest point remain.
        if (y < lowest) lowest = y, highAfterLow = y;
        highAfterLow = std::max(highAfterLow, y);
    }
    EXPECT_LT(lowest, 0.6f);
    EXPECT_GT(highAfterLow, 1.5f);
}

TEST_F(PhysicsBodiesTest, DeactivatedBodyStopsAndResumesWithItsVelocity) {
    RigidBody& b = box({0, 10, 0});
    b.useGravity = false;
    b.setVelocity({1, 0, 0});
    fixedStep();
    b.object().setActive(false);
    rt.stepSeconds(1);
    // One step at speed 1 gives 0.02, and the inactive second adds nothing. The second after
    // reactivation adds 1, so the velocity was kept.
    EXPECT_NEAR(b.transform().position().x, 0.02f, 1e-4f);
    b.object().setActive(true);
    rt.stepSeconds(1);
    EXPECT_NEAR(b.transform().position().x, 1.02f, 0.03f);
}

TEST_F(PhysicsBodiesTest, InvalidMassIsReplacedByATinyOneInsteadOfBreakingTheBody) {
    RigidBody& b = box({0, 10, 0});
    b.mass = 0;
    b.useGravity = false;
    b.addForce({1e-4f, 0, 0}, ForceMode::Impulse);
    fixedStep();
    // An impulse of 1e-4 yields a velocity of 1 only if the mass of 0 was replaced by 1e-4.
    EXPECT_NEAR(b.velocity().x, 1.0f, 1e-4f);
    EXPECT_TRUE(std::isfinite(b.transform().position().x));
}

}  // namespace

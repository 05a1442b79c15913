/*
 * Switches bodies, colliders and whole objects off and on, and checks that shape, layer, mass,
 * place and trigger overlaps come back right. Shape and layer are checked from outside, by a ray
 * straight down that gives the height of what it finds, while resting heights and speeds show what
 * the simulation holds. The table-driven tests share one Runtime across their cases, so each case
 * destroys its objects and steps a frame before the next begins. Trigger events gather in a global
 * list that take() empties, so each check sees only what happened since the last one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/core.h"
#include "engine/physics/physics.h"

using namespace engine;

namespace {

constexpr int kCrateLayer = 5;

// Shared by all TriggerLog instances and outliving each fixture, so SetUp clears it.
std::vector<std::string> g_events;

class TriggerLog : public Component, public ITriggerEvents {
    SUNNY_COMPONENT(TriggerLog)
  public:
    void onTriggerEnter(Collider& other) override {
        g_events.push_back(object().name() + ":enter:" + other.object().name());
    }
    void onTriggerExit(Collider& other) override {
        g_events.push_back(object().name() + ":exit:" + other.object().name());
    }
};

using Events = std::vector<std::string>;

// Bodies and colliders switched off and on again, as the dock does with the characters it parks.
class PhysicsReenableTest : public ::testing::Test {
  protected:
    void SetUp() override { g_events.clear(); }
    Events take() { return std::exchange(g_events, {}); }

    SceneObject& floor() {
        SceneObject& o = rt.createObject("Floor");
        o.transform().setPosition({0, -0.5f, 0});
        o.addComponent<BoxCollider>().size = {20, 1, 20};
        return o;
    }
    // A crate two units tall whose box is on a child, as a character's colliders are.
    RigidBody& crate(Vec3 at) {
        SceneObject& o = rt.createObject("Crate");
        o.transform().setPosition(at);
        SceneObject& shell = o.createChild("Shell");
        shell.setLayer(kCrateLayer);
        shell.addComponent<BoxCollider>().size = {1, 2, 1};
        RigidBody& body = o.addComponent<RigidBody>();
        // Kept upright, so its centre rests at y = 1, half its height above the floor.
        body.freezeRotation = true;
        return body;
    }
    // The crate held still in the air, with a unit box three units to its right on a second child.
    RigidBody& floatingCrateWithLid() {
        RigidBody& body = crate({0, 0, 0});
        body.useGravity = false;
        SceneObject& lid = body.object().createChild("Lid");
        lid.transform().setLocalPosition({3, 0, 0});
        lid.addComponent<BoxCollider>();
        rt.stepFrames(2);
        return body;
    }
    // Distance from straight above to the first collider on `mask` at x, z.
    float depthFromAbove(float x, float z, uint32_t mask = kAllLayers) {
        // The ray starts at y = 10, so a crate centred at the origin, with its top at 1, gives 9
        // and the lid, with its top at 0.5, gives 9.5. A miss gives -1, which cannot be mistaken
        // for a hit, since distances are not negative.
        RaycastHit hit;
        if (!world().raycast(Ray{{x, 10, z}, {0, -1, 0}}, 20, mask, hit)) return -1;
        return hit.distance;
    }
    SceneObject& holder() {
        if (!m_holder) {
            m_holder = &rt.createObject("Holder");
            m_holder->transform().setPosition({0, 6, 0});
            m_holder->transform().setLocalScale({2, 2, 2});
        }
        return *m_holder;
    }
    PhysicsWorld& world() { return rt.service<PhysicsWorld>(); }
    Runtime rt;
    SceneObject* m_holder = nullptr;
};

struct SwitchCase {
    const char* name;
    std::function<void(SceneObject& crate, bool on)> switchTo;
};

TEST_F(PhysicsReenableTest, ACrateSwitchedOffAndOnKeepsItsShapeLayerAndPlace) {
    const SwitchCase cases[] = {
        {"object", [](SceneObject& o, bool on) { o.setActive(on); }},
        {"body and collider",
         [](SceneObject& o, bool on) {
             o.getComponent<RigidBody>()->setEnabled(on);
             o.findChild("Shell")->getComponent<BoxCollider>()->setEnabled(on);
         }},
        {"body alone", [](SceneObject& o, bool on) { o.getComponent<RigidBody>()->setEnabled(on); }},
        {"parked under a scaled holder",
         [this](SceneObject& o, bool on) {
             // Parked kinematic on a holder of another scale and brought back, as on a dock button.
             RigidBody& body = *o.getComponent<RigidBody>();
             // The body is kinematic while parked, so gravity does not pull it off the holder.
             body.isKinematic = !on;
             o.transform().setParent(on ? nullptr : &holder().transform(), false);
             // Local zero under the holder is (0, 6, 0) in the world; without a parent, local and
             // world positions agree, so the crate returns to where it first stood.
             o.transform().setLocalPosition(on ? Vec3{2, 1, 0} : Vec3{});
             // Under the holder a local scale of 1 means a world scale of 2, so a crate that kept
             // the parked size would be four units tall and rest at y = 2.
             o.transform().setLocalScale({1, 1, 1});
         }},
    };
    floor();
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.name);
        RigidBody& body = crate({2, 1, 0});
        rt.stepSeconds(2);
        ASSERT_NEAR(body.transform().position().y, 1.0f, 0.02f);
        c.switchTo(body.object(), false);
        rt.stepSeconds(0.5);
        c.switchTo(body.object(), true);
        rt.stepSeconds(2);
        EXPECT_NEAR(body.transform().position().y, 1.0f, 0.02f) << "on the floor, two units tall";
        EXPECT_NEAR(body.transform().position().x, 2.0f, 0.02f);
        EXPECT_NEAR(depthFromAbove(2, 0, layerBit(kCrateLayer)), 8.0f, 0.02f);
        // A shape that came back on a wrong layer would stop this ray before the floor at 10.
        EXPECT_NEAR(depthFromAbove(2, 0, ~layerBit(kCrateLayer)), 10.0f, 1e-3f)
            << "only the floor on other layers";
        body.object().destroy();
        rt.stepFrames(1);
    }
}

// How fast a crate of mass 3, switched off and on first or not, goes when a box of mass 1 at
// 4 units a second runs into it and both go on together.
float speedAfterAKnock(bool switchedOffFirst) {
    // A Runtime of its own, so both calls start from the same empty scene.
    Runtime rt;
    auto make = [&](const char* name, Vec3 at, float mass) -> RigidBody& {
        SceneObject& o = rt.createObject(name);
        o.transform().setPosition(at);
        o.addComponent<BoxCollider>().material.friction = 0;
        RigidBody& body = o.addComponent<RigidBody>();
        body.mass = mass;
        body.useGravity = false;
        body.freezeRotation = true;
        return body;
    };
    RigidBody& heavy = make("Heavy", {0, 5, 0}, 3);
    RigidBody& light = make("Light", {-3, 5, 0}, 1);
    rt.stepFrames(2);
    if (switchedOffFirst) {
        heavy.object().setActive(false);
        rt.stepFrames(3);
        heavy.object().setActive(true);
    }
    // Set only after the switching, so the extra frames do not let the light box close in and both
    // runs start the knock from the same gap.
    light.setVelocity({4, 0, 0});
    // The gap is 3 - 1 = 2 units, crossed in half a second, which leaves a second for the push.
    rt.stepSeconds(1.5);
    return heavy.velocity().x;
}

TEST_F(PhysicsReenableTest, ACrateSwitchedOffAndOnWeighsWhatItDid) {
    const float kept = speedAfterAKnock(false);
    EXPECT_NEAR(kept, 1.0f, 0.1f) << "4 * 1 / (1 + 3)";
    // Had the crate come back with a mass of 1, the speed would be 4 * 1 / (1 + 1) = 2.
    EXPECT_NEAR(speedAfterAKnock(true), kept, 0.02f);
}

TEST_F(PhysicsReenableTest, ABodyComesBackWhereItsTransformIsAndFallsFreely) {
    floor();
    RigidBody& body = crate({0, 1, 0});
    rt.stepSeconds(4);
    // Without a sleeping body here, the later check that it wakes would prove nothing.
    ASSERT_TRUE(body.isSleeping());
    body.object().setActive(false);
    body.transform().setPosition({0, 5, 0});
    rt.stepSeconds(0.5);
    EXPECT_EQ(body.transform().position(), Vec3(0, 5, 0)) << "left alone while off";
    body.object().setActive(true);
    // No step has run yet, so the wake-up belongs to the switching on itself.
    EXPECT_FALSE(body.isSleeping());
    // The fall so far is 0.5 * 9.81 * 0.5 * 0.5, about 1.23 units, so the crate should be near
    // 3.77.
    rt.stepSeconds(0.5);
    // Dropped from rest: nothing of the floor it slept on holds it up.
    EXPECT_NEAR(body.transform().position().y, 5 - 0.5f * 9.81f * 0.25f, 0.1f);
    rt.stepSeconds(2);
    EXPECT_NEAR(body.transform().position().y, 1.0f, 0.02f);
}

TEST_F(PhysicsReenableTest, AFloorSwitchedOffAndOnHoldsThingsAgain) {
    BoxCollider& ground = *floor().getComponent<BoxCollider>();
    RigidBody& body = crate({0, 3, 0});
    ground.setEnabled(false);
    rt.stepSeconds(1);
    // Falling from 3 for one second ends near 3 - 4.9 = -1.9, past the floor.
    EXPECT_LT(body.transform().position().y, -1.0f);
    ground.setEnabled(true);
    body.transform().setPosition({0, 3, 0});
    // Clears the speed of about 9.8 units a second gained in the fall, so the crate drops from
    // rest.
    body.setVelocity({});
    rt.stepSeconds(2);
    EXPECT_NEAR(body.transform().position().y, 1.0f, 0.02f);
}

struct TriggerSwitchCase {
    const char* name;
    std::function<void(SceneObject& zone, SceneObject& ball, bool on)> switchTo;
    Events whenOff, whenOn;
};

TEST_F(PhysicsReenableTest, TriggersHearOneExitAndOneEnterAndNothingStale) {
    const Events exits{"Zone:exit:Ball", "Ball:exit:Zone"};
    const Events enters{"Zone:enter:Ball", "Ball:enter:Zone"};
    const TriggerSwitchCase cases[] = {
        {"zone's collider",
         [](SceneObject& zone, SceneObject&, bool on) { zone.getComponent<BoxCollider>()->setEnabled(on); },
         exits, enters},
        {"zone object", [](SceneObject& zone, SceneObject&, bool on) { zone.setActive(on); }, exits, enters},
        {"ball object", [](SceneObject&, SceneObject& ball, bool on) { ball.setActive(on); }, exits, enters},
        // Its collider stays where it is, so the overlap never ended.
        {"ball's body alone",
         [](SceneObject&, SceneObject& ball, bool on) { ball.getComponent<RigidBody>()->setEnabled(on); },
         {},
         {}},
    };
    for (const TriggerSwitchCase& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& zone = rt.createObject("Zone");
        auto& box = zone.addComponent<BoxCollider>();
        box.size = {2, 2, 2};
        box.isTrigger = true;
        zone.addComponent<TriggerLog>();
        SceneObject& ball = rt.createObject("Ball");
        ball.addComponent<SphereCollider>().radius = 0.25f;
        ball.addComponent<TriggerLog>();
        ball.addComponent<RigidBody>().useGravity = false;
        rt.stepFrames(2);
        ASSERT_EQ(take(), enters);
        c.switchTo(zone, ball, false);
        rt.stepFrames(2);
        EXPECT_EQ(take(), c.whenOff);
        c.switchTo(zone, ball, true);
        rt.stepFrames(2);
        EXPECT_EQ(take(), c.whenOn);
        // A repeated or late event would show up in these extra frames.
        rt.stepFrames(5);
        EXPECT_EQ(take(), Events{});
        zone.destroy();
        ball.destroy();
        rt.stepFrames(1);
        // Throws away what the destruction logged, so the next case starts with an empty list.
        take();
    }
}

struct ChangeWhileOffCase {
    const char* name;
    std::function<void(SceneObject& shell)> change;
    uint32_t mask;
    float depth;  // from ten units above the crate's middle, -1 for none
};

TEST_F(PhysicsReenableTest, ChangesMadeWhileSwitchedOffTakeEffectOnReturn) {
    // The crate is centred at 0: a height of 4 puts the top at 2 for a depth of 8, and half of 2
    // puts it at 0.5 for 9.5. The layer case looks with the old layer's mask and must miss. A
    // trigger is still hit by this cast, so its depth stays 9.
    const ChangeWhileOffCase cases[] = {
        {"taller",
         [](SceneObject& s) {
             s.getComponent<BoxCollider>()->size = {1, 4, 1};
         },
         kAllLayers, 8},
        {"scaled",
         [](SceneObject& s) {
             s.transform().setLocalScale({1, 0.5f, 1});
         },
         kAllLayers, 9.5f},
        {"other layer", [](SceneObject& s) { s.setLayer(kCrateLayer + 1); }, layerBit(kCrateLayer), -1},
        {"trigger", [](SceneObject& s) { s.getComponent<BoxCollider>()->isTrigger = true; }, kAllLayers, 9},
    };
    for (const ChangeWhileOffCase& c : cases) {
        SCOPED_TRACE(c.name);
        RigidBody& body = crate({0, 0, 0});
        body.useGravity = false;
        rt.stepFrames(2);
        body.object().setActive(false);
        c.change(*body.object().findChild("Shell"));
        rt.stepFrames(2);
        body.object().setActive(true);
        rt.stepFrames(1);
        EXPECT_NEAR(depthFromAbove(0, 0, c.mask), c.depth, 1e-3f);
        body.object().destroy();
        rt.stepFrames(1);
    }
}

TEST_F(PhysicsReenableTest, PartsDestroyedWhileSwitchedOffAreGoneWhenTheBodyReturns) {
    RigidBody& body = floatingCrateWithLid();
    SceneObject& lid = *body.object().findChild("Lid");
    ASSERT_NEAR(depthFromAbove(3, 0), 9.5f, 1e-3f);
    // Only the body is off; the lid's object is still active when it is destroyed.
    body.setEnabled(false);
    lid.destroy();
    rt.stepFrames(2);
    body.setEnabled(true);
    rt.stepFrames(2);
    EXPECT_EQ(depthFromAbove(3, 0), -1.0f);
    EXPECT_NEAR(depthFromAbove(0, 0), 9.0f, 1e-3f);
    body.object().setActive(false);
    body.object().destroy();
    rt.stepFrames(2);
    EXPECT_EQ(depthFromAbove(0, 0), -1.0f);
}

TEST_F(PhysicsReenableTest, OneChildResizedAndAnotherMovedInTheSameFrame) {
    RigidBody& body = floatingCrateWithLid();
    SceneObject& lid = *body.object().findChild("Lid");
    // Both changes are made before one step, so neither may hide the other when the body's shape
    // is updated.
    body.object().findChild("Shell")->getComponent<BoxCollider>()->size = {1, 4, 1};
    lid.transform().setLocalPosition({-3, 0, 0});
    rt.stepFrames(1);
    EXPECT_NEAR(depthFromAbove(0, 0), 8.0f, 1e-3f);
    EXPECT_NEAR(depthFromAbove(-3, 0), 9.5f, 1e-3f);
    EXPECT_EQ(depthFromAbove(3, 0), -1.0f);
}

}  // namespace

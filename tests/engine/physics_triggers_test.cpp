/*
 * Checks which enter and exit events trigger colliders send, in what order and how often. The
 * fixture builds a zone that spans -1 to 1 on each axis and floating balls, and each logger writes
 * into one global list. The tests move or change something, step the Runtime, then compare what
 * take() returns, which also empties the list. When both sides listen and stay active, an event
 * appears twice, once from each object's view.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/physics/physics.h"
#include "reused_slots.h"

using namespace engine;

namespace {

std::vector<std::string> g_events;

// Logs "object:enter:other" and "object:exit:other"; optional actions run inside the hooks.
class TriggerLog : public Component, public ITriggerEvents {
    SUNNY_COMPONENT(TriggerLog)
  public:
    std::function<void(Collider&)> atEnter;
    void onTriggerEnter(Collider& other) override {
        g_events.push_back(object().name() + ":enter:" + other.object().name());
        // Runs after the entry is logged, so the event is on record even if the action destroys or
        // disables something.
        if (atEnter) atEnter(other);
    }
    void onTriggerExit(Collider& other) override {
        g_events.push_back(object().name() + ":exit:" + other.object().name());
    }
};

using Events = std::vector<std::string>;

class PhysicsTriggersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The list is global and would otherwise carry events over from an earlier test.
        g_events.clear();
        enginetest::handOutSlotsNewestFirst();
    }
    Events take() { return std::exchange(g_events, {}); }

    // A trigger zone two units wide at the origin.
    SceneObject& zone() {
        SceneObject& o = rt.createObject("Zone");
        auto& box = o.addComponent<BoxCollider>();
        box.size = {2, 2, 2};
        box.isTrigger = true;
        o.addComponent<TriggerLog>();
        return o;
    }
    // A floating ball; moves only when given a velocity.
    RigidBody& ball(Vec3 at, const char* name = "Ball") {
        SceneObject& o = rt.createObject(name);
        o.transform().setPosition(at);
        o.addComponent<SphereCollider>().radius = 0.25f;
        o.addComponent<TriggerLog>();
        auto& b = o.addComponent<RigidBody>();
        b.useGravity = false;
        return b;
    }
    Runtime rt;
};

TEST_F(PhysicsTriggersTest, PassingThroughFiresEnterAndExitOnceOnBothSides) {
    zone();
    RigidBody& b = ball({-3, 0, 0});
    // The ball touches the zone at x = -1.25 after 1.75 / 5 = 0.35 seconds and leaves it at 1.25
    // after 4.25 / 5 = 0.85, so the checks at 0.6 and 1.4 seconds fall inside and beyond.
    b.setVelocity({5, 0, 0});
    rt.stepSeconds(0.6);
    EXPECT_EQ(take(), (Events{"Zone:enter:Ball", "Ball:enter:Zone"}));
    rt.stepSeconds(0.8);
    EXPECT_EQ(take(), (Events{"Zone:exit:Ball", "Ball:exit:Zone"}));
    EXPECT_NEAR(b.velocity().x, 5.0f, 1e-4f) << "triggers do not collide";
    rt.stepSeconds(1);
    EXPECT_EQ(take(), Events{});
}

TEST_F(PhysicsTriggersTest, RestingInsideATriggerStaysOneOverlap) {
    zone();
    ball({0, 0, 0});
    rt.stepSeconds(4);  // long enough for the ball to fall asleep
    // An exit sent when the ball falls asleep, or a second enter, would show up here.
    EXPECT_EQ(take(), (Events{"Zone:enter:Ball", "Ball:enter:Zone"}));
}

// Overlaps nobody listens to are not worked out; a handler that joins later still hears the enter.
TEST_F(PhysicsTriggersTest, AHandlerAddedWhileOverlappingHearsTheEnterNextStep) {
    SceneObject& quiet = rt.createObject("Zone");
    auto& box = quiet.addComponent<BoxCollider>();
    box.size = {2, 2, 2};
    box.isTrigger = true;
    SceneObject& ballObject = rt.createObject("Ball");
    ballObject.addComponent<SphereCollider>().radius = 0.25f;
    ballObject.addComponent<RigidBody>().useGravity = false;
    rt.stepSeconds(0.2);
    quiet.addComponent<TriggerLog>();
    rt.stepSeconds(0.2);
    // One event only, since the ball carries no log.
    EXPECT_EQ(take(), Events{"Zone:enter:Ball"});
}

struct EndCase {
    const char* name;
    std::function<void(SceneObject& ball, SceneObject& zone)> end;
    // Empty where the case has no way back, which skips the second enter check.
    std::function<void(SceneObject& ball)> restore;
};

TEST_F(PhysicsTriggersTest, DisablingOrRemovingAnOverlappingSideReportsExit) {
    const EndCase cases[] = {
        {"collider disabled",
         [](SceneObject& ball, SceneObject&) { ball.getComponent<SphereCollider>()->setEnabled(false); },
         [](SceneObject& ball) { ball.getComponent<SphereCollider>()->setEnabled(true); }},
        {"object deactivated", [](SceneObject& ball, SceneObject&) { ball.setActive(false); },
         [](SceneObject& ball) { ball.setActive(true); }},
        {"zone made solid",
         [](SceneObject&, SceneObject& zone) { zone.getComponent<BoxCollider>()->isTrigger = false; },
         nullptr},
        {"object destroyed", [](SceneObject& ball, SceneObject&) { ball.destroy(); }, nullptr},
    };
    SceneObject& z = zone();
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& o = ball({0, 0, 0}).object();
        // Tells the clean-up below whether the case has already destroyed the ball, when o may no
        // longer be used.
        Weak<SceneObject> alive(&o);
        rt.stepFrames(2);
        ASSERT_EQ(take(), (Events{"Zone:enter:Ball", "Ball:enter:Zone"}));
        c.end(o, z);
        rt.stepFrames(2);
        EXPECT_EQ(take(), (Events{"Zone:exit:Ball", "Ball:exit:Zone"}));
        rt.stepFrames(2);
        EXPECT_EQ(take(), Events{});
        if (c.restore) {
            c.restore(o);
            rt.stepFrames(2);
            EXPECT_EQ(take(), (Events{"Zone:enter:Ball", "Ball:enter:Zone"}));
        }
        // The zone serves all cases, so the one that made it solid must be undone before the next
        // ball arrives.
        z.getComponent<BoxCollider>()->isTrigger = true;
        if (alive) alive->destroy();
        rt.stepFrames(2);
        // Drops whatever the clean-up logged, so the next case starts from an empty list.
        take();
    }
}

TEST_F(PhysicsTriggersTest, HandlerThatDisablesTheOtherSideGetsOneExitAndNoCrash) {
    SceneObject& z = zone();
    ball({0, 0, 0}, "A");
    ball({0.5f, 0, 0}, "B");
    // A's exit is expected before B's enter, so switching a ball off inside the hook has to end
    // its overlap before the next pair is reported.
    z.getComponent<TriggerLog>()->atEnter = [](Collider& other) { other.object().setActive(false); };
    rt.stepFrames(2);
    // Each ball is switched off before its own enter reaches it, so it hears nothing.
    EXPECT_EQ(take(), (Events{"Zone:enter:A", "Zone:exit:A", "Zone:enter:B", "Zone:exit:B"}));
    rt.stepFrames(2);
    EXPECT_EQ(take(), Events{});
}

TEST_F(PhysicsTriggersTest, HandlerThatDestroysThingsIsSafe) {
    SceneObject& z = zone();
    ball({0, 0, 0});
    z.getComponent<TriggerLog>()->atEnter = [&](Collider& other) {
        other.object().destroy();
        z.destroy();
    };
    rt.stepFrames(3);
    // Unlike a ball switched off in the hook, a destroyed one still hears its own enter, and both
    // exits follow.
    EXPECT_EQ(take(), (Events{"Zone:enter:Ball", "Ball:enter:Zone", "Zone:exit:Ball", "Ball:exit:Zone"}));
}

TEST_F(PhysicsTriggersTest, TriggerOnABodysChildMeetsStaticSolidsAndOtherTriggers) {
    SceneObject& wall = rt.createObject("Wall");
    wall.transform().setPosition({3, 0, 0});
    wall.addComponent<BoxCollider>();
    wall.addComponent<TriggerLog>();
    zone();

    SceneObject& cart = rt.createObject("Cart");
    cart.transform().setPosition({-3, 0, 0});
    auto& body = cart.addComponent<RigidBody>();
    body.useGravity = false;
    body.isKinematic = true;
    SceneObject& sensor = cart.createChild("Sensor");
    sensor.transform().setLocalPosition({0, 0, 0});
    auto& sensorBox = sensor.addComponent<BoxCollider>();
    sensorBox.isTrigger = true;
    // The sensor is half a unit wide and sits at the cart's centre. At x = -3 it touches nothing,
    // at 0 it is inside the zone, and at 2.5 it reaches 2.75, past the wall's face at 2.5.
    sensorBox.size = {0.5f, 0.5f, 0.5f};
    sensor.addComponent<TriggerLog>();
    rt.stepFrames(2);
    EXPECT_EQ(take(), Events{});

    cart.transform().setPosition({0, 0, 0});
    rt.stepFrames(2);
    EXPECT_EQ(take(), (Events{"Zone:enter:Sensor", "Sensor:enter:Zone"}));
    cart.transform().setPosition({2.5f, 0, 0});
    rt.stepFrames(2);
    EXPECT_EQ(take(),
              (Events{"Zone:exit:Sensor", "Sensor:exit:Zone", "Wall:enter:Sensor", "Sensor:enter:Wall"}));
}

TEST_F(PhysicsTriggersTest, OnlyTheOverlappingChildOfACompoundBodyIsReported) {
    zone();
    SceneObject& cart = rt.createObject("Cart");
    cart.transform().setPosition({0, 0, 2});
    cart.addComponent<RigidBody>().useGravity = false;
    // With the cart at z = 2, Front is centred at 0.5 and lies in the zone, while Back is at 3.5
    // and starts at 3, outside it.
    for (auto [name, z] : {std::pair{"Front", -1.5f}, std::pair{"Back", 1.5f}}) {
        SceneObject& part = cart.createChild(name);
        part.transform().setLocalPosition({0, 0, z});
        part.addComponent<BoxCollider>();
        part.addComponent<TriggerLog>();
    }
    rt.stepFrames(2);
    EXPECT_EQ(take(), (Events{"Zone:enter:Front", "Front:enter:Zone"}));
}

TEST_F(PhysicsTriggersTest, LayersThatDoNotCollideDoNotTrigger) {
    zone().setLayer(5);
    SceneObject& b = ball({-3, 0, 0}).object();
    b.setLayer(6);
    rt.service<PhysicsWorld>().setLayerCollision(5, 6, false);
    b.getComponent<RigidBody>()->setVelocity({5, 0, 0});
    // The ball travels 7.5 units, from -3 to 4.5, right through the zone, so a pair that did
    // collide would have logged both enter and exit.
    rt.stepSeconds(1.5);
    EXPECT_EQ(take(), Events{});
}

}  // namespace

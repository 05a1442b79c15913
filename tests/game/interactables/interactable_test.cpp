/*
 * Checks single parts of an interactable in small worlds without camera, floor or finger. A local
 * builder wraps the shared one and gives the picture a layer and a child of its own, which the
 * layer tests depend on. The tests cover finding parts by child name, lifting and restoring view
 * layers through nested objects, the overlap flag between neighbours, and the receiver that pushes
 * a dropped object away.
 */
#include "game/interactables/interactable.h"

#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/physics/physics.h"
#include "game/characters/character.h"
#include "game/interactables/between_interactables_trigger.h"
#include "game/interactables/reject_interactable.h"
#include "interactable_world.h"

using namespace engine;
using interactabletest::InteractableShape;
using interactabletest::OverlapTrigger;
using interactabletest::Parent;

namespace {

// An interactable with the children the game's objects have: body, colliders, trigger, view.
Interactable& makeInteractable(Parent parent, const char* name, int viewLayer, Vec3 at = {}) {
    const InteractableShape shape{
        .bodySize = {1, 1, 1}, .trigger = OverlapTrigger::Sphere, .draggable = false};
    // Runs before the Interactable is added, so the view layer is already set when that component
    // first looks at its parts.
    auto parts = [viewLayer](SceneObject& root) {
        // No floor exists here, so the objects must float to stay where the tests put them.
        root.getComponent<RigidBody>()->useGravity = false;
        SceneObject& view = *root.findChild("View");
        view.setLayer(viewLayer);
        // A child below the view shows whether a layer change reaches deeper than the view itself.
        view.createChild("Picture").setLayer(viewLayer);
    };
    return interactabletest::makeInteractable(parent, name, at, parts, shape);
}

TEST(InteractableTest, FindsItsPartsByName) {
    Runtime rt;
    Interactable& jar = makeInteractable(rt, "Jar", 3);
    EXPECT_NE(jar.rigidbody(), nullptr);
    EXPECT_NE(jar.surfaceCollider(), nullptr);
    EXPECT_NE(jar.betweenInteractablesCollider(), nullptr);
    EXPECT_NE(jar.betweenInteractablesTrigger(), nullptr);
    EXPECT_NE(jar.touchDetector(), nullptr);
    EXPECT_EQ(jar.view()->name(), "View");
    EXPECT_EQ(jar.oldLayer(), 3);
    // The gravity setting is read only after one frame has run, unlike the parts checked above.
    rt.stepFrames(1);
    EXPECT_FALSE(jar.useGravityOnStart());

    Interactable& bare = rt.createObject("Bare").addComponent<Interactable>();  // a missing child stays null
    EXPECT_EQ(bare.view(), nullptr);
    EXPECT_EQ(bare.rigidbody(), nullptr);
}

TEST(InteractableTest, AHeldObjectKeepsItsOwnLayersThroughTheHoldersLift) {
    Runtime rt;
    Interactable& bag = makeInteractable(rt, "Bag", 2);
    // The apple hangs under the bag's view, so lifting the bag walks through the apple as well.
    Interactable& apple = makeInteractable(*bag.view(), "Apple", 5);
    // Root and view get different layers, 7 and 5, so a mix-up between them would show.
    apple.object().setLayer(7);

    bag.SetViewLayerOnTop(*bag.view());
    EXPECT_EQ(bag.view()->layer(), 31);
    EXPECT_EQ(bag.view()->findChild("Picture")->layer(), 31);
    EXPECT_EQ(apple.view()->layer(), 31);
    EXPECT_EQ(apple.object().layer(), 7);  // the held object's root stays

    bag.SetViewLayerOriginal(*bag.view());
    EXPECT_EQ(bag.view()->layer(), 2);
    EXPECT_EQ(bag.view()->findChild("Picture")->layer(), 2);
    // The apple returns to its own 5, not to the bag's 2, so one original layer for the whole tree
    // would not do.
    EXPECT_EQ(apple.view()->layer(), 5);
    EXPECT_EQ(apple.view()->findChild("Picture")->layer(), 5);
    EXPECT_EQ(apple.object().layer(), 7);
}

// The flag is a plain yes or no, not a count of neighbours: with two overlapping, the end of one
// contact clears it.
TEST(InteractableTest, TheOverlapFlagClearsOnTheFirstContactThatEnds) {
    Runtime rt;
    Interactable& middle = makeInteractable(rt, "Middle", 0, {0, 0, 0});
    Interactable& left = makeInteractable(rt, "Left", 0, {-0.8f, 0, 0});
    Interactable& right = makeInteractable(rt, "Right", 0, {0.8f, 0, 0});
    // Gives physics a few frames to report the overlaps before the flag is read.
    rt.stepFrames(3);
    BetweenInteractablesTrigger* flag = middle.betweenInteractablesTrigger();
    EXPECT_TRUE(flag->IsTouchingOtherInteractableTrigger);
    left.object().transform().setPosition({-10, 0, 0});
    rt.stepFrames(3);
    EXPECT_FALSE(flag->IsTouchingOtherInteractableTrigger);  // the right one still overlaps
    (void)right;
}

TEST(RejectInteractableTest, PushesCharactersThirtyTimesHarder) {
    struct Case {
        bool isCharacter;
        float expectedSpeed;
    };
    // Force mode: dv = F / m * fixed step = 1 / 1 * 0.02, then ×30 for a character.
    for (const Case& c : {Case{false, 0.02f}, Case{true, 0.6f}}) {
        Runtime rt;
        // The drop turns the object's gravity on, so the world's gravity is zeroed to leave the
        // push as the only force.
        rt.service<PhysicsWorld>().setGravity({0, 0, 0});
        Interactable& dropped = interactabletest::makeInteractable(rt, "Dropped", {}, [&](SceneObject& root) {
            if (c.isCharacter) root.addComponent<Character>();
        });
        // This and the next two lines set by hand the state the receiver has to undo, so the
        // checks after the drop cannot pass by default.
        dropped.rigidbody()->isKinematic = true;
        dropped.surfaceCollider()->isTrigger = true;
        dropped.betweenInteractablesCollider()->object().setActive(false);
        auto& reject = rt.createObject("Reject").addComponent<RejectInteractable>();
        reject.rejectionDirection = {1, 0, 0};
        reject.rejectionForce = 1;
        rt.stepFrames(1);
        // False means the receiver does not keep the object, even though it has acted on it.
        EXPECT_FALSE(reject.OnDragEndedOverThis(dropped));
        EXPECT_FALSE(dropped.rigidbody()->isKinematic);
        EXPECT_TRUE(dropped.rigidbody()->useGravity);
        EXPECT_FALSE(dropped.surfaceCollider()->isTrigger);
        EXPECT_TRUE(dropped.betweenInteractablesCollider()->object().activeSelf());
        rt.stepFrames(2);
        // The margin is 5 percent of the expected speed: 0.6 allows 0.57 to 0.63, so a force
        // applied for two steps would fail.
        EXPECT_NEAR(dropped.rigidbody()->velocity().x, c.expectedSpeed, c.expectedSpeed * 0.05f);
    }
}

}  // namespace

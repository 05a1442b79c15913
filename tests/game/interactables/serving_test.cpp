/*
 * Checks how a jug pours a drink into a cup. A receiver in front of the cup is told what is
 * dragged over it; if jug and cup are both ready, it fills the cup at once and starts the jug's
 * lift and tilt, which then play out over the following frames. The jug's busy flag and content
 * and the cup's busy flag and amount decide whether a pour happens, so tests that pour more than
 * once must reset these or wait. One test drags with the finger, others call the receiver or the
 * gesture directly, and the last loads the three objects from scene text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/scene/scene.h"
#include "game/characters/interactable_drinkable.h"
#include "game/interactables/interactable.h"
#include "game/interactables/interactable_serving.h"
#include "game/interactables/interactable_storable.h"
#include "game/interactables/receiver_storable.h"
#include "game/interactables/serving_events.h"
#include "game/interactables/serving_receiver.h"
#include "interactable_world.h"

using namespace engine;
using namespace interactabletest;

namespace {

// Stands for the blender: hears each pour of its jug.
class PourListener : public Component, public IServingEvents {
    SUNNY_COMPONENT(PourListener)
  public:
    void OnServedContent() override { ++served; }
    int served = 0;
};

// A cup with a liquid group holding one look per drink, under its view.
InteractableDrinkable& addCupParts(SceneObject& root) {
    // The looks are created in the order of the array, so a look's child index equals its place
    // there: water is 0, orange juice 6, banana 8. Tests that check looks by number rely on this
    // order.
    auto& cup = root.addComponent<InteractableDrinkable>();
    SceneObject& group = root.findChild("View")->createChild("Content");
    cup.contentGroup = &group;
    Weak<SceneObject>* looks[] = {
        &cup.waterContent,       &cup.lemonadeContent,        &cup.teaContent,
        &cup.coffeeContent,      &cup.juiceAppleContent,      &cup.juicePearContent,
        &cup.juiceOrangeContent, &cup.juiceStrawberryContent, &cup.juiceBananaContent};
    for (Weak<SceneObject>* look : looks) *look = &group.createChild("Look");
    return cup;
}

// The cup's pouring spot on the receiver layer, just in front of the cup at x.
ServingReceiver& makeSpout(Runtime& rt, Interactable& cup, float x) {
    // The box is 30 tall, so a carried jug meets it at whatever height it is held. It is 1.5 wide,
    // so spouts at x 0 and x -4 do not overlap.
    auto& receiver =
        makeReceiverObject(rt, "Spout", {x, 1, -4}, {1.5f, 30, 0.2f}).addComponent<ServingReceiver>();
    receiver.interactable = &cup;
    receiver.isDrink = true;
    return receiver;
}

// The members are public because the case table's functions reach them through a ServingTest&.
// Each test body is a class derived from this one, and C++ does not let it use protected members
// through a reference to the base.
class ServingTest : public InteractableWorld {
  public:
    ServingTest() : InteractableWorld({.soundKit = true}) {
        sceneSound->OnLiquidRefill = makeClip("refill");

        // The callback runs inside makeInteractable, so serving and listener are set by the time
        // it returns.
        jug = &makeInteractable(rt, "Jug", {0, 0.5f, -7.5f}, [&](SceneObject& root) {
            serving = &root.addComponent<InteractableServing>();
            serving->ServingRotation = {0, 0, 40};
            // An end angle of 5 rather than 0 lets a test tell a finished gesture from a view that
            // was never turned or was simply reset.
            serving->EndServingRotation = {0, 0, 5};
            serving->drinkType = DrinkTypes::JuiceOrange;
            listener = &root.addComponent<PourListener>();
        });
        cupObject =
            &makeInteractable(rt, "Cup", {0, 0.5f, -3}, [&](SceneObject& root) { cup = &addCupParts(root); });
        spout = &makeSpout(rt, *cupObject, 0);
        // Lets the objects start and settle; the call after it throws away the sounds made so far,
        // so that refillSounds counts from zero.
        rt.stepFrames(30);
        startedSoundLabels();
    }

    // Counts the refills since the last reading, because startedSoundLabels hands out each sound
    // once. The labels are kept in a local so that both iterators belong to the same vector.
    int refillSounds() {
        const std::vector<std::string> labels = startedSoundLabels();
        return static_cast<int>(std::count(labels.begin(), labels.end(), "OnLiquidRefill"));
    }
    // The gesture moves the view under the jug's root, so it can be measured in local values while
    // the finger carries the root around.
    Transform& jugView() const { return jug->view()->transform(); }
    SceneObject& look(int index) const { return cup->contentGroup->child(index); }

    Interactable* jug = nullptr;
    InteractableServing* serving = nullptr;
    PourListener* listener = nullptr;
    Interactable* cupObject = nullptr;
    InteractableDrinkable* cup = nullptr;
    ServingReceiver* spout = nullptr;
};

TEST_F(ServingTest, CarryingTheJugOverTheCupPoursOnceWithATiltAndFillsIt) {
    EXPECT_FALSE(cup->contentGroup->activeSelf());  // a new cup shows no liquid
    finger.press(onScreen(jug->transform().position()));
    // At most 20 moves of 20 pixels. The loop ends on the frame in which the pour starts, so the
    // frame counts below are measured from that moment.
    int frames = 0;
    while (!serving->IsBusy && frames++ < 20) finger.moveBy(1, {0, 20});
    ASSERT_TRUE(serving->IsBusy);

    EXPECT_EQ(cup->drinkAmount, 100);
    EXPECT_EQ(cup->drinkType, DrinkTypes::JuiceOrange);
    EXPECT_TRUE(cup->contentGroup->activeSelf());
    // Orange juice is the seventh look, index 6; the other eight must be off.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(look(i).activeSelf(), i == 6) << i;
    EXPECT_EQ(listener->served, 1);

    rt.stepFrames(13);  // the tilt is held until 0.4 s
    EXPECT_NEAR(jugView().localEulerAngles().z, 40, 0.01f);
    EXPECT_NEAR(distance(jugView().localPosition(), {0, 0.5f, 0}), 0, 1e-4f);
    rt.stepFrames(20);
    // By now 33 frames have passed: the liquid has grown to full size and the cup is free again,
    // while the jug has yet to finish its end turn.
    EXPECT_EQ(cup->contentGroup->transform().localScale(), Vec3::one());
    EXPECT_FALSE(cup->isBusy);
    rt.stepFrames(16);  // still over the cup the whole time: no second pour
    EXPECT_FALSE(serving->IsBusy);
    EXPECT_NEAR(jugView().localEulerAngles().z, 5, 0.01f);
    EXPECT_NEAR(jugView().localPosition().length(), 0, 1e-4f);
    EXPECT_EQ(listener->served, 1);
    EXPECT_EQ(refillSounds(), 1);
    finger.release();
}

TEST_F(ServingTest, NothingIsPouredWhenTheCupOrTheJugIsNotReady) {
    struct Case {
        const char* name;
        void (*arrange)(ServingTest&);
        bool pours;
    };
    // The cases at 59 and 60 mark the limit: a cup takes a refill below 60 and refuses from 60 on.
    const Case cases[] = {
        {"an empty cup", [](ServingTest&) {}, true},
        {"a cup at 59", [](ServingTest& t) { t.cup->drinkAmount = 59; }, true},
        {"a cup at 60", [](ServingTest& t) { t.cup->drinkAmount = 60; }, false},
        {"a spot that takes no drinks", [](ServingTest& t) { t.spout->isDrink = false; }, false},
        {"a jug with nothing in it", [](ServingTest& t) { t.serving->hasContent = false; }, false},
        {"a jug already pouring", [](ServingTest& t) { t.serving->IsBusy = true; }, false},
        {"a cup still filling", [](ServingTest& t) { t.cup->isBusy = true; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a jug and cup that are ready. The cancel is needed after the case
        // that sets IsBusy by hand, as no gesture is running there that would clear it.
        serving->CancelServingTransition();
        serving->hasContent = true;
        serving->drinkType = DrinkTypes::Tea;
        spout->isDrink = true;
        cup->isBusy = false;
        cup->drinkAmount = 10;
        // Starting from None lets the drink type alone tell whether the tea was poured, whatever
        // amount the case sets.
        cup->drinkType = DrinkTypes::None;
        // Runs after the reset, so that the one thing it changes is what decides the outcome.
        c.arrange(*this);
        spout->OnDraggingOver(*jug);
        EXPECT_EQ(cup->drinkType == DrinkTypes::Tea, c.pours);
        EXPECT_EQ(listener->served > 0, c.pours);
        listener->served = 0;
        // Lets the gesture and the filling end, so that neither reaches into the next case.
        rt.stepSeconds(1);
    }
}

TEST_F(ServingTest, TheCupItselfAndObjectsThatPourNothingAreIgnored) {
    // The spout's own cup can be dragged across it too, and must not be taken for something that
    // pours.
    spout->OnDraggingOver(*cupObject);
    Interactable& spoon = makeInteractable(rt, "Spoon", {-3, 0.5f, -7});
    rt.stepFrames(1);
    spout->OnDraggingOver(spoon);
    EXPECT_EQ(cup->drinkAmount, 10);
    EXPECT_EQ(refillSounds(), 0);
}

TEST_F(ServingTest, ACupOnACoveredShelfIsOutOfReach) {
    Interactable& stored = makeInteractable(rt, "StoredCup", {-4, 0.5f, -3}, [](SceneObject& root) {
        addCupParts(root);
        root.addComponent<InteractableStorable>();
    });
    auto& shelf = rt.createObject("Shelf").addComponent<ReceiverStorable>();
    // The cup is tied to the shelf by hand instead of being stored, which leaves the cover as the
    // one thing that changes.
    stored.storable()->receiverOwner = &shelf;
    ServingReceiver& storedSpout = makeSpout(rt, stored, -4);
    rt.stepFrames(1);
    // Covered comes first, because the uncovered pour fills the cup to 100 and would spoil the
    // check after it.
    for (bool covered : {true, false}) {
        SCOPED_TRACE(covered);
        shelf.isCovered = covered;
        storedSpout.OnDraggingOver(*jug);
        EXPECT_EQ(stored.drinkable()->drinkAmount == 100, !covered);
    }
}

TEST_F(ServingTest, ASecondPourWaitsForTheFirstGestureToEnd) {
    // A second cup is needed: the first is full after its pour and would refuse in any case, which
    // would hide the wait for the jug.
    Interactable& glass =
        makeInteractable(rt, "Glass", {-4, 0.5f, -3}, [](SceneObject& root) { addCupParts(root); });
    ServingReceiver& glassSpout = makeSpout(rt, glass, -4);
    rt.stepFrames(1);
    spout->OnDraggingOver(*jug);
    // After 40 frames the tilt is over but the end turn still runs, so the jug counts as busy.
    rt.stepFrames(40);
    glassSpout.OnDraggingOver(*jug);
    EXPECT_EQ(glass.drinkable()->drinkAmount, 10);
    rt.stepFrames(10);  // past 0.8 s: the final turn has completed
    glassSpout.OnDraggingOver(*jug);
    EXPECT_EQ(glass.drinkable()->drinkAmount, 100);
}

TEST_F(ServingTest, CancellingMidPourDropsTheLiftKeepsTheTiltAndFreesTheJug) {
    serving->ShowServingTransition();
    rt.stepFrames(20);
    const Vec3 tilt = jugView().localEulerAngles();
    serving->CancelServingTransition();
    EXPECT_FALSE(serving->IsBusy);
    EXPECT_EQ(jugView().localPosition(), Vec3{});
    // A second later nothing has moved, so no tween of the gesture is still at work on the view.
    rt.stepSeconds(1);
    EXPECT_NEAR(distance(jugView().localEulerAngles(), tilt), 0, 1e-4f);
    EXPECT_EQ(jugView().localPosition(), Vec3{});
}

// Let go over the counter in the middle of a pour, the pot used to keep its picture lifted over
// its touch box and stay busy: storing killed the gesture's tweens without ending it.
TEST_F(ServingTest, APotPutAwayMidPourStandsOnItsSlotAndCanPourAgain) {
    Interactable& pot = makeInteractable(rt, "Pot", {3, 0.5f, -7.5f}, [](SceneObject& root) {
        root.addComponent<InteractableServing>().ServingRotation = {0, 0, 50};
        root.addComponent<InteractableStorable>();
    });
    rt.stepFrames(1);
    InteractableServing& pouring = *pot.serving();
    pouring.ShowServingTransition();
    rt.stepFrames(20);
    // Stored 20 frames into the gesture, with the view lifted and tilted. Unlike a plain cancel,
    // which keeps the tilt, storing must also bring the pot upright.
    pot.storable()->StoreInPosition({3, 1, -7.5f}, false);
    rt.stepSeconds(1);
    Transform& view = pot.view()->transform();
    EXPECT_NEAR(view.localPosition().length(), 0, 1e-4f);
    EXPECT_NEAR(view.localEulerAngles().z, 0, 1e-3f);
    EXPECT_FALSE(pouring.IsBusy);
    EXPECT_FALSE(pot.isBusy);
}

TEST_F(ServingTest, TheLiquidShowsTheAmountAndIsHiddenWhenEmpty) {
    struct Case {
        int amount;
        Vec3 scale;
        bool shown;
    };
    // Height is amount / 100 and width 0.6 + 0.4 * amount / 100: at 50 that gives 0.5 and 0.8, at
    // 11 it gives 0.11 and 0.644. An amount of 10 counts as empty, so 11 is the first that shows.
    for (Case c : {Case{100, {1, 1, 1}, true}, Case{50, {0.8f, 0.5f, 0.8f}, true},
                   Case{11, {0.644f, 0.11f, 0.644f}, true}, Case{10, {0.64f, 0.1f, 0.64f}, false}}) {
        SCOPED_TRACE(c.amount);
        // Switched on before each case, so that at 10 UpdateView has to hide the liquid itself.
        cup->contentGroup->setActive(true);
        cup->drinkAmount = c.amount;
        cup->UpdateView();
        EXPECT_NEAR(distance(cup->contentGroup->transform().localScale(), c.scale), 0, 1e-5f);
        EXPECT_EQ(cup->contentGroup->activeSelf(), c.shown);
    }
}

TEST_F(ServingTest, ARefillIsRefusedWhileOneRunsAndNoneShowsNoLook) {
    // None is accepted like a drink and starts a filling, which is why the water after it is
    // refused.
    EXPECT_TRUE(cup->Refill(DrinkTypes::None));
    EXPECT_FALSE(cup->CanBeRefilled());
    EXPECT_FALSE(cup->Refill(DrinkTypes::Water));
    EXPECT_EQ(cup->drinkType, DrinkTypes::None);
    for (int i = 0; i < 9; ++i) EXPECT_FALSE(look(i).activeSelf()) << i;
    rt.stepSeconds(0.55);
    // Set below the limit of 60, so that only a filling still running after 0.55 s could refuse.
    cup->drinkAmount = 59;
    EXPECT_TRUE(cup->CanBeRefilled());
}

// Water starts switched on and banana off, so pouring banana juice has to change both. Each
// Interactable comes after the parts it finds, and the jug has no gravity because there is no
// floor to hold it.
constexpr const char* kTableScene = R"({
  "objects": [
    { "name": "Jug",
      "components": [ { "type": "RigidBody", "fields": { "useGravity": false } },
                      { "type": "InteractableServing",
                        "fields": { "ServingRotation": [0, 0, 30], "EndServingRotation": [0, 0, 0],
                                    "hasContent": true, "drinkType": "JuiceBanana" } },
                      { "type": "Interactable" } ],
      "children": [ { "name": "View" } ] },
    { "name": "Cup",
      "components": [ { "type": "InteractableDrinkable",
                        "fields": { "contentGroup": "Cup/View/Content", "waterContent": "Cup/View/Content/Water",
                                    "juiceBananaContent": "Cup/View/Content/Banana", "drinkAmount": 10,
                                    "drinkType": "None" } },
                      { "type": "Interactable" } ],
      "children": [ { "name": "View", "children": [ { "name": "Content", "children": [
                        { "name": "Water" }, { "name": "Banana", "active": false } ] } ] } ] },
    { "name": "Spout", "layer": 13,
      "components": [ { "type": "ServingReceiver",
                        "fields": { "interactable": "Cup", "isDrink": true, "isFood": false } } ] }
  ]
})";

// Uses a bare Runtime instead of the fixture, so the pour has to work from the fields in the scene
// text alone.
TEST(ServingSceneTest, AJugACupAndItsSpoutLoadFromAScene) {
    Runtime rt;
    Scene* scene = loadLiveScene(rt, "Cafe", kTableScene, "table.scene");
    ASSERT_NE(scene, nullptr);
    rt.stepFrames(1);
    Interactable& jug = *scene->findByPath("Jug")->getComponent<Interactable>();
    scene->findByPath("Spout")->getComponent<ServingReceiver>()->OnDraggingOver(jug);
    EXPECT_EQ(scene->findByPath("Cup")->getComponent<InteractableDrinkable>()->drinkType,
              DrinkTypes::JuiceBanana);
    EXPECT_TRUE(scene->findByPath("Cup/View/Content/Banana")->activeSelf());
    EXPECT_FALSE(scene->findByPath("Cup/View/Content/Water")->activeSelf());
    // At 0.3 s the tilt is complete and still held, as the end turn begins at 0.4 s.
    rt.stepSeconds(0.3);
    EXPECT_NEAR(jug.view()->transform().localEulerAngles().z, 30, 0.01f);
}

}  // namespace

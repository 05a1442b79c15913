/*
 * Checks what happens to toys dropped into bags and gift boxes: the way in, the busy time, the
 * refusals, the taps that let them out again, and the counter that wraps a toy in a waiting gift.
 * Items are built in code on a shared fixture, then driven either by calling a receiver directly
 * or through a simulated finger, while stepping the runtime moves time forward. Most expectations
 * are tied to that clock, so the length and order of the steps matter as much as the calls. Sounds
 * are checked through a log of labels that starts afresh at each reading. One test builds its
 * objects from scene text instead, to cover the names used there.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/core/random.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene.h"
#include "game/core/effects_controller.h"
#include "game/core/game_manager.h"
#include "game/fixtures/toy_store_gift.h"
#include "game/interactables/between_interactables_trigger.h"
#include "game/interactables/change_transform_on_drag.h"
#include "game/interactables/gift_counter_receiver.h"
#include "game/interactables/gift_receiver_collector.h"
#include "game/interactables/interactable.h"
#include "game/interactables/interactable_cluster.h"
#include "game/interactables/interactable_collectable.h"
#include "game/interactables/interactable_drag_and_drop.h"
#include "game/interactables/receiver_collector.h"
#include "game/interactables/tap_detector.h"
#include "game/town/scene_controller.h"
#include "interactable_world.h"

using namespace engine;
using namespace interactabletest;

namespace {

constexpr int kSurfaceLayer = 8;  // surfaces rest on floors, not on each other

// Passed with designated initializers, so a test names just what differs from an ordinary
// three-place bag, as in {.places = 0}. Fields must be named in the order they are declared here.
struct BagOptions {
    int places = 3;
    bool fromCluster = false;
    bool collectable = false;
    SceneObject* parent = nullptr;  // the room's interactables when unset
};

// A shop of the street with a camera, a floor, the sound registry, the smoke pool and the
// grid, where bags, gifts and toys are built in code.
class CollectorsTest : public InteractableWorld {
  protected:
    // Everything the tests rely on is set up before the first item is built. Each sound gets its
    // own clip, so the log can tell them apart by the registry field they were started from, and
    // the fixed seed makes the engine's random draws repeat from run to run.
    CollectorsTest()
        : InteractableWorld(
              {.soundKit = true, .smoke = SmokePool::PlayingPuff, .room = Room::WithInteractablesGroup}) {
        engine::random().setSeed(7);
        sceneSound->onStoreOnBag = makeClip("store", 0.1f);
        sceneSound->onBagFull = makeClip("full", 0.1f);
        sceneSound->onOpenBag = makeClip("open", 0.1f);
        sceneSound->OnSmoke = makeClip("smoke", 0.1f);
        sceneSound->warpGift = makeClip("warp", 0.1f);
        GameManager::instance()->SetGameState(GameState::Playing);
        rt.service<PhysicsWorld>().setLayerCollision(kSurfaceLayer, kSurfaceLayer, false);
        rt.stepFrames(1);
    }

    SceneObject& interactables() const { return *room->interactablesGroup(); }

    // The children every interactable has, placed in the world; `parts` adds what makes it a
    // toy, a bag or a gift.
    static Interactable& makeItem(const std::string& name, SceneObject& parent, Vec3 at,
                                  const AddParts& parts = {}, bool active = true) {
        // With worldPosition set, `at` is a place in the world whatever the parent is, so a gift
        // in a group or a bag inside a gift's view does not shift with its parent. An item built
        // with active = false stays switched off, as a waiting gift needs.
        const InteractableShape shape{.trigger = OverlapTrigger::Box,
                                      .surfaceLayer = kSurfaceLayer,
                                      .worldPosition = true,
                                      .switchOn = active};
        return makeInteractable(parent, name, at, parts, shape);
    }

    Interactable& makeToy(const std::string& name, Vec3 at) {
        return makeItem(name, interactables(), at,
                        [](SceneObject& root) { root.addComponent<InteractableCollectable>(); });
    }

    // A receiver child wide enough for a carried object's ray to find it.
    static SceneObject& receiverChild(SceneObject& root) {
        return makeReceiverObject(root, "Receiver", {}, {6, 6, 1}, true);
    }

    // Adds the detector to the item's existing TouchDetector child and pushes a target and
    // operation name, the same kind of entry a scene file lists under "onTap". The operation is
    // given as text, so a renamed method is not caught by the compiler but by the tests that tap
    // with the finger.
    template <class Receiver>
    static void bindTap(Interactable& interactable, Receiver& receiver, const char* operation) {
        auto& tap = interactable.object().findChild("TouchDetector")->addComponent<TapDetector>();
        tap.onTap.calls.push_back({&receiver, operation, {}});
    }

    // The receiver is created inside the callback and handed out through the captured pointer,
    // which is used right after makeItem returns. The fields are filled in there too, while the
    // item is still being built; the test with no places relies on the bad value having been
    // reported by the time this function returns.
    ReceiverCollector& makeBag(Vec3 at, const BagOptions& options = {}) {
        ReceiverCollector* bag = nullptr;
        SceneObject& parent = options.parent ? *options.parent : interactables();
        Interactable& interactable = makeItem("Bag", parent, at, [&](SceneObject& root) {
            if (options.fromCluster) root.addComponent<InteractableCluster>();
            if (options.collectable) root.addComponent<InteractableCollectable>();
            SceneObject& view = *root.findChild("View");
            bag = &receiverChild(root).addComponent<ReceiverCollector>();
            bag->numCollectablesAllowed = options.places;
            bag->emptyView = &view.createChild("Empty");
            SceneObject& full = view.createChild("Full");
            // A new bag shows its empty picture and hides the full one. Tests read these two
            // switches to tell whether the bag has closed.
            full.setActive(false);
            bag->fullView = &full;
        });
        bindTap(interactable, *bag, "OnTapOnBag");
        return *bag;
    }

    // The group is both the parent and the startingGroup, the place an opened gift goes back to.
    // `waiting` is the opposite of active: a waiting gift starts switched off until the counter
    // takes it.
    GiftReceiverCollector& makeGift(SceneObject& group, Vec3 at, bool waiting) {
        GiftReceiverCollector* gift = nullptr;
        Interactable& interactable = makeItem(
            "Gift", group, at,
            [&](SceneObject& root) {
                root.addComponent<ToyStoreGift>();
                gift = &receiverChild(root).addComponent<GiftReceiverCollector>();
                gift->startingGroup = &group;
            },
            !waiting);
        bindTap(interactable, *gift, "OnTapOnGift");
        return *gift;
    }

    // The receiver sits on a child, so the item itself is found by climbing up from it. The result
    // is dereferenced unchecked, which holds for receivers made by makeBag. Tests also call this
    // after the bag has been switched off.
    static Interactable& bagOf(const ReceiverCollector& bag) {
        return *bag.object().getComponentInParent<Interactable>();
    }
    static Interactable& giftOf(const GiftReceiverCollector& gift) {
        return *gift.object().getComponentInParent<Interactable>();
    }

    // The screen point is worked out at the moment of the call, so an object that is still moving
    // should be given time to settle first.
    void tapOn(const SceneObject& o) { finger.tap(onScreen(o.transform().position())); }
    // Presses on the object, moves `moves` times by `step` pixels, and lets go.
    void dragFrom(const SceneObject& o, int moves, Vec2 step) {
        finger.drag(onScreen(o.transform().position()), moves, step);
    }

    Vec3 smokeAt() const { return puff->transform().position(); }
    // Repeats the path the smoke position takes: from the receiver's place to a screen point, then
    // back into the world through the effects controller. It reads the receiver's current
    // position, so call it before anything moves the receiver away, as an opened gift does when it
    // goes home.
    Vec3 smokeExpectedFor(const Component& receiver) const {
        return effects->CalculateWorldPosition(camera->worldToScreenPoint(receiver.transform().position()));
    }

    // A swallowed item must be out of reach of everything: the kinematic body no longer falls or
    // gets pushed, the surface collider no longer rests on floors, and neither other items nor the
    // finger can find it.
    static void expectSwallowed(const Interactable& item) {
        EXPECT_TRUE(item.isBusy);
        EXPECT_TRUE(item.rigidbody()->isKinematic);
        EXPECT_FALSE(item.betweenInteractablesTrigger()->enabled());
        EXPECT_FALSE(item.betweenInteractablesCollider()->enabled());
        EXPECT_FALSE(item.touchDetector()->enabled());
        EXPECT_TRUE(item.surfaceCollider()->isTrigger);
    }
    // The mirror of expectSwallowed, but it leaves out the two between-items parts on purpose:
    // they come back about 0.1 s later, so right after an opening they are still off and tests
    // check them separately.
    void expectLetOut(const Interactable& item) {
        EXPECT_TRUE(item.object().activeInHierarchy());
        EXPECT_EQ(item.transform().parent(), &interactables().transform());
        EXPECT_FALSE(item.isBusy);
        EXPECT_FALSE(item.rigidbody()->isKinematic);
        EXPECT_FALSE(item.surfaceCollider()->isTrigger);
        EXPECT_TRUE(item.touchDetector()->enabled());
    }
};

// ---- Bags ----

TEST_F(CollectorsTest, ABagSwallowsItemsOneByOneAndClosesWithAHopOnTheLast) {
    // Three places and four toys, so the third toy closes the bag and the fourth meets a full one.
    // The drops call the receiver directly, without a drag.
    ReceiverCollector& bag = makeBag({2, 0.25f, -7.5f});
    Interactable& bagItem = bagOf(bag);
    SceneObject& view = *bagItem.view();
    std::vector<Interactable*> toys;
    for (int i = 0; i < 4; ++i)
        toys.push_back(&makeToy("Toy" + std::to_string(i), {-3.0f + i, 0.25f, -7.5f}));
    rt.stepFrames(10);
    // Reading the labels also clears them, so a bare call like this one drops what was heard
    // during the setup. The comparisons below therefore hold only the sounds started since the
    // previous reading.
    startedSoundLabels();

    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        Interactable& toy = *toys[i];
        ASSERT_TRUE(bag.OnDragEndedOverThis(toy));
        EXPECT_TRUE(bagItem.isBusy);
        expectSwallowed(toy);
        EXPECT_EQ(toy.transform().parent(), &view.transform());
        // Timeline of one drop, counted from the call: at 0.3 s the toy is still visible, by 0.5 s
        // it is switched off and the store sound has started, at 0.8 s the bag is still busy, and
        // by 1.0 s it is free for the next toy.
        rt.stepSeconds(0.3);
        EXPECT_TRUE(toy.object().activeSelf()) << "still on its way in";
        rt.stepSeconds(0.2);
        EXPECT_FALSE(toy.object().activeSelf());
        EXPECT_EQ(toy.transform().localScale(), Vec3::one());
        EXPECT_NEAR(distance(toy.transform().localPosition(), {}), 0, 1e-3f) << "at the bag's opening";
        EXPECT_EQ(startedSoundLabels(), std::vector<std::string>{"onStoreOnBag"});
        rt.stepSeconds(0.3);
        EXPECT_TRUE(bagItem.isBusy) << "the squash is still going";
        rt.stepSeconds(0.2);
        // After the third toy the bag does not become free at this point, because the closing hop
        // follows the squash and keeps it busy. That is why the last round is checked after the
        // loop instead.
        if (i < 2) {
            EXPECT_FALSE(bagItem.isBusy);
        }
    }
    EXPECT_TRUE(bagItem.isBusy) << "the closing hop";
    EXPECT_FALSE(bag.emptyView->activeSelf());
    EXPECT_TRUE(bag.fullView->activeSelf());
    EXPECT_EQ(startedSoundLabels(), std::vector<std::string>{"onBagFull"});
    // The hop is caught twice: 0.15 s from here the view must be more than 0.3 up, and at 0.15 +
    // 0.75 = 0.9 s it must be back at rest with its scale restored, or the next animation would
    // start from a wrong pose.
    rt.stepSeconds(0.15);
    EXPECT_GT(view.transform().localPosition().y, 0.3f);
    rt.stepSeconds(0.75);
    EXPECT_FALSE(bagItem.isBusy);
    EXPECT_NEAR(view.transform().localPosition().y, 0, 1e-4f);
    EXPECT_EQ(view.transform().localScale(), Vec3::one());

    // The bag is idle by now, so this refusal comes from its three places being taken and not from
    // the busy flag. A refused toy must be left untouched, still in the room's group.
    Interactable& fourth = *toys[3];
    EXPECT_FALSE(bag.OnDragEndedOverThis(fourth));
    EXPECT_FALSE(fourth.isBusy);
    EXPECT_EQ(fourth.transform().parent(), &interactables().transform());
}

TEST_F(CollectorsTest, ABusyBagRefusesItemsAndIgnoresTaps) {
    ReceiverCollector& bag = makeBag({2, 0.25f, -7.5f});
    Interactable& first = makeToy("First", {-1, 0.25f, -7.5f});
    Interactable& second = makeToy("Second", {0, 0.25f, -7.5f});
    rt.stepFrames(10);
    ASSERT_TRUE(bag.OnDragEndedOverThis(first));
    // Half a second in, the first toy is already put away but the bag is still squashing. Two of
    // its three places are free, so being busy is the one reason left to refuse the second toy.
    rt.stepSeconds(0.5);
    EXPECT_FALSE(bag.OnDragEndedOverThis(second));
    EXPECT_FALSE(second.isBusy);
    // Called directly and not through the finger, so it is the receiver's own busy check that must
    // stop the tap. The first toy has to remain inside, still switched off.
    bag.OnTapOnBag();
    EXPECT_TRUE(bagOf(bag).object().activeSelf());
    EXPECT_EQ(first.transform().parent(), &bagOf(bag).view()->transform());
    EXPECT_FALSE(first.object().activeSelf());
}

TEST_F(CollectorsTest, EveryCollectorRefusesWhatIsNotCollectable) {
    ReceiverCollector& bag = makeBag({2, 0.25f, -7.5f});
    GiftReceiverCollector& gift = makeGift(interactables(), {4, 0.25f, -7.5f}, false);
    SceneObject& counterObject = rt.createObject("Counter");
    auto& counter = counterObject.addComponent<GiftCounterReceiver>();
    SceneObject& waiting = counterObject.createChild("Gifts");
    GiftReceiverCollector& waitingGift = makeGift(waiting, {-3, 1, -5}, true);
    counter.giftsGroup = &waiting;
    Interactable& plain = makeItem("Plain", interactables(), {0, 0.25f, -7.5f});
    // A bag that is itself collectable, over its own opening.
    ReceiverCollector& collectableBag = makeBag({-2, 0.25f, -7.5f}, {.collectable = true});
    Interactable& bagItem = bagOf(collectableBag);
    rt.stepFrames(10);

    // Makes sure the bag really is collectable. Without this the refusal further down could come
    // from a missing component, while the point is that a bag must not be put into itself.
    ASSERT_NE(bagItem.collectable(), nullptr);
    EXPECT_FALSE(bag.OnDragEndedOverThis(plain));
    EXPECT_FALSE(gift.OnDragEndedOverThis(plain));
    EXPECT_FALSE(counter.OnDragEndedOverThis(plain));
    EXPECT_FALSE(collectableBag.OnDragEndedOverThis(bagItem));
    EXPECT_FALSE(plain.isBusy);
    EXPECT_FALSE(bagItem.isBusy);
    EXPECT_FALSE(bagOf(bag).isBusy);
    EXPECT_FALSE(waitingGift.object().activeInHierarchy()) << "no waiting gift is switched on for it";
    EXPECT_FALSE(counter.isGiftOnCounter);
}

TEST_F(CollectorsTest, ACarriedItemLetGoOverTheBagGoesIn) {
    ReceiverCollector& bag = makeBag({0, 0.25f, -2});
    Interactable& toy = makeToy("Toy", {0, 0.25f, -7.5f});
    rt.stepFrames(30);
    // Eight moves of 30 pixels carry the toy 240 pixels along the screen. Unlike the tests that
    // call OnDragEndedOverThis themselves, this one covers the whole path: picking up, finding the
    // receiver under the carried toy, and handing it over on release.
    dragFrom(toy.touchDetector()->object(), 8, {0, 30});
    EXPECT_EQ(toy.transform().parent(), &bagOf(bag).view()->transform());
    EXPECT_TRUE(toy.isBusy);
    EXPECT_FALSE(toy.dragAndDrop()->IsDragging);
}

// Every bag is tapped full; only a bag from a pile sounds open and gets its open picture back.
TEST_F(CollectorsTest, TappingAFullBagThrowsEveryItemOutAndTheBagVanishes) {
    struct Case {
        bool fromCluster;
        std::vector<std::string> sounds;
        bool openPictureBack;
    };
    for (const Case& c : {Case{false, {}, false}, Case{true, {"onOpenBag"}, true}}) {
        SCOPED_TRACE(c.fromCluster);
        ReceiverCollector& bag = makeBag({2, 0.25f, -7.5f}, {.fromCluster = c.fromCluster});
        std::vector<Interactable*> toys;
        for (int i = 0; i < 3; ++i) {
            Interactable& toy = makeToy("Toy", {-2.0f + i, 0.25f, -7.5f});
            // The end-of-drag pose is set to values an item does not have by default, so finding
            // scale 0.8 and a turn of 30 degrees after the opening shows that being thrown out
            // applies the same pose as being let go.
            auto& pose = toy.object().addComponent<ChangeTransformOnDrag>();
            pose.ScaleOnEndDrag = {0.8f, 0.8f, 0.8f};
            pose.RotationOnEndDrag = {0, 0, 30};
            toys.push_back(&toy);
        }
        rt.stepFrames(10);
        for (Interactable* toy : toys) {
            ASSERT_TRUE(bag.OnDragEndedOverThis(*toy));
            // One second per toy lets the bag become free again, as a busy bag would refuse the
            // next one. The further second after the loop covers the closing hop, so 3 + 1 = 4 s
            // pass before the tap.
            rt.stepSeconds(1.0);
        }
        rt.stepSeconds(1.0);
        ASSERT_FALSE(bagOf(bag).isBusy);
        startedSoundLabels();

        bag.OnTapOnBag();
        EXPECT_FALSE(bagOf(bag).object().activeSelf());
        EXPECT_NEAR(distance(smokeAt(), smokeExpectedFor(bag)), 0, 1e-3f);
        EXPECT_EQ(startedSoundLabels(), c.sounds);
        // activeSelf is read here because the bag itself is already off, which makes
        // activeInHierarchy false for both pictures. Together the two checks demand that exactly
        // one picture is switched on.
        EXPECT_EQ(bag.emptyView->activeSelf(), c.openPictureBack);
        EXPECT_NE(bag.fullView->activeSelf(), c.openPictureBack);
        for (Interactable* toy : toys) {
            expectLetOut(*toy);
            EXPECT_NEAR(distance(toy->view()->transform().localScale(), {0.8f, 0.8f, 0.8f}), 0, 1e-5f);
            EXPECT_NEAR(toy->view()->transform().localEulerAngles().z, 30, 1e-3f);
            EXPECT_FALSE(toy->betweenInteractablesCollider()->enabled()) << "not before 0.1 s";
        }
        rt.stepSeconds(0.05);
        // Force 100 up over one fixed step of a 1 kg body: 2 m/s; sideways within ±50: ±1 m/s.
        float spread = 0;
        for (Interactable* toy : toys) {
            Vec3 v = toy->rigidbody()->velocity();
            // The lower bound is 1 and not the full 2 m/s, since gravity has been slowing the toy
            // from the moment it left the bag.
            EXPECT_GT(v.y, 1.0f);
            EXPECT_LE(std::abs(v.x), 1.0f + 1e-4f);
            EXPECT_LE(std::abs(v.z), 1.0f + 1e-4f);
            // Adds up how far each toy's sideways speed lies from the first one's. The first adds
            // nothing, so the sum stays at zero if all three got the same push and grows as soon
            // as one differs.
            spread += std::abs(v.x - toys[0]->rigidbody()->velocity().x);
        }
        EXPECT_GT(spread, 0.01f) << "sideways pushes are drawn, not fixed";
        // 0.05 + 0.1 = 0.15 s since the opening, past the 0.1 s delay, so the toys must meet other
        // items again.
        rt.stepSeconds(0.1);
        for (Interactable* toy : toys) {
            EXPECT_TRUE(toy->betweenInteractablesCollider()->enabled());
            EXPECT_TRUE(toy->betweenInteractablesTrigger()->enabled());
        }
    }
}

TEST_F(CollectorsTest, AnItemSwallowedAgainRightAfterComingOutKeepsItsCollidersOff) {
    ReceiverCollector& bag = makeBag({2, 0.25f, -7.5f});
    ReceiverCollector& next = makeBag({-2, 0.25f, -7.5f});
    Interactable& toy = makeToy("Toy", {0, 0.25f, -7.5f});
    rt.stepFrames(10);
    // The toy leaves the first bag with its colliders due back after 0.1 s, but the second bag
    // takes it two frames later. The check comes 0.2 s after that, when the delay has surely run
    // out. If the old restore still fired, a toy on its way into a bag would begin touching other
    // items.
    ASSERT_TRUE(bag.OnDragEndedOverThis(toy));
    rt.stepSeconds(1.0);
    bag.OnTapOnBag();
    rt.stepFrames(2);
    ASSERT_TRUE(next.OnDragEndedOverThis(toy));
    rt.stepSeconds(0.2);
    EXPECT_FALSE(toy.betweenInteractablesCollider()->enabled()) << "the restore of the first opening is void";
    EXPECT_FALSE(toy.betweenInteractablesTrigger()->enabled());
}

TEST_F(CollectorsTest, TappingAnEmptyBagMakesNoOpeningSound) {
    for (bool fromCluster : {false, true}) {
        SCOPED_TRACE(fromCluster);
        ReceiverCollector& bag = makeBag({2, 0.25f, -7.5f}, {.fromCluster = fromCluster});
        rt.stepFrames(2);
        startedSoundLabels();
        // An empty bag vanishes on a tap just like a full one. A bag from a pile plays its opening
        // sound when full, as the test above shows, so here it is the lack of contents that keeps
        // it quiet.
        bag.OnTapOnBag();
        EXPECT_FALSE(bagOf(bag).object().activeSelf());
        EXPECT_TRUE(startedSoundLabels().empty());
        EXPECT_TRUE(bag.emptyView->activeSelf());
        EXPECT_FALSE(bag.fullView->activeSelf());
    }
}

TEST_F(CollectorsTest, ABagWithoutPlacesIsReportedAndGetsOne) {
    // Must exist before the bag is built, because the report is made during makeBag. The text has
    // to name the object's full path and the bad value, so the faulty bag can be found in a scene.
    ErrorCapture errors;
    ReceiverCollector& bag = makeBag({2, 0.25f, -7.5f}, {.places = 0});
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find("Shop/Interactables/Bag/Receiver"), std::string::npos) << errors.lines[0];
    EXPECT_NE(errors.lines[0].find("numCollectablesAllowed is 0"), std::string::npos) << errors.lines[0];
    Interactable& toy = makeToy("Toy", {0, 0.25f, -7.5f});
    rt.stepFrames(10);
    // The zero has been replaced by one place, so the bag takes a toy instead of refusing
    // everything, and that single toy is enough to close it.
    ASSERT_TRUE(bag.OnDragEndedOverThis(toy));
    rt.stepSeconds(1.0);
    EXPECT_TRUE(bag.fullView->activeSelf()) << "its one place filled closes it";
}

TEST_F(CollectorsTest, ATapReachesTheSceneCallsAndTheListenersButADragDoesNot) {
    ReceiverCollector& bag = makeBag({2, 0.25f, -7.5f});
    SceneObject& touch = bagOf(bag).touchDetector()->object();
    int heard = 0;
    // A tap has two audiences: the calls bound as data, which bindTap added, and listeners added
    // in code like this one. Both must run on a tap, and neither on a drag of 6 x 20 = 120 pixels.
    touch.getComponent<TapDetector>()->tapped.add([&] { ++heard; });
    rt.stepFrames(10);
    dragFrom(touch, 6, {20, 0});
    EXPECT_EQ(heard, 0);
    // Gives the dropped bag time to come to rest, so the tap below is aimed at where it really is.
    rt.stepSeconds(2.0);
    ASSERT_TRUE(bagOf(bag).object().activeSelf());
    tapOn(touch);
    EXPECT_EQ(heard, 1);
    EXPECT_FALSE(bagOf(bag).object().activeSelf()) << "the bound OnTapOnBag ran";
}

TEST(CollectorScenes, BagsGiftsAndTheCounterAreSetUpFromASceneFile) {
    // Uses its own Runtime in place of the fixture, since everything here has to come from the
    // text. Component types, field names and operation names are looked up as strings, so renaming
    // one in the code without the scene format following breaks this test.
    Runtime rt;
    const char* text = R"({"objects": [
        {"name": "Gifts", "children": [{"name": "Box", "active": false, "components": [
            {"type": "GiftReceiverCollector", "fields": {"startingGroup": "Gifts"}}]}]},
        {"name": "Counter", "components": [{"type": "GiftCounterReceiver", "fields": {"giftsGroup": "Gifts"}}]},
        {"name": "Bag", "components": [{"type": "RigidBody"}, {"type": "Interactable"}], "children": [
            {"name": "View", "children": [{"name": "Empty"}, {"name": "Full", "active": false}]},
            {"name": "Receiver", "layer": 13, "components": [{"type": "ReceiverCollector", "fields": {
                "emptyView": "Bag/View/Empty", "fullView": "Bag/View/Full", "numCollectablesAllowed": 2}}]},
            {"name": "TouchDetector", "components": [{"type": "BoxCollider2D"}, {"type": "TapDetector", "fields": {
                "onTap": [{"target": "Bag/Receiver", "component": "ReceiverCollector", "operation": "OnTapOnBag"},
                          {"target": "Gifts/Box", "component": "GiftReceiverCollector", "operation": "OnTapOnGift"}]}}]}]},
        {"name": "Wrapped", "components": [{"type": "ToyStoreGift"}, {"type": "InteractableCollectable"}]}]})";
    Scene* scene = loadLiveScene(rt, "Shop", text, "shop.scene");
    ASSERT_NE(scene, nullptr);
    rt.stepFrames(1);

    auto* bag = scene->findByPath("Bag/Receiver")->getComponent<ReceiverCollector>();
    EXPECT_EQ(bag->numCollectablesAllowed, 2);
    EXPECT_EQ(bag->emptyView.get(), scene->findByPath("Bag/View/Empty"));
    EXPECT_EQ(bag->fullView.get(), scene->findByPath("Bag/View/Full"));
    EXPECT_EQ(scene->findByPath("Counter")->getComponent<GiftCounterReceiver>()->giftsGroup.get(),
              scene->findByPath("Gifts"));
    SceneObject* box = scene->findByPath("Gifts/Box");
    EXPECT_EQ(box->getComponent<GiftReceiverCollector>()->startingGroup.get(), scene->findByPath("Gifts"));
    // Runs both bound calls at once. The bag is empty and idle, so it vanishes; the box is empty
    // too, and an empty gift stays shut when tapped.
    scene->findByPath("Bag/TouchDetector")->getComponent<TapDetector>()->onTap.invoke();
    EXPECT_FALSE(scene->findByPath("Bag")->activeSelf()) << "the tap opened the bag";
}

// ---- Gifts ----

TEST_F(CollectorsTest, AGiftWrapsOneToyAndPopsUp) {
    // Timeline from the drop: the box is hidden at once and squashed to 1.3 x 0.3 x 1.3, still
    // hidden at 0.3 s, shown again by 0.5 s when the toy has been put away, and by 1.0 s it is
    // back at full scale and no longer busy.
    GiftReceiverCollector& gift = makeGift(interactables(), {3, 0.25f, -7.5f}, false);
    Interactable& box = giftOf(gift);
    SceneObject& view = *box.view();
    Interactable& toy = makeToy("Toy", {0, 0.25f, -7.5f});
    Interactable& other = makeToy("Other", {-2, 0.25f, -7.5f});
    rt.stepFrames(10);
    startedSoundLabels();

    ASSERT_TRUE(gift.OnDragEndedOverThis(toy));
    EXPECT_TRUE(box.isBusy);
    expectSwallowed(toy);
    EXPECT_FALSE(view.activeSelf());
    EXPECT_EQ(view.transform().localScale(), (Vec3{1.3f, 0.3f, 1.3f}));
    EXPECT_FALSE(gift.OnDragEndedOverThis(other)) << "its one place is taken";
    rt.stepSeconds(0.3);
    EXPECT_FALSE(view.activeSelf());
    rt.stepSeconds(0.2);
    EXPECT_FALSE(toy.object().activeSelf());
    EXPECT_EQ(toy.transform().localScale(), Vec3::one());
    EXPECT_TRUE(view.activeSelf()) << "the box pops up";
    EXPECT_TRUE(box.isBusy);
    rt.stepSeconds(0.5);
    EXPECT_FALSE(box.isBusy);
    EXPECT_EQ(toy.transform().parent(), &view.transform());
    EXPECT_EQ(view.transform().localScale(), Vec3::one());
    // The same refusal as before, but now the box is idle, so it shows that the place stays taken
    // after the wrapping is over.
    EXPECT_FALSE(gift.OnDragEndedOverThis(other));
    EXPECT_FALSE(other.isBusy);
    EXPECT_TRUE(startedSoundLabels().empty());
}

TEST_F(CollectorsTest, TappingAWrappedGiftLetsTheToyOutAndPutsTheBoxAway) {
    SceneObject& shelf = interactables().createChild("GiftShelf");
    GiftReceiverCollector& gift = makeGift(shelf, {3, 0.25f, -7.5f}, false);
    Interactable& box = giftOf(gift);
    Interactable& toy = makeToy("Toy", {0, 0.25f, -7.5f});
    rt.stepFrames(30);
    const Vec3 home{3, 0.25f, -7.5f};
    ASSERT_TRUE(gift.OnDragEndedOverThis(toy));
    rt.stepSeconds(1.0);
    // Moves the box out of its shelf and away from its starting place, so that both the parent and
    // the position have something to be restored to. Gravity is turned off to keep it hanging
    // there until the finger taps it.
    box.transform().setParent(&interactables().transform());
    box.transform().setPosition({1, 2, -6});  // carried away and held up there
    box.rigidbody()->useGravity = false;
    // Worked out before the tap, because opening sends the box home and the receiver goes with it,
    // while the smoke belongs where the box was opened.
    const Vec3 smoke = smokeExpectedFor(gift);
    startedSoundLabels();

    tapOn(box.touchDetector()->object());
    EXPECT_EQ(startedSoundLabels(), std::vector<std::string>{"OnSmoke"});
    expectLetOut(toy);
    EXPECT_NEAR(distance(smokeAt(), smoke), 0, 1e-3f);
    EXPECT_FALSE(box.object().activeSelf());
    EXPECT_FALSE(box.betweenInteractablesCollider()->enabled());
    // The opened box is put back as it was while waiting: under its starting group, at its first
    // position, switched off, with no surface contact and no gravity, ready to be used again.
    EXPECT_EQ(box.transform().parent(), &shelf.transform());
    EXPECT_NEAR(distance(box.transform().position(), home), 0, 0.01f);
    EXPECT_FALSE(box.surfaceCollider()->enabled()) << "reset to wait";
    EXPECT_FALSE(box.rigidbody()->useGravity);
    rt.stepSeconds(0.05);
    Vec3 v = toy.rigidbody()->velocity();
    EXPECT_GT(v.y, 1.0f);
    // Unlike a bag's random spread, the gift's push has a fixed direction: 2 m/s along negative z
    // and nothing along x. With a 1 kg body and a 0.02 s step that is what a force of 100 gives.
    EXPECT_NEAR(v.z, -2.0f, 1e-3f);
    EXPECT_NEAR(v.x, 0, 1e-3f);
    rt.stepSeconds(0.1);
    EXPECT_TRUE(toy.betweenInteractablesCollider()->enabled());
}

TEST_F(CollectorsTest, AGiftStaysShutWhileItIsBusyHeldOrEmpty) {
    GiftReceiverCollector& gift = makeGift(interactables(), {3, 0.25f, -7.5f}, false);
    Interactable& toy = makeToy("Toy", {0, 0.25f, -7.5f});
    rt.stepFrames(10);

    gift.OnTapOnGift();
    EXPECT_TRUE(giftOf(gift).object().activeSelf()) << "empty";
    ASSERT_TRUE(gift.OnDragEndedOverThis(toy));
    // At this moment the toy is already inside, so the gift is no longer empty and it is the
    // wrapping that must hold the tap back.
    rt.stepSeconds(0.5);
    gift.OnTapOnGift();
    EXPECT_TRUE(giftOf(gift).object().activeSelf()) << "busy wrapping";
    rt.stepSeconds(0.5);
    // Set by hand to try the flag alone: the gift is full and idle by now, so nothing else would
    // keep it shut.
    gift.isWearing = true;
    gift.OnTapOnGift();
    EXPECT_TRUE(giftOf(gift).object().activeSelf()) << "held";
    EXPECT_FALSE(toy.object().activeSelf());
}

TEST_F(CollectorsTest, AHeldGiftOpensOnlyHalfASecondAfterTheCharacterLetsGo) {
    GiftReceiverCollector& gift = makeGift(interactables(), {3, 0.25f, -7.5f}, false);
    ToyStoreGift& toyStoreGift = *giftOf(gift).getComponent<ToyStoreGift>();
    Interactable& toy = makeToy("Toy", {0, 0.25f, -7.5f});
    rt.stepFrames(10);
    ASSERT_TRUE(gift.OnDragEndedOverThis(toy));
    rt.stepSeconds(1.0);

    // The first release starts a half-second protection, and the gift is taken again after 0.3 s.
    // The check at 0.3 + 0.5 = 0.8 s lies past the end of that first delay, which must not clear
    // the flag while the gift is held. After the second release the tap fails at 0.4 s and works
    // at 0.55 s.
    toyStoreGift.OnWearing();
    toyStoreGift.OnReleaseFromWearing();
    rt.stepSeconds(0.3);
    toyStoreGift.OnWearing();  // taken again before the protection ran out
    rt.stepSeconds(0.5);
    EXPECT_TRUE(gift.isWearing) << "the earlier release no longer counts";
    toyStoreGift.OnReleaseFromWearing();
    rt.stepSeconds(0.4);
    gift.OnTapOnGift();
    EXPECT_TRUE(giftOf(gift).object().activeSelf());
    rt.stepSeconds(0.15);
    EXPECT_FALSE(gift.isWearing);
    gift.OnTapOnGift();
    EXPECT_FALSE(giftOf(gift).object().activeSelf());
    EXPECT_TRUE(toy.object().activeSelf());
}

// ---- The wrapping counter ----

class CounterTest : public CollectorsTest {
  protected:
    // Runs after the base constructor, so the room and sounds already exist. Both gifts wait
    // switched off at the same spot, and the order they are made in decides which one the counter
    // tries first. The sound log is emptied so that tests can start by expecting silence.
    CounterTest() {
        SceneObject& counterObject = rt.createObject("Counter");
        counter = &counterObject.addComponent<GiftCounterReceiver>();
        waiting = &counterObject.createChild("Gifts");
        counter->giftsGroup = waiting;
        first = &makeGift(*waiting, {-3, 1, -5}, true);
        second = &makeGift(*waiting, {-3, 1, -5}, true);
        rt.stepFrames(10);
        startedSoundLabels();
    }
    static SceneObject& waitingObject(GiftReceiverCollector& gift) { return giftOf(gift).object(); }

    GiftCounterReceiver* counter = nullptr;
    SceneObject* waiting = nullptr;
    GiftReceiverCollector* first = nullptr;
    GiftReceiverCollector* second = nullptr;
};

TEST_F(CounterTest, AToyOnTheCounterIsWrappedInTheFirstFreeGiftThatStaysThere) {
    // The first waiting gift already holds something: it is tried, refuses and waits on.
    Interactable& kept = makeToy("Kept", {3, 0.25f, -7.5f});
    // Fills the gift directly, without a drop, while it is still switched off in the group.
    first->StoreInteractable(*kept.collectable());
    Interactable& toy = makeToy("Toy", {0, 0.25f, -7.5f});
    rt.stepFrames(10);
    // Read before the drop, because the gift then changes its parent to the room and must keep its
    // world position while doing so.
    Vec3 place = waitingObject(*second).transform().position();

    ASSERT_TRUE(counter->OnDragEndedOverThis(toy));
    EXPECT_TRUE(counter->isGiftOnCounter);
    EXPECT_FALSE(waitingObject(*first).activeSelf());
    Interactable& box = giftOf(*second);
    EXPECT_TRUE(box.object().activeSelf());
    EXPECT_TRUE(toy.isBusy);
    EXPECT_FALSE(box.rigidbody()->useGravity);
    EXPECT_EQ(box.getComponent<ToyStoreGift>()->giftCounterReceiver.get(), counter);
    EXPECT_EQ(box.transform().parent(), &room->transform());
    EXPECT_NEAR(distance(box.transform().position(), place), 0, 1e-4f);
    // The wrapping sound is delayed: nothing yet at 0.25 s, started by 0.35 s. A gift that wraps a
    // toy away from the counter makes no sound at all.
    rt.stepSeconds(0.25);
    EXPECT_TRUE(startedSoundLabels().empty());
    rt.stepSeconds(0.1);
    EXPECT_EQ(startedSoundLabels(), std::vector<std::string>{"warpGift"});
    rt.stepSeconds(1.0);
    EXPECT_NEAR(distance(box.transform().position(), place), 0, 1e-3f) << "it stands still on the counter";

    Interactable& next = makeToy("Next", {1, 0.25f, -7.5f});
    rt.stepFrames(10);
    EXPECT_FALSE(counter->OnDragEndedOverThis(next));
    EXPECT_FALSE(next.isBusy);
}

TEST_F(CounterTest, WithEveryGiftFullTheToyIsRefused) {
    // With both gifts filled, each one refuses the toy. The counter must then count as free and
    // leave no gift switched on.
    for (GiftReceiverCollector* gift : {first, second}) {
        Interactable& kept = makeToy("Kept", {3, 0.25f, -7.5f});
        gift->StoreInteractable(*kept.collectable());
    }
    Interactable& toy = makeToy("Toy", {0, 0.25f, -7.5f});
    rt.stepFrames(10);
    EXPECT_FALSE(counter->OnDragEndedOverThis(toy));
    EXPECT_FALSE(counter->isGiftOnCounter);
    EXPECT_FALSE(waitingObject(*first).activeSelf());
    EXPECT_FALSE(waitingObject(*second).activeSelf());
}

TEST_F(CounterTest, AGiftOnTheCounterStaysPutWhenBumpedAndMovesWhenCarried) {
    Interactable& toy = makeToy("Toy", {0, 0.25f, -7.5f});
    rt.stepFrames(10);
    ASSERT_TRUE(counter->OnDragEndedOverThis(toy));
    rt.stepSeconds(1.0);
    Interactable& box = giftOf(*first);
    Vec3 place = box.transform().position();

    // A toy carried through the gift, as a drag moves it: by velocity, without gravity.
    Interactable& passing = makeToy("Passing", place + Vec3{-1, 0, 0});
    rt.stepFrames(2);
    passing.rigidbody()->useGravity = false;
    for (int i = 0; i < 30; ++i) {
        // The velocity is set again before every frame, so a contact cannot stop the toy for long.
        // Starting one unit to the left at 4 units per second, it reaches the gift's centre after
        // about a quarter of a second.
        passing.rigidbody()->setVelocity({4, 0, 0});
        rt.stepFrames(1);
    }
    EXPECT_NEAR(distance(box.transform().position(), place), 0, 1e-3f) << "the bump left it where it stood";

    // Twelve moves of 15 pixels, 180 in all. The same gift that a bump could not shift must follow
    // the finger, with its body no longer kinematic.
    dragFrom(box.touchDetector()->object(), 12, {15, 0});
    EXPECT_FALSE(box.rigidbody()->isKinematic);
    EXPECT_GT(box.transform().position().x, place.x + 0.2f) << "the finger carried it";
}

// The counter is free again once its gift is opened, picked up, or a bag inside it is tapped.
TEST_F(CounterTest, TheCounterIsFreedWhenItsGiftLeavesIt) {
    struct Case {
        const char* how;
        std::function<void(Interactable& box)> leave;
    };
    const Case cases[] = {
        {"opened", [this](Interactable& box) { tapOn(box.touchDetector()->object()); }},
        {"picked up",
         [this](Interactable& box) {
             dragFrom(box.touchDetector()->object(), 6, {20, 20});
             EXPECT_FALSE(box.getComponent<ToyStoreGift>()->giftCounterReceiver) << "it forgets the counter";
             EXPECT_TRUE(box.surfaceCollider()->enabled());
         }},
        {"bag inside tapped",
         [this](Interactable& box) {
             // The bag is a child of the gift's view but placed at the world origin, so it is the
             // chain of parents and not nearness that ties it to the gift on the counter.
             ReceiverCollector& bag = makeBag({}, {.parent = box.view()});
             rt.stepFrames(1);
             bag.OnTapOnBag();
         }},
    };
    SceneObject& away = rt.createObject("Away");
    // Two gifts are enough for the three cases: the opened one goes back to the waiting group and
    // can be used again, the picked-up one is taken out for good, and the last case uses the one
    // that is left.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Interactable& toy = makeToy("Toy", {0, 0.25f, -7.5f});
        rt.stepFrames(10);
        ASSERT_TRUE(counter->OnDragEndedOverThis(toy));
        rt.stepSeconds(1.0);
        // The gift on the counter is the room's newest child.
        Transform& shop = room->transform();
        Interactable& box = *shop.child(shop.childCount() - 1).object().getComponent<Interactable>();
        c.leave(box);
        EXPECT_FALSE(counter->isGiftOnCounter);
        rt.stepSeconds(1.0);
        // A gift still out is put out of the way of the next case.
        if (box.transform().parent() != &waiting->transform()) box.transform().setParent(&away.transform());
        box.object().setActive(false);
    }
}

}  // namespace

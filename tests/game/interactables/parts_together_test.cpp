// The parts of carried things working on each other: shelves and piles, bins and piles, litter
// and its dispatcher, jugs and the cups in piles or behind doors, bags and their dispenser.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/core.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "game/characters/interactable_drinkable.h"
#include "game/core/game_manager.h"
#include "game/core/location_messages.h"
#include "game/core/message_kit.h"
#include "game/interactables/garbage.h"
#include "game/interactables/interactable.h"
#include "game/interactables/interactable_cluster.h"
#include "game/interactables/interactable_collectable.h"
#include "game/interactables/interactable_disposable.h"
#include "game/interactables/interactable_drag_and_drop.h"
#include "game/interactables/interactable_serving.h"
#include "game/interactables/interactable_storable.h"
#include "game/interactables/receiver_cluster.h"
#include "game/interactables/receiver_collector.h"
#include "game/interactables/receiver_storable.h"
#include "game/interactables/serving_receiver.h"
#include "game/interactables/trash.h"
#include "game/town/door.h"
#include "game/town/location_garbage_dispatcher.h"
#include "interactable_world.h"

using namespace engine;
using namespace interactabletest;

namespace {

// At z -7.5 the pile stands 9.7 units in front of the camera, which is at z -17.2.
constexpr Vec3 kPileAt{0, 1.5f, -7.5f};

// Gives each test a game in play with sound kit, smoke pool and room, and builders for piles,
// shelves, jugs and pouring spots. makePile, pullOut and makeShelf step frames before they return,
// so what they hand back has started; makeJug and makeSpot step none.
class PartsTogetherTest : public InteractableWorld {
  protected:
    PartsTogetherTest()
        : InteractableWorld(
              {.soundKit = true, .smoke = SmokePool::StillPuff, .room = Room::WithInteractablesGroup}) {
        // A fixed seed makes the litter rolls come out the same on each run. The still puff waits
        // to be shown, so it does not draw numbers every frame in between as a playing one would.
        engine::random().setSeed(3);
        // startedClipNames reports clips by name, so the bag test can look for exactly "open".
        sceneSound->onOpenBag = makeClip("open");
        GameManager::instance()->SetGameState(GameState::Playing);
        rt.stepFrames(1);
    }

    // A pile of `members` members with `memberParts`, active and settled.
    ReceiverCluster& makePile(int members, const AddParts& memberParts) {
        // The call is qualified because this method hides the namespace's makePile. The pile comes
        // back inactive, with one slot for each member.
        ReceiverCluster& pile = interactabletest::makePile(rt, "Pile", kPileAt, members);
        // Members are added while the pile is still inactive, so it starts with its group complete
        // when it is switched on below. All are made at the same spot; moving them into their
        // slots is left to the pile.
        for (int i = 0; i < members; ++i)
            makeInteractable(*pile.ClusterGroup, "Member" + std::to_string(i), {0, 1, 0},
                             [&](SceneObject& o) {
                                 // The cluster part comes before memberParts because those may
                                 // look it up: the disposal test sets HideAfterCollected on it
                                 // there.
                                 o.addComponent<InteractableCluster>();
                                 // Calling an empty std::function throws, and the gravity test
                                 // passes {}.
                                 if (memberParts) memberParts(o);
                             });
        pile.object().setActive(true);
        rt.stepFrames(20);
        return pile;
    }

    // Pulls the front member out of the pile with the finger and lets go a little higher up.
    Interactable& pullOut(ReceiverCluster& pile) {
        // Taken before the drag: once a member has been pulled out, child 0 may be a different
        // one.
        Interactable& front = *pile.ClusterGroup->child(0).getComponent<Interactable>();
        finger.press(onScreen(pile.object().findChild("TouchArea")->transform().position()));
        // Eight moves of 30 pixels, 240 in all and straight up, with a frame after each. The
        // release then happens where the last move ended.
        finger.moveBy(8, {0, 30});
        finger.release();
        rt.stepFrames(30);
        return front;
    }

    // The interactable must have an InteractableCluster, as each member from makePile does; for
    // the jar or a plain cup there is no cluster to dereference.
    static InteractableCluster& member(Interactable& interactable) { return *interactable.cluster(); }

    // The shelf has one slot, in its medium list. With the default null door it has no owner door,
    // so a refusal cannot come from a closed one.
    ReceiverStorable& makeShelf(Door* door = nullptr) {
        SceneObject& shelfObject = makeReceiverObject(rt, "Shelf", {3, 1, -7}, {2, 2, 0.2f}, true);
        auto& shelf = shelfObject.addComponent<ReceiverStorable>();
        shelf.destinationsMedium.emplace_back(&shelfObject.createChild("Slot"));
        shelf.ownerDoor = door;
        rt.stepFrames(1);
        return shelf;
    }

    // A jug of lemonade and a cup whose pouring spot stands in front of it.
    Interactable& makeJug() {
        return makeInteractable(rt, "Jug", {-3, 0.5f, -7}, [](SceneObject& o) {
            o.addComponent<InteractableServing>().drinkType = DrinkTypes::Lemonade;
        });
    }
    // The field ties the cup to the spot, not the place where it stands: the same position serves
    // a cup in the pile and one on the shelf.
    ServingReceiver& makeSpot(Interactable& cup) {
        auto& spot =
            makeReceiverObject(rt, "Spot", {0, 1, -8}, {1, 1, 0.2f}, true).addComponent<ServingReceiver>();
        spot.interactable = &cup;
        spot.isDrink = true;
        return spot;
    }
    // Needs the "View" child, which exists by the time added parts run. Looks for the single
    // drinks are left unset, as these tests read the amount alone.
    static void addCup(SceneObject& o) {
        o.findChild("View")->createChild("Liquid");
        o.addComponent<InteractableDrinkable>().contentGroup = o.findChild("View")->findChild("Liquid");
    }
    static int amount(Interactable& cup) { return cup.drinkable()->drinkAmount; }
};

TEST_F(PartsTogetherTest, AShelfRefusesAPileMemberUntilItHasBeenPulledOut) {
    ReceiverCluster& pile = makePile(2, [](SceneObject& o) { o.addComponent<InteractableStorable>(); });
    ReceiverStorable& shelf = makeShelf();
    // Child 1, because pullOut takes child 0. Handing the member straight to the shelf leaves aim
    // and distance out of it, so being in the pile is what differs between the two calls.
    Interactable& waiting = *pile.ClusterGroup->child(1).getComponent<Interactable>();
    EXPECT_FALSE(shelf.OnDragEndedOverThis(waiting));

    Interactable& pulled = pullOut(pile);
    EXPECT_FALSE(member(pulled).IsInCluster());
    EXPECT_TRUE(shelf.OnDragEndedOverThis(pulled));
    // A count of 1 also shows that the refused member left no trace in the shelf.
    EXPECT_EQ(shelf.numInteractablesStored(), 1);
}

// Members are frozen without gravity as the pile starts; they still remember the gravity their
// scene gave them, which is what parked objects get back.
TEST_F(PartsTogetherTest, PileMembersRememberTheGravityTheyStartedWith) {
    ReceiverCluster& pile = makePile(2, {});
    for (int i = 0; i < 2; ++i) {
        Interactable& waiting = *pile.ClusterGroup->child(i).getComponent<Interactable>();
        EXPECT_FALSE(waiting.rigidbody()->useGravity);
        EXPECT_TRUE(waiting.useGravityOnStart()) << waiting.object().name();
    }
}

// The flags are opposites in both cases: a member that hides after collection ends up inactive,
// the other stays active. The way back into the slot is the same for both.
struct DisposedMember {
    bool hideAfterCollected;
    bool activeAfterwards;
};

// WithParamInterface rather than TestWithParam, which would bring in a second testing::Test base
// beside the one InteractableWorld already has.
class DisposedMemberTest : public PartsTogetherTest, public ::testing::WithParamInterface<DisposedMember> {};

TEST_P(DisposedMemberTest, GoesBackIntoTheSlotItLeft) {
    ReceiverCluster& pile = makePile(2, [](SceneObject& o) {
        o.addComponent<InteractableDisposable>();
        o.getComponent<InteractableCluster>()->HideAfterCollected = GetParam().hideAfterCollected;
    });
    Interactable& pulled = pullOut(pile);
    ASSERT_EQ(pile.ActualClusterMembers, 1);

    // Disposed of directly, without a bin, so the test is about the pile taking its member back:
    // the count goes from 2 to 1 and to 2 again.
    pulled.disposable()->Dispose();
    rt.stepFrames(20);
    EXPECT_TRUE(member(pulled).IsInCluster());
    EXPECT_EQ(pile.ActualClusterMembers, 2);
    EXPECT_EQ(pulled.object().parent(), pile.ClusterGroup.get());
    // Slots are one unit apart along x, so slot 1 is {1, 0, 0} under the group. With two members
    // the first child is the one standing there, not in slot 0.
    EXPECT_NEAR(distance(pulled.transform().localPosition(), {1, 0, 0}), 0, 1e-4f) << "slot 1, which it left";
    EXPECT_EQ(pulled.object().activeSelf(), GetParam().activeAfterwards);
    EXPECT_FALSE(pulled.isBusy);
}

INSTANTIATE_TEST_SUITE_P(Piles, DisposedMemberTest,
                         ::testing::Values(DisposedMember{false, true}, DisposedMember{true, false}));

TEST_F(PartsTogetherTest, LitterThrownInABinLetsItsLocationGetAnotherPieceLater) {
    SceneObject& dispatcherObject = rt.createObject("Litter");
    // Kept inactive until its location, spawn point and litter are set, so that it starts with all
    // three in place.
    dispatcherObject.setActive(false);
    auto& dispatcher = dispatcherObject.addComponent<LocationGarbageDispatcher>();
    dispatcher.location = room;
    SceneObject& spot = dispatcherObject.createChild("Spot");
    spot.transform().setPosition({2, 1, -7});
    dispatcher.spawnPoints.emplace_back(&spot);
    Interactable& can = makeInteractable(room->object(), "Can", {0, 1, 0}, [&](SceneObject& o) {
        o.addComponent<InteractableDisposable>().RespawnAfterDispose = false;
        // Can and dispatcher point at each other: the dispatcher brings out what is in
        // garbageObjects, and the can's Garbage names the dispatcher that must stop counting it
        // once it is binned.
        o.addComponent<Garbage>().locationGarbageDispatcher = &dispatcher;
    });
    dispatcher.garbageObjects.emplace_back(&can);
    dispatcherObject.setActive(true);
    auto& bin = makeReceiverObject(rt, "Bin", {0, 1, -6}, {2, 2, 0.2f}, true).addComponent<Trash>();
    bin.binTop = &bin.object().createChild("Lid");
    rt.stepFrames(1);

    // One arrival in four brings litter; the piece stays the only one however often one arrives.
    auto arriveUntilLitter = [&] {
        // The limit makes a dispatcher that never brings litter fail the test instead of hanging
        // it. At one chance in four, 60 misses in a row have odds of about 3 in 100 million.
        for (int i = 0; i < 60 && !dispatcher.garbageInLocation(); ++i)
            NimbalooKit::MessageKit<>::Post(kMessageLocationChanged);
        return dispatcher.garbageInLocation();
    };
    ASSERT_EQ(arriveUntilLitter(), &can);
    EXPECT_TRUE(can.object().activeSelf());
    // Eight arrivals would all miss only about one time in ten (0.75 to the 8th), so a second roll
    // for litter would very likely show here.
    for (int i = 0; i < 8; ++i) NimbalooKit::MessageKit<>::Post(kMessageLocationChanged);
    EXPECT_EQ(dispatcher.garbageInLocation(), &can);

    EXPECT_TRUE(bin.OnDragEndedOverThis(can));
    EXPECT_FALSE(can.object().activeSelf());
    EXPECT_EQ(dispatcher.garbageInLocation(), nullptr);
    ASSERT_EQ(arriveUntilLitter(), &can) << "a later arrival can bring it again";
    // With a single spawn point the place is certain: the can is back there, not at the bin at {0,
    // 1, -6} where it was thrown away.
    EXPECT_NEAR(distance(can.transform().position(), {2, 1, -7}), 0, 1e-4f);
}

TEST_F(PartsTogetherTest, AJugPoursIntoACupInAPileOnlyWhileThePileIsUncovered) {
    Interactable& jug = makeJug();
    ReceiverCluster& pile = makePile(1, addCup);
    Interactable& cup = *pile.ClusterGroup->child(0).getComponent<Interactable>();
    ServingReceiver& spot = makeSpot(cup);

    // The covered case has to come first: a pour takes the cup to 100, and a full cup would refuse
    // the second pour whatever the cover. The amount changes within the call, so no frame is
    // stepped between the checks.
    pile.IsCovered = true;
    spot.OnDraggingOver(jug);
    EXPECT_EQ(amount(cup), 10);
    pile.IsCovered = false;
    spot.OnDraggingOver(jug);
    EXPECT_EQ(amount(cup), 100);
}

TEST_F(PartsTogetherTest, AJugPoursIntoACupOnAShelfOnlyWhileTheShelfsDoorIsOpen) {
    Interactable& jug = makeJug();
    Door& door = rt.createObject("FridgeDoor").addComponent<Door>();
    ReceiverStorable& shelf = makeShelf(&door);
    Interactable& cup = makeInteractable(rt, "Cup", {0, 0.5f, -7}, [](SceneObject& o) {
        addCup(o);
        o.addComponent<InteractableStorable>();
    });
    // Storing the cup is what links it to the shelf, and through the shelf to the door; the spot
    // itself knows nothing of either.
    ASSERT_TRUE(shelf.OnDragEndedOverThis(cup));
    rt.stepFrames(10);
    ServingReceiver& spot = makeSpot(cup);

    spot.OnDraggingOver(jug);
    EXPECT_EQ(amount(cup), 10);
    // Set directly, without playing the door's opening; the next pour already sees it. As with the
    // pile, the refusal is tested first, while the cup still holds 10.
    door.isDoorOpen = true;
    spot.OnDraggingOver(jug);
    EXPECT_EQ(amount(cup), 100);
}

// A bag went back into the dispenser switched off; pulled out again, it must be usable.
TEST_F(PartsTogetherTest, ATappedBagGoesBackIntoTheDispenserAndComesOutAgainReadyToFill) {
    ReceiverCluster& dispenser = makePile(1, [](SceneObject& o) {
        SceneObject& view = *o.findChild("View");
        // The receiver sits on the bag's own root, so it travels with the bag when that is pulled
        // from the dispenser or goes back.
        auto& bag = makeReceiverObject(o, "Receiver", {}, {6, 6, 1}, true).addComponent<ReceiverCollector>();
        bag.emptyView = &view.createChild("Empty");
        bag.fullView = &view.createChild("Full");
    });
    Interactable& bagItem = pullOut(dispenser);
    auto& bag = *bagItem.object().findChild("Receiver")->getComponent<ReceiverCollector>();
    Interactable& jar = makeInteractable(*room->interactablesGroup(), "Jar", {-2, 1, 0},
                                         [](SceneObject& o) { o.addComponent<InteractableCollectable>(); });
    ASSERT_TRUE(bag.OnDragEndedOverThis(jar));
    rt.stepFrames(60);
    // Reading the list empties it, so sounds from pulling and filling do not mix with the one the
    // tap makes.
    startedClipNames();

    bag.OnTapOnBag();
    rt.stepFrames(20);
    EXPECT_TRUE(jar.object().activeSelf()) << "the jar came out";
    EXPECT_EQ(startedClipNames(), std::vector<std::string>{"open"});
    EXPECT_TRUE(member(bagItem).IsInCluster());
    EXPECT_EQ(dispenser.ActualClusterMembers, 1);
    EXPECT_FALSE(bagItem.isBusy);

    // pullOut looks up child 0 afresh, so getting the same object proves that the bag really is
    // back in the group.
    Interactable& again = pullOut(dispenser);
    EXPECT_EQ(&again, &bagItem);
    // Checked through the whole hierarchy, since a bag that is on itself but under a switched-off
    // parent would be just as unusable.
    EXPECT_TRUE(bagItem.object().activeInHierarchy());
    EXPECT_TRUE(bag.OnDragEndedOverThis(jar)) << "the bag takes things again";
}

}  // namespace

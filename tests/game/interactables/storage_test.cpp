/*
 * Exercises shelves that take in carried items and give them back. Some tests simulate a finger
 * through the camera, others call OnDragEndedOverThis or StoreInPosition directly, and the last
 * loads its objects from scene text. The fixture builds shelves switched off, so a test can fill
 * in slots, doors and start lists before switchOn starts them. Stepped frames then let starting,
 * snapping and destruction happen, and a check made straight after a call sees the bookkeeping
 * before any movement. Results are read from both sides: the shelf's count, size class and free
 * slot, and the item's owner, OrderInReceiver, physics state and pose.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene.h"
#include "game/interactables/interactable.h"
#include "game/interactables/interactable_drag_and_drop.h"
#include "game/interactables/interactable_storable.h"
#include "game/interactables/receiver_storable.h"
#include "game/interactables/receiver_storable_events.h"
#include "game/town/door.h"
#include "interactable_world.h"

using namespace engine;
using namespace interactabletest;

namespace {

// Notes what the receiver beside it tells it, as "stored:Jar" and "released:Jar".
class StorageListener : public Component, public IReceiverStorableEvents {
    SUNNY_COMPONENT(StorageListener)
  public:
    void OnStoredInteractable(Interactable& i) override { heard.push_back("stored:" + i.object().name()); }
    void OnReleasedInteractable(Interactable& i) override {
        heard.push_back("released:" + i.object().name());
    }
    std::vector<std::string> heard;
};

// How many anchors shelf() makes in each row. A row left at 0 stays an empty list, so {.small = 3}
// gives a shelf that refuses a medium item even while nothing is stored on it.
struct Slots {
    int books = 0, small = 0, medium = 0, big = 0;
};

// A street corner seen from the camera: shelves are receivers on layer 13 whose trigger walls
// stand behind their slots, so the ray through a carried item finds the shelf it is in front of.
class StorageTest : public InteractableWorld {
  protected:
    // Slots run along x from the shelf's place, 1.2 apart, one row per class.
    ReceiverStorable& shelf(const char* name, Vec3 at, Slots slots, float wallZ = -4,
                            bool withListener = false) {
        SceneObject& o = makeReceiverObject(rt, name, at, {5.5f, 30, 0.2f}, true);
        // Off before the receiver is added, so that the lists, door and restrictions a test sets
        // afterwards are in place when the receiver starts. The test has to call switchOn itself.
        o.setActive(false);
        // The centre is local to the shelf, hence the subtraction: with the default wall and at.z
        // = -7.5 it is -4 + 7.5 = 3.5. The shift of 1.5 follows the side the slots grow to. Walls
        // 5.5 wide then cover x from -5.75 to -0.25 for a shelf at -1.5 and from 0.25 to 5.75 for
        // one at 1.5, so left and right do not overlap.
        o.getComponent<BoxCollider>()->center = {at.x > 0 ? 1.5f : -1.5f, 0, wallZ - at.z};
        auto& receiver = o.addComponent<ReceiverStorable>();
        auto row = [&](std::vector<Weak<SceneObject>>& anchors, int count, float height) {
            for (int i = 0; i < count; ++i) {
                SceneObject& anchor = o.createChild("Slot");
                // Slots grow away from the middle of the scene: a shelf at x = 1.5 has them at
                // 1.5, 2.7 and 3.9, one at -1.5 at the mirrored places.
                anchor.transform().setLocalPosition({(at.x > 0 ? 1.2f : -1.2f) * i, height, 0});
                // The list holds a weak reference and the anchor belongs to the shelf as its
                // child, so destroying the shelf takes its slots along.
                anchors.push_back(&anchor);
            }
        };
        row(receiver.destinationsSmall, slots.small, 0.8f);
        row(receiver.destinationsMedium, slots.medium, 1.6f);
        row(receiver.destinationsBig, slots.big, 2.4f);
        row(receiver.destinationsBooks, slots.books, 3.2f);
        if (withListener) o.addComponent<StorageListener>();
        return receiver;
    }
    void switchOn(ReceiverStorable& receiver) { receiver.object().setActive(true); }

    Interactable& item(const char* name, Vec3 at, StorableSize size,
                       InteractableType type = InteractableType::Generic) {
        auto storable = [size](SceneObject& o) { o.addComponent<InteractableStorable>().Size = size; };
        // Made switched off so that the size and the type are both set before the item's
        // components start.
        Interactable& interactable = makeInteractable(rt, name, at, storable, {.switchOn = false});
        interactable.interactableType = type;
        interactable.object().setActive(true);
        return interactable;
    }

    static InteractableStorable& storableOf(Interactable& i) { return *i.storable(); }
    // Needs a shelf built with withListener, since the component is used without a check.
    static std::vector<std::string>& heardBy(ReceiverStorable& r) {
        return r.object().getComponent<StorageListener>()->heard;
    }
    static Vec3 slotPosition(const std::vector<Weak<SceneObject>>& anchors, int slot) {
        return anchors[slot]->transform().position();
    }

    // Presses on the item, slides the finger to above `target` and, after a few small moves there
    // so that the receivers are found where the item has arrived, lets go.
    void dragTo(Interactable& dragged, Vec3 target, bool release = true) {
        // Both ends are turned into screen points before the press, as the finger works on the
        // screen and not in the world.
        Vec2 from = onScreen(dragged.transform().position());
        Vec2 to = onScreen(target);
        finger.press(from);
        constexpr int kMoves = 20;
        // Counting from 1 to 20 makes the last fraction 20/20, so the slide ends exactly on the
        // target.
        for (int i = 1; i <= kMoves; ++i)
            finger.moveTo(from + (to - from) * (static_cast<float>(i) / kMoves));
        // Alternates between 0 and 1 in x, which keeps move events coming without leaving the
        // target. The last one, i = 9, is 1 off, which is why letGo uses the remembered point.
        for (int i = 0; i < 10; ++i) finger.moveTo(to + Vec2{static_cast<float>(i % 2), 0});
        // Kept for letGo, so a test can pass release = false, look at the state in mid-drag and
        // still drop at the same point.
        aimedAt = to;
        if (release) letGo();
    }
    // Lifts the finger above the target, not at the last small move.
    void letGo() { finger.releaseAt(aimedAt); }
    // Gives the shelf as the interface pointer that receiversUnder lists, so that the two can be
    // compared.
    static IDragAndDropEvents* receiverOf(ReceiverStorable& r) { return &r; }

    Vec2 aimedAt;
};

// --- Dragged with the finger ---

TEST_F(StorageTest, AnItemCarriedFromOneShelfToAnotherLeavesItsSlotAndTakesTheFirstFreeOne) {
    ReceiverStorable& left = shelf("Left", {-1.5f, 0, -7.5f}, {.small = 3}, -4, true);
    ReceiverStorable& right = shelf("Right", {1.5f, 0, -7.5f}, {.small = 3}, -4, true);
    Interactable& jar = item("Jar", {-4, 0.3f, -8}, StorableSize::SMALL);
    Interactable& cup = item("Cup", {4, 0.3f, -8}, StorableSize::SMALL);
    // Both items are placed away from the shelves. Being on the start list is what brings them
    // into a slot.
    left.interactablesStoredOnStart = {jar.storable()};
    right.interactablesStoredOnStart = {cup.storable()};
    switchOn(left);
    switchOn(right);
    rt.stepFrames(10);
    ASSERT_TRUE(storableOf(jar).IsStored());
    ASSERT_EQ(storableOf(jar).receiverOwner.get(), &left);
    // Without this the drag could begin from the wrong place and the checks below would say little
    // about leaving a slot.
    EXPECT_NEAR(distance(jar.transform().position(), slotPosition(left.destinationsSmall, 0)), 0, 1e-3f);

    dragTo(jar, {3, 1.5f, -9});
    // Count, class and owner have changed by the time the finger is up, before the jar has
    // travelled to its slot.
    EXPECT_EQ(left.numInteractablesStored(), 0);
    EXPECT_EQ(left.storedInteractableSize(), StorableSize::NONE);
    EXPECT_EQ(right.numInteractablesStored(), 2);
    EXPECT_EQ(storableOf(jar).receiverOwner.get(), &right);
    // The cup holds slot 0, so the first free one is 1.
    EXPECT_EQ(storableOf(jar).OrderInReceiver, 1);
    EXPECT_TRUE(jar.isBusy) << "busy while it snaps into the slot";
    // Long enough for the snap to end. The pose is compared with the slot only after this.
    rt.stepSeconds(0.12);
    EXPECT_FALSE(jar.isBusy);
    // In its slot the item is kinematic, so gravity does not pull it out, and its collider is a
    // trigger, so it does not push its neighbours.
    EXPECT_TRUE(jar.rigidbody()->isKinematic);
    EXPECT_TRUE(jar.surfaceCollider()->isTrigger);
    EXPECT_NEAR(distance(jar.transform().position(), slotPosition(right.destinationsSmall, 1)), 0, 1e-3f);
    // The order matters as well as the content: the left shelf hears of the jar at start and once
    // more when it leaves, and the right one hears of its own cup first.
    EXPECT_EQ(heardBy(left), (std::vector<std::string>{"stored:Jar", "released:Jar"}));
    EXPECT_EQ(heardBy(right), (std::vector<std::string>{"stored:Cup", "stored:Jar"}));
}

TEST_F(StorageTest, AShelfOfSmallItemsRefusesAMediumOneUntilItIsEmpty) {
    ReceiverStorable& left = shelf("Left", {-1.5f, 0, -7.5f}, {.small = 2, .medium = 2});
    ReceiverStorable& right = shelf("Right", {1.5f, 0, -7.5f}, {.small = 2, .medium = 2});
    Interactable& jar = item("Jar", {-4, 0.3f, -8}, StorableSize::SMALL);
    Interactable& box = item("Box", {4, 0.3f, -8}, StorableSize::MEDIUM);
    // The list is worked through in order. The jar makes this a shelf of small items, so the box
    // after it is turned away although both medium slots are free.
    left.interactablesStoredOnStart = {jar.storable(), box.storable()};
    switchOn(left);
    switchOn(right);
    rt.stepFrames(10);
    ASSERT_TRUE(storableOf(jar).IsStored());
    ASSERT_FALSE(storableOf(box).IsStored()) << "a medium item does not join a small one";
    EXPECT_NEAR(box.transform().position().x, 4, 0.01f) << "left where the scene put it";

    dragTo(box, {-3, 1.5f, -9}, false);
    // Proves that the shelf is under the box before the drop, so the refusal below comes from the
    // size rule and not from a missed aim.
    ASSERT_EQ(receiversUnder(*box.dragAndDrop()), std::vector<IDragAndDropEvents*>{receiverOf(left)});
    letGo();
    EXPECT_FALSE(storableOf(box).IsStored());
    // A refused item goes back to ordinary physics and falls, which the wait further down relies
    // on.
    EXPECT_FALSE(box.rigidbody()->isKinematic);
    EXPECT_EQ(left.numInteractablesStored(), 1);

    // Taking the only small item away clears the shelf's class, and the very same drop of the box
    // then succeeds.
    dragTo(jar, {3, 1.5f, -9});
    ASSERT_EQ(storableOf(jar).receiverOwner.get(), &right);
    rt.stepSeconds(1);  // the box lands on the floor
    dragTo(box, {-3, 1.5f, -9});
    EXPECT_EQ(storableOf(box).receiverOwner.get(), &left);
    EXPECT_EQ(left.storedInteractableSize(), StorableSize::MEDIUM);
    // Slots are counted within the row of the item's class, so the first medium item gets 0.
    EXPECT_EQ(storableOf(box).OrderInReceiver, 0);
}

TEST_F(StorageTest, AFullShelfInFrontLetsTheDropFallThroughToTheShelfBehind) {
    // Both shelves share the same span in x, and only the depth of their walls differs: -5 in
    // front and -3 behind. A ray through the carried item therefore meets both.
    ReceiverStorable& front = shelf("Front", {1.5f, 0, -7.5f}, {.small = 1}, -5);
    ReceiverStorable& back = shelf("Back", {1.5f, 0, -6.5f}, {.small = 2}, -3);
    Interactable& held = item("Held", {4, 0.3f, -8}, StorableSize::SMALL);
    Interactable& jar = item("Jar", {-3, 0.3f, -9}, StorableSize::SMALL);
    front.interactablesStoredOnStart = {held.storable()};
    switchOn(front);
    switchOn(back);
    rt.stepFrames(10);
    ASSERT_EQ(front.numInteractablesStored(), 1);

    // Held without letting go, to check that both receivers are found and that the front one comes
    // first. The drop is offered in that order, so the full front shelf has to refuse before the
    // back one gets the jar.
    dragTo(jar, {3, 1.5f, -9}, false);
    ASSERT_EQ(receiversUnder(*jar.dragAndDrop()),
              (std::vector<IDragAndDropEvents*>{receiverOf(front), receiverOf(back)}));
    letGo();
    EXPECT_EQ(storableOf(jar).receiverOwner.get(), &back);
    EXPECT_EQ(front.numInteractablesStored(), 1);
    EXPECT_EQ(back.numInteractablesStored(), 1);
}

TEST_F(StorageTest, AnItemBehindAClosedDoorIgnoresDragsUntilTheDoorOpens) {
    SceneObject& fridge = rt.createObject("Fridge");
    Door& door = fridge.createChild("DoorCollider").addComponent<Door>();
    ReceiverStorable& inside = shelf("Inside", {-1.5f, 0, -7.5f}, {.small = 2});
    // Set on the shelf, yet it is the item that answers for it: once stored, the milk reports this
    // door as its doorOwner.
    inside.ownerDoor = &door;
    Interactable& milk = item("Milk", {-4, 0.3f, -8}, StorableSize::SMALL);
    inside.interactablesStoredOnStart = {milk.storable()};
    switchOn(inside);
    rt.stepFrames(10);
    ASSERT_EQ(storableOf(milk).doorOwner(), &door);
    Vec3 stored = milk.transform().position();

    // The whole gesture is played, press to release, and must leave the milk exactly where it was,
    // hence the comparison without a tolerance.
    dragTo(milk, {3, 1.5f, -9});
    EXPECT_FALSE(milk.dragAndDrop()->IsDragging);
    EXPECT_TRUE(storableOf(milk).IsStored());
    EXPECT_EQ(milk.transform().position(), stored);

    door.OnTap();
    // Kept in the air, because the slot is given up and the door forgotten as soon as the item is
    // picked up, not when it is dropped.
    dragTo(milk, {3, 1.5f, -9}, false);
    EXPECT_TRUE(milk.dragAndDrop()->IsDragging);
    EXPECT_FALSE(storableOf(milk).IsStored());
    EXPECT_EQ(inside.numInteractablesStored(), 0);
    EXPECT_EQ(storableOf(milk).doorOwner(), nullptr);
    // The milk started at x = -1.5 and is heading for 3. The loose bound proves that it follows
    // the finger without fixing how closely.
    EXPECT_GT(milk.transform().position().x, 0.5f);
}

// --- The drop rules, asked directly ---

struct AcceptCase {
    // One drop onto a fresh shelf: how the shelf is set up, what lies on it already, what is
    // dropped and which slot it should get.
    const char* name;
    Slots slots;
    bool allowExtraLarge;
    // Empty means that the shelf has no restriction on type.
    std::optional<InteractableType> allowedType;
    std::vector<StorableSize> alreadyStored;
    StorableSize size;
    InteractableType type;
    int expectedSlot;  // -1: refused
};

TEST_F(StorageTest, DropsAreTakenOnlyIntoAFreeSlotOfTheClassHeldNow) {
    const Slots some{.books = 2, .small = 2, .medium = 2, .big = 2};
    using S = StorableSize;
    const InteractableType generic = InteractableType::Generic, fruit = InteractableType::Fruit;
    // An occupied shelf takes more of the class it holds, as long as that row has room. Extra
    // large is stricter: it needs allowExtraLarge and an empty shelf, and once stored it keeps out
    // everything tried here, another extra large item included, although every row has two slots.
    const AcceptCase cases[] = {
        {"medium into an empty shelf", some, false, {}, {}, S::MEDIUM, generic, 0},
        {"small beside small", some, false, {}, {S::SMALL}, S::SMALL, generic, 1},
        {"medium beside small", some, false, {}, {S::SMALL}, S::MEDIUM, generic, -1},
        {"book into the book slots", some, false, {}, {}, S::BOOK, generic, 0},
        {"a class whose slots are full", some, false, {}, {S::BIG, S::BIG}, S::BIG, generic, -1},
        {"a class without slots", {.small = 3}, false, {}, {}, S::MEDIUM, generic, -1},
        {"a size that is never stored", some, false, {}, {}, S::NONE, generic, -1},
        {"extra large where allowed", some, true, {}, {}, S::EXTRA_LARGE, generic, 0},
        {"extra large where not allowed", some, false, {}, {}, S::EXTRA_LARGE, generic, -1},
        {"extra large beside big", some, true, {}, {S::BIG}, S::EXTRA_LARGE, generic, -1},
        {"big beside extra large", some, true, {}, {S::EXTRA_LARGE}, S::BIG, generic, -1},
        {"small beside extra large", some, true, {}, {S::EXTRA_LARGE}, S::SMALL, generic, -1},
        {"extra large beside extra large", some, true, {}, {S::EXTRA_LARGE}, S::EXTRA_LARGE, generic, -1},
        {"the one type a restricted shelf takes", some, false, fruit, {}, S::SMALL, fruit, 0},
        {"another type on a restricted shelf", some, false, fruit, {}, S::SMALL, generic, -1},
    };
    for (const AcceptCase& c : cases) {
        SCOPED_TRACE(c.name);
        ReceiverStorable& receiver = shelf("Shelf", {-1.5f, 0, -7.5f}, c.slots);
        receiver.allowExtraLarge = c.allowExtraLarge;
        // The optional is split into a switch and a value. Generic merely fills the value when the
        // switch is off.
        receiver.useRestrictions = c.allowedType.has_value();
        receiver.allowedType = c.allowedType.value_or(InteractableType::Generic);
        switchOn(receiver);
        rt.stepFrames(1);
        // Filled through the same call as the drop under test, so the shelf reaches its state by
        // its own rules. The items share the case's type, or a restricted shelf would refuse them.
        for (StorableSize s : c.alreadyStored)
            ASSERT_TRUE(receiver.OnDragEndedOverThis(item("Before", {-4, 0.3f, -8}, s, c.type)));
        int before = receiver.numInteractablesStored();
        Interactable& dropped = item("Dropped", {-4, 0.3f, -8}, c.size, c.type);
        bool taken = receiver.OnDragEndedOverThis(dropped);
        // For "small beside small" the count goes from 1 to 2 and the slot is 1. For the full big
        // row it stays at 2, and the item keeps -1, the mark of an item without a slot.
        EXPECT_EQ(taken, c.expectedSlot >= 0);
        EXPECT_EQ(storableOf(dropped).OrderInReceiver, c.expectedSlot);
        EXPECT_EQ(receiver.numInteractablesStored(), before + (taken ? 1 : 0));
        EXPECT_EQ(storableOf(dropped).IsStored(), taken);
        // The next case builds a shelf at the same place, so this one goes first and gets a frame
        // to disappear.
        receiver.object().destroy();
        rt.stepFrames(1);
    }
}

TEST_F(StorageTest, AnItemWithoutAStorablePartOrAlreadyStoredIsRefused) {
    ReceiverStorable& first = shelf("First", {-1.5f, 0, -7.5f}, {.medium = 2});
    ReceiverStorable& second = shelf("Second", {1.5f, 0, -7.5f}, {.medium = 2});
    switchOn(first);
    switchOn(second);
    rt.stepFrames(1);
    Interactable& box = item("Box", {-4, 0.3f, -8}, StorableSize::MEDIUM);
    ASSERT_TRUE(first.OnDragEndedOverThis(box));
    // The second shelf has free medium slots and nothing in them, so it is the item's being stored
    // elsewhere that rules it out.
    EXPECT_FALSE(second.OnDragEndedOverThis(box));
    // Offering it again to its own shelf must not take a second slot, which the count of 1
    // confirms.
    EXPECT_FALSE(first.OnDragEndedOverThis(box));
    EXPECT_EQ(first.numInteractablesStored(), 1);

    // Built by hand because item() adds an InteractableStorable to whatever it makes.
    SceneObject& plain = rt.createObject("Plain");
    plain.createChild("View");
    EXPECT_FALSE(first.OnDragEndedOverThis(plain.addComponent<Interactable>()));
}

TEST_F(StorageTest, AFreedSlotIsTheNextOneTakenAndTheLastToLeaveEmptiesTheShelf) {
    ReceiverStorable& receiver = shelf("Shelf", {-1.5f, 0, -7.5f}, {.small = 3, .big = 1}, -4, true);
    switchOn(receiver);
    rt.stepFrames(1);
    Interactable& a = item("A", {-4, 0.3f, -8}, StorableSize::SMALL);
    Interactable& b = item("B", {-4, 0.3f, -8}, StorableSize::SMALL);
    Interactable& c = item("C", {-4, 0.3f, -8}, StorableSize::SMALL);
    // The three fill the small row as slots 0, 1 and 2.
    for (Interactable* i : {&a, &b, &c}) ASSERT_TRUE(receiver.OnDragEndedOverThis(*i));
    // Lets the snap finish, so that the release starts from an item at rest.
    rt.stepSeconds(0.2);
    storableOf(a).ReleaseFromStoring();
    EXPECT_EQ(storableOf(a).OrderInReceiver, -1);
    // B and C stay in slots 1 and 2 and do not move up, so the gap left by A is the one offered.
    EXPECT_EQ(receiver.GetFreePosition(StorableSize::SMALL), 0);
    Interactable& d = item("D", {-4, 0.3f, -8}, StorableSize::SMALL);
    ASSERT_TRUE(receiver.OnDragEndedOverThis(d));
    EXPECT_EQ(storableOf(d).OrderInReceiver, 0);

    Interactable& crate = item("Crate", {-4, 0.3f, -8}, StorableSize::BIG);
    // The big slot is free, but the shelf still holds small items. The same crate is taken further
    // down, once the last of them has left.
    EXPECT_FALSE(receiver.OnDragEndedOverThis(crate));
    rt.stepSeconds(0.2);
    for (Interactable* i : {&b, &c, &d}) storableOf(*i).ReleaseFromStoring();
    EXPECT_EQ(receiver.numInteractablesStored(), 0);
    EXPECT_EQ(receiver.storedInteractableSize(), StorableSize::NONE);
    EXPECT_TRUE(receiver.OnDragEndedOverThis(crate));
    // The crate's first, refused drop leaves no entry, so listeners hear about successful changes
    // only.
    EXPECT_EQ(heardBy(receiver),
              (std::vector<std::string>{"stored:A", "stored:B", "stored:C", "released:A", "stored:D",
                                        "released:B", "released:C", "released:D", "stored:Crate"}));
}

// A release that does not come from an item stored here must not free anyone's slot.
TEST_F(StorageTest, ReleasesThatAreNotFromHereChangeNothing) {
    ReceiverStorable& first = shelf("First", {-1.5f, 0, -7.5f}, {.small = 2});
    ReceiverStorable& second = shelf("Second", {1.5f, 0, -7.5f}, {.small = 2});
    switchOn(first);
    switchOn(second);
    rt.stepFrames(1);
    Interactable& jar = item("Jar", {-4, 0.3f, -8}, StorableSize::SMALL);
    Interactable& loose = item("Loose", {4, 0.3f, -8}, StorableSize::SMALL);
    ASSERT_TRUE(first.OnDragEndedOverThis(jar));
    rt.stepSeconds(0.2);

    // The jar is stored, but on the other shelf, and the loose item is stored nowhere. Neither
    // call may touch a slot.
    second.OnReleasedStorable(jar);
    first.OnReleasedStorable(loose);
    first.SetAvailableSpace(storableOf(loose), true);  // OrderInReceiver is -1
    Vec3 before = loose.transform().position();
    // A real release lifts the item towards the camera. This one must do nothing, and as no frame
    // passes in between, the position can be compared exactly.
    storableOf(loose).ReleaseFromStoring();
    EXPECT_EQ(loose.transform().position(), before);
    EXPECT_EQ(first.numInteractablesStored(), 1);
    // Slot 0 is still the jar's, so the next free one is 1.
    EXPECT_EQ(first.GetFreePosition(StorableSize::SMALL), 1);
    EXPECT_EQ(storableOf(jar).OrderInReceiver, 0);
    EXPECT_EQ(second.numInteractablesStored(), 0);
}

// --- The item's side ---

TEST_F(StorageTest, AStoredItemSnapsIntoItsSlotPose) {
    struct Case {
        bool useDestinationRotation;
        Vec3 expectedViewRotation;
    };
    // The picture takes its turn from the item's own RotationOnStored in the first case and from
    // the slot's anchor in the second.
    const Case cases[] = {{false, {0, 0, 30}}, {true, {0, 90, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.useDestinationRotation);
        ReceiverStorable& receiver = shelf("Shelf", {-1.5f, 0, -7.5f}, {.medium = 1});
        receiver.useDestinationRotation = c.useDestinationRotation;
        // A turn about y leaves an offset along y as it is, so one expected position serves both
        // cases.
        receiver.destinationsMedium[0]->transform().setLocalEulerAngles({0, 90, 0});
        switchOn(receiver);
        rt.stepFrames(1);
        Interactable& box = item("Box", {-4, 0.3f, -8}, StorableSize::MEDIUM);
        InteractableStorable& storable = storableOf(box);
        storable.PositionOnStored = {0, 0.25f, 0};
        storable.RotationOnStored = {0, 0, 30};
        storable.ScaleOnStored = {0.5f, 0.5f, 0.5f};
        // Gives the box some motion, so the test also covers an item that is still moving when it
        // is stored.
        box.rigidbody()->setVelocity({1, 0, 0});
        ASSERT_TRUE(receiver.OnDragEndedOverThis(box));
        EXPECT_TRUE(box.isBusy);
        EXPECT_TRUE(box.rigidbody()->isKinematic);
        rt.stepSeconds(0.12);
        EXPECT_FALSE(box.isBusy);
        Vec3 slot = slotPosition(receiver.destinationsMedium, 0);
        // PositionOnStored is added to the slot: the medium slot is at y = 1.6, so the box ends at
        // 1.85. The root takes the position, while scale and rotation go to the view below it.
        EXPECT_NEAR(distance(box.transform().position(), slot + Vec3{0, 0.25f, 0}), 0, 1e-3f);
        Transform& view = box.view()->transform();
        EXPECT_NEAR(distance(view.localScale(), Vec3{0.5f, 0.5f, 0.5f}), 0, 1e-3f);
        EXPECT_NEAR(distance(view.localEulerAngles(), c.expectedViewRotation), 0, 0.05f);
        receiver.object().destroy();
        // The box goes too, or it would be in the way of the one made for the next case.
        box.object().destroy();
        rt.stepFrames(1);
    }
}

TEST_F(StorageTest, StoringOnStartTakesTheSlotAtOnceWithoutMoving) {
    Interactable& box = item("Box", {-4, 0.3f, -8}, StorableSize::MEDIUM);
    rt.stepFrames(1);
    Vec3 before = box.transform().position();
    // With true the item counts as stored at once but is not carried to the given point, and so is
    // never busy.
    storableOf(box).StoreInPosition({1, 1, 1}, true);
    EXPECT_FALSE(box.isBusy);
    EXPECT_TRUE(storableOf(box).IsStored());
    // Longer than a snap takes, so a late move or a fall would show up in the exact comparison.
    rt.stepSeconds(0.2);
    EXPECT_EQ(box.transform().position(), before);
}

TEST_F(StorageTest, ReleasedItemsAreLiftedTowardsTheViewer) {
    struct Case {
        const char* name;
        // Together with the row height of 0.8 the last case puts its slot at y = 2, within two
        // units of the camera.
        Vec3 slotAt;  // the shelf's place; the slot is its first small anchor
        float releasePositionInZ;
    };
    const Case cases[] = {
        {"far from the camera", {-1.5f, 0, -7.5f}, 0},
        {"with the shelf's own push in z", {-1.5f, 0, -7.5f}, -0.5f},
        {"closer than the lift", {0.5f, 1.2f, -16}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReceiverStorable& receiver = shelf("Shelf", c.slotAt, {.small = 1});
        receiver.releasePositionInZ = c.releasePositionInZ;
        switchOn(receiver);
        rt.stepFrames(1);
        Interactable& jar = item("Jar", {-4, 0.3f, -8}, StorableSize::SMALL);
        ASSERT_TRUE(receiver.OnDragEndedOverThis(jar));
        rt.stepSeconds(0.12);
        Vec3 from = jar.transform().position();
        Vec3 eye = camera->transform().position();
        // The item moves 2 units along the line to the camera: from 10 away it would stop at 8. If
        // it is no more than 2 away, the lift ends at the camera instead of going past it. The
        // shelf's push in z comes on top, after this limit.
        Vec3 lifted = distance(from, eye) <= 2 ? eye : from + (eye - from).normalized() * 2;
        lifted.z += c.releasePositionInZ;

        storableOf(jar).ReleaseFromStoring();
        // Measured before the next frame, since the item is back under physics and starts to fall.
        EXPECT_NEAR(distance(jar.transform().position(), lifted), 0, 1e-3f);
        EXPECT_FALSE(storableOf(jar).IsStored());
        EXPECT_FALSE(storableOf(jar).receiverOwner);
        EXPECT_FALSE(jar.rigidbody()->isKinematic);
        EXPECT_FALSE(jar.surfaceCollider()->isTrigger);
        receiver.object().destroy();
        jar.object().destroy();
        rt.stepFrames(1);
    }
}

TEST_F(StorageTest, OnlyAStoredItemBehindAClosedDoorCannotBeDragged) {
    SceneObject& doorObject = rt.createObject("Door");
    Door& door = doorObject.addComponent<Door>();
    Interactable& jar = item("Jar", {-4, 0.3f, -8}, StorableSize::SMALL);
    InteractableStorable& storable = storableOf(jar);
    rt.stepFrames(1);
    EXPECT_TRUE(storable.CanBeDragged()) << "free";
    // The door is given without a shelf, which shows that the answer depends on the item's own
    // state and its door alone.
    storable.SetOwners(nullptr, &door);
    storable.StoreInPosition({-4, 1, -8}, true);
    EXPECT_FALSE(storable.CanBeDragged()) << "stored, door closed";
    door.isDoorOpen = true;
    EXPECT_TRUE(storable.CanBeDragged()) << "stored, door open";
    // Closed again before it is destroyed, so that it is the missing door, and not an open one,
    // that allows the drag.
    door.isDoorOpen = false;
    doorObject.destroy();
    rt.stepFrames(1);
    EXPECT_TRUE(storable.CanBeDragged()) << "stored, its door gone";
}

// --- Failures and scene set-up ---

TEST_F(StorageTest, AMissingSlotAnchorIsLoggedAndTheDropRefusedWithNothingTaken) {
    struct Case {
        const char* name;
        bool destroyAnchor;  // else the reference was never set
    };
    for (const Case& c : {Case{"an unset slot", false}, Case{"a destroyed slot", true}}) {
        SCOPED_TRACE(c.name);
        // Made anew in each pass and before the shelf, so the single line expected below covers
        // set-up and drop of this case alone.
        ErrorCapture errors("抛出：");
        ReceiverStorable& receiver = shelf("Pantry", {-1.5f, 0, -7.5f}, {.small = 2});
        // A weak reference can be empty in two ways, its object destroyed or never set, and both
        // must end in the same refusal.
        if (c.destroyAnchor)
            receiver.destinationsSmall[0]->destroy();
        else
            receiver.destinationsSmall[0] = {};
        switchOn(receiver);
        rt.stepFrames(1);
        Interactable& jar = item("Jar", {-4, 0.3f, -8}, StorableSize::SMALL);
        // Slot 1 still has its anchor, but the drop does not move on to it: a broken first slot
        // fails the whole attempt.
        EXPECT_FALSE(receiver.OnDragEndedOverThis(jar));
        ASSERT_EQ(errors.lines.size(), 1u);
        EXPECT_NE(errors.lines[0].find("Pantry"), std::string::npos) << errors.lines[0];
        EXPECT_NE(errors.lines[0].find("slot 0 of destinationsSmall"), std::string::npos) << errors.lines[0];
        // Everything from here on checks that the failed drop left no trace: the shelf holds
        // nothing and still offers slot 0, and the item has no owner, no slot and no pending snap.
        EXPECT_EQ(receiver.numInteractablesStored(), 0);
        EXPECT_EQ(receiver.storedInteractableSize(), StorableSize::NONE);
        EXPECT_EQ(receiver.GetFreePosition(StorableSize::SMALL), 0);
        EXPECT_FALSE(storableOf(jar).IsStored());
        EXPECT_FALSE(storableOf(jar).receiverOwner);
        EXPECT_EQ(storableOf(jar).OrderInReceiver, -1);
        EXPECT_FALSE(jar.isBusy);
        receiver.object().destroy();
        jar.object().destroy();
        rt.stepFrames(1);
    }
}

TEST_F(StorageTest, AListenerThatIsGoneIsNoLongerTold) {
    ReceiverStorable& receiver = shelf("Shelf", {-1.5f, 0, -7.5f}, {.small = 2}, -4, true);
    switchOn(receiver);
    rt.stepFrames(1);
    // Only the listener goes, while the shelf lives on. The drop and the release after it cover
    // both kinds of message with nobody left to hear them.
    receiver.object().getComponent<StorageListener>()->destroy();
    rt.stepFrames(1);
    Interactable& jar = item("Jar", {-4, 0.3f, -8}, StorableSize::SMALL);
    EXPECT_TRUE(receiver.OnDragEndedOverThis(jar));
    rt.stepSeconds(0.12);
    storableOf(jar).ReleaseFromStoring();
    EXPECT_EQ(receiver.numInteractablesStored(), 0);
}

TEST_F(StorageTest, SceneFilesSetTheShelfAndTheItemsStoredOnStart) {
    // Anchors and stored items are named by their path in the scene. Both items have the type the
    // shelf is restricted to, so size is what tells them apart: Atlas is a book and fits, while
    // "NULL" is read as StorableSize::NONE, which is never stored.
    Scene* scene = loadLiveScene(rt, "Shop", R"({"objects": [
        {"name": "Shelf", "layer": 13, "components": [{"type": "ReceiverStorable", "fields": {
            "destinationsBooks": ["Shelf/Book0"], "destinationsSmall": [], "destinationsMedium": [],
            "destinationsBig": [], "releasePositionInZ": -0.5, "isCovered": true,
            "allowExtraLarge": false, "useDestinationRotation": true,
            "interactablesStoredOnStart": ["Atlas", "Nothing"], "ownerDoor": null,
            "useRestrictions": true, "allowedType": "Magazines"}}],
         "children": [{"name": "Book0", "transform": {"position": [0, 1, 0]}}]},
        {"name": "Atlas", "components": [
            {"type": "InteractableStorable", "fields": {"Size": "BOOK", "ScaleOnStored": [2, 2, 2]}},
            {"type": "Interactable", "fields": {"InteractableType": "Magazines"}}],
         "children": [{"name": "View"}]},
        {"name": "Nothing", "components": [
            {"type": "InteractableStorable", "fields": {"Size": "NULL"}},
            {"type": "Interactable", "fields": {"InteractableType": "Magazines"}}],
         "children": [{"name": "View"}]}]})",
                                 "shop.scene");
    ASSERT_NE(scene, nullptr);
    rt.stepSeconds(0.2);

    auto* receiver = scene->findByPath("Shelf")->getComponent<ReceiverStorable>();
    auto* atlas = scene->findByPath("Atlas")->getComponent<InteractableStorable>();
    auto* nothing = scene->findByPath("Nothing")->getComponent<InteractableStorable>();
    EXPECT_TRUE(receiver->isCovered);
    EXPECT_EQ(receiver->storedInteractableSize(), StorableSize::BOOK);
    EXPECT_EQ(atlas->receiverOwner.get(), receiver);
    // The shelf has no position of its own in the text, so the anchor's local place is also its
    // place in the world.
    EXPECT_NEAR(distance(atlas->object().transform().position(), Vec3{0, 1, 0}), 0, 1e-3f);
    // ScaleOnStored acts on the view, not on the root.
    EXPECT_NEAR(atlas->interactable()->view()->transform().localScale().x, 2, 1e-3f);
    EXPECT_EQ(nothing->Size, StorableSize::NONE);
    EXPECT_FALSE(nothing->IsStored());
}

}  // namespace

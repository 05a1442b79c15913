/*
 * Tests piles that hand out interactable members and take them back. A pile collects its group's
 * members at scene start and gives each a slot by the current count. A pull, through the touch
 * area or by ReleaseInteractableCluster, takes out the group's first child; a drop, a return home
 * or a disposal puts a member back. Tests set up a pile's fields before start activates it, and
 * take member references before a pull because a pulled member leaves the group. Clips are drained
 * before a stretch whose sounds are checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/render/render.h"
#include "engine/scene/scene.h"
#include "game/core/effects_controller.h"
#include "game/interactables/back_to_cluster_on_dispose.h"
#include "game/interactables/between_interactables_trigger.h"
#include "game/interactables/cluster_view_update.h"
#include "game/interactables/drag_and_drop_from_cluster.h"
#include "game/interactables/interactable.h"
#include "game/interactables/interactable_cluster.h"
#include "game/interactables/interactable_drag_and_drop.h"
#include "game/interactables/receiver_cluster.h"
#include "game/town/door.h"
#include "game/town/scene_controller.h"
#include "interactable_world.h"

using namespace engine;
using namespace interactabletest;

namespace {

constexpr Vec3 kFirstSlot{-1, 0, 0};
constexpr Vec3 kSlotRotation{0, 0, 30};

// Expects members one unit apart in x and level in y: slot(0) is (-1, 0, 0) and slot(2) is (1, 0,
// 0).
Vec3 slot(int index) {
    return kFirstSlot + Vec3{1.0f * index, 0, 0};
}

// A street with one shop, a camera looking along +z, the sound kit and a dust pool, and piles of
// interactable members built in code.
class ClusterTest : public InteractableWorld {
  protected:
    ClusterTest() : InteractableWorld({.soundKit = true, .smoke = SmokePool::StillPuff, .room = Room::Bare}) {
        sceneSound->OnDrag = makeClip("drag");
        sceneSound->OnDrop = makeClip("drop");
        // One frame lets the scene start, then the clip list is emptied so a test hears just its
        // own sounds.
        rt.stepFrames(1);
        startedClipNames();
    }

    // A pile at `at` with `slots` places and `members` members waiting in its group.
    ReceiverCluster& makePile(const std::string& name, Vec3 at, int slots, int members) {
        ReceiverCluster& pile = interactabletest::makePile(rt, name, at, slots);
        pile.FirstMemberLocalPosition = kFirstSlot;
        pile.MembersLocalRotation = kSlotRotation;
        pile.OnCollectedInteractableClip = makeClip("collect");
        // Members wait 0.7 apart at height 1, away from the slots, so reaching one takes a real
        // move: the third goes from (1.4, 1, 0) to (1, 0, 0).
        for (int i = 0; i < members; ++i)
            makeMember(*pile.ClusterGroup, name + std::to_string(i), {0.7f * i, 1, 0});
        return pile;
    }

    // Everything a draggable member has; it goes home when let go over nothing.
    InteractableCluster& makeMember(SceneObject& parent, const std::string& name, Vec3 localPosition) {
        const InteractableShape shape{
            .bodySize = {0.4f, 0.4f, 0.4f}, .touchSize = {0.8f, 0.8f}, .trigger = OverlapTrigger::Box};
        InteractableCluster* member = nullptr;
        // Runs on the member's root while makeInteractable builds it, when the touch detector and
        // its drag component already exist; it also fills `member`, which is returned below.
        auto parts = [&](SceneObject& o) {
            auto* drag = o.findChild("TouchDetector")->getComponent<InteractableDragAndDrop>();
            drag->BackToStartingPositionWhenReleased = true;
            member = &o.addComponent<InteractableCluster>();
        };
        makeInteractable(parent, name, localPosition, parts, shape);
        return *member;
    }

    void start(ReceiverCluster& pile, int frames = 20) {
        pile.object().setActive(true);
        rt.stepFrames(frames);  // 20 frames: every member has settled in its slot
    }

    // Looks in the pile's group, so it finds a member only while that member is there. A pulled
    // one has moved out and there would be nothing to dereference, so take the reference before
    // the pull.
    static InteractableCluster& member(ReceiverCluster& pile, const std::string& name) {
        return *pile.ClusterGroup->findChild(name)->getComponent<InteractableCluster>();
    }
    static SceneObject& area(ReceiverCluster& pile) { return *pile.object().findChild("TouchArea"); }
    static Interactable& hub(InteractableCluster& m) { return *m.interactable(); }
    static Transform& view(InteractableCluster& m) { return hub(m).view()->transform(); }
    static bool touchable(InteractableCluster& m) { return hub(m).touchDetector()->enabled(); }

    // Presses on the pile's touch area and moves the finger upwards, keeping it down.
    void pressAndPull(ReceiverCluster& pile, int moves = 8) {
        // The finger stays down on return: the caller releases it, and until then a pulled member
        // is still being dragged.
        finger.press(onScreen(area(pile).transform().position()));
        finger.moveBy(moves, {0, 30});
    }

    PointerEventData noFinger;  // a pull outside any gesture: the hand-over finds no pointer
};

TEST_F(ClusterTest, AtSceneStartEveryMemberTakesTheNextSlotFrozenAndUntouchableWithoutSoundOrSmoke) {
    ReceiverCluster& pile = makePile("Pile", {0, 1.5f, -7.5f}, 3, 3);
    // Smoke is switched on for every member, so the quiet puff below shows that the collection at
    // scene start suppresses it.
    for (int i = 0; i < 3; ++i) member(pile, "Pile" + std::to_string(i)).showParticlesAfterCollected = true;
    start(pile);
    EXPECT_EQ(pile.ActualClusterMembers, 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        InteractableCluster& m = member(pile, "Pile" + std::to_string(i));
        EXPECT_TRUE(m.IsInCluster());
        EXPECT_EQ(m.ParentCluster.get(), &pile);
        EXPECT_NEAR(distance(m.transform().localPosition(), slot(i)), 0, 1e-4f);
        EXPECT_NEAR(distance(view(m).localEulerAngles(), kSlotRotation), 0, 1e-3f);
        // Held by the pile instead of by physics: kinematic, weightless and with its surface
        // collider off, so members in neighbouring slots don't push one another.
        EXPECT_TRUE(hub(m).rigidbody()->isKinematic);
        EXPECT_FALSE(hub(m).rigidbody()->useGravity);
        EXPECT_FALSE(hub(m).surfaceCollider()->enabled());
        EXPECT_FALSE(hub(m).betweenInteractablesTrigger()->enabled());
        // The pile's touch area takes the gesture, so a member in its slot must not catch the
        // finger itself.
        EXPECT_FALSE(touchable(m));
        EXPECT_FALSE(hub(m).isBusy);
    }
    // Each one became the group's first child: the one collected last stands in front.
    EXPECT_EQ(pile.ClusterGroup->child(0).name(), "Pile2");
    EXPECT_TRUE(startedClipNames().empty());
    EXPECT_FALSE(puff->isPlaying());
}

TEST_F(ClusterTest, ADragOnTheTouchAreaHandsTheFingerToTheLastMemberAndLettingGoOverNothingPutsItBack) {
    ReceiverCluster& pile = makePile("Pile", {0, 1.5f, -7.5f}, 3, 3);
    start(pile);
    InteractableCluster& pulled = member(pile, "Pile2");
    const Vec3 inSlot = pulled.transform().position();

    pressAndPull(pile);
    InteractableDragAndDrop& drag = *hub(pulled).dragAndDrop();
    EXPECT_TRUE(drag.IsDragging);
    EXPECT_GT(drag.frameCount(), 1) << "the same finger's moves reach the member";
    EXPECT_FALSE(pulled.IsInCluster());
    EXPECT_EQ(pile.ActualClusterMembers, 2);
    EXPECT_EQ(pulled.object().parent(), &room->object());
    EXPECT_TRUE(touchable(pulled));
    EXPECT_FALSE(hub(pulled).rigidbody()->isKinematic);
    // The touch area goes off with the pull, so it can't answer the finger that now carries the
    // member.
    EXPECT_FALSE(area(pile).activeSelf());
    EXPECT_GT(pulled.transform().position().y, inSlot.y + 0.1f) << "it follows the finger up";
    EXPECT_EQ(startedClipNames(), (std::vector<std::string>{"drag", "drag"}))
        << "the pile's and the member's own";

    // Released over no receiver, the member goes home, which for a pile member means being
    // collected again. Count, parent and order change at once; just the slide into the slot takes
    // time, hence the 15 frames below for its 0.2 s.
    finger.release();
    EXPECT_FALSE(drag.IsDragging);
    EXPECT_TRUE(pulled.IsInCluster());
    EXPECT_EQ(pile.ActualClusterMembers, 3);
    EXPECT_EQ(pulled.object().parent(), pile.ClusterGroup.get());
    EXPECT_EQ(pile.ClusterGroup->child(0).name(), "Pile2");
    rt.stepFrames(15);
    EXPECT_NEAR(distance(pulled.transform().localPosition(), slot(2)), 0, 1e-4f);
    EXPECT_NEAR(distance(view(pulled).localEulerAngles(), kSlotRotation), 0, 1e-3f)
        << "the slot's pose, not the pose the member had when it was made";
    EXPECT_FALSE(hub(pulled).isBusy);
    // Eight moves and 15 frames make 23 frames, past the 18 that 0.3 s takes at 60 a second.
    EXPECT_TRUE(area(pile).activeSelf()) << "the touch area is back 0.3 s after the pull";
}

TEST_F(ClusterTest, MembersComeOutFrontFirstAndGoBackIntoTheSlotTheCountGives) {
    struct Case {
        bool firstSibling;
        const char* pulled;
    };
    // In both cases the group's first child comes out. Putting each collected member first makes
    // that the last one, Pile2; otherwise the group's order stands and Pile0 is in front.
    for (const Case& c : {Case{true, "Pile2"}, Case{false, "Pile0"}}) {
        SCOPED_TRACE(c.firstSibling);
        ReceiverCluster& pile = makePile("Pile", {0, 1.5f, -7.5f}, 3, 3);
        for (int i = 0; i < 3; ++i)
            member(pile, "Pile" + std::to_string(i)).SetAsFirstSiblingWhenCollected = c.firstSibling;
        start(pile);
        InteractableCluster& out = member(pile, c.pulled);
        pile.ReleaseInteractableCluster(noFinger);
        EXPECT_FALSE(out.IsInCluster());
        out.AddInteractableToCluster();
        rt.stepFrames(15);
        EXPECT_TRUE(out.IsInCluster());
        // Two members remain after the pull, so the returning one gets index 2. Pile0 therefore
        // comes back to slot 2 although it left slot 0.
        EXPECT_NEAR(distance(out.transform().localPosition(), slot(2)), 0, 1e-4f);
        // Both cases give their pile the same name; destroying it and stepping a frame clears the
        // room for the next.
        pile.object().destroy();
        rt.stepFrames(1);
    }
}

TEST_F(ClusterTest, ADropIsTakenOnlyFromItsOwnMemberWhileItsDoorsAreOpenAndASlotIsFree) {
    ReceiverCluster& pile = makePile("Pile", {0, 1.5f, -7.5f}, 3, 3);
    ReceiverCluster& other = makePile("Other", {4, 1.5f, -7.5f}, 3, 1);
    Door& door = rt.createObject("Door").addComponent<Door>();
    pile.ownerDoors = {&door};
    door.isDoorOpen = true;
    // One frame is enough here because starting the other pile steps 20 more, in which both
    // settle.
    start(pile, 1);
    start(other);
    InteractableCluster& own = member(pile, "Pile2");
    InteractableCluster& stranger = member(other, "Other0");
    pile.ReleaseInteractableCluster(noFinger);
    other.ReleaseInteractableCluster(noFinger);
    InteractableCluster& extra = makeMember(room->object(), "Extra", {0, 1, -7.5f});
    // With the pile as its cluster the extra member passes the ownership check, so the lack of a
    // slot is what refuses it later.
    extra.ParentCluster = &pile;
    rt.stepFrames(1);
    startedClipNames();

    // Ownership and a free slot are given here, so the door alone decides.
    door.isDoorOpen = false;
    EXPECT_FALSE(pile.OnDragEndedOverThis(hub(own))) << "behind a closed door";
    door.isDoorOpen = true;
    // The door is open and one slot is free, so the stranger is refused for its ParentCluster
    // alone.
    EXPECT_FALSE(pile.OnDragEndedOverThis(hub(stranger))) << "another cluster's member";
    EXPECT_FALSE(stranger.IsInCluster());
    EXPECT_EQ(pile.ActualClusterMembers, 2);
    EXPECT_TRUE(startedClipNames().empty());

    EXPECT_TRUE(pile.OnDragEndedOverThis(hub(own)));
    EXPECT_TRUE(own.IsInCluster());
    EXPECT_EQ(pile.ActualClusterMembers, 3);
    EXPECT_EQ(startedClipNames(), std::vector<std::string>{"collect"});

    // Now full: the drop is no catch, so later receivers or the way home get their turn.
    EXPECT_FALSE(pile.OnDragEndedOverThis(hub(extra)));
    EXPECT_FALSE(extra.IsInCluster());
    EXPECT_EQ(pile.ActualClusterMembers, 3);
}

TEST_F(ClusterTest, APullWhileEveryMemberIsStillMovingInPlaysTheSoundGivesNothingAndRestsTheTouchArea) {
    ReceiverCluster& pile = makePile("Pile", {0, 1.5f, -7.5f}, 3, 3);
    start(pile, 1);  // the members are on their 0.2 s way into their slots
    // Two moves are enough to start the drag. The members are still busy and none is handed over,
    // so just the pile's own drag clip plays, without the second one a pulled member adds.
    pressAndPull(pile, 2);
    EXPECT_EQ(pile.ActualClusterMembers, 3);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(member(pile, "Pile" + std::to_string(i)).IsInCluster());
    EXPECT_EQ(startedClipNames(), std::vector<std::string>{"drag"});
    EXPECT_FALSE(area(pile).activeSelf());
    finger.release();
    rt.stepFrames(14);  // 16 frames since the pull
    EXPECT_FALSE(area(pile).activeSelf());
    // The rest lasts 0.3 s, 18 frames at 60 a second: still off after 16, on again after 19.
    rt.stepFrames(3);
    EXPECT_TRUE(area(pile).activeSelf());
}

TEST_F(ClusterTest, BehindAClosedDoorTheTouchAreaIgnoresTheGesture) {
    ReceiverCluster& pile = makePile("Pile", {0, 1.5f, -7.5f}, 3, 3);
    Door& door = rt.createObject("Door").addComponent<Door>();
    pile.ownerDoors = {&door};
    start(pile);
    // Nothing opens the door here. The gesture is ignored before it has any effect, so unlike a
    // pull that finds only busy members it neither plays the clip nor rests the touch area.
    pressAndPull(pile);
    EXPECT_EQ(pile.ActualClusterMembers, 3);
    EXPECT_TRUE(area(pile).activeSelf());
    EXPECT_TRUE(startedClipNames().empty());
    finger.release();
}

TEST_F(ClusterTest, WithoutTheRestoreTheTouchAreaStaysOffAfterAPull) {
    ReceiverCluster& pile = makePile("Pile", {0, 1.5f, -7.5f}, 3, 3);
    area(pile).getComponent<DragAndDropFromCluster>()->RestoreTouchAfterReleasting = false;
    start(pile);
    pressAndPull(pile);
    finger.release();
    // Well past the 0.3 s after which the area would otherwise come back.
    rt.stepSeconds(1);
    EXPECT_FALSE(area(pile).activeSelf());
}

TEST_F(ClusterTest, ThePicturesShowTheMembersPresentFromTheEndOfTheListAndTheEmptySignNone) {
    ReceiverCluster& pile = makePile("Pile", {0, 1.5f, -7.5f}, 4, 4);
    auto& pictures = pile.object().addComponent<ClusterViewUpdate>();
    for (int i = 0; i < 4; ++i)
        pictures.clusterMembers.emplace_back(&pile.object().createChild("Picture" + std::to_string(i)));
    pictures.emptySign = &pile.object().createChild("Empty");
    start(pile);
    InteractableCluster& first = member(pile, "Pile0");
    // Draws the pictures as text, '#' for shown and '.' for hidden, with " empty" added while the
    // sign is on.
    auto shown = [&] {
        std::string on;
        for (auto& picture : pictures.clusterMembers) on += picture->activeSelf() ? '#' : '.';
        return on + (pictures.emptySign->activeSelf() ? " empty" : "");
    };
    // Indexed by the number of pulls so far: with two of four members out, the first two pictures
    // are hidden.
    const char* afterPulls[] = {"####", ".###", "..##", "...#", ".... empty"};
    // The fifth round checks the empty pile and then pulls once more. That pull must leave the
    // count at 0, or the one member put back below would not show as a single picture.
    for (int pulls = 0; pulls <= 4; ++pulls) {
        SCOPED_TRACE(pulls);
        EXPECT_EQ(shown(), afterPulls[pulls]);
        pile.ReleaseInteractableCluster(noFinger);
    }
    first.AddInteractableToCluster();
    EXPECT_EQ(shown(), "...#");
}

TEST_F(ClusterTest, ALaterCollectionSoundsAndPuffsSmokeWhereTheSlotIsOnScreen) {
    ReceiverCluster& pile = makePile("Pile", {0, 1.5f, -7.5f}, 3, 3);
    InteractableCluster& m = member(pile, "Pile2");
    m.showParticlesAfterCollected = true;
    start(pile);
    pile.ReleaseInteractableCluster(noFinger);
    startedClipNames();
    m.AddInteractableToCluster();
    EXPECT_EQ(startedClipNames(), std::vector<std::string>{"collect"});
    EXPECT_TRUE(puff->isPlaying());
    // The puff is expected at the slot the member is heading for, not where it is now. Two members
    // remained, so that is slot 2, taken from group space to the screen and then to the effects'
    // own world position.
    Vec3 slotOnScreen = camera->worldToScreenPoint(pile.ClusterGroup->transform().transformPoint(slot(2)));
    Vec3 expected = EffectsController::instance()->CalculateWorldPosition(slotOnScreen);
    EXPECT_NEAR(distance(puff->transform().position(), expected), 0, 1e-3f);
}

TEST_F(ClusterTest, AHiddenPileShowsOnlyThePulledMemberAndPlacesItAtItsSpawnPoint) {
    ReceiverCluster& pile = makePile("Pile", {0, 1.5f, -7.5f}, 3, 3);
    pile.HideMembers = true;
    SceneObject& spawn = pile.object().createChild("Spawn");
    spawn.transform().setLocalPosition({2, 0.5f, -1});
    pile.SpawnPoint = &spawn;
    start(pile);
    for (int i = 0; i < 3; ++i) {
        InteractableCluster& m = member(pile, "Pile" + std::to_string(i));
        EXPECT_FALSE(m.object().activeSelf());
        EXPECT_FALSE(hub(m).isBusy) << "its move into the slot ends while it is hidden";
    }
    InteractableCluster& pulled = member(pile, "Pile2");
    // A single move keeps the member within 0.05 of the spawn point; more would carry it off with
    // the finger.
    pressAndPull(pile, 1);
    EXPECT_TRUE(pulled.object().activeSelf());
    EXPECT_TRUE(hub(pulled).dragAndDrop()->IsDragging);
    EXPECT_NEAR(distance(pulled.transform().position(), spawn.transform().position()), 0, 0.05f);
    EXPECT_FALSE(member(pile, "Pile1").object().activeSelf());
    finger.release();
    EXPECT_TRUE(pulled.IsInCluster());
    EXPECT_FALSE(pulled.object().activeSelf());
}

TEST_F(ClusterTest, GoingHomeAMemberEntersItsSlotAtOnceOrFirstHopsToTheGroupWhenItHidesAfterwards) {
    struct Case {
        bool hideAfterCollected;
        bool inAtOnce;
    };
    for (const Case& c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.hideAfterCollected);
        ReceiverCluster& pile = makePile("Pile", {0, 1.5f, -7.5f}, 3, 3);
        start(pile);
        InteractableCluster& m = member(pile, "Pile2");
        m.HideAfterCollected = c.hideAfterCollected;
        pile.ReleaseInteractableCluster(noFinger);
        // Far from the pile, so the way home is a real move in both cases.
        m.transform().setPosition({-3, 1, -9});
        hub(m).dragAndDrop()->ReturnToStartingPosition();
        EXPECT_EQ(m.IsInCluster(), c.inAtOnce);
        EXPECT_TRUE(hub(m).isBusy);
        // One frame short of the hop's 24, so the member that hides afterwards must still be
        // outside.
        rt.stepFrames(23);  // the 0.4 s hop, when there is one
        EXPECT_EQ(m.IsInCluster(), c.inAtOnce);
        // The hop takes 24 frames and the slide into the slot 12, 36 in all; 23 plus 15 makes 38,
        // so both are over.
        rt.stepFrames(15);
        EXPECT_TRUE(m.IsInCluster());
        EXPECT_FALSE(hub(m).isBusy);
        EXPECT_EQ(pile.ActualClusterMembers, 3);
        EXPECT_NEAR(distance(m.transform().localPosition(), slot(2)), 0, 1e-4f);
        EXPECT_NEAR(distance(view(m).localEulerAngles(), kSlotRotation), 0, 1e-3f);
        pile.object().destroy();
        rt.stepFrames(1);
    }
}

TEST_F(ClusterTest, AMemberSentHomeToAFullClusterFallsWhereItIsInsteadOfHanging) {
    ReceiverCluster& pile = makePile("Pile", {0, 1.5f, -7.5f}, 3, 3);
    start(pile);
    InteractableCluster& extra = makeMember(room->object(), "Extra", {-3, 2, -9});
    extra.ParentCluster = &pile;
    rt.stepFrames(1);
    // The pile's three slots are taken, so the return can't collect it. It must end up idle with
    // gravity on, not stay busy or weightless at height 2.
    hub(extra).dragAndDrop()->ReturnToStartingPosition();
    EXPECT_FALSE(extra.IsInCluster());
    EXPECT_FALSE(hub(extra).isBusy);
    EXPECT_TRUE(hub(extra).rigidbody()->useGravity);
    rt.stepSeconds(1);
    EXPECT_LT(extra.transform().position().y, 1);
}

TEST_F(ClusterTest, ADisposedObjectGoesToItsChosenClusterUnlessItIsAlreadyInOne) {
    ReceiverCluster& pile = makePile("Pile", {0, 1.5f, -7.5f}, 3, 3);
    ReceiverCluster& bin = makePile("Bin", {4, 1.5f, -7.5f}, 3, 0);
    start(pile);
    start(bin);
    InteractableCluster& out = member(pile, "Pile2");
    InteractableCluster& in = member(pile, "Pile1");
    // Both get the bin as their chosen cluster; they differ in that one is pulled out and the
    // other stays in its pile.
    for (InteractableCluster* m : {&out, &in})
        m->object().addComponent<BackToClusterOnDispose>().clusterOnDispose = &bin;
    rt.stepFrames(1);
    pile.ReleaseInteractableCluster(noFinger);

    in.getComponent<BackToClusterOnDispose>()->OnDispose();
    EXPECT_EQ(in.ParentCluster.get(), &pile) << "it already sits in its old cluster and stays that cluster's";
    EXPECT_EQ(bin.ActualClusterMembers, 0);

    auto& sender = *out.getComponent<BackToClusterOnDispose>();
    sender.OnDispose();
    // The owner changes along with the place: the bin is now its ParentCluster, and the old pile
    // keeps its count of 2.
    EXPECT_EQ(out.ParentCluster.get(), &bin);
    EXPECT_TRUE(out.IsInCluster());
    EXPECT_EQ(out.object().parent(), bin.ClusterGroup.get());
    EXPECT_EQ(bin.ActualClusterMembers, 1);
    EXPECT_EQ(pile.ActualClusterMembers, 2);
    // Lets the slide into the bin end, since a member still moving can't be pulled out.
    rt.stepFrames(15);
    bin.ReleaseInteractableCluster(noFinger);
    sender.OnDispose();  // its cluster already is the chosen one: nothing to do
    EXPECT_FALSE(out.IsInCluster());
    EXPECT_EQ(bin.ActualClusterMembers, 0);
}

TEST_F(ClusterTest, WithoutAGridThePulledMemberGoesToTheSceneRoot) {
    // The room goes with the street, so a pulled member has no parent to join and ends up with a
    // null one.
    rt.activeScene()->findRoot("Street")->destroy();
    ReceiverCluster& pile = makePile("Pile", {0, 1.5f, -7.5f}, 3, 3);
    start(pile);
    InteractableCluster& pulled = member(pile, "Pile2");
    pressAndPull(pile);
    EXPECT_EQ(pulled.object().parent(), nullptr);
    EXPECT_TRUE(hub(pulled).dragAndDrop()->IsDragging);
    finger.release();
    EXPECT_TRUE(pulled.IsInCluster());
}

TEST_F(ClusterTest, APileWrittenInASceneFileGetsEveryFieldItSets) {
    // References are written as paths from the scene root. The pile has three slots but two
    // members, and its separations differ in x and y, so a swapped or ignored value shows in the
    // positions checked below.
    Scene* scene = loadLiveScene(rt, "Shop", R"({"objects": [
        {"name": "Fridge", "components": [{"type": "Door", "fields": {"isDoorOpen": true}}]},
        {"name": "Pile", "components": [
            {"type": "ReceiverCluster", "fields": {
                "ClusterGroup": "Pile/Group", "SpawnPoint": "Pile/Spawn", "MaxClusterMembers": 3,
                "FirstMemberLocalPosition": [1, 2, 0], "MembersLocalRotation": [0, 0, 45],
                "SeparationBetweenMembersInX": 0.5, "SeparationBetweenMembersInY": 0.25,
                "HideMembers": false, "IsCovered": true, "ownerDoors": ["Fridge"]}},
            {"type": "ClusterViewUpdate", "fields": {"clusterMembers": ["Pile/P0", "Pile/P1", "Pile/P2"], "emptySign": "Pile/Empty"}}],
         "children": [
            {"name": "Spawn"}, {"name": "P0"}, {"name": "P1"}, {"name": "P2"}, {"name": "Empty"},
            {"name": "TouchArea", "components": [{"type": "BoxCollider2D"},
                {"type": "DragAndDropFromCluster", "fields": {"Cluster": "Pile", "RestoreTouchAfterReleasting": false}}]},
            {"name": "Group", "children": [
                {"name": "Milk", "components": [
                    {"type": "InteractableCluster", "fields": {"ParentCluster": "", "SetAsFirstSiblingWhenCollected": false,
                        "HideAfterCollected": true, "showParticlesAfterCollected": true}},
                    {"type": "BackToClusterOnDispose", "fields": {"clusterOnDispose": "Pile"}},
                    {"type": "Interactable"}],
                 "children": [{"name": "View"}]},
                {"name": "Juice", "components": [{"type": "InteractableCluster"}, {"type": "Interactable"}],
                 "children": [{"name": "View"}]}]}]}]})",
                                 "pile.scene");
    ASSERT_NE(scene, nullptr);
    rt.stepFrames(15);

    auto& pile = *scene->findByPath("Pile")->getComponent<ReceiverCluster>();
    EXPECT_EQ(pile.SpawnPoint.get(), scene->findByPath("Pile/Spawn"));
    EXPECT_TRUE(pile.IsCovered);
    EXPECT_TRUE(pile.CheckIfDoorOpen());
    // Closing the door named in the file shows that ownerDoors points at that very door.
    scene->findByPath("Fridge")->getComponent<Door>()->isDoorOpen = false;
    EXPECT_FALSE(pile.CheckIfDoorOpen());
    auto& area = *scene->findByPath("Pile/TouchArea")->getComponent<DragAndDropFromCluster>();
    EXPECT_EQ(area.Cluster.get(), &pile);
    EXPECT_FALSE(area.RestoreTouchAfterReleasting);

    EXPECT_EQ(pile.ActualClusterMembers, 2);
    auto& milk = *scene->findByPath("Pile/Group/Milk")->getComponent<InteractableCluster>();
    EXPECT_EQ(milk.ParentCluster.get(), &pile);
    EXPECT_FALSE(milk.SetAsFirstSiblingWhenCollected);
    EXPECT_TRUE(milk.HideAfterCollected);
    EXPECT_TRUE(milk.showParticlesAfterCollected);
    // Milk is first in the group and takes index 0, the first-member position itself.
    EXPECT_NEAR(distance(milk.transform().localPosition(), {1, 2, 0}), 0, 1e-4f);
    EXPECT_NEAR(distance(view(milk).localEulerAngles(), {0, 0, 45}), 0, 1e-3f);
    EXPECT_EQ(milk.getComponent<BackToClusterOnDispose>()->clusterOnDispose.get(), &pile);
    auto& juice = *scene->findByPath("Pile/Group/Juice")->getComponent<InteractableCluster>();
    // Index 1 adds one separation each way: 1 + 0.5 = 1.5 and 2 + 0.25 = 2.25.
    EXPECT_NEAR(distance(juice.transform().localPosition(), {1.5f, 2.25f, 0}), 0, 1e-4f);
    // Three pictures for two members: the list is lit from its end, so P0 is the hidden one.
    EXPECT_FALSE(scene->findByPath("Pile/P0")->activeSelf());
    EXPECT_TRUE(scene->findByPath("Pile/P1")->activeSelf());
    EXPECT_TRUE(scene->findByPath("Pile/P2")->activeSelf());
    EXPECT_FALSE(scene->findByPath("Pile/Empty")->activeSelf());
}

}  // namespace

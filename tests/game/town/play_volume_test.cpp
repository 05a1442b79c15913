#include "game/town/play_volume.h"

#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/math/math.h"
#include "engine/physics/physics.h"
#include "game/interactables/interactable.h"
#include "game/interactables/interactable_drag_and_drop.h"
#include "game/interactables/interactable_storable.h"
#include "game/interactables/interactable_world.h"
#include "game/interactables/receiver_storable.h"

using namespace engine;
using namespace interactabletest;

namespace {

// A view standing off the origin, as every view of the street does, with its box from the floor
// (y 0) up to 3 and from z -10 to -6; the camera looks at it from z -17.2.
class PlayVolumeTest : public InteractableWorld {
  protected:
    PlayVolumeTest() {
        SceneObject& root = rt.createObject("View");
        root.setActive(false);
        root.transform().setPosition({1, 0, -8});
        volume = &root.addComponent<PlayVolume>();
        volume->center = {0, 1.5f, 0};
        volume->size = {8, 3, 4};
        view = &root;
    }
    Interactable& thing(const char* name, Vec3 at, const AddParts& parts = {}) {
        return makeInteractable(*view, name, at, parts, {.worldPosition = true});
    }
    // Another view with a box of the same size, shown.
    SceneObject& secondView(const char* name, Vec3 at) {
        SceneObject& other = rt.createObject(name);
        other.transform().setPosition(at);
        PlayVolume& box = other.addComponent<PlayVolume>();
        box.center = volume->center;
        box.size = volume->size;
        return other;
    }

    PlayVolume* volume = nullptr;
    SceneObject* view = nullptr;
};

TEST_F(PlayVolumeTest, TheBoxStandsInItsViewsFrame) {
    EXPECT_TRUE(volume->Contains({-2.9f, 0.1f, -9.9f}));
    EXPECT_FALSE(volume->Contains({-3.1f, 1, -8})) << "past the left wall";
    EXPECT_FALSE(volume->Contains({1, -0.1f, -8})) << "under the floor";
    EXPECT_FALSE(volume->Contains({1, 1, -5.9f})) << "behind the back wall";
    EXPECT_NEAR(distance(volume->Clamp({9, 7, -20}), {5, 3, -10}), 0, 1e-5f);
    EXPECT_EQ(PlayVolume::Around(*view), volume);
}

// Furniture behind a stop: carried things are led no further back than the inset before the box's
// back, while a thing let go behind it (an article pushed out of a machine) is still inside.
TEST_F(PlayVolumeTest, ACarriedThingStopsTheInsetBeforeTheBack) {
    volume->carryBackInset = 1.5f;
    EXPECT_NEAR(distance(volume->Clamp({1, 1, 0}), {1, 1, -7.5f}), 0, 1e-5f);
    EXPECT_NEAR(distance(volume->Clamp({1, 1, -9}), {1, 1, -9}), 0, 1e-5f);
    EXPECT_TRUE(volume->Contains({1, 1, -6.5f}));
    volume->carryBackInset = 9;  // deeper than the box: the front is as far as it goes
    EXPECT_NEAR(volume->Clamp({1, 1, 0}).z, -10, 1e-5f);
}

TEST_F(PlayVolumeTest, AFlickTowardsTheTopOfTheScreenStopsAtTheTopOfTheBox) {
    Interactable& ball = thing("Ball", {1, 0.3f, -8});
    view->setActive(true);
    rt.stepFrames(5);
    Vec2 from = onScreen(ball.transform().position());
    finger.press(from);
    // Far above the screen's top in a handful of fast moves, then held there.
    finger.moveBy(6, {0, 400});
    for (int i = 0; i < 30; ++i) {
        rt.stepFrames(1);
        ASSERT_LE(ball.transform().position().y, 3.1f) << "frame " << i;
    }
    EXPECT_NEAR(ball.transform().position().y, 3, 0.1f);
    finger.release();
    rt.stepSeconds(2);
    EXPECT_TRUE(volume->Contains(ball.transform().position())) << ball.transform().position().y;
}

TEST_F(PlayVolumeTest, AThingFoundOutsideHopsHomeAndRestsThereAsAtTheStart) {
    Interactable& ball = thing("Ball", {2, 0.25f, -8});
    view->setActive(true);
    rt.stepFrames(5);
    const Vec3 home = ball.transform().position();

    ball.transform().setPosition({2, -3, -8});  // through the floor
    rt.stepFrames(1);
    EXPECT_TRUE(ball.isBusy) << "busy while it hops home";
    rt.stepSeconds(0.5);
    EXPECT_FALSE(ball.isBusy);
    EXPECT_NEAR(distance(ball.transform().position(), home), 0, 0.05f);
    EXPECT_TRUE(ball.rigidbody()->useGravity) << "it rests on the floor again, not hanging where it landed";
    rt.stepSeconds(1);
    EXPECT_NEAR(distance(ball.transform().position(), home), 0, 0.05f);
}

TEST_F(PlayVolumeTest, AShelfItemFoundOutsideGoesBackOntoItsShelf) {
    view->setActive(true);
    SceneObject& shelfObject = makeReceiverObject(*view, "Shelf", {-2, 2, 0}, {2, 0.5f, 1}, true);
    shelfObject.setActive(false);
    auto& shelf = shelfObject.addComponent<ReceiverStorable>();
    SceneObject& slot = shelfObject.createChild("Slot");
    shelf.destinationsSmall = {&slot};
    auto storable = [](SceneObject& o) { o.addComponent<InteractableStorable>().Size = StorableSize::SMALL; };
    Interactable& jar = thing("Jar", {-1, 2, -8}, storable);
    shelf.interactablesStoredOnStart = {jar.storable()};
    shelfObject.setActive(true);
    rt.stepSeconds(0.2);  // it snaps into its slot
    ASSERT_TRUE(jar.storable()->IsStored());

    // Off the shelf and pushed behind the back wall.
    jar.storable()->ReleaseFromStoring();
    jar.rigidbody()->isKinematic = false;
    jar.transform().setPosition({-1, 1, -4});
    rt.stepSeconds(1);
    EXPECT_TRUE(jar.storable()->IsStored());
    EXPECT_EQ(jar.storable()->receiverOwner.get(), &shelf);
    EXPECT_NEAR(distance(jar.transform().position(), slot.transform().position()), 0, 1e-3f);
}

TEST_F(PlayVolumeTest, ThingsInHandOrBusyAreLeftAlone) {
    Interactable& held = thing("Held", {0, 0.25f, -8});
    Interactable& busy = thing("Busy", {3, 0.25f, -8});
    view->setActive(true);
    rt.stepFrames(5);
    busy.isBusy = true;
    busy.rigidbody()->useGravity = false;
    busy.transform().setPosition({3, 6, -8});
    held.dragAndDrop()->IsDragging = true;
    held.rigidbody()->useGravity = false;
    held.transform().setPosition({0, 6, -8});
    rt.stepSeconds(1);
    EXPECT_NEAR(busy.transform().position().y, 6, 1e-3f);
    EXPECT_NEAR(held.transform().position().y, 6, 1e-3f);
}

// A thing let go in another view (a character carries it out and drops it there) belongs to that
// view now; lost there while its own view is not shown, the view it stands in sends it home and it
// goes back among its own view's things, asleep with them.
TEST_F(PlayVolumeTest, AThingLostInAnotherViewHopsBackIntoItsOwnWhileThatOneIsHidden) {
    SceneObject& street = secondView("Street", {12, 0, -8});
    Interactable& phone = thing("Phone", {2, 0.25f, -8});
    view->setActive(true);
    rt.stepFrames(5);
    const Vec3 home = phone.transform().position();

    phone.transform().setParent(&street.transform(), true);
    view->setActive(false);
    phone.transform().setPosition({12, -3, -8});  // through the street
    rt.stepFrames(1);
    EXPECT_TRUE(phone.isBusy) << "the street's box judges what now stands in the street";
    rt.stepSeconds(0.5);
    EXPECT_FALSE(phone.isBusy);
    EXPECT_NEAR(distance(phone.transform().position(), home), 0, 0.05f);
    EXPECT_EQ(PlayVolume::Around(phone.object()), volume) << "back among its own view's things";
    EXPECT_FALSE(phone.object().activeInHierarchy()) << "hidden with its view, where it cannot fall";

    view->setActive(true);
    rt.stepSeconds(1);
    EXPECT_NEAR(distance(phone.transform().position(), home), 0, 0.05f)
        << "it rests there when the view is shown";
}

// Let go where no view holds it (among the scene's roots), a thing is lost only outside every box.
TEST_F(PlayVolumeTest, AThingInNoViewIsLostOnlyOutsideEveryBox) {
    Interactable& inside = thing("Inside", {-2, 0.25f, -8});
    Interactable& below = thing("Below", {2, 0.25f, -8});
    view->setActive(true);
    rt.stepFrames(5);
    const Vec3 home = below.transform().position();
    for (Interactable* stray : {&inside, &below}) stray->transform().setParent(nullptr, true);
    below.transform().setPosition({2, -40, -8});
    rt.stepFrames(1);
    EXPECT_FALSE(inside.isBusy);
    EXPECT_TRUE(below.isBusy);
    rt.stepSeconds(0.5);
    EXPECT_NEAR(distance(below.transform().position(), home), 0, 0.05f);
    EXPECT_EQ(PlayVolume::Around(below.object()), volume);
}

// Things the views never listed: one made in a view the street hid before its first frame and
// carried out by a character (the baby's pacifier), and one switched on in the view during play
// (a capsule out of a machine). Either, lost in the street, hops home to where it was made.
TEST_F(PlayVolumeTest, AThingFromAViewNeverShownOrMadeDuringPlayIsBroughtHome) {
    SceneObject& street = secondView("Street", {12, 0, -8});
    Interactable& pacifier = thing("Pacifier", {2, 0.25f, -8});
    view->setActive(true);
    view->setActive(false);
    rt.stepFrames(5);
    Interactable& capsule =
        makeInteractable(street, "Capsule", {12, 0.25f, -8}, {}, {.worldPosition = true, .switchOn = false});
    capsule.object().setActive(true);
    rt.stepFrames(5);

    struct Case {
        Interactable* thing;
        Vec3 home;
    };
    for (const Case& c : {Case{&pacifier, {2, 0.25f, -8}}, Case{&capsule, {12, 0.25f, -8}}}) {
        SCOPED_TRACE(c.thing->object().name());
        c.thing->transform().setParent(&street.transform(), true);
        c.thing->transform().setPosition({12, -3, -8});  // through the street
        rt.stepFrames(1);
        EXPECT_TRUE(c.thing->isBusy) << "judged by the street's box";
        rt.stepSeconds(0.5);
        EXPECT_FALSE(c.thing->isBusy);
        EXPECT_NEAR(distance(c.thing->transform().position(), c.home), 0, 0.05f);
    }
    EXPECT_EQ(PlayVolume::Around(pacifier.object()), volume)
        << "back among the things of the view it was made in";
}

}  // namespace

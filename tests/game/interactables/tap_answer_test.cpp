/*
 * Checks how things answer a tap: their picture squashes and springs back while a sound starts, or
 * nothing happens when the thing is busy, locked or has a tap of its own. The fixture puts a
 * TapAnswer on an interactable's touch detector, and the furniture and pile tests attach it to a
 * touch area by hand. Before tapping, the tests read the started sounds once and drop the result,
 * so that only sounds from the tap are compared. Squashes are judged from the picture's x scale,
 * read frame by frame.
 */
#include "game/interactables/tap_answer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/math/math.h"
#include "game/interactables/interactable.h"
#include "game/interactables/interactable_storable.h"
#include "game/interactables/receiver_cluster.h"
#include "game/interactables/receiver_storable.h"
#include "game/interactables/tap_detector.h"
#include "game/town/door.h"
#include "interactable_world.h"

using namespace engine;
using namespace interactabletest;

namespace {

class TapAnswerTest : public InteractableWorld {
  protected:
    // The sound's label is the field's name, "OnTapSound", while its clip is called "tap". Tests
    // that read labels and tests that read clip names therefore expect different words for the
    // same sound.
    TapAnswerTest() : InteractableWorld({.soundKit = true}) { sceneSound->OnTapSound = makeClip("tap"); }

    Interactable& thing(const char* name, Vec3 at, const AddParts& parts = {}) {
        // Kept off until the TapAnswer is attached, so that it starts together with the rest of
        // the thing.
        Interactable& made = makeInteractable(rt, name, at, parts, {.switchOn = false});
        made.object().findChild("TouchDetector")->addComponent<TapAnswer>();
        made.object().setActive(true);
        return made;
    }
    // The picture's scale over the next half second, one reading a frame.
    std::vector<float> widthsOver(SceneObject& picture) {
        std::vector<float> widths;
        for (int f = 0; f < 30; ++f) {
            rt.stepFrames(1);
            widths.push_back(picture.transform().localScale().x);
        }
        return widths;
    }
};

TEST_F(TapAnswerTest, ATapSquashesThePictureWithASoftSoundAndItSpringsBack) {
    Interactable& ball = thing("Ball", {0, 0.25f, -8});
    rt.stepFrames(2);
    startedSoundLabels();
    finger.tap(onScreen(ball.transform().position()));
    EXPECT_EQ(startedSoundLabels(), std::vector<std::string>{"OnTapSound"});
    std::vector<float> widths = widthsOver(*ball.view());
    // The highest reading proves that the picture widened, and the last one that it is back at its
    // rest scale of 1.
    EXPECT_GT(*std::max_element(widths.begin(), widths.end()), 1.05f);
    EXPECT_NEAR(widths.back(), 1, 1e-3f);

    // Two quick taps squash from the rest pose, never from a squashed one.
    finger.tap(onScreen(ball.transform().position()));
    // Three frames are too few for the spring to settle, so the second tap lands in mid-squash.
    // Had it taken a width of, say, 1.04 as its rest pose, the last reading would stay there
    // instead of at 1.
    rt.stepFrames(3);
    finger.tap(onScreen(ball.transform().position()));
    widths = widthsOver(*ball.view());
    EXPECT_NEAR(widths.back(), 1, 1e-3f);
}

TEST_F(TapAnswerTest, BusyOrLockedThingsStaySilentAndStill) {
    Interactable& busy = thing("Busy", {-2, 0.25f, -8});
    SceneObject& doorObject = rt.createObject("Door");
    Door& door = doorObject.addComponent<Door>();
    SceneObject& shelfObject = makeReceiverObject(rt, "Shelf", {2, 0.5f, -8}, {2, 1, 1}, true);
    // Off until the slot, the door and the start list are set, as the item is stored when the
    // shelf starts.
    shelfObject.setActive(false);
    auto& shelf = shelfObject.addComponent<ReceiverStorable>();
    shelf.destinationsSmall = {&shelfObject.createChild("Slot")};
    shelf.ownerDoor = &door;
    auto storable = [](SceneObject& o) { o.addComponent<InteractableStorable>().Size = StorableSize::SMALL; };
    Interactable& locked = thing("Locked", {2, 0.5f, -8}, storable);
    shelf.interactablesStoredOnStart = {locked.storable()};
    shelfObject.setActive(true);
    rt.stepSeconds(0.2);
    // Makes sure that the item really is stored behind the closed door, or its silence would prove
    // nothing.
    ASSERT_FALSE(locked.storable()->CanBeDragged());
    busy.isBusy = true;
    startedSoundLabels();

    finger.tap(onScreen(busy.transform().position()));
    finger.tap(onScreen(locked.transform().position()));
    // One check covers both taps, as either of them would have added a label.
    EXPECT_EQ(startedSoundLabels(), std::vector<std::string>{});
    // A squash would be under way after a few frames, so the tight tolerance below shows that none
    // began.
    rt.stepFrames(5);
    EXPECT_NEAR(busy.view()->transform().localScale().x, 1, 1e-6f);
    EXPECT_NEAR(locked.view()->transform().localScale().x, 1, 1e-6f);
}

TEST_F(TapAnswerTest, AThingWithATapOfItsOwnKeepsIt) {
    int opened = 0;
    // The detector sits on the root and the TapAnswer on the child that is touched, so the answer
    // has to notice a tap handler above it and give way.
    Interactable& bag = thing("Bag", {0, 0.25f, -8}, [&](SceneObject& root) {
        root.addComponent<TapDetector>().tapped.add([&] { ++opened; });
    });
    rt.stepFrames(2);
    startedSoundLabels();
    finger.tap(onScreen(bag.transform().position()));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(startedSoundLabels(), std::vector<std::string>{});
    rt.stepFrames(5);
    EXPECT_NEAR(bag.view()->transform().localScale().x, 1, 1e-6f);
}

// Furniture has no Interactable: a bin squashes the picture it names, and a swing painted into
// the wall, with no picture to squash, still answers with its own sound.
TEST_F(TapAnswerTest, FurnitureSquashesThePictureItNamesAndAPaintedThingOnlySounds) {
    SceneObject& bin = rt.createObject("Bin");
    bin.transform().setPosition({-2, 0.5f, -8});
    SceneObject& body = bin.createChild("Body");
    SceneObject& binTouch = bin.createChild("TouchArea");
    binTouch.addComponent<BoxCollider2D>();
    // The touch area and the picture are siblings here, so the picture has to be named.
    binTouch.addComponent<TapAnswer>().target = &body;
    SceneObject& swing = rt.createObject("Swing");
    swing.transform().setPosition({2, 0.5f, -8});
    swing.addComponent<BoxCollider2D>();
    // A clip of its own takes the place of the shared tap sound, which the bin, having none, falls
    // back on.
    swing.addComponent<TapAnswer>().clip = makeClip("whoosh");
    rt.stepFrames(2);
    startedClipNames();

    finger.tap(onScreen(bin.transform().position()));
    finger.tap(onScreen(swing.transform().position()));
    EXPECT_EQ(startedClipNames(), (std::vector<std::string>{"tap", "whoosh"}));
    std::vector<float> widths = widthsOver(body);
    EXPECT_GT(*std::max_element(widths.begin(), widths.end()), 1.05f);
    EXPECT_NEAR(widths.back(), 1, 1e-3f);
    // With no target set, the swing's own transform must not be squashed instead.
    EXPECT_NEAR(swing.transform().localScale().x, 1, 1e-6f);
}

// A crate's pull area answers a tap with its front, and only while its doors let a pull out.
TEST_F(TapAnswerTest, APileSquashesItsPictureAndBehindAClosedDoorStaysSilent) {
    ReceiverCluster& pile = makePile(rt, "Crate", {0, 1, -8}, 3);
    SceneObject& front = pile.object().createChild("Front");
    SceneObject& area = *pile.object().findChild("TouchArea");
    area.addComponent<TapAnswer>().target = &front;
    Door& door = rt.createObject("Door").addComponent<Door>();
    // The door starts closed, so the first tap must give neither sound nor squash.
    pile.ownerDoors = {&door};
    pile.object().setActive(true);
    rt.stepFrames(2);
    startedSoundLabels();

    finger.tap(onScreen(area.transform().position()));
    EXPECT_EQ(startedSoundLabels(), std::vector<std::string>{});
    rt.stepFrames(5);
    EXPECT_NEAR(front.transform().localScale().x, 1, 1e-6f);

    // Nothing but the door changes between the two taps, so it alone accounts for the different
    // answer.
    door.isDoorOpen = true;
    finger.tap(onScreen(area.transform().position()));
    EXPECT_EQ(startedSoundLabels(), std::vector<std::string>{"OnTapSound"});
    std::vector<float> widths = widthsOver(front);
    EXPECT_GT(*std::max_element(widths.begin(), widths.end()), 1.05f);
    EXPECT_NEAR(widths.back(), 1, 1e-3f);
}

}  // namespace

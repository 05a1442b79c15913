/*
 * Tests hair, skin and beard tools held at a character's head, and carried tools that click, hum
 * or blow. Style tests act out the drag by hand: holdAt tells the head's receiver about the tool
 * frame by frame, then dropOn sends the exit and the drop. Results are read from CharacterLook's
 * numbers and from the clips started. Reading the clips also empties their list, so tests clear it
 * before the stretch they count. The last two tests skip the receiver and call the tools' OnDrag
 * and OnDrop directly.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "../characters/character_world.h"
#include "game/characters/change_style.h"
#include "game/characters/character_receiver.h"
#include "game/fixtures/salon_tools.h"
#include "game/interactables/interactable_drag_and_drop.h"

using namespace engine;
using namespace charactertest;

namespace {

class SalonTest : public CharacterWorld {
  protected:
    SalonTest() {
        sceneSound->OnSuccess = interactabletest::makeClip("success");
        sceneSound->scissors = interactabletest::makeClip("snip");
        // The buzz lasts 0.05 s, a tenth of the time the shaver is later carried, so it can still
        // be playing then only if it repeats.
        sceneSound->Shaver = interactabletest::makeClip("buzz", 0.05f);
        rt.createObject("Effects").addComponent<EffectsController>();
    }

    SceneObject& group() { return *room->interactablesGroup(); }
    Interactable& tool(StyleType style, Vec3 at = {3, 2, 0}) {
        return makeInteractable(group(), "Tool", at, [style](SceneObject& root) {
            // Without gravity the tool stays in the air where it was put, which is also the home
            // it must fly back to.
            root.getComponent<RigidBody>()->useGravity = false;
            root.addComponent<ChangeStyle>().styleType = style;
        });
    }
    CharacterReceiver& head(Character& c) {
        return *c.HeadReceiver->object().getComponent<CharacterReceiver>();
    }
    // Over the head frame by frame, as the drag tells the receivers under a carried tool.
    void holdAt(Character& c, Interactable& t, double seconds) {
        // The receiver is told before each step, so every simulated frame counts as held. Callers
        // keep clear of whole seconds because the sum of 1/60 steps is not exact: 3.5 s gives
        // three changes whether it takes 210 or 211 frames.
        for (double held = 0; held < seconds; held += 1.0 / 60) {
            head(c).OnDraggingOver(t);
            rt.stepSeconds(1.0 / 60);
        }
    }
    // The end of the drag over the head: the exit first, then the drop.
    bool dropOn(Character& c, Interactable& t) {
        head(c).OnDragExit(t);
        return head(c).OnDragEndedOverThis(t);
    }
    int successes() {
        // Fetching the clips empties the list, so the count covers the time since the last fetch,
        // and a call that ignores the result is a reset.
        std::vector<std::string> heard = startedClipNames();
        return static_cast<int>(std::count(heard.begin(), heard.end(), "success"));
    }
    Interactable& makeInteractable(interactabletest::Parent p, const std::string& name, Vec3 at,
                                   const interactabletest::AddParts& parts) {
        return interactabletest::makeInteractable(p, name, at, parts);
    }
};

TEST_F(SalonTest, AToolHeldAtAHeadChangesTheStyleEverySecondAndADropThenChangesNothing) {
    Character& father = makeCharacter(group(), "Father", CharacterType::Adult_Male, {0, 1, 0});
    Interactable& scissors = tool(StyleType::Haircut);
    rt.stepFrames(1);
    CharacterLook& look = *father.characterLook();
    successes();
    holdAt(father, scissors, 3.5);
    EXPECT_EQ(successes(), 3);
    // Two haircuts on the test rig: three steps from the first end on the second.
    EXPECT_EQ(look.hairNum(), 1);
    EXPECT_FALSE(dropOn(father, scissors));
    // The receiver is not called in these two seconds, so a hold timer that outlived the exit
    // would show up here as a further change.
    rt.stepSeconds(2);
    EXPECT_EQ(successes(), 0);
    EXPECT_EQ(look.hairNum(), 1);
}

TEST_F(SalonTest, AQuickDropChangesTheStyleOnceAndTheToolFliesHome) {
    struct Case {
        StyleType style;
        CharacterType kind;
        int successes;
        int (CharacterLook::*value)() const;
        int before, after;
    };
    const Case cases[] = {
        {StyleType::Haircut, CharacterType::Adult_Female, 1, &CharacterLook::hairNum, 0, 1},
        {StyleType::HairColor, CharacterType::Kid_Male, 1, &CharacterLook::hairColorNum, 1, 2},
        {StyleType::SkinColor, CharacterType::Baby, 1, &CharacterLook::skinColor, 0, 1},
        {StyleType::Beard, CharacterType::Adult_Male, 1, &CharacterLook::numBeard, 0, 1},
        // Only grown men grow beards: no change and no sparkle, but the tool still goes home.
        {StyleType::Beard, CharacterType::Adult_Female, 0, &CharacterLook::numBeard, 0, 0},
        {StyleType::Haircut, CharacterType::Dog, 0, &CharacterLook::hairNum, 0, 0},
    };
    // Earlier customers and tools stay in the room, so each case moves 4 units along x to keep
    // clear of them.
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.style) * 100 + static_cast<int>(c.kind));
        Character& who = makeCharacter(group(), "Customer", c.kind, {x, 1, 0});
        Interactable& t = tool(c.style, {x + 2, 2, 0});
        rt.stepFrames(1);
        CharacterLook& look = *who.characterLook();
        EXPECT_EQ((look.*c.value)(), c.before);
        successes();
        // Half a second is short of the one-second turn, so the hold changes nothing and the
        // change below comes from the drop.
        holdAt(who, t, 0.5);
        t.transform().setPosition({x, 2, 0});
        EXPECT_TRUE(dropOn(who, t));
        EXPECT_EQ((look.*c.value)(), c.after);
        EXPECT_EQ(successes(), c.successes);
        // Long enough for the flight home and for one more turn of the style, which must not come.
        rt.stepSeconds(1.5);
        EXPECT_EQ((look.*c.value)(), c.after);
        EXPECT_FALSE(t.isBusy);
        EXPECT_LT((t.transform().position() - Vec3{x + 2, 2, 0}).length(), 0.05f);
        x += 4;
    }
}

TEST_F(SalonTest, ABeardToolAtTheMothersHeadCountsAsAChangeForTheDrop) {
    Character& mother = makeCharacter(group(), "Mother", CharacterType::Adult_Female, {0, 1, 0});
    Interactable& shaver = tool(StyleType::Beard);
    rt.stepFrames(1);
    // Longer than one second, so a turn passes even though the mother's beard number stays 0. The
    // drop then answers false, while a quick drop of the same tool after 0.5 s answers true.
    holdAt(mother, shaver, 1.2);
    EXPECT_FALSE(dropOn(mother, shaver));
    EXPECT_EQ(mother.characterLook()->numBeard(), 0);
}

TEST_F(SalonTest, ScissorsClickOncePerFullSnipAndRestWhenPutDown) {
    Interactable& tool =
        interactabletest::makeInteractable(group(), "Scissors", {0, 2, 0}, [](SceneObject& root) {
            SceneObject& view = *root.findChild("View");
            Scissors& s = root.addComponent<Scissors>();
            s.View = &view;
            s.Left = &view.createChild("Left");
            s.Right = &view.createChild("Right");
        });
    Scissors& scissors = *tool.getComponent<Scissors>();
    rt.stepFrames(1);
    startedClipNames();
    scissors.OnDrag();
    // Half-strokes of 0.2 s: in 1.7 s eight of them, four snips.
    rt.stepSeconds(1.7);
    std::vector<std::string> heard = startedClipNames();
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "snip"), 4);
    scissors.OnDrop(false);
    rt.stepSeconds(0.5);
    EXPECT_TRUE(startedClipNames().empty());
    EXPECT_EQ(scissors.stepCount, 0);
    EXPECT_EQ(scissors.Left->transform().localRotation(), Quat{});
}

TEST_F(SalonTest, TheShaverAndDryerHumOnlyWhileCarriedAndTheDryerAndSprayBlowOnlyThen) {
    Interactable& tools =
        interactabletest::makeInteractable(group(), "Tools", {0, 2, 0}, [](SceneObject& root) {
            SceneObject& view = *root.findChild("View");
            root.addComponent<Shaver>().View = &view;
            HairDryer& dryer = root.addComponent<HairDryer>();
            dryer.View = &view;
            dryer.Particles = &root.createChild("Air");
            root.addComponent<Spray>().Particles = &root.createChild("Mist");
        });
    Shaver& shaver = *tools.getComponent<Shaver>();
    HairDryer& dryer = *tools.getComponent<HairDryer>();
    Spray& spray = *tools.getComponent<Spray>();
    rt.stepFrames(1);
    EXPECT_FALSE(dryer.Particles->activeSelf());
    EXPECT_FALSE(spray.Particles->activeSelf());
    shaver.OnDrag();
    dryer.OnDrag();
    spray.OnDrag();
    rt.stepSeconds(0.5);
    ASSERT_NE(shaver.shaverSound.source(), nullptr);
    // Longer than its clip, and still buzzing.
    EXPECT_TRUE(shaver.shaverSound.source()->isPlaying());
    EXPECT_TRUE(dryer.Particles->activeSelf());
    EXPECT_TRUE(spray.Particles->activeSelf());
    // Kept from before the drop, so the checks below look at the source that was buzzing even if
    // the sound lets go of it.
    AudioSource* buzz = shaver.shaverSound.source();
    shaver.OnDrop(true);
    dryer.OnDrop(true);
    spray.OnDrop(true);
    EXPECT_FALSE(buzz->isPlaying());
    EXPECT_FALSE(buzz->loop);
    EXPECT_FALSE(dryer.Particles->activeSelf());
    EXPECT_FALSE(spray.Particles->activeSelf());
}

}  // namespace

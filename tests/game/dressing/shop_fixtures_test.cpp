/*
 * Builds a fitting room and mannequins in code and checks how they behave once they run. The booth
 * is worked by finger: a tap on its detector calls OnCurtainTap, which moves the curtain and
 * switches the colliders that let a character be dropped in or pulled out, while CaptureCharacter
 * holds the seated one. The mannequins are just started and then compared part against part, since
 * the test doesn't fix the style they show. Booth and mannequins are put together inactive and
 * activated once their fields are set.
 */
#include <gtest/gtest.h>

#include "../characters/character_world.h"
#include "game/characters/capture_character_touch.h"
#include "game/fixtures/fitting_room.h"
#include "game/fixtures/mannequin.h"
#include "game/fixtures/mannequin_kids.h"
#include "game/interactables/tap_detector.h"

using namespace engine;
using namespace charactertest;

namespace {

constexpr int kReceiverLayer = 13;

class ShopFixturesTest : public CharacterWorld {
  protected:
    SceneObject& group() { return *room->interactablesGroup(); }

    // A booth at `at` whose curtain hangs in front of the seated character.
    FittingRoom& fittingRoom(Vec3 at) {
        SceneObject& booth =
            interactabletest::makeReceiverObject(group(), "FittingRoom", at, {1.5f, 2, 1}, true);
        booth.setActive(false);
        booth.setLayer(kReceiverLayer);
        SceneObject& touch = booth.createChild("TouchDetector");
        // With the booth at (0, 1, 0) this centre is at (0, 1.5, -0.8), the point from which the
        // test later tries to drag the customer out.
        touch.transform().setLocalPosition({0, 0.5f, -0.8f});
        touch.addComponent<BoxCollider2D>().size = {0.6f, 1.5f};
        touch.addComponent<CaptureCharacterTouch>();
        // At the curtain's open edge, beside the seat's touch area.
        SceneObject& tap = booth.createChild("TapDetector");
        tap.transform().setLocalPosition({0.39f, 0.88f, -0.15f});
        // Spans x 0.19 to 0.59 against the seat area's -0.3 to 0.3; its centre, where the test
        // taps, lies outside the seat area.
        tap.addComponent<BoxCollider2D>().size = {0.4f, 2};
        booth.createChild("Anchor");
        SceneObject& curtain = booth.createChild("Curtain");
        // A fifth of its width is the open curtain; shutting it brings the x scale to 1.
        curtain.transform().setLocalScale({0.2f, 1, 1});
        auto& captor = booth.addComponent<CaptureCharacter>();
        captor.parentAnchorWhenCaptured = booth.findChild("Anchor");
        FittingRoom& made = booth.addComponent<FittingRoom>();
        made.curtain = &curtain;
        // The callback holds a weak handle, so a tap after the booth is gone does nothing.
        Weak<FittingRoom> weak(&made);
        tap.addComponent<TapDetector>().tapped.add([weak] {
            if (weak) weak->OnCurtainTap();
        });
        booth.setActive(true);
        return made;
    }
    Vec2 tapArea(FittingRoom& room) { return onScreen(room.tapDetector()->transform().position()); }
};

TEST_F(ShopFixturesTest, TheFittingRoomsCurtainKeepsItsCustomerInWhileItIsShut) {
    FittingRoom& booth = fittingRoom({0, 1, 0});
    Character& mother = makeCharacter(group(), "Mother", CharacterType::Adult_Female, {3, 1, 0});
    CaptureCharacter& captor = *booth.getComponent<CaptureCharacter>();
    Interactable& hat = makeWearable(group(), "Hat", {5, 1, 0}, {.head = true});
    settle();
    EXPECT_TRUE(booth.isCurtainOpen);
    // The seat refuses a hat, which is no character, and so stays free for the mother.
    EXPECT_FALSE(captor.OnDragEndedOverThis(hat));
    ASSERT_TRUE(captor.OnDragEndedOverThis(*mother.interactable()));
    EXPECT_TRUE(booth.isCharacterInside);
    EXPECT_EQ(booth.characterInFittingRoom.get(), &mother);

    finger.tap(tapArea(booth));
    // Time for the curtain's move to finish before its scale is compared.
    rt.stepSeconds(0.5);
    EXPECT_FALSE(booth.isCurtainOpen);
    EXPECT_NEAR(booth.curtain->transform().localScale().x, 1, 1e-3f);
    // Scaled by 4, the 0.4 wide tap box is 1.6 wide while the curtain is shut.
    EXPECT_EQ(booth.tapDetector()->transform().localScale(), (Vec3{4, 1, 1}));
    // Shut: the drag's ray finds no receiver and the seat's touch area is gone.
    EXPECT_FALSE(booth.characterDetector()->enabled());
    EXPECT_FALSE(booth.touchDetector()->enabled());
    finger.drag(onScreen({0, 1.5f, -0.8f}), 6, {0, 30});
    EXPECT_TRUE(booth.isCharacterInside);
    EXPECT_EQ(captor.characterCaptured(), mother.interactable());

    finger.tap(tapArea(booth));
    rt.stepSeconds(0.5);
    EXPECT_TRUE(booth.isCurtainOpen);
    EXPECT_NEAR(booth.curtain->transform().localScale().x, 0.2f, 1e-3f);
    EXPECT_TRUE(booth.characterDetector()->enabled());
    EXPECT_TRUE(booth.touchDetector()->enabled());
    // Released by a direct call rather than by a drag; the booth must still notice that its
    // customer has gone.
    captor.ReleaseCapturedCharacter(nullptr);
    EXPECT_FALSE(booth.isCharacterInside);

    // Shut with nobody inside, nobody can be seated through the curtain.
    finger.tap(tapArea(booth));
    rt.stepSeconds(0.5);
    EXPECT_FALSE(booth.touchDetector()->enabled());
    EXPECT_FALSE(booth.characterDetector()->enabled());
}

SceneObject& styles(SceneObject& parent, const char* name) {
    SceneObject& g = parent.createChild(name);
    // The number in the name is the child's index, so equal indices in two groups mean the same
    // style.
    for (int i = 0; i < Mannequin::kStyles; ++i) g.createChild(name + std::to_string(i));
    return g;
}

TEST_F(ShopFixturesTest, MannequinsShowOneFigureInOneStyleFromHeadToToe) {
    // Repeated for six stands because a single one could match by luck; nothing is compared with a
    // fixed style number.
    for (int n = 0; n < 6; ++n) {
        SCOPED_TRACE(n);
        SceneObject& stand = group().createChild("Mannequin" + std::to_string(n));
        stand.setActive(false);
        Mannequin& mannequin = stand.addComponent<Mannequin>();
        for (int figure = 0; figure < 2; ++figure) {
            SceneObject& body = stand.createChild("Figure" + std::to_string(figure));
            // A fresh outfit for each figure, so the leg groups of the skirted one stay null.
            MannequinOutfit o;
            o.mannequinGroup = &body;
            o.topGroup = &styles(body, "Top");
            o.bottomGroup = &styles(body, "Bottom");
            o.sleeveLGroup = &styles(body, "SleeveL");
            o.sleeveRGroup = &styles(body, "SleeveR");
            // The second figure wears skirts: no legs.
            if (figure == 0)
                for (auto [field, name] : {std::pair{&MannequinOutfit::legUpLGroup, "LegUpL"},
                                           {&MannequinOutfit::legUpRGroup, "LegUpR"},
                                           {&MannequinOutfit::legDwLGroup, "LegDwL"},
                                           {&MannequinOutfit::legDwRGroup, "LegDwR"}})
                    o.*field = &styles(body, name);
            mannequin.outfits.push_back(o);
        }
        SceneObject& child = group().createChild("Child" + std::to_string(n));
        child.setActive(false);
        MannequinKids& kid = child.addComponent<MannequinKids>();
        kid.hatGroup = &styles(child, "Hat");
        kid.topGroup = &styles(child, "Top");
        kid.sleeveLGroup = &styles(child, "SleeveL");
        kid.sleeveRGroup = &styles(child, "SleeveR");
        stand.setActive(true);
        child.setActive(true);
        rt.stepFrames(1);

        int shownFigures = 0;
        for (const MannequinOutfit& o : mannequin.outfits) {
            // The hidden figure is skipped, so its styles may be anything.
            if (!o.mannequinGroup->activeSelf()) continue;
            ++shownFigures;
            const int style = shownChild(o.topGroup.get());
            EXPECT_NE(style, -1);
            // Null leg groups are passed over; the groups that exist must agree with the top.
            for (const Weak<SceneObject>& g : {o.bottomGroup, o.sleeveLGroup, o.sleeveRGroup, o.legUpLGroup,
                                               o.legUpRGroup, o.legDwLGroup, o.legDwRGroup})
                if (g) {
                    EXPECT_EQ(shownChild(g.get()), style);
                }
        }
        EXPECT_EQ(shownFigures, 1);
        const int kidStyle = shownChild(kid.hatGroup.get());
        EXPECT_NE(kidStyle, -1);
        for (SceneObject* g : {kid.topGroup.get(), kid.sleeveLGroup.get(), kid.sleeveRGroup.get()})
            EXPECT_EQ(shownChild(g), kidStyle);
    }
}

}  // namespace

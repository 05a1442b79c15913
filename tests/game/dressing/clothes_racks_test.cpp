/*
 * Checks how racks accept, hold and give back garments, and how the storage and the outfit pool
 * choose among their entries. Garments and racks come from DressingWorld, and a frame is stepped
 * after building them so that they have started before anything is hung. Most checks call the rack
 * or the storage directly, while the pull from a rack goes through a simulated finger.
 */
#include <gtest/gtest.h>

#include "dressing_world.h"
#include "game/fixtures/drag_and_drop_from_dress_rack.h"
#include "game/interactables/interactable_drag_and_drop.h"

using namespace engine;
using namespace dressingtest;

namespace {

using Kind = CharacterType;
using Part = CharacterBodyPart;

class ClothesRacksTest : public DressingWorld {
  protected:
    // One flag decides two things: which wearers the shirt fits and which shop's racks it prefers
    // when it is taken off.
    InteractableClothes& shirt(const std::string& name, Vec3 at, bool forKids = false) {
        return garment(name, kShirt, forKids ? Kind::Any_Kid : Kind::Any_Adult, Part::BodyTop, at, forKids);
    }
};

TEST_F(ClothesRacksTest, ARackHangsOnlyGarmentsAndOnlyWhileItHasRoom) {
    ClothesRack& rail = rack("Rail", {0, 3, 2}, 2);
    // A capacity of zero makes a rack that is full from the start, which needs no garments to fill
    // it.
    ClothesRack& none = rack("None", {0, 5, 2}, 0);
    InteractableClothes& a = shirt("A", {1, 1, 0});
    InteractableClothes& b = shirt("B", {2, 1, 0});
    InteractableClothes& c = shirt("C", {3, 1, 0});
    Interactable& hat = charactertest::makeWearable(group(), "Hat", {4, 1, 0}, {.head = true});
    InteractableClothes& notClothes = shirt("Mislabelled", {5, 1, 0});
    // The garment keeps its InteractableClothes component and loses just its type, so the refusal
    // below shows that the component alone does not get it onto a rack.
    notClothes.interactable()->interactableType = InteractableType::Generic;
    rt.stepFrames(1);

    // The same shirt is accepted by the other rack three lines later, so a refusal must leave it
    // fit to be hung elsewhere.
    EXPECT_FALSE(none.OnDragEndedOverThis(*a.interactable()));
    EXPECT_FALSE(rail.OnDragEndedOverThis(hat));
    EXPECT_FALSE(rail.OnDragEndedOverThis(*notClothes.interactable()));
    EXPECT_TRUE(rail.OnDragEndedOverThis(*a.interactable()));
    EXPECT_TRUE(rail.OnDragEndedOverThis(*b.interactable()));
    // Two garments already hang on a rack with room for two, so the third is turned away and must
    // not be marked as stored.
    EXPECT_FALSE(rail.OnDragEndedOverThis(*c.interactable()));
    EXPECT_EQ(rail.actualMembers, 2);
    EXPECT_FALSE(c.isStored);

    // Hung in a row, frozen and untouchable, busy only while they move into place.
    EXPECT_TRUE(a.interactable()->isBusy);
    rt.stepSeconds(0.3);
    EXPECT_FALSE(a.interactable()->isBusy);
    // Places follow the hanging order, with the spacing of 1 that rack() sets: the first garment
    // at x 0, the second at x 1.
    EXPECT_EQ(a.transform().localPosition(), (Vec3{0, 0, 0}));
    EXPECT_EQ(b.transform().localPosition(), (Vec3{1, 0, 0}));
    EXPECT_TRUE(b.interactable()->rigidbody()->isKinematic);
    EXPECT_FALSE(b.interactable()->touchDetector()->enabled());
    EXPECT_FALSE(b.interactable()->surfaceCollider()->enabled());
}

TEST_F(ClothesRacksTest, AFingerOnTheRackTakesTheGarmentHungLastAndCarriesIt) {
    ClothesRack& rail = rack("Rail", {0, 1.5f, 1}, 3);
    SceneObject& touch = rail.object().createChild("Touch");
    // The rack stands at z 1, so this offset brings the touch area to z 0.4, the depth of the
    // point pressed below.
    touch.transform().setLocalPosition({0, 0, -0.6f});
    touch.addComponent<BoxCollider2D>().size = {3, 1};
    touch.addComponent<DragAndDropFromDressRack>().clothesRack = &rail;
    InteractableClothes& first = shirt("First", {1, 1, 0});
    InteractableClothes& last = shirt("Last", {2, 1, 0});
    rt.stepFrames(1);
    ASSERT_TRUE(rail.OnDragEndedOverThis(*first.interactable()));
    // As a garment worn once comes back: parked with its colliders off.
    last.interactable()->betweenInteractablesCollider()->setEnabled(false);
    ASSERT_TRUE(rail.OnDragEndedOverThis(*last.interactable()));
    rt.stepSeconds(0.3);

    finger.press(onScreen({0, 1.5f, 0.4f}));
    finger.moveBy(4, {0, 20});
    EXPECT_FALSE(last.isStored);
    EXPECT_TRUE(first.isStored);
    EXPECT_EQ(rail.actualMembers, 1);
    EXPECT_TRUE(last.interactable()->dragAndDrop()->IsDragging);
    EXPECT_EQ(last.object().parent(), &room->object());
    // The rack's touch rests a moment so one pull takes one garment.
    EXPECT_FALSE(touch.activeSelf());
    finger.release();
    // Long enough for the rack's touch to come back; the garment has been let go by then and must
    // be free and solid again.
    rt.stepSeconds(0.4);
    EXPECT_TRUE(touch.activeSelf());
    EXPECT_FALSE(last.interactable()->rigidbody()->isKinematic);
    EXPECT_TRUE(last.interactable()->betweenInteractablesCollider()->enabled());
}

TEST_F(ClothesRacksTest, TakenOffClothesGoToTheirOwnShopsRacksFirstThenAnyWithRoom) {
    struct Case {
        bool kidsClothes;
        bool adultRacksFull;
        bool kidRacksFull;
        const char* hungOn;
    };
    const Case cases[] = {
        {false, false, false, "Adult"},
        {true, false, false, "Kid"},
        {false, true, false, "Kid"},
        {true, false, true, "Adult"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        // Racks of earlier cases stay in the scene, but with the lists emptied the storage can
        // choose only among the four made for this case.
        storage->adultClothesRacks.clear();
        storage->kidClothesRacks.clear();
        // Raises each case by two units, to y 3, 5, 7 and 9, so that its racks do not overlap
        // those left from the case before.
        const float y = 3.0f + 2.0f * n++;
        // The first rack of each list is full; the second takes it unless its list is full too.
        ClothesRack& fullAdult = rack("FullAdult", {-4, y, 2}, 0);
        // Capacity 0 stands for a full rack. In the third case both adult racks get 0, so an adult
        // shirt has to end on the second kid rack.
        ClothesRack& adult = rack("Adult", {0, y, 2}, c.adultRacksFull ? 0 : 2);
        ClothesRack& fullKid = rack("FullKid", {4, y, 2}, 0, true);
        ClothesRack& kid = rack("Kid", {8, y, 2}, c.kidRacksFull ? 0 : 2, true);
        InteractableClothes& garment = shirt("Shirt", {1, 1, 0}, c.kidsClothes);
        rt.stepFrames(1);
        EXPECT_TRUE(storage->StoreInAvailableRack(garment));
        ClothesRack& expected = std::string(c.hungOn) == "Adult" ? adult : kid;
        EXPECT_TRUE(hanging(garment, expected));
        // The full racks are listed first, so this shows that they were passed over and not filled
        // beyond their capacity.
        EXPECT_EQ(fullAdult.actualMembers + fullKid.actualMembers, 0);
    }
}

TEST_F(ClothesRacksTest, ThePoolHidesItsTemplatesAndTheFirstOfATypeWins) {
    // A second outfit with a type the pool already has; its different object name tells which of
    // the two a lookup returned.
    SceneObject& second = pool->object().createChild("SecondShirt");
    second.addComponent<Outfit>().outfitType = OutfitType::AdultShirt1;
    pool->outfits.emplace_back(second.getComponent<Outfit>());
    rt.stepFrames(1);
    EXPECT_EQ(pool->GetOutfit(OutfitType::AdultShirt1)->object().name(), "AdultShirt1");
    // A type with no outfit in the pool gives null.
    EXPECT_EQ(pool->GetOutfit(OutfitType::AdultDress9), nullptr);
    for (int i = 0; i < pool->object().childCount(); ++i) EXPECT_FALSE(pool->object().child(i).activeSelf());
}

}  // namespace

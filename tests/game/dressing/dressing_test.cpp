/*
 * Checks what happens when clothes and hats are put on, replaced and taken off, from the rules on
 * who may wear what to the pictures shown on dock buttons. A garment is dropped straight on the
 * head receiver; the character's look then shows pieces borrowed from the shared pool, and the
 * garment object itself stays hidden under its wearer. What it replaces goes to a rack with room,
 * or free into the wearer's room. The pool holds one set of pieces for an outfit type, so the
 * characters in a test compete for them.
 */
#include <gtest/gtest.h>

#include "dressing_world.h"
#include "game/characters/capture_character.h"
#include "game/characters/character_animations_base.h"
#include "game/characters/character_receiver.h"
#include "game/characters/outfit_part.h"
#include "game/dock/button_hat.h"
#include "game/dock/button_hats_pool.h"

using namespace engine;
using namespace dressingtest;

namespace {

using Kind = CharacterType;
using Part = CharacterBodyPart;

class DressingTest : public DressingWorld {};

TEST_F(DressingTest, EachKindWearsOnlyWhatItsGarmentFits) {
    struct Case {
        CharacterType fits;
        CharacterType wearer;
        bool worn;
    };
    const Case cases[] = {
        {Kind::Any_Adult, Kind::Adult_Male, true},
        {Kind::Any_Adult, Kind::Adult_Female, true},
        {Kind::Any_Adult, Kind::Kid_Male, false},
        {Kind::Any_Kid, Kind::Adult_Female, false},
        {Kind::Any_Kid, Kind::Kid_Female, true},
        {Kind::Baby, Kind::Baby, true},
        {Kind::Baby, Kind::Kid_Male, false},
        {Kind::Any_Kid, Kind::Baby, false},
        {Kind::Any_GrownUp, Kind::Adult_Male, true},
        {Kind::Any_GrownUp, Kind::Kid_Male, true},
        {Kind::Any, Kind::Dog, false},
    };
    float x = 0;
    for (const Case& c : cases) {
        // Packs both kinds into one number, so a failure message tells which row of the table it
        // belongs to.
        SCOPED_TRACE(static_cast<int>(c.fits) * 100 + static_cast<int>(c.wearer));
        // The dog comes from the plain character helper, since dressable() would look for the arm,
        // body and leg pivots of a human rig.
        Character& wearer = c.wearer == Kind::Dog
                                ? charactertest::makeCharacter(group(), "Dog", Kind::Dog, {x, 1, 0})
                                : dressable("Wearer", c.wearer, CharacterJob::Father, {x, 1, 0});
        InteractableClothes& shirt = garment("Shirt", kShirt, c.fits, Part::BodyTop, {x + 1, 2, 0});
        rt.stepFrames(1);
        // A dog has no rig to show clothes on, whatever the garment's mask says.
        const bool taken = dropOnHead(shirt, wearer);
        EXPECT_EQ(taken, c.worn);
        // A worn garment is switched off, because the pieces on the body stand in for it; a
        // refused one stays visible.
        EXPECT_EQ(shirt.object().activeSelf(), !c.worn);
        // The look may be null, as for a character without a rig for clothes, so the check on the
        // worn top is skipped then.
        if (CharacterLook* look = wearer.characterLook()) {
            EXPECT_EQ(look->characterClothesTop() != nullptr, c.worn);
        }
        // Moves the next wearer and garment clear of this pair, which stays in the scene.
        x += 4;
    }
}

TEST_F(DressingTest, ADressTakesOffShirtAndTrousersAndAShirtBringsBackTheDefaultShorts) {
    ClothesRack& rail = rack("Rail", {0, 3, 2}, 4);
    Character& mother = dressable("Mother", Kind::Adult_Female, CharacterJob::Mother, {0, 1, 0});
    InteractableClothes& shirt = garment("Shirt", kShirt, Kind::Any_Adult, Part::BodyTop, {2, 2, 0});
    InteractableClothes& trousers =
        garment("Trousers", kTrousers, Kind::Any_Adult, Part::BodyBottom, {3, 2, 0});
    InteractableClothes& dress = garment("Dress", kDress, Kind::Any_Adult, Part::WholeBody, {4, 2, 0});
    InteractableClothes& shirt2 = garment("Shirt2", kShirt, Kind::Any_Adult, Part::BodyTop, {5, 2, 0});
    rt.stepFrames(1);

    ASSERT_TRUE(dropOnHead(shirt, mother));
    ASSERT_TRUE(dropOnHead(trousers, mother));
    EXPECT_EQ(piece(mother, Slot::BodyUp), "AdultShirt1.bodyUp");
    // The trousers' own lower leg is showing, so the checks after the dress can tell that it was
    // really removed.
    EXPECT_EQ(piece(mother, Slot::RightLegDown), "AdultPants1.legDownRight");
    EXPECT_FALSE(showsDefaultTop(mother));
    EXPECT_FALSE(showsDefaultBottom(mother));
    // The garment travels with its wearer as a child object, which is how it can be found again
    // when it is taken off.
    EXPECT_EQ(shirt.object().parent(), &mother.object());

    ASSERT_TRUE(dropOnHead(dress, mother));
    EXPECT_TRUE(hanging(shirt, rail));
    EXPECT_TRUE(hanging(trousers, rail));
    EXPECT_EQ(piece(mother, Slot::BodyUp), "AdultDress1.bodyUp");
    EXPECT_EQ(piece(mother, Slot::Pelvis), "AdultDress1.pelvis");
    // The dress brings no leg pieces, so anything left in these slots would be a remnant of the
    // trousers.
    for (Slot bare : {Slot::LeftLegUp, Slot::LeftLegDown, Slot::RightLegUp, Slot::RightLegDown})
        EXPECT_EQ(piece(mother, bare), "") << bare;
    EXPECT_FALSE(showsDefaultTop(mother));
    EXPECT_FALSE(showsDefaultBottom(mother));
    // A one-piece counts as the top and leaves the bottom empty, even though it covers the pelvis
    // and hides the default shorts.
    EXPECT_EQ(mother.characterLook()->characterClothesTop(), &dress);
    EXPECT_EQ(mother.characterLook()->characterClothesBottom(), nullptr);
    // The pieces the dress replaced went home to the pool.
    EXPECT_EQ(pool->GetOutfit(OutfitType::AdultPants1)->legDownLeft->parent(),
              &pool->GetOutfit(OutfitType::AdultPants1)->object());

    rt.stepFrames(20);
    ASSERT_TRUE(dropOnHead(shirt2, mother));
    EXPECT_TRUE(hanging(dress, rail));
    EXPECT_EQ(piece(mother, Slot::BodyUp), "AdultShirt1.bodyUp");
    // The shirt has no pelvis piece, so the one from the dress must go too; with nothing left
    // below, the default shorts return.
    EXPECT_EQ(piece(mother, Slot::Pelvis), "");
    EXPECT_FALSE(showsDefaultTop(mother));
    EXPECT_TRUE(showsDefaultBottom(mother));
    // Shirt, trousers and dress hang here, while the second shirt is being worn: three garments on
    // a rack for four.
    EXPECT_EQ(rail.actualMembers, 3);
}

TEST_F(DressingTest, ShortsClearTheLowerLegsAndPelvisOfTrousersAndAShirtLeavesThemAlone) {
    rack("Rail", {0, 3, 2}, 4);
    Character& father = dressable("Father", Kind::Adult_Male, CharacterJob::Father, {0, 1, 0});
    InteractableClothes& trousers =
        garment("Trousers", kTrousers, Kind::Any_Adult, Part::BodyBottom, {2, 2, 0});
    InteractableClothes& shirt = garment("Shirt", kShirt, Kind::Any_Adult, Part::BodyTop, {3, 2, 0});
    InteractableClothes& shorts = garment("Shorts", kShorts, Kind::Any_Adult, Part::BodyBottom, {4, 2, 0});
    rt.stepFrames(1);
    ASSERT_TRUE(dropOnHead(trousers, father));
    ASSERT_TRUE(dropOnHead(shirt, father));
    // The shirt went on after the trousers and must not have disturbed any of their pieces.
    EXPECT_EQ(piece(father, Slot::Pelvis), "AdultPants1.pelvis");
    EXPECT_EQ(piece(father, Slot::LeftLegDown), "AdultPants1.legDownLeft");
    // Worn trousers are an inactive child of the father until something replaces them.
    EXPECT_TRUE(trousers.object().parent() == &father.object() && !trousers.object().activeSelf());

    ASSERT_TRUE(dropOnHead(shorts, father));
    EXPECT_EQ(piece(father, Slot::LeftLegUp), "AdultShorts1.legUpLeft");
    EXPECT_EQ(piece(father, Slot::RightLegUp), "AdultShorts1.legUpRight");
    // The shorts bring upper legs only. Replacing the trousers therefore has to clear the slots
    // that the shorts do not fill, and not merely overwrite those they do.
    for (Slot bare : {Slot::Pelvis, Slot::LeftLegDown, Slot::RightLegDown})
        EXPECT_EQ(piece(father, bare), "") << bare;
    EXPECT_EQ(piece(father, Slot::BodyUp), "AdultShirt1.bodyUp");
    // Changing the bottom leaves the top in place, both as a shown piece and as the garment the
    // look remembers.
    EXPECT_EQ(father.characterLook()->characterClothesTop(), &shirt);
    EXPECT_TRUE(trousers.isStored);
}

TEST_F(DressingTest, ANewBottomOrOnePieceDropsASonsOrDaughtersPelvisFirst) {
    struct Case {
        CharacterJob job;
        // None of the second garments has a pelvis piece, so a pelvis still showing at the end can
        // only be the one from the first trousers.
        const OutfitPieces* second;
        Part part;
        bool pelvisKept;
    };
    const Case cases[] = {
        {CharacterJob::Son, &kKidLegsOnly, Part::BodyBottom, false},
        {CharacterJob::Daughter, &kKidLegsOnly, Part::BodyBottom, false},
        {CharacterJob::Daughter, &kKidShirt, Part::BodyTop, true},
        // A grown-up's pelvis stays under trousers that bring none.
        {CharacterJob::Father, &kKidLegsOnly, Part::BodyBottom, true},
    };
    rack("Rail", {0, 3, 2}, 8);
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.job));
        // The kind is the same in all four cases and just the job changes, so the different
        // outcomes must come from the job.
        Character& kid = dressable("Kid", Kind::Kid_Female, c.job, {x, 1, 0});
        InteractableClothes& first =
            garment("Trousers", kTrousers, Kind::Any, Part::BodyBottom, {x + 1, 2, 0});
        InteractableClothes& second = garment("Second", *c.second, Kind::Any, c.part, {x + 2, 2, 0});
        rt.stepFrames(1);
        ASSERT_TRUE(dropOnHead(first, kid));
        ASSERT_TRUE(dropOnHead(second, kid));
        // Compares with the exact piece name: an empty slot and a foreign piece both count as not
        // kept.
        EXPECT_EQ(piece(kid, Slot::Pelvis) == "AdultPants1.pelvis", c.pelvisKept);
        // Hand the borrowed pieces back for the next case.
        kid.characterLook()->ResetClothes();
        x += 4;
    }
}

TEST_F(DressingTest, DressingCheersUnlessTheSeatForbidsIt) {
    // Both clips have names of their own, so the general cheer and the mother's reaction can be
    // told apart in the list of started clips.
    sceneSound->OnSuccess = interactabletest::makeClip("success");
    sceneSound->MotherChangeClothes = interactabletest::makeClip("mother-clothes");
    for (bool seatedStill : {false, true}) {
        SCOPED_TRACE(seatedStill);
        // The seated mother gets a place six units away from the first one, who remains in the
        // scene.
        const float x = seatedStill ? 6.0f : 0.0f;
        Character& mother = dressable("Mother", Kind::Adult_Female, CharacterJob::Mother, {x, 1, 0});
        InteractableClothes& dress =
            garment("Dress", kDress, Kind::Any_Adult, Part::WholeBody, {x + 2, 2, 0});
        if (seatedStill) {
            CaptureCharacter& seat = charactertest::makeSeat(group(), "Seat", {x, 0.5f, 0});
            // With this off, the seat keeps control of the sitter's animation, so dressing must
            // not switch her to DRESS.
            seat.allowAnimationChanges = false;
            // She has to come to rest before she is offered to the seat.
            settle();
            ASSERT_TRUE(seat.OnDragEndedOverThis(*mother.interactable()));
        }
        rt.stepFrames(1);
        // Called for its effect and not its result: it clears the clips started so far, so that
        // the later list holds just those that dressing caused.
        startedClipNames();
        ASSERT_TRUE(dropOnHead(dress, mother));
        EXPECT_EQ(mother.characterAnimation()->actualAnimation() == CharacterAnimation::DRESS, !seatedStill);
        rt.stepSeconds(0.7f);
        std::vector<std::string> heard = startedClipNames();
        // The success clip is expected in both passes; the seat holds back the animation and the
        // mother's own clip, not this one.
        EXPECT_NE(std::find(heard.begin(), heard.end(), "success"), heard.end());
        EXPECT_EQ(std::find(heard.begin(), heard.end(), "mother-clothes") != heard.end(), !seatedStill);
        // Wearing switched the dress off, so it is made active by hand before the look lets go of
        // it.
        dress.object().setActive(true);
        mother.characterLook()->ResetClothes();
    }
}

TEST_F(DressingTest, TwoCharactersInTheSameOutfitTypeDoNotTakeEachOthersPieces) {
    rack("Rail", {0, 3, 2}, 4);
    Character& father = dressable("Father", Kind::Adult_Male, CharacterJob::Father, {0, 1, 0});
    Character& mother = dressable("Mother", Kind::Adult_Female, CharacterJob::Mother, {4, 1, 0});
    InteractableClothes& fathersShirt = garment("ShirtA", kShirt, Kind::Any_Adult, Part::BodyTop, {2, 2, 0});
    InteractableClothes& mothersShirt = garment("ShirtB", kShirt, Kind::Any_Adult, Part::BodyTop, {6, 2, 0});
    InteractableClothes& dress = garment("Dress", kDress, Kind::Any_Adult, Part::WholeBody, {7, 2, 0});
    rt.stepFrames(1);
    // The father borrows the pool's single set of shirt pieces first, and the mother's shirt of
    // the same type then takes it over.
    ASSERT_TRUE(dropOnHead(fathersShirt, father));
    ASSERT_TRUE(dropOnHead(mothersShirt, mother));
    // The pool has one shirt: the mother wears it now; the father changing clothes leaves it on her.
    ASSERT_TRUE(dropOnHead(dress, father));
    EXPECT_EQ(piece(mother, Slot::BodyUp), "AdultShirt1.bodyUp");
    // The name alone would not show where the piece hangs, so its parent is checked as well: still
    // a body pivot, not the pool.
    EXPECT_EQ(slot(mother, Slot::BodyUp)->parent()->name(), "Pivot_Body");
}

TEST_F(DressingTest, AGarmentTakenOffWithEveryRackFullLandsFreeAtTheCharactersFeet) {
    // Room for one garment, which the shorts take below; no other rack exists, so the shirt has
    // nowhere to go.
    ClothesRack& full = rack("Full", {0, 3, 2}, 1);
    InteractableClothes& hung = garment("Hung", kShorts, Kind::Any_Adult, Part::BodyBottom, {0, 3, 2});
    Character& father = dressable("Father", Kind::Adult_Male, CharacterJob::Father, {4, 1, 0});
    InteractableClothes& shirt = garment("Shirt", kShirt, Kind::Any_Adult, Part::BodyTop, {6, 2, 0});
    InteractableClothes& dress = garment("Dress", kDress, Kind::Any_Adult, Part::WholeBody, {7, 2, 0});
    rt.stepFrames(1);
    ASSERT_TRUE(full.OnDragEndedOverThis(*hung.interactable()));
    ASSERT_TRUE(dropOnHead(shirt, father));
    // The dress replaces the shirt, and the drop succeeds although the shirt finds no rack: full
    // racks do not stop a character from changing.
    ASSERT_TRUE(dropOnHead(dress, father));

    EXPECT_TRUE(shirt.object().activeSelf());
    EXPECT_FALSE(shirt.isStored);
    EXPECT_EQ(shirt.object().parent(), &room->object());
    // The reverse of the state on a rack, where touch and surface colliders are off and the body
    // is kinematic. Without this the shirt would lie in the room and could not be picked up.
    EXPECT_TRUE(shirt.interactable()->touchDetector()->enabled());
    EXPECT_TRUE(shirt.interactable()->surfaceCollider()->enabled());
    EXPECT_FALSE(shirt.interactable()->rigidbody()->isKinematic);
}

// A view can show a second room behind the one on screen: what its characters take off lands in
// their room, not in the shown one.
TEST_F(DressingTest, AGarmentTakenOffInTheRoomBehindTheShownOneLandsInThatRoom) {
    SceneObject& inside = rt.createObject("Inside");
    inside.addComponent<RoomController>();
    Character& father = dressable("Father", Kind::Adult_Male, CharacterJob::Father, {4, 1, 0});
    // Moved before the first frame, so the father belongs to the inner room from the moment he
    // starts.
    father.transform().setParent(&inside.transform(), true);
    InteractableClothes& shirt = garment("Shirt", kShirt, Kind::Any_Adult, Part::BodyTop, {6, 2, 0});
    InteractableClothes& dress = garment("Dress", kDress, Kind::Any_Adult, Part::WholeBody, {7, 2, 0});
    rt.stepFrames(1);
    ASSERT_TRUE(dropOnHead(shirt, father));
    ASSERT_TRUE(dropOnHead(dress, father));  // no rack anywhere: the shirt drops free
    // The clothes were made in the shown room's group, so this parent can only come from the room
    // of the character who took the shirt off.
    EXPECT_EQ(shirt.object().parent(), &inside);
}

TEST_F(DressingTest, ADockButtonsCopyWearsPicturesOfTheHatAndClothesAndTakesNothingOff) {
    SceneObject& buttonPoolObject = rt.createObject("ButtonClothesPool");
    // A dress template with the same outfit type as the real one but other piece names, so the
    // name in a slot tells which pool it came from.
    SceneObject& dressTemplate = buttonPoolObject.createChild("ButtonDress");
    SceneObject& dressBody = dressTemplate.createChild("ButtonDress.bodyUp");
    dressBody.addComponent<OutfitPart>();
    Outfit& buttonDress = dressTemplate.addComponent<Outfit>();
    buttonDress.outfitType = OutfitType::AdultDress1;
    buttonDress.bodyUp = &dressBody;
    // The pool component is added once its template is complete, in the same order as the
    // DressingWorld constructor uses for the main pool.
    SceneController::instance()->buttonClothesPool = &buttonPoolObject.addComponent<ClothesPool>();
    SceneObject& hatPictures = rt.createObject("ButtonHats");
    ButtonHat& picture = hatPictures.createChild("SunHatPicture").addComponent<ButtonHat>();
    SceneController::instance()->buttonHatsPool = &hatPictures.addComponent<ButtonHatsPool>();

    Character& mother = dressable("Mother", Kind::Adult_Female, CharacterJob::Mother, {0, 1, 0});
    Character& copy = dressable("Copy", Kind::Adult_Female, CharacterJob::Mother, {4, 1, 0});
    // Set before the look is copied, because it decides that the copy is dressed from the button
    // pools and not from the real ones.
    copy.characterLook()->isCharacterButton = true;
    InteractableClothes& dress = garment("Dress", kDress, Kind::Any_Adult, Part::WholeBody, {2, 2, 0});
    Interactable& hat =
        charactertest::makeWearable(group(), "SunHat", {3, 2, 0}, {.head = true, .hand = false});
    // An offset unlike zero, so the later check proves that the picture took over the hat's own
    // position on the head.
    hat.wearable()->PositionOnWearingHead = {0, 0.3f, 0};
    // The link by which the pool finds the picture that belongs to a worn hat.
    picture.originalHat = hat.wearable();
    rt.stepFrames(1);
    ASSERT_TRUE(dropOnHead(dress, mother));
    ASSERT_TRUE(mother.HeadReceiver->object().getComponent<CharacterReceiver>()->OnDragEndedOverThis(hat));

    copy.characterLook()->CopyLook(*mother.characterLook());
    EXPECT_EQ(piece(copy, Slot::BodyUp), "ButtonDress.bodyUp");
    // Copying the look must not pull the real pieces off the mother, which would happen if both
    // drew on the same pool.
    EXPECT_EQ(piece(mother, Slot::BodyUp), "AdultDress1.bodyUp");
    EXPECT_FALSE(showsDefaultTop(copy));
    EXPECT_EQ(picture.object().parent(), copy.characterLook()->pivotHead());
    EXPECT_EQ(picture.transform().localPosition(), (Vec3{0, 0.3f, 0}));
    // The real dress stays on the mother.
    EXPECT_EQ(dress.object().parent(), &mother.object());
    // The copy remembers the mother's dress as its top without owning it: the garment's parent is
    // still the mother.
    EXPECT_EQ(copy.characterLook()->characterClothesTop(), &dress);

    // Copying a bare-headed look puts the picture back where it came from.
    Character& father = dressable("Father", Kind::Adult_Male, CharacterJob::Father, {8, 1, 0});
    // Lets the father start, so there is a finished look in default clothes and without a hat to
    // copy from.
    rt.stepFrames(1);
    copy.characterLook()->CopyLook(*father.characterLook());
    EXPECT_EQ(picture.object().parent(), &hatPictures);
    EXPECT_TRUE(showsDefaultTop(copy));
}

TEST_F(DressingTest, AHatPoolLoadedFromASceneFileKeepsItsActivePicturesOutOfSight) {
    // Two pictures name the same hat, and the inactive one is listed first. A pool that took any
    // child would return the spare, so the order matters to this test.
    Scene* scene = interactabletest::loadLiveScene(rt, "Shop", R"({"objects": [
        {"name": "Hat", "components": [{"type": "RigidBody"}, {"type": "Interactable"}, {"type": "InteractableWearable"}],
         "children": [{"name": "View"}]},
        {"name": "ButtonHats", "components": [{"type": "ButtonHatsPool"}], "children": [
            {"name": "Spare", "active": false, "components": [{"type": "ButtonHat", "fields": {"originalHat": "Hat"}}]},
            {"name": "HatPicture", "components": [{"type": "ButtonHat", "fields": {"originalHat": "Hat"}}]}]}]})",
                                                   "hats.scene");
    ASSERT_NE(scene, nullptr);
    rt.stepFrames(1);
    SceneObject& pool = *scene->findByPath("ButtonHats");
    SceneObject& picture = *scene->findByPath("ButtonHats/HatPicture");
    const auto* hat = scene->findByPath("Hat")->getComponent<InteractableWearable>();
    EXPECT_EQ(pool.getComponent<ButtonHatsPool>()->GetHat(hat), picture.getComponent<ButtonHat>());
    // The inactive spare is left out, so the pool holds one picture although it has two children.
    EXPECT_EQ(pool.getComponent<ButtonHatsPool>()->hats.size(), 1u);
    // The pool is remembered as the picture's home, the place to which it returns after it has
    // been on a head.
    EXPECT_EQ(picture.getComponent<ButtonHat>()->originalParent.get(), &pool);
    EXPECT_FALSE(picture.activeSelf());
}

TEST_F(DressingTest, OnItsDockButtonACharacterWearsThePictureOfItsHatAndOffTheDockTheHatItself) {
    SceneObject& hatPictures = rt.createObject("ButtonHats");
    ButtonHat& picture = hatPictures.createChild("SunHatPicture").addComponent<ButtonHat>();
    SceneController::instance()->buttonHatsPool = &hatPictures.addComponent<ButtonHatsPool>();
    SceneObject& buttonView = rt.createObject("ButtonView");
    Character& mother = dressable("Mother", Kind::Adult_Female, CharacterJob::Mother, {0, 1, 0});
    CharacterReceiver& head = *mother.HeadReceiver->object().getComponent<CharacterReceiver>();
    // Makes hats for the head only, two units apart in use: one will have a picture in the pool
    // and the other will not.
    auto hat = [&](const char* name, float x) -> Interactable& {
        return charactertest::makeWearable(group(), name, {x, 2, 0}, {.head = true, .hand = false});
    };
    Interactable& sunHat = hat("SunHat", 3);
    Interactable& crown = hat("Crown", 5);
    sunHat.wearable()->PositionOnWearingHead = {0, 0.3f, 0};
    picture.originalHat = sunHat.wearable();
    rt.stepFrames(1);
    EXPECT_FALSE(picture.object().activeSelf()) << "the pool shows its pictures only on heads";
    ASSERT_TRUE(head.OnDragEndedOverThis(sunHat));

    // It leaves the dock pulled out by a finger, or put back in its location.
    const std::pair<const char*, void (Character::*)()> ways[] = {
        {"pulled out", &Character::OnCharacterPulledFromDock},
        {"restored", &Character::RestoreCharacterFromDock},
    };
    for (const auto& [way, leave] : ways) {
        SCOPED_TRACE(way);
        // The hat stays on the head between the passes, so the second also shows that the swap to
        // the picture can be repeated.
        mother.SetCharacterInSelectionBar(buttonView);
        EXPECT_EQ(picture.object().parent(), mother.characterLook()->pivotHead());
        EXPECT_TRUE(picture.object().activeSelf());
        EXPECT_EQ(picture.transform().localPosition(), (Vec3{0, 0.3f, 0}));
        // Just the hat's view is hidden. The hat is still the one the mother wears, as the next
        // check shows, so the game's idea of her clothing does not change on the dock.
        EXPECT_FALSE(sunHat.view()->activeSelf());
        EXPECT_EQ(mother.GetHat(), sunHat.wearable());

        (mother.*leave)();
        EXPECT_EQ(picture.object().parent(), &hatPictures);
        EXPECT_FALSE(picture.object().activeSelf());
        EXPECT_TRUE(sunHat.view()->activeSelf());
    }

    // A hat that leaves the head on the dock is seen again, never lost out of sight.
    mother.SetCharacterInSelectionBar(buttonView);
    // The hat comes off while its view is hidden and its picture is on the head, so the release
    // has to undo both.
    sunHat.wearable()->ReleaseFromWearing(false);
    EXPECT_TRUE(sunHat.view()->activeSelf());
    EXPECT_EQ(picture.object().parent(), &hatPictures);
    // Takes her off the dock, so that putting her there again below starts afresh with the other
    // hat.
    mother.OnCharacterPulledFromDock();

    // A hat with no picture in the pool goes onto the dock as it is, not hidden.
    ASSERT_TRUE(head.OnDragEndedOverThis(crown));
    mother.SetCharacterInSelectionBar(buttonView);
    EXPECT_TRUE(crown.view()->activeSelf());
    EXPECT_EQ(picture.object().parent(), &hatPictures);
    // No picture is noted for the crown, so there is nothing to put back when she leaves the dock.
    EXPECT_EQ(mother.characterLook()->buttonHat.get(), nullptr);
}

}  // namespace

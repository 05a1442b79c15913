/*
 * Hands items straight to a character's receivers, without a finger or a drag, and checks who
 * accepts what. A drop goes through the receiver of one body part, which either lets the character
 * wear the item, leaves the decision to the item's own behaviour, or refuses. The tests then
 * compare the returned answer with the state of the character and of the item, so that a refusal
 * that still changes something is caught.
 */
#include <gtest/gtest.h>

#include "character_world.h"
#include "game/characters/character_receiver.h"
#include "game/characters/interactable_with_character.h"

using namespace engine;
using namespace charactertest;

namespace {

// Relies on the child names that makeCharacter gives its receivers. Whatever is not an arm or the
// head ends up at BodyReceiver, so WholeBody needs no test of its own.
CharacterReceiver& receiverOf(Character& character, CharacterBodyPart part) {
    const char* name = part == CharacterBodyPart::LeftArm    ? "LeftArmReceiver"
                       : part == CharacterBodyPart::RightArm ? "RightArmReceiver"
                       : part == CharacterBodyPart::Head     ? "HeadReceiver"
                                                             : "BodyReceiver";
    return *character.object().findChild(name)->getComponent<CharacterReceiver>();
}

// True means that the receiver took the item.
bool drop(Interactable& item, Character& character, CharacterBodyPart part) {
    return receiverOf(character, part).OnDragEndedOverThis(item);
}

// Food and the like: remembers what it heard and answers the head's drop as told.
class HeadHandler : public InteractableWithCharacter {
    SUNNY_COMPONENT(HeadHandler)
  public:
    // Refuses until a test sets it to true.
    bool answer = false;
    // Kept in call order and with the character's name, so one comparison covers which calls came,
    // for whom and in what sequence.
    std::vector<std::string> heard;
    void OnDraggingOverCharacter(Character& c) override { heard.push_back("over:" + c.object().name()); }
    void OnDraggingExitCharacter(Character& c) override { heard.push_back("exit:" + c.object().name()); }
    bool OnReleasedOnCharacter(Character& c) override {
        heard.push_back("released:" + c.object().name());
        return answer;
    }
};

enum class Item { HandToy, BabyToy, Hat, Apron, Pacifier };

// Holding in a hand is on unless switched off, which is why the hat, the apron and the pacifier
// clear it and the two toys do not.
WearableOptions optionsOf(Item item) {
    switch (item) {
        case Item::HandToy:
            return {};
        case Item::BabyToy:
            return {.babyCanCatchIt = true};
        case Item::Hat:
            return {.head = true, .hand = false};
        case Item::Apron:
            return {.hand = false, .body = true};
        case Item::Pacifier:
            // Differs from the apron only in babyCanCatchIt, and that turns the result round: the
            // baby takes the pacifier and refuses the apron, while an adult takes the apron and
            // refuses the pacifier.
            return {.hand = false, .body = true, .babyCanCatchIt = true};
    }
    return {};
}

class CharacterDropTest : public CharacterWorld {};

TEST_F(CharacterDropTest, EachBodyPartTakesOnlyWhatItsKindMayHold) {
    using P = CharacterBodyPart;
    using K = CharacterType;
    struct Case {
        K kind;
        Item item;
        P part;
        bool taken;
    };
    // For hands the baby flag only widens the choice: an adult woman still takes BabyToy. On the
    // body it narrows it, as the pacifier rows show. The dog accepts nothing here but the hat.
    const Case cases[] = {
        {K::Adult_Male, Item::HandToy, P::LeftArm, true},
        {K::Adult_Male, Item::HandToy, P::RightArm, true},
        {K::Adult_Male, Item::HandToy, P::Head, false},
        {K::Adult_Male, Item::HandToy, P::WholeBody, false},
        {K::Kid_Female, Item::HandToy, P::RightArm, true},
        {K::Baby, Item::HandToy, P::LeftArm, false},
        {K::Baby, Item::BabyToy, P::LeftArm, true},
        {K::Baby, Item::BabyToy, P::RightArm, true},
        {K::Adult_Female, Item::BabyToy, P::LeftArm, true},
        {K::Dog, Item::BabyToy, P::LeftArm, false},
        {K::Dog, Item::HandToy, P::WholeBody, false},
        {K::Adult_Male, Item::Hat, P::Head, true},
        {K::Adult_Male, Item::Hat, P::LeftArm, false},
        {K::Kid_Male, Item::Hat, P::Head, true},
        {K::Baby, Item::Hat, P::Head, true},
        {K::Dog, Item::Hat, P::Head, true},
        {K::Adult_Female, Item::Apron, P::WholeBody, true},
        {K::Kid_Male, Item::Apron, P::WholeBody, true},
        {K::Baby, Item::Apron, P::WholeBody, false},
        {K::Baby, Item::Pacifier, P::WholeBody, true},
        {K::Adult_Male, Item::Pacifier, P::WholeBody, false},
        {K::Kid_Female, Item::Pacifier, P::WholeBody, false},
        {K::Dog, Item::Pacifier, P::WholeBody, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        // Nothing is destroyed between the cases, so the running number keeps the names apart and
        // sets the pairs 3 units from each other: case 4 stands at x = 12.
        Character& character = makeCharacter(rt, "C" + std::to_string(n), c.kind, {n * 3.0f, 0, 0});
        Interactable& item = makeWearable(rt, "I" + std::to_string(n), {n * 3.0f, 2, 0}, optionsOf(c.item));
        ++n;
        rt.stepFrames(1);
        EXPECT_EQ(drop(item, character, c.part), c.taken);
        // Compared with the expected answer in both directions: an accepted item must be in the
        // slot and know that it is worn, a refused one must be neither.
        EXPECT_EQ(character.GetWearable(c.part) == item.wearable(), c.taken);
        EXPECT_EQ(item.wearable()->IsWeared(), c.taken);
    }
}

TEST_F(CharacterDropTest, BusyItemsAndHandItemsOfAHeldCharacterAreRefused) {
    Character& father = makeCharacter(rt, "Father", CharacterType::Adult_Male, {});
    Interactable& toy = makeWearable(rt, "Toy", {0, 2, 0}, {});
    Interactable& hat = makeWearable(rt, "Hat", {1, 2, 0}, {.head = true, .hand = false});
    rt.stepFrames(1);
    toy.SetBusy(true);
    EXPECT_FALSE(drop(toy, father, CharacterBodyPart::LeftArm));
    // Cleared again so that the next refusal can only come from CanCatchInteractables.
    toy.SetBusy(false);
    // A seat that keeps hands still still lets a hat on.
    father.CanCatchInteractables = false;
    EXPECT_FALSE(drop(toy, father, CharacterBodyPart::LeftArm));
    EXPECT_TRUE(drop(hat, father, CharacterBodyPart::Head));
    father.CanCatchInteractables = true;
    // The same toy and the same hand as in the two refusals: neither may have left the toy busy or
    // the hand occupied.
    EXPECT_TRUE(drop(toy, father, CharacterBodyPart::LeftArm));
}

TEST_F(CharacterDropTest, OnlyTheHeadAsksTheItemsOwnBehaviourAndItsAnswerDecides) {
    Character& father = makeCharacter(rt, "Father", CharacterType::Adult_Male, {});
    Character& dog = makeCharacter(rt, "Dog", CharacterType::Dog, {3, 0, 0});
    // Filled by the callback while makeWearable builds the item, so it is usable only after that
    // call.
    HeadHandler* handler = nullptr;
    // Could be worn on the head too: the behaviour still decides alone.
    Interactable& food = makeWearable(rt, "Banana", {0, 2, 0}, {.head = true}, [&](SceneObject& root) {
        handler = &root.addComponent<HeadHandler>();
    });
    rt.stepFrames(1);
    // An arm receiver must not pass the hover on, so the list stays empty until the head is used.
    receiverOf(father, CharacterBodyPart::LeftArm).OnDraggingOver(food);
    EXPECT_TRUE(handler->heard.empty());
    receiverOf(father, CharacterBodyPart::Head).OnDraggingOver(food);
    receiverOf(father, CharacterBodyPart::Head).OnDragExit(food);
    // The behaviour says no, and the head flag of the wearable must not serve as a second chance.
    EXPECT_FALSE(drop(food, father, CharacterBodyPart::Head));
    EXPECT_EQ(father.GetHat(), nullptr);
    EXPECT_FALSE(drop(food, dog, CharacterBodyPart::Head));
    handler->answer = true;
    // Now the drop counts as accepted, yet no hat appears: the behaviour has dealt with the item
    // in place of wearing it.
    EXPECT_TRUE(drop(food, father, CharacterBodyPart::Head));
    EXPECT_EQ(father.GetHat(), nullptr);
    // One hover, one exit and three drops. The dog's drop is asked about too, and the arm's hover
    // has left no entry.
    EXPECT_EQ(handler->heard, (std::vector<std::string>{"over:Father", "exit:Father", "released:Father",
                                                        "released:Dog", "released:Father"}));
    // In a hand it is just a thing to hold.
    EXPECT_TRUE(drop(food, father, CharacterBodyPart::LeftArm));
}

}  // namespace

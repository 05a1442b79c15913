/*
 * Drives food and drink through a character's head receiver and checks what the character, the
 * item and the sound log show afterwards. Hovering calls OnDraggingOver, which opens the mouth for
 * food and takes one unit from a cup per call; OnDragExit closes the mouth, and a drop arrives
 * through OnDragEndedOverThis. Eating then runs over frames, so those tests step the runtime,
 * while drinking advances with the hover calls themselves. Both need the item to be dragged, by a
 * real finger or by setting IsDragging by hand. startedClipNames empties the log it returns, so a
 * bare call marks where the next list begins.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "character_world.h"
#include "engine/platform/platform.h"
#include "game/characters/character_receiver.h"
#include "game/characters/interactable_drinkable.h"
#include "game/characters/interactable_edible.h"
#include "game/interactables/interactable_disposable.h"
#include "game/interactables/interactable_drag_and_drop.h"

using namespace engine;
using namespace charactertest;

namespace {

// Parts makeFood may leave out. Without `disposable` the apple has nothing to bring it back once
// eaten, and without `crumbs` its crumbs pointer is left unset.
struct FoodOptions {
    bool disposable = true;
    bool crumbs = true;
};

// Fills in the name and nothing else, as the tests tell pictures apart by sprite->name.
std::shared_ptr<const Sprite> picture(const char* name) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = name;
    return sprite;
}

// Looks up the receiver on the object HeadReceiver belongs to. Neither pointer is checked, so the
// character must have been built with its head receiver.
CharacterReceiver& headOf(Character& character) {
    return *character.HeadReceiver->getComponent<CharacterReceiver>();
}

// Reads the Mouth object's own active flag, so a hidden parent would not count as a closed mouth.
bool mouthOpen(Character& character) {
    return character.characterAnimation()->Mouth->activeSelf();
}

// Gives each speaking kind its own clip name, so that the list of started clips tells who spoke as
// well as how often.
class EatingTest : public CharacterWorld {
  protected:
    EatingTest() {
        sceneSound->FatherOpenMouth = interactabletest::makeClip("father yummy", 1);
        sceneSound->MotherOpenMouth = interactabletest::makeClip("mother yummy", 1);
        sceneSound->SonOpenMouth = interactabletest::makeClip("son yummy", 1);
        sceneSound->DaughterOpenMouth = interactabletest::makeClip("daughter yummy", 1);
        sceneSound->CharacterEating = interactabletest::makeClip("munch");
        sceneSound->CharacterDrinking = interactabletest::makeClip("gulp");
    }

    SceneObject& group() { return *room->interactablesGroup(); }
    // Between the cases of a table.
    void clearAway(Component& item, Character& character) {
        // The frame after the two destroy calls separates the cases, as the next one builds its
        // character and item under the same names at the same spots.
        item.object().destroy();
        character.object().destroy();
        rt.stepFrames(1);
    }

    // An apple that grows back where it was taken from, with two bitten pictures and crumbs.
    InteractableEdible& makeFood(Vec3 at, FoodOptions options = {}) {
        // Filled in by the callback, which has to run before makeInteractable returns for the
        // dereference at the end to be valid.
        InteractableEdible* made = nullptr;
        interactabletest::makeInteractable(group(), "Apple", at, [&](SceneObject& root) {
            root.findChild("View")->addComponent<SpriteRenderer>().sprite = picture("apple");
            made = &root.addComponent<InteractableEdible>();
            // With the renderer's own picture these make three stages: apple, apple bitten, apple
            // core.
            made->biteSprites = {picture("apple bitten"), picture("apple core")};
            if (options.crumbs) {
                auto& crumbs = root.createChild("Crumbs").addComponent<ParticleSystem>();
                // Neither looping nor starting by itself, so crumbs seen playing later can be put
                // down to the eating.
                crumbs.looping = false;
                crumbs.playOnEnable = false;
                made->crumbs = &crumbs;
            }
            if (options.disposable) root.addComponent<InteractableDisposable>();
        });
        return *made;
    }

    // A cup whose drink shows in a content group under its view.
    InteractableDrinkable& makeCup(Vec3 at) {
        InteractableDrinkable* made = nullptr;
        interactabletest::makeInteractable(group(), "Cup", at, [&](SceneObject& root) {
            made = &root.addComponent<InteractableDrinkable>();
            SceneObject& content = root.findChild("View")->createChild("Content");
            // The water hangs under this group, so scaling or hiding the group takes the water
            // with it.
            made->contentGroup = &content;
            made->waterContent = &content.createChild("Water");
        });
        return *made;
    }

    // Carries `item` by a real finger to just below `character`'s head and holds it there.
    void carryToHead(Interactable& item, Character& character) {
        // The target lies 6% of the screen height under the head receiver, for instance 60 pixels
        // on a screen 1000 high.
        const Vec2 target =
            onScreen(character.HeadReceiver->transform().position()) - Vec2{0, 0.06f * screen().height};
        finger.press(onScreen(item.transform().position()));
        // Ten moves of a tenth of the way each cover the whole distance. The step is worked out
        // once, before the first move, so it stays the same while the item follows the finger.
        finger.moveBy(10, (target - onScreen(item.transform().position())) * 0.1f);
        rt.stepFrames(20);
        finger.moveBy(2, {1, 0});
    }
};

// Runs the same hover, exit and release for each kind. A sleeping daughter reacts like one awake,
// while the baby and the dog stay silent, are not stored as the eater and refuse the food.
TEST_F(EatingTest, OnlyGrownUpsAndKidsOpenTheirMouthsSayTheirYummyOnceAndTakeTheFood) {
    struct Case {
        CharacterType kind;
        bool sleeping;
        const char* voice;  // null: the character does not react
    };
    const Case cases[] = {{CharacterType::Adult_Male, false, "father yummy"},
                          {CharacterType::Adult_Female, false, "mother yummy"},
                          {CharacterType::Kid_Male, false, "son yummy"},
                          {CharacterType::Kid_Female, false, "daughter yummy"},
                          {CharacterType::Kid_Female, true, "daughter yummy"},
                          {CharacterType::Baby, false, nullptr},
                          {CharacterType::Dog, false, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.kind)) + (c.sleeping ? " asleep" : ""));
        Character& character = makeCharacter(group(), "Eater", c.kind, {0, 1, 0});
        character.isSleeping = c.sleeping;
        InteractableEdible& food = makeFood({2, 1, 0});
        rt.stepFrames(1);
        startedClipNames();
        // Five hover calls in a row have to start the voice once, so the repeated calls of a drag
        // must not restart it.
        for (int frame = 0; frame < 5; ++frame)
            headOf(character).OnDraggingOver(*food.getComponent<Interactable>());
        const std::vector<std::string> heard = startedClipNames();
        if (c.voice) {
            EXPECT_EQ(heard, std::vector<std::string>{c.voice});
            EXPECT_TRUE(mouthOpen(character));
            EXPECT_TRUE(food.openMouthSource->isPlaying());
            // Kept as a plain pointer because OnDragExit clears openMouthSource, and the source
            // still has to be asked afterwards whether it stopped.
            AudioSource* voice = food.openMouthSource.get();
            headOf(character).OnDragExit(*food.getComponent<Interactable>());
            EXPECT_FALSE(mouthOpen(character));
            EXPECT_FALSE(voice->isPlaying());
            EXPECT_FALSE(food.openMouthSource);
            // The exit closes the mouth and stops the voice, yet the food keeps the character as
            // its eater.
            EXPECT_EQ(food.eatingCharacter.get(), &character);
        } else {
            EXPECT_TRUE(heard.empty());
            EXPECT_FALSE(food.eatingCharacter);
        }
        // The mouth is already closed by the exit at this point, so accepting the food must not
        // depend on an open mouth.
        EXPECT_EQ(food.OnReleasedOnCharacter(character), c.voice != nullptr);
        clearAway(food, character);
    }
}

// Clearing allowToEat has to stop both halves: the hover leaves the mouth shut and silent, and the
// drop is answered with false.
TEST_F(EatingTest, FoodNotAllowedToBeEatenLeavesTheFaceAlone) {
    Character& father = makeCharacter(group(), "Father", CharacterType::Adult_Male, {0, 1, 0});
    InteractableEdible& food = makeFood({2, 1, 0});
    food.allowToEat = false;
    rt.stepFrames(1);
    startedClipNames();
    headOf(father).OnDraggingOver(*food.getComponent<Interactable>());
    EXPECT_FALSE(mouthOpen(father));
    EXPECT_TRUE(startedClipNames().empty());
    EXPECT_FALSE(headOf(father).OnDragEndedOverThis(*food.getComponent<Interactable>()));
}

TEST_F(EatingTest, FoodDroppedOnAFaceGoesInBitesWhileTheCharacterChewsAndGrowsBackWhereItWasTaken) {
    // Inside the box that carried things stay in, in front of the camera.
    Character& father = makeCharacter(group(), "Father", CharacterType::Adult_Male, {0, 1, -8});
    InteractableEdible& food = makeFood({-2, 0.25f, -8});
    Interactable& apple = *food.getComponent<Interactable>();
    SpriteRenderer& shown = *apple.view()->getComponent<SpriteRenderer>();
    rt.stepFrames(1);
    // Read before the finger lifts the apple, as this is the place it must return to.
    const Vec3 start = apple.transform().position();

    carryToHead(apple, father);
    ASSERT_TRUE(mouthOpen(father));
    // Discards the yummy started while hovering, so the next list holds what the release itself
    // started.
    startedClipNames();
    finger.release();
    EXPECT_EQ(startedClipNames(), (std::vector<std::string>{"munch"}));
    EXPECT_TRUE(food.isBusy);
    EXPECT_TRUE(apple.isBusy);
    // While it is eaten the apple is taken out of play: the body is kinematic, and the detector
    // and surface collider are off. Those two must be on again by the end of the test.
    EXPECT_TRUE(apple.rigidbody()->isKinematic);
    EXPECT_FALSE(apple.touchDetector()->enabled());
    EXPECT_FALSE(apple.surfaceCollider()->enabled());
    EXPECT_EQ(apple.view()->layer(), Interactable::kOnTopLayer);
    EXPECT_TRUE(father.characterAnimation()->EyesSmile->activeSelf());
    EXPECT_TRUE(food.crumbs->isPlaying());

    // A bite, then the core, each a step smaller, on the way into the mouth.
    std::vector<std::string> pictures;
    // Starts at full size. The comparison in the loop allows equal sizes, so frames in which the
    // scale stands still do not fail it.
    float lastScale = 1;
    bool shrinking = true;
    for (int frame = 0; frame < 29; ++frame) {
        rt.stepFrames(1);
        // Records a picture when it differs from the last one, so the frames collapse to the order
        // of changes: apple, apple, apple bitten gives two entries.
        if (pictures.empty() || pictures.back() != shown.sprite->name) pictures.push_back(shown.sprite->name);
        shrinking = shrinking && apple.view()->transform().localScale().x <= lastScale;
        lastScale = apple.view()->transform().localScale().x;
    }
    EXPECT_EQ(pictures, (std::vector<std::string>{"apple", "apple bitten", "apple core"}));
    EXPECT_TRUE(shrinking);
    // Swallowed in front of the lips; the character is still chewing.
    const Vec3 mouth = father.mouthPivot->transform().position() + Vec3{0, 0.2f, -0.35f};
    EXPECT_LT((apple.view()->transform().position() - mouth).length(), 0.1f);
    EXPECT_TRUE(father.characterAnimation()->EyesSmile->activeSelf());
    // With the 29 frames above this makes 31 since the release, by which the eating must be over.
    // The apple's own isBusy is a separate flag, checked once it has grown back.
    rt.stepFrames(2);
    EXPECT_FALSE(food.isBusy);

    // Thrown away, it grows back whole where the child took it from and can be taken again; it is
    // not seen anywhere else on the way.
    bool seenAwayFromHome = false;
    for (int frame = 0; frame < 90; ++frame) {
        rt.stepFrames(1);
        // An apple scaled to zero counts as unseen even while its view is active, so it may be
        // elsewhere as long as nothing of it shows.
        const bool seen = apple.view()->activeInHierarchy() && apple.view()->transform().localScale().x > 0;
        seenAwayFromHome =
            seenAwayFromHome || (seen && (apple.transform().position() - start).length() > 0.01f);
    }
    EXPECT_FALSE(seenAwayFromHome);
    EXPECT_EQ(shown.sprite->name, "apple");
    EXPECT_LT((apple.transform().position() - start).length(), 0.01f);
    EXPECT_EQ(apple.view()->transform().localScale().x, 1.0f);
    EXPECT_FALSE(apple.isBusy);
    EXPECT_TRUE(apple.touchDetector()->enabled());
    EXPECT_TRUE(apple.surfaceCollider()->enabled());
    EXPECT_FALSE(father.characterAnimation()->EyesSmile->activeSelf());
}

TEST_F(EatingTest, FoodWithNoWayBackIsGoneForGoodOnceEaten) {
    Character& mother = makeCharacter(group(), "Mother", CharacterType::Adult_Female, {0, 1, -8});
    InteractableEdible& food = makeFood({-2, 1.5f, -8}, {.disposable = false, .crumbs = false});
    Interactable& apple = *food.getComponent<Interactable>();
    rt.stepFrames(1);
    carryToHead(apple, mother);
    finger.release();
    // Far more than the 31 frames eating takes, so an apple that was going to come back would have
    // had time to.
    rt.stepFrames(120);
    // The two busy flags part here: the eating is over, while the apple itself stays busy, with
    // its view at scale zero and its detector off.
    EXPECT_FALSE(food.isBusy);
    EXPECT_TRUE(apple.isBusy);
    EXPECT_EQ(apple.view()->transform().localScale().x, 0.0f);
    EXPECT_FALSE(apple.touchDetector()->enabled());
}

TEST_F(EatingTest, FoodDroppedOnAFaceItNeverHoveredGoesIntoThatMouth) {
    Character& father = makeCharacter(group(), "Father", CharacterType::Adult_Male, {-2, 1, 0});
    Character& son = makeCharacter(group(), "Son", CharacterType::Kid_Male, {2, 1, 0});
    InteractableEdible& food = makeFood({0, 1, 0});
    Interactable& apple = *food.getComponent<Interactable>();
    rt.stepFrames(1);
    headOf(father).OnDraggingOver(apple);
    // The exit leaves the father stored as the eater. The drop on the son has to replace him, or
    // the apple would go to the wrong mouth.
    headOf(father).OnDragExit(apple);
    // No finger carries the apple here, so the flag is set by hand before the drop; food that is
    // not being dragged is not eaten.
    apple.dragAndDrop()->IsDragging = true;
    EXPECT_TRUE(headOf(son).OnDragEndedOverThis(apple));
    apple.dragAndDrop()->IsDragging = false;
    // The same moment as in the finger test: the apple is at the lips and the eater still smiles.
    rt.stepFrames(29);
    const Vec3 mouth = son.mouthPivot->transform().position() + Vec3{0, 0.2f, -0.35f};
    EXPECT_LT((apple.view()->transform().position() - mouth).length(), 0.1f);
    EXPECT_TRUE(son.characterAnimation()->EyesSmile->activeSelf());
    EXPECT_FALSE(father.characterAnimation()->EyesSmile->activeSelf());
}

TEST_F(EatingTest, FoodThatIsNotCarriedOrIsHeldInAHandIsNotEaten) {
    Character& father = makeCharacter(group(), "Father", CharacterType::Adult_Male, {0, 1, 0});
    InteractableEdible& food = makeFood({2, 1, 0});
    Interactable& apple = *food.getComponent<Interactable>();
    rt.stepFrames(1);
    // Called directly, past the receiver, so that the component's own conditions are what is
    // tested.
    food.EatEdible();
    EXPECT_FALSE(food.isBusy);

    InteractableEdible* held = nullptr;
    // The default options make a hand wearable, which lets the father hold it in his left arm.
    Interactable& iceCream = makeWearable(group(), "IceCream", {2, 1, 0}, {}, [&](SceneObject& root) {
        held = &root.addComponent<InteractableEdible>();
    });
    rt.stepFrames(1);
    father.OnDragInteractable(iceCream, CharacterBodyPart::LeftArm);
    // Marks the ice cream as dragged, so the refusal cannot be put down to its not being carried,
    // as it can with the apple.
    iceCream.dragAndDrop()->IsDragging = true;
    held->EatEdible();
    EXPECT_FALSE(held->isBusy);
    EXPECT_FALSE(apple.isBusy);
}

// Adds the two halves of a sip to the eating set-up. Each OnDraggingOver call counts as one frame
// of drinking and `hold` steps no runtime frames, so amounts follow from the number of calls: 10
// calls on a full cup leave 90.
class DrinkingTest : public EatingTest {
  protected:
    // One frame of the cup held at the character's face, as the drag calls it.
    void hold(InteractableDrinkable& cup, Character& character, int frames) {
        Interactable& interactable = *cup.getComponent<Interactable>();
        interactable.dragAndDrop()->IsDragging = true;
        for (int i = 0; i < frames; ++i) headOf(character).OnDraggingOver(interactable);
    }
    void takeAway(InteractableDrinkable& cup, Character& character) {
        // Ends the sip but leaves IsDragging set; `hold` sets it again anyway.
        headOf(character).OnDragExit(*cup.getComponent<Interactable>());
    }
};

// The cup starts at 100, loses 1 per call and counts as empty at 10, hence ninety calls: 1, then
// 88, then 1. The next call finds nothing to drink, leaves the 10 and closes the mouth.
TEST_F(DrinkingTest, AFullCupHeldAtAFaceIsDrunkInNinetyFramesWithOneGulpAndTheMouthCloses) {
    Character& daughter = makeCharacter(group(), "Daughter", CharacterType::Kid_Female, {0, 1, 0});
    InteractableDrinkable& cup = makeCup({2, 1, 0});
    rt.stepFrames(1);
    ASSERT_TRUE(cup.Refill(DrinkTypes::Water));
    // A cup is not drunk from while it is being filled, so these frames let the filling finish.
    rt.stepFrames(40);
    startedClipNames();
    SceneObject& content = *cup.contentGroup;

    hold(cup, daughter, 1);
    EXPECT_EQ(cup.drinkAmount, 99);
    EXPECT_TRUE(mouthOpen(daughter));
    hold(cup, daughter, 88);
    EXPECT_EQ(cup.drinkAmount, 11);
    // The height follows the amount, 11 / 100 = 0.11, while the width has shrunk only to 0.644.
    EXPECT_NEAR(content.transform().localScale().y, 0.11f, 1e-5f);
    EXPECT_NEAR(content.transform().localScale().x, 0.644f, 1e-5f);
    EXPECT_TRUE(content.activeSelf());
    EXPECT_TRUE(mouthOpen(daughter));
    hold(cup, daughter, 1);
    EXPECT_EQ(cup.drinkAmount, 10);
    // The drink disappears on the call that reaches 10, one call before the mouth closes.
    EXPECT_FALSE(content.activeSelf());
    hold(cup, daughter, 1);
    EXPECT_EQ(cup.drinkAmount, 10);
    EXPECT_FALSE(mouthOpen(daughter));
    EXPECT_EQ(startedClipNames(), std::vector<std::string>{"gulp"});

    // Empty, it can be filled again and drunk again, with a new gulp for the new sip.
    takeAway(cup, daughter);
    EXPECT_TRUE(cup.CanBeRefilled());
    ASSERT_TRUE(cup.Refill(DrinkTypes::Lemonade));
    rt.stepFrames(40);
    startedClipNames();
    hold(cup, daughter, 2);
    EXPECT_EQ(cup.drinkAmount, 98);
    EXPECT_EQ(startedClipNames(), std::vector<std::string>{"gulp"});
}

TEST_F(DrinkingTest, EachNewSipGulpsAgainAndTakingTheCupAwayClosesTheMouth) {
    Character& father = makeCharacter(group(), "Father", CharacterType::Adult_Male, {0, 1, 0});
    InteractableDrinkable& cup = makeCup({2, 1, 0});
    rt.stepFrames(1);
    cup.Refill(DrinkTypes::Tea);
    rt.stepFrames(40);
    startedClipNames();
    hold(cup, father, 10);
    // Unlike food, which keeps its eater after an exit, the cup lets go of its drinker here, and
    // the next hover counts as a new sip with its own gulp.
    takeAway(cup, father);
    EXPECT_FALSE(mouthOpen(father));
    EXPECT_FALSE(cup.drinkingCharacter);
    hold(cup, father, 10);
    EXPECT_EQ(startedClipNames(), (std::vector<std::string>{"gulp", "gulp"}));
    // Two sips of 10 calls take 20 from 100; the pause between them changes nothing.
    EXPECT_EQ(cup.drinkAmount, 80);
}

// Each case has one cause that stops the drinking: the kind, sleep or the filling. Sleep matters
// here, although a sleeping daughter still opens her mouth for food.
TEST_F(DrinkingTest, BabiesTheDogSleepersAndACupBeingFilledDoNotDrink) {
    struct Case {
        const char* what;
        CharacterType kind;
        bool sleeping;
        bool refilling;
    };
    const Case cases[] = {{"baby", CharacterType::Baby, false, false},
                          {"dog", CharacterType::Dog, false, false},
                          {"asleep", CharacterType::Adult_Female, true, false},
                          {"refilling", CharacterType::Adult_Female, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Character& character = makeCharacter(group(), "Drinker", c.kind, {0, 1, 0});
        character.isSleeping = c.sleeping;
        InteractableDrinkable& cup = makeCup({2, 1, 0});
        rt.stepFrames(1);
        cup.Refill(DrinkTypes::JuiceOrange);
        // Skipping the wait leaves the cup in the middle of filling, held to a woman who is awake
        // and would otherwise drink. The amount already reads 100 then, so it does not tell
        // whether the cup is ready.
        if (!c.refilling) rt.stepFrames(40);
        startedClipNames();
        hold(cup, character, 10);
        EXPECT_EQ(cup.drinkAmount, 100);
        EXPECT_FALSE(cup.drinkingCharacter);
        EXPECT_TRUE(startedClipNames().empty());
        EXPECT_FALSE(headOf(character).OnDragEndedOverThis(*cup.getComponent<Interactable>()));
        clearAway(cup, character);
    }
}

TEST_F(DrinkingTest, ACupThatIsNotCarriedIsNotDrunk) {
    Character& son = makeCharacter(group(), "Son", CharacterType::Kid_Male, {0, 1, 0});
    InteractableDrinkable& cup = makeCup({2, 1, 0});
    rt.stepFrames(1);
    cup.Refill(DrinkTypes::Water);
    rt.stepFrames(40);
    // Calls the receiver directly because `hold` would set IsDragging, the very flag that has to
    // be missing.
    headOf(son).OnDraggingOver(*cup.getComponent<Interactable>());
    EXPECT_EQ(cup.drinkAmount, 100);
    EXPECT_FALSE(mouthOpen(son));
}

}  // namespace

/*
 * Keeps a cup's fill level and shows it. Refill sets the amount to 100, picks which liquid is
 * visible and grows the group; dragging the cup over a character calls sip, which takes off one
 * unit per call and redraws. isBusy spans the growing animation and blocks both drinking and
 * another refill, so sips do not set the scale while the animation is driving it. An empty cup
 * rests at 10, not 0.
 */
#include "game/characters/interactable_drinkable.h"

#include <iterator>

#include "engine/scene/scene.h"
#include "engine/tween/tween.h"
#include "game/characters/character.h"
#include "game/core/game_manager.h"
#include "game/core/missing_part.h"
#include "game/core/scene_sound.h"
#include "game/interactables/interactable.h"

using namespace engine;

namespace {
constexpr int kRefillBelow = 60;
constexpr int kFull = 100;
constexpr int kEmpty = 10;
constexpr float kRefillSeconds = 0.5f;

}  // namespace

void InteractableDrinkable::onStart() {
    m_interactable = getComponent<Interactable>();
    // Draws the starting amount; the default of 10 hides the liquid at once.
    UpdateView();
}

// A cup at 59 can be filled, one at 60 cannot. Refill itself checks only isBusy, so the level rule
// holds only for callers that ask here first.
bool InteractableDrinkable::CanBeRefilled() const {
    return drinkAmount < kRefillBelow && !isBusy;
}

bool InteractableDrinkable::Refill(DrinkTypes newDrink) {
    if (isBusy) return false;
    // One look per drink, in DrinkTypes order from Water; None shows none.
    const Weak<SceneObject>* looks[] = {&waterContent,       &lemonadeContent,        &teaContent,
                                        &coffeeContent,      &juiceAppleContent,      &juicePearContent,
                                        &juiceOrangeContent, &juiceStrawberryContent, &juiceBananaContent};
    // Index 0 is Water, value 1, hence the i + 1: Tea (3) lights only index 2, and None (0)
    // matches no index.
    for (int i = 0; i < static_cast<int>(std::size(looks)); ++i)
        if (SceneObject* content = looks[i]->get()) content->setActive(i + 1 == static_cast<int>(newDrink));
    isBusy = true;
    drinkType = newDrink;
    if (SceneObject* group = contentGroup.get()) {
        // UpdateView hides the group when the cup runs empty and does not show it again, so that
        // is done here.
        group->setActive(true);
        Weak<InteractableDrinkable> self(this);
        tween::scale(group->transform(), Vec3::one(), kRefillSeconds).onComplete([self] {
            if (self) self->isBusy = false;
        });
    } else {
        // No animation means no completion callback to clear the flag.
        isBusy = false;
    }
    // No UpdateView is needed after this: the animation ends at scale one, which is what an amount
    // of 100 gives.
    drinkAmount = kFull;
    GameManager::PlaySound(&SceneSound::OnLiquidRefill);
    return true;
}

void InteractableDrinkable::OnDraggingOverCharacter(Character& character) {
    if (MatchesCharacterType(CharacterType::Dog_Or_Baby, character.characterType) || isBusy ||
        character.isSleeping)
        return;
    drinkingCharacter = &character;
    sip();
}

void InteractableDrinkable::sip() {
    Interactable* interactable = m_interactable.get();
    if (!interactable) return;
    if (!IsCarriedByTheChild(*interactable)) return;
    // From 11 a sip leaves 10 and hides the liquid with the mouth still shown; the next reaches 9,
    // hides the mouth and puts the amount back to 10.
    --drinkAmount;
    if (drinkAmount <= kEmpty - 1) {
        isDrinking = false;
        SetMouthVisible(drinkingCharacter.get(), false);
        drinkAmount = kEmpty;
    } else if (Character* drinker = drinkingCharacter.get()) {
        if (!isDrinking) {
            isDrinking = true;
            GameManager::PlaySound(&SceneSound::CharacterDrinking);
        }
        SetMouthVisible(drinker, true);
    }
    UpdateView();
}

void InteractableDrinkable::OnDraggingExitCharacter(Character& character) {
    if (character.characterType != CharacterType::Baby && !isBusy) {
        SetMouthVisible(drinkingCharacter.get(), false);
        drinkingCharacter = nullptr;
    }
    // Cleared whatever the character's kind, so the drinking sound can start again on the next
    // visit.
    isDrinking = false;
}

void InteractableDrinkable::UpdateView() {
    SceneObject* group = contentGroup.get();
    if (!group) return reportMissingPart(*this, "contentGroup");
    float a = static_cast<float>(drinkAmount);
    // An amount of 100 gives a scale of (1, 1, 1), 50 gives (0.8, 0.5, 0.8): the height falls
    // faster than the width.
    group->transform().setLocalScale({0.6f + 0.004f * a, 0.01f * a, 0.6f + 0.004f * a});
    if (drinkAmount <= kEmpty) group->setActive(false);
}

namespace {
const bool kDrinkTypes = registerEnum<DrinkTypes>({{"None", DrinkTypes::None},
                                                   {"Water", DrinkTypes::Water},
                                                   {"Lemonade", DrinkTypes::Lemonade},
                                                   {"Tea", DrinkTypes::Tea},
                                                   {"Coffee", DrinkTypes::Coffee},
                                                   {"JuiceApple", DrinkTypes::JuiceApple},
                                                   {"JuicePear", DrinkTypes::JuicePear},
                                                   {"JuiceOrange", DrinkTypes::JuiceOrange},
                                                   {"JuiceStrawberry", DrinkTypes::JuiceStrawberry},
                                                   {"JuiceBanana", DrinkTypes::JuiceBanana}});
const auto kInteractableDrinkableFields =
    registerComponent<InteractableDrinkable>()
        .field("contentGroup", &InteractableDrinkable::contentGroup)
        .field("waterContent", &InteractableDrinkable::waterContent)
        .field("lemonadeContent", &InteractableDrinkable::lemonadeContent)
        .field("teaContent", &InteractableDrinkable::teaContent)
        .field("coffeeContent", &InteractableDrinkable::coffeeContent)
        .field("juiceAppleContent", &InteractableDrinkable::juiceAppleContent)
        .field("juicePearContent", &InteractableDrinkable::juicePearContent)
        .field("juiceOrangeContent", &InteractableDrinkable::juiceOrangeContent)
        .field("juiceStrawberryContent", &InteractableDrinkable::juiceStrawberryContent)
        .field("juiceBananaContent", &InteractableDrinkable::juiceBananaContent)
        .field("drinkType", &InteractableDrinkable::drinkType)
        .field("drinkAmount", &InteractableDrinkable::drinkAmount);
}  // namespace

namespace {
// The number returned here is what drinkable() below uses to find this component.
const int kInteractableDrinkableAbility = Interactable::RegisterAbilityOnRoot<InteractableDrinkable>();
}  // namespace

InteractableDrinkable* Interactable::drinkable() const {
    return ability<InteractableDrinkable>(kInteractableDrinkableAbility);
}

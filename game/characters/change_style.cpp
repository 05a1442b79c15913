/*
 * Turns a tool's hover and drop over a character into changes of that character's look. A hover
 * records the character and starts an endless tween that calls ApplyStyleChange once per interval,
 * and leaving, dropping or destroying the tool kills the tween. ApplyStyleChange takes its target
 * from characterToChangeStyle, so that field must be set before the call. The same field and
 * hasAlreadyChangedStyle decide whether a drop still makes a change of its own.
 */
#include "game/characters/change_style.h"

#include "engine/camera/camera.h"
#include "engine/scene/scene.h"
#include "game/characters/character.h"
#include "game/characters/character_look.h"
#include "game/core/effects_controller.h"
#include "game/core/game_manager.h"
#include "game/core/scene_sound.h"
#include "game/interactables/interactable.h"
#include "game/interactables/interactable_drag_and_drop.h"

using namespace engine;

namespace {
// Pixels above the feet where the sparkle shows: about the face of a grown-up or a child.
constexpr float kGrownUpFaceRaise = 200, kChildFaceRaise = 100, kBeardDrop = 50;
}  // namespace

void ChangeStyle::onStart() {
    m_interactable = getComponent<Interactable>();
}

void ChangeStyle::onDestroy() {
    changeStyleTween.kill();
}

void ChangeStyle::OnDraggingOverCharacter(Character& character) {
    // Repeated calls during one hover stop here, so the running tween keeps its count instead of
    // starting again.
    if (characterToChangeStyle) return;
    hasAlreadyChangedStyle = false;
    characterToChangeStyle = &character;
    Weak<ChangeStyle> self(this);
    // The wait comes before the callback, so a hover of 2.5 seconds changes the style twice, at 1
    // and 2 seconds.
    changeStyleTween = tween::sequence()
                           .appendInterval(kChangeEverySeconds)
                           .appendCallback([self] {
                               if (self) self->ApplyStyleChange();
                           })
                           .loops(-1);
}

// hasAlreadyChangedStyle is kept, so a drop that follows still knows whether this hover changed
// anything.
void ChangeStyle::OnDraggingExitCharacter(Character&) {
    characterToChangeStyle = nullptr;
    changeStyleTween.kill();
}

bool ChangeStyle::OnReleasedOnCharacter(Character& character) {
    changeStyleTween.kill();
    // A hover that made a change, or one still in progress, leaves nothing for the drop to do.
    if (hasAlreadyChangedStyle || characterToChangeStyle) {
        characterToChangeStyle = nullptr;
        return false;
    }
    hasAlreadyChangedStyle = false;
    characterToChangeStyle = &character;
    ApplyStyleChange();
    // Cleared again because a recorded character would make the next hover return at once.
    characterToChangeStyle = nullptr;
    Interactable* tool = m_interactable.get();
    if (InteractableDragAndDrop* drag = tool ? tool->dragAndDrop() : nullptr) {
        drag->IsDragging = false;
        drag->ReturnToStartingPosition();
    }
    return true;
}

void ChangeStyle::ApplyStyleChange() {
    Character* character = characterToChangeStyle.get();
    CharacterLook* look = character ? character->characterLook() : nullptr;
    // Returning before the flag is set means a dog, or a character without a look, does not count
    // as changed.
    if (!look || character->characterType == CharacterType::Dog) return;
    hasAlreadyChangedStyle = true;
    Camera* camera = Camera::main();
    Vec3 feedback = camera ? camera->worldToScreenPoint(character->transform().position()) : Vec3{};
    // The raise is in screen pixels: feet at y 300 put a grown-up's sparkle at 500, a beard's at
    // 450 and a child's at 400.
    feedback.y += MatchesCharacterType(CharacterType::Any_Adult, character->characterType) ? kGrownUpFaceRaise
                                                                                           : kChildFaceRaise;
    switch (styleType) {
        case StyleType::Haircut:
            look->ToggleHairCut();
            break;
        case StyleType::HairColor:
            look->ToggleHairColor();
            break;
        case StyleType::Beard:
            // Leaves the whole method, so there is neither sparkle nor sound, though the change
            // already counts as made.
            if (character->characterType != CharacterType::Adult_Male) return;
            look->ToggleBeard();
            feedback.y -= kBeardDrop;
            break;
        case StyleType::SkinColor:
            look->ToggleSkinColor();
            break;
    }
    // Without a camera the position is only the zero default, so the particles are skipped while
    // the sound still plays.
    if (EffectsController* effects = camera ? EffectsController::instance() : nullptr)
        effects->ShowSuccessParticles(feedback);
    GameManager::PlaySound(&SceneSound::OnSuccess);
}

namespace {
const bool kStyleTypes = registerEnum<StyleType>({{"Haircut", StyleType::Haircut},
                                                  {"HairColor", StyleType::HairColor},
                                                  {"Beard", StyleType::Beard},
                                                  {"SkinColor", StyleType::SkinColor}});
const auto kChangeStyleFields = registerComponent<ChangeStyle>().field("styleType", &ChangeStyle::styleType);
}  // namespace

#include "game/dock/character_selection_detector.h"

#include "engine/scene/scene.h"
#include "game/core/game_manager.h"
#include "game/core/scene_sound.h"
#include "game/dock/character_selection_dock.h"
#include "game/dock/character_selection_dock_slider.h"
#include "game/interactables/interactable.h"

using namespace engine;

bool CharacterSelectionDetector::OnDragEndedOverThis(Interactable& interactable) {
    Character* character = interactable.character();
    CharacterSelectionDock* d = dock.get();
    CharacterSelectionDockSlider* slider = d ? d->slider.get() : nullptr;
    if (!character || !slider || !slider->dockOpened) return false;
    d->AddCharacterToDock(*character, positionDelta);
    GameManager::PlaySound(&SceneSound::CloseWindow);
    return true;
}

namespace {
const auto kCharacterSelectionDetectorFields =
    registerComponent<CharacterSelectionDetector>()
        .field("dock", &CharacterSelectionDetector::dock)
        .field("positionDelta", &CharacterSelectionDetector::positionDelta);
}  // namespace

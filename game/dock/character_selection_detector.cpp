/*
 * Turns a character let go over the dock into a dock entry. The drop is accepted only if the dock
 * is open and a finger was lifted inside the drop area in this frame; the dock then gets the
 * character with `positionDelta` as the side, and the closing sound plays. Otherwise the answer is
 * false and the dock is left as it was.
 */
#include "game/dock/character_selection_detector.h"

#include <cmath>

#include "engine/camera/camera.h"
#include "engine/input/input.h"
#include "engine/math/math.h"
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
    if (!character || !slider || !slider->dockOpened || !lettingGoOverDropArea()) return false;
    d->AddCharacterToDock(*character, positionDelta);
    GameManager::PlaySound(&SceneSound::CloseWindow);
    return true;
}

bool CharacterSelectionDetector::lettingGoOverDropArea() const {
    Camera* camera = Camera::main();
    if (!camera) return false;
    // Each lifted finger of the frame is tested, not just the one that carried the character.
    for (const PointerInput& input : runtime().service<Input>().framePointerEvents()) {
        if (input.kind != PointerInput::Kind::Up) continue;
        float distance = 0;
        Ray ray = camera->screenPointToRay(input.position);
        if (!intersectPlane(ray, transform().position(), transform().forward(), distance)) continue;
        Vec3 local = transform().inverseTransformPoint(ray.pointAt(distance));
        // Half extents around the centre: a dropArea of 1 by 1 takes local x and y from -0.5 to
        // 0.5, borders included.
        if (std::abs(local.x) <= dropArea.x * 0.5f && std::abs(local.y) <= dropArea.y * 0.5f) return true;
    }
    return false;
}

namespace {
const auto kCharacterSelectionDetectorFields =
    registerComponent<CharacterSelectionDetector>()
        .field("dock", &CharacterSelectionDetector::dock)
        .field("positionDelta", &CharacterSelectionDetector::positionDelta)
        .field("dropArea", &CharacterSelectionDetector::dropArea, FieldLimit::above(0));
}  // namespace

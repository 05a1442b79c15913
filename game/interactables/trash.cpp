/*
 * Opens a bin's lid while a disposable item is held over it, closes it when the item leaves, and
 * disposes of the item when it is dropped. Other items are ignored and refused. isTrashOpen ties
 * the steps together, so the lid tween and its sound run once per change of state.
 */
#include "game/interactables/trash.h"

#include "engine/camera/camera.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween.h"
#include "game/core/effects_controller.h"
#include "game/core/game_manager.h"
#include "game/core/scene_sound.h"
#include "game/interactables/interactable.h"
#include "game/interactables/interactable_disposable.h"

using namespace engine;

namespace {
constexpr float kOpenSeconds = 0.2f;
constexpr float kCloseSeconds = 1.5f;
constexpr float kSmokeAbove = 100;  // pixels above the bin, where the lid is
}  // namespace

void Trash::OnDraggingOver(Interactable& interactable) {
    // Without the isTrashOpen test, a repeated call during one drag would restart the lid and its
    // sound.
    if (interactable.disposable() && !isTrashOpen) OpenBin();
}

void Trash::OnDragExit(Interactable& interactable) {
    if (interactable.disposable()) CloseBin(false);
}

bool Trash::OnDragEndedOverThis(Interactable& interactable) {
    InteractableDisposable* disposable = interactable.disposable();
    if (!disposable) return false;
    // Without a camera or an effects controller only the smoke is left out; the item is still
    // disposed of.
    if (Camera* camera = Camera::main()) {
        Vec3 onScreen = camera->worldToScreenPoint(transform().position());
        if (EffectsController* effects = EffectsController::instance())
            effects->ShowSmokeParticles({onScreen.x, onScreen.y + kSmokeAbove, 0});
    }
    disposable->Dispose();
    CloseBin(false);
    return true;
}

void Trash::OpenBin() {
    if (SceneObject* lid = binTop.get()) {
        // Stops a closing tween that may still run, up to 1.5 s after the last close, or both
        // would turn the lid at once.
        tween::killAll(lid->transform());
        tween::localRotate(lid->transform(), binTopOpenRotation, kOpenSeconds).ease(Ease::OutQuint);
    }
    isTrashOpen = true;
    GameManager::PlaySound(isMetalic ? &SceneSound::openMetalicBin : &SceneSound::openPlasticBin);
}

void Trash::CloseBin(bool /*isTrashingSomething*/) {
    // A bin that is already shut stays silent, for instance when a drag exit follows a drop.
    if (!isTrashOpen) return;
    isTrashOpen = false;
    if (SceneObject* lid = binTop.get()) {
        tween::killAll(lid->transform());
        // Closed means zero local rotation, not the pose the lid had in the scene.
        tween::localRotate(lid->transform(), Vec3{}, kCloseSeconds).ease(Ease::OutElastic);
    }
    GameManager::PlaySound(isMetalic ? &SceneSound::closeMetalicBin : &SceneSound::closePlasticBin);
}

namespace {
const auto kTrashFields = registerComponent<Trash>()
                              .field("binTop", &Trash::binTop)
                              .field("binTopOpenRotation", &Trash::binTopOpenRotation)
                              .field("isMetalic", &Trash::isMetalic);
}  // namespace

/*
 * Plays short particle effects at a screen point by cycling through pools of existing effects. Tap
 * and success effects share one path that switches the next pool child off, moves it and switches
 * it on again. Dust goes through a list of particle systems gathered at start, which are stopped,
 * cleared and played directly. Each kind keeps its own index, and nothing is shown without a main
 * camera.
 */
#include "game/core/effects_controller.h"

#include "engine/camera/camera.h"
#include "engine/log/log.h"
#include "engine/scene/scene.h"
#include "game/core/missing_part.h"

namespace {

using engine::SceneObject;
using engine::Vec3;
using engine::Weak;

constexpr float kEffectDistance = 12;

const auto kEffectsControllerFields = engine::registerComponent<EffectsController>()
                                          .field("TapParticles", &EffectsController::TapParticles)
                                          .field("DustParticles", &EffectsController::DustParticles)
                                          .field("SuccessParticles", &EffectsController::SuccessParticles);

// Wraps to the first entry after the last: with a pool of 3 the index runs 0, 1, 2, 0.
void advance(int& next, int poolSize) {
    if (++next >= poolSize) next = 0;
}

}  // namespace

// Found just before the first frame rather than at creation: while a scene is being
// switched on, the pool's descendants are activated after this object.
void EffectsController::onStart() {
    findDustParticles();
}

void EffectsController::findDustParticles() {
    dustParticlesList.clear();
    SceneObject* pool = DustParticles.get();
    if (!pool) return reportMissingPart(*this, "DustParticles");
    std::vector<engine::ParticleSystem*> found;
    pool->getComponentsInChildren(found);
    dustParticlesList.assign(found.begin(), found.end());
}

Vec3 EffectsController::CalculateWorldPosition(Vec3 screenPosition) const {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return {};
    return camera->screenPointToRay({screenPosition.x, screenPosition.y}).pointAt(kEffectDistance);
}

void EffectsController::restartPoolEntry(const Weak<SceneObject>& pool, int& next, Vec3 screenPosition) {
    SceneObject* parent = pool.get();
    if (!parent) return reportMissingPart(*this, "a particle pool (TapParticles or SuccessParticles)");
    if (parent->childCount() == 0 || !engine::Camera::main()) return;
    // The child count is read afresh on each call, so an index left over from a larger pool starts
    // again at 0.
    if (next >= parent->childCount()) next = 0;
    SceneObject& effect = parent->child(next);
    // Moved while inactive, so the effect comes on at the new point and not at its previous one.
    effect.setActive(false);
    effect.transform().setPosition(CalculateWorldPosition(screenPosition));
    effect.setActive(true);
    advance(next, parent->childCount());
}

void EffectsController::ShowTapParticles(Vec3 screenPosition) {
    restartPoolEntry(TapParticles, numTap, screenPosition);
}

void EffectsController::ShowSuccessParticles(Vec3 screenPosition) {
    restartPoolEntry(SuccessParticles, numSuccess, screenPosition);
}

void EffectsController::ShowSmokeParticles(Vec3 screenPosition) {
    // A puff asked for before onStart would find the list empty, so it is filled here on demand.
    if (!isStarted()) findDustParticles();
    SceneObject* pool = DustParticles.get();
    if (!pool || pool->childCount() == 0 || !engine::Camera::main()) return;
    // The list is indexed by child number and the index wraps on the child count, so the two match
    // when each child holds one particle system.
    if (numDust < static_cast<int>(dustParticlesList.size())) {
        if (engine::ParticleSystem* dust = dustParticlesList[numDust].get()) {
            dust->transform().setPosition(CalculateWorldPosition(screenPosition));
            // Reuse cuts the entry's previous puff short.
            dust->stop();
            dust->clear();
            dust->play();
        }
    } else {
        engine::log::error("EffectsController: the dust pool '", pool->path(),
                           "' has no particle system for entry ", numDust, "; each child needs one");
    }
    advance(numDust, pool->childCount());
}

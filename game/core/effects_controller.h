#pragma once

#include <vector>

#include "engine/core/core.h"
#include "engine/math/math.h"
#include "engine/render/render.h"
#include "game/core/singleton.h"

// Feedback particles at a point of the screen: a tap sparkle, a puff of dust and a success
// burst. Each kind is a pool of ready-made effects, the children of a pool object, used in
// turn; nothing is created while playing.
class EffectsController : public NimbalooKit::Singleton<EffectsController> {
    SUNNY_COMPONENT(EffectsController)
  public:
    engine::Weak<engine::SceneObject> TapParticles;
    engine::Weak<engine::SceneObject> DustParticles;
    engine::Weak<engine::SceneObject> SuccessParticles;

    // Screen positions are pixels; z is ignored.
    void ShowTapParticles(engine::Vec3 screenPosition);
    void ShowSmokeParticles(engine::Vec3 screenPosition);
    void ShowSuccessParticles(engine::Vec3 screenPosition);
    // 12 units along the main camera's ray through the screen point (the origin with no
    // camera, when the effects are not shown at all).
    engine::Vec3 CalculateWorldPosition(engine::Vec3 screenPosition) const;

  protected:
    void onStart() override;

  private:
    void findDustParticles();
    void restartPoolEntry(const engine::Weak<engine::SceneObject>& pool, int& next,
                          engine::Vec3 screenPosition);

    std::vector<engine::Weak<engine::ParticleSystem>> dustParticlesList;
    int numTap = 0;
    int numDust = 0;
    int numSuccess = 0;
};

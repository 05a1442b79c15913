/*
 * Starts an endless back-and-forth tween when the component is enabled and kills it when disabled.
 */
#include "app/demo/demo_drift.h"

#include "engine/scene/scene.h"

namespace sunny {
using namespace engine;

void DemoDrift::onEnable() {
    // Read anew at each enable: from x = 3 with distance 1, the drift runs between 3 and 4.
    float from = transform().localPosition().x;
    m_drift = tween::localMoveX(transform(), from + distance, seconds)
                  .ease(Ease::InOutSine)
                  .loops(-1, LoopType::Yoyo);
}

namespace {
const auto kDemoDriftFields = registerComponent<DemoDrift>()
                                  .field("distance", &DemoDrift::distance)
                                  .field("seconds", &DemoDrift::seconds);
}  // namespace

}  // namespace sunny

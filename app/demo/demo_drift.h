#pragma once

#include "engine/core/core.h"
#include "engine/tween/tween.h"

namespace sunny {

// Moves its object back and forth along x without end, as clouds drift.
class DemoDrift : public engine::Component {
    SUNNY_COMPONENT(DemoDrift)
  public:
    float distance = 1;
    float seconds = 4;

  protected:
    void onEnable() override;
    void onDisable() override { m_drift.kill(false); }

  private:
    engine::TweenHandle m_drift;
};

}  // namespace sunny

#pragma once

#include "engine/core/core.h"

// Holds the engine's global time scale at `Speed` while it exists.
class TimeSpeed : public engine::Component {
    SUNNY_COMPONENT(TimeSpeed)
  public:
    float Speed = 0.5f;

  protected:
    void onStart() override { apply(); }
    void onUpdate() override { apply(); }

  private:
    void apply() { runtime().time().timeScale = Speed; }
};

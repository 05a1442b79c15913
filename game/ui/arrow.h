#pragma once

#include "engine/core/core.h"

// Bobs its object along y (or x when there is no y amplitude) to say "tap me".
class Arrow : public engine::Component {
    SUNNY_COMPONENT(Arrow)
  public:
    float AmplitudeX = 0;
    float AmplitudeY = 0;

  protected:
    void onStart() override;
    void onUpdate() override;

  private:
    float m_initPosX = 0;
    float m_initPosY = 0;
};

#pragma once

#include "engine/camera/camera.h"
#include "engine/core/core.h"

// Narrows the main camera's view on very wide screens, where the street would look too far away,
// keeping the view's lower edge in place; the cameras under it, which draw over the same view,
// narrow with it.
class CameraFieldOfView : public engine::Component {
    SUNNY_COMPONENT(CameraFieldOfView)
  public:
    float minRatio = 2;    // width over height above which the view is narrowed
    int fieldOfView = 35;  // vertical, degrees

  protected:
    void onCreate() override;

  private:
    void narrow(engine::Camera& camera) const;
};

#pragma once

#include "engine/camera/camera.h"
#include "engine/core/core.h"

// Fits the main camera's view to the screen's shape: very wide screens get a narrower view, where
// the street would look too far away, and screens narrower than the reference shape a taller one
// that keeps the street's width, so nothing at the sides is cut off on a tablet. A narrowed view
// keeps its upper edge, where the shop signs and shelf tops are; what it loses is at the bottom,
// behind the dock. A taller view grows at both edges, by `heightAddedAbove` of its gain at the top,
// so the things along the side walls come down from under the corner buttons. The cameras under
// it, which draw over the same view, change with it.
class CameraFieldOfView : public engine::Component {
    SUNNY_COMPONENT(CameraFieldOfView)
  public:
    float minRatio = 2;    // width over height above which the view is narrowed
    int fieldOfView = 35;  // vertical, degrees, of the narrowed view
    // Width over height of the shape the view is made for; narrower screens keep its width.
    float referenceRatio = 16.0f / 9.0f;
    // Of the height a narrower screen gains, the share added above the view (the rest is below).
    float heightAddedAbove = 0.5f;

  protected:
    void onCreate() override;

  private:
    static void fit(engine::Camera& camera, float halfHeightTangent, float shareAbove);
};

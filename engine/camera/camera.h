// Cameras: perspective views with a vertical field of view and the screen's aspect,
// screen point to ray, world to screen and viewport to world, depth order, culling masks
// and a blur switch that the renderer draws as a full-screen blur.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/mat4.h"
#include "engine/math/ray.h"
#include "engine/math/vector.h"

namespace engine {

class Camera : public Component {
    SUNNY_COMPONENT(Camera)
  public:
    float fieldOfView = 60;  // vertical, degrees
    // Slides the view up (+) or down (-) by this fraction of its height without turning the
    // camera, as a shifted lens does: a narrower view can keep its lower edge where it was.
    float lensShiftY = 0;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float depth = 0;  // lower draws first
    uint32_t cullingMask = 0xFFFFFFFFu;
    bool isMain = false;
    bool clearColorBuffer = true;  // false: draws over the cameras before it
    Color backgroundColor{0.53f, 0.81f, 0.92f, 1};
    bool blur = false;
    float blurRadius = 6;  // pixels at 1080 p
    // Normalized rectangle of the screen this camera draws to.
    float viewportX = 0, viewportY = 0, viewportWidth = 1, viewportHeight = 1;

    float aspect() const;
    Mat4 projectionMatrix() const;
    Mat4 worldToCameraMatrix() const;
    Mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

    // Screen points are pixels, origin bottom left.
    Ray screenPointToRay(Vec2 screenPoint) const;
    // x, y in pixels; z is the distance in front of the camera (negative behind it).
    Vec3 worldToScreenPoint(Vec3 world) const;
    // x, y in [0, 1] over the viewport; z is the distance in front of the camera.
    Vec3 viewportToWorldPoint(Vec3 viewport) const;
    Vec3 worldToViewportPoint(Vec3 world) const;
    Vec3 screenToWorldPoint(Vec3 screen) const;
    bool drawsLayer(int layer) const { return (cullingMask >> layer) & 1u; }

    // Enabled cameras of the current runtime, lowest depth first.
    static const std::vector<Camera*>& all();
    // The enabled camera marked main, else the first enabled one; null when there is none.
    static Camera* main();

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    float pixelWidth() const;
    float pixelHeight() const;
};

}  // namespace engine

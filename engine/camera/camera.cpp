/*
 * Converts points between world, viewport and screen for a perspective camera and keeps each
 * runtime's enabled cameras in a list. World points go through the camera and projection matrices;
 * the way back works straight from the field of view and aspect, so the lens shift stands in both
 * and must change in both. Enabling puts a camera into the list, disabling takes it out, and the
 * static lookups read it.
 */
#include "engine/camera/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.h"
#include "engine/math/scalar.h"
#include "engine/platform/screen.h"
#include "engine/scene/type_registry.h"

namespace engine {
namespace {

// Enabled cameras per runtime, kept sorted by depth.
class CameraList : public Service {
  public:
    explicit CameraList(Runtime&) {}
    std::vector<Camera*> cameras;
};

}  // namespace

float Camera::pixelWidth() const {
    // At least one pixel, so aspect never divides by zero when the screen or the viewport has no
    // size.
    return std::max(1.0f, screen().width * viewportWidth);
}
float Camera::pixelHeight() const {
    return std::max(1.0f, screen().height * viewportHeight);
}
float Camera::aspect() const {
    return pixelWidth() / pixelHeight();
}

Mat4 Camera::projectionMatrix() const {
    Mat4 projection = Mat4::perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
    // With a shift of 0.25, a point straight ahead moves from 0 to -0.5 after the division by
    // depth, which is a viewport y of 0.25.
    projection.m[2][1] = -2 * lensShiftY;  // a shift over the view's height, scaled with depth like y
    return projection;
}

Mat4 Camera::worldToCameraMatrix() const {
    // Rigid view: scale on the camera's object does not squash the view.
    return Mat4::trs(transform().position(), transform().rotation(), Vec3::one()).inverse();
}

Vec3 Camera::worldToViewportPoint(Vec3 world) const {
    Vec3 inCamera = worldToCameraMatrix().transformPoint(world);
    Vec4 clip = projectionMatrix() * Vec4(inCamera, 1);
    // A point in the camera's own plane has a w near 0; the small value keeps the division finite.
    float w = std::fabs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    return {(clip.x / w) * 0.5f + 0.5f, (clip.y / w) * 0.5f + 0.5f, inCamera.z};
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    Vec3 v = worldToViewportPoint(world);
    const Screen& s = screen();
    // With viewportX and viewportWidth both 0.5 on a screen 1920 wide, the middle of the view
    // lands at (0.5 + 0.25) * 1920 = 1440.
    return {(viewportX + v.x * viewportWidth) * s.width, (viewportY + v.y * viewportHeight) * s.height, v.z};
}

Vec3 Camera::viewportToWorldPoint(Vec3 viewport) const {
    float halfHeight = std::tan(fieldOfView * kDegToRad * 0.5f);
    float halfWidth = halfHeight * aspect();
    // z is measured along the view axis, not along the ray. At 60 degrees without a shift, the top
    // edge at z = 10 lies 0.577 * 10 = 5.77 above the axis.
    Vec3 inCamera{(viewport.x * 2 - 1) * halfWidth * viewport.z,
                  (viewport.y * 2 - 1 + 2 * lensShiftY) * halfHeight * viewport.z, viewport.z};
    return transform().position() + transform().rotation() * inCamera;
}

Vec3 Camera::screenToWorldPoint(Vec3 p) const {
    const Screen& s = screen();
    float vx = (p.x / s.width - viewportX) / viewportWidth;
    float vy = (p.y / s.height - viewportY) / viewportHeight;
    return viewportToWorldPoint({vx, vy, p.z});
}

Ray Camera::screenPointToRay(Vec2 p) const {
    Vec3 origin = transform().position();
    // Any positive distance gives the same direction; at 0 the point would fall on the origin and
    // leave none.
    Vec3 through = screenToWorldPoint({p.x, p.y, 1});
    return {origin, (through - origin).normalized()};
}

const std::vector<Camera*>& Camera::all() {
    static const std::vector<Camera*> none;
    Runtime* rt = Runtime::current();
    if (!rt) return none;
    return rt->service<CameraList>().cameras;
}

Camera* Camera::main() {
    const auto& cams = all();
    for (Camera* c : cams)
        if (c->isMain) return c;
    return cams.empty() ? nullptr : cams.front();
}

void Camera::onEnable() {
    auto& list = runtime().service<CameraList>().cameras;
    // upper_bound puts a camera behind those of equal depth, so ties stand in the order they were
    // enabled.
    auto at = std::upper_bound(list.begin(), list.end(), depth,
                               [](float d, const Camera* c) { return d < c->depth; });
    list.insert(at, this);
}

void Camera::onDisable() {
    auto& list = runtime().service<CameraList>().cameras;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

}  // namespace engine

namespace engine {
namespace {
// Initialising this constant does the registering. A new Camera field needs its own line here to
// be registered by name.
const auto kCameraFields = registerComponent<Camera>()
                               .field("fieldOfView", &Camera::fieldOfView)
                               .field("lensShiftY", &Camera::lensShiftY)
                               .field("nearClipPlane", &Camera::nearClipPlane)
                               .field("farClipPlane", &Camera::farClipPlane)
                               .field("depth", &Camera::depth)
                               .field("cullingMask", &Camera::cullingMask)
                               .field("isMain", &Camera::isMain)
                               .field("clearColorBuffer", &Camera::clearColorBuffer)
                               .field("backgroundColor", &Camera::backgroundColor)
                               .field("blur", &Camera::blur)
                               .field("blurRadius", &Camera::blurRadius)
                               .field("viewportX", &Camera::viewportX)
                               .field("viewportY", &Camera::viewportY)
                               .field("viewportWidth", &Camera::viewportWidth)
                               .field("viewportHeight", &Camera::viewportHeight);
}  // namespace
}  // namespace engine

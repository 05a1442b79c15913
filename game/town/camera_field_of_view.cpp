#include "game/town/camera_field_of_view.h"

#include <cmath>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/math/scalar.h"
#include "engine/scene/scene.h"

using namespace engine;

void CameraFieldOfView::onCreate() {
    Camera* camera = Camera::main();
    if (!camera) return;
    float aspect = camera->aspect();
    float tangent = 0;
    float shareAbove = 0;
    if (aspect > minRatio) {
        tangent = std::tan(fieldOfView * 0.5f * kDegToRad);
    } else if (aspect < referenceRatio) {
        tangent = std::tan(camera->fieldOfView * 0.5f * kDegToRad) * referenceRatio / aspect;
        shareAbove = heightAddedAbove;
    } else {
        return;
    }
    // Cameras under the main one draw the same view (carried things on top): they change with it,
    // or what they draw would drift away from the finger.
    std::vector<Camera*> view;
    camera->object().getComponentsInChildren(view, true);
    for (Camera* c : view) fit(*c, tangent, shareAbove);
}

void CameraFieldOfView::fit(Camera& camera, float halfHeightTangent, float shareAbove) {
    const float before = std::tan(camera.fieldOfView * 0.5f * kDegToRad);
    camera.fieldOfView = 2 * std::atan(halfHeightTangent) / kDegToRad;
    // The upper edge, as a tangent above the axis: where it was, plus its share of the gain.
    const float upper = before + shareAbove * 2 * (halfHeightTangent - before);
    camera.lensShiftY = 0.5f * (upper / halfHeightTangent - 1);
}

namespace {
const auto kCameraFieldOfViewFields = registerComponent<CameraFieldOfView>()
                                          .field("minRatio", &CameraFieldOfView::minRatio)
                                          .field("fieldOfView", &CameraFieldOfView::fieldOfView)
                                          .field("referenceRatio", &CameraFieldOfView::referenceRatio)
                                          .field("heightAddedAbove", &CameraFieldOfView::heightAddedAbove);
}  // namespace

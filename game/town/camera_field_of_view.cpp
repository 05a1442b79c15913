#include "game/town/camera_field_of_view.h"

#include <cmath>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/math/scalar.h"
#include "engine/scene/scene.h"

using namespace engine;

void CameraFieldOfView::onCreate() {
    Camera* camera = Camera::main();
    if (!camera || camera->aspect() <= minRatio) return;
    // Cameras under the main one draw the same view (carried things on top): they narrow with it,
    // or what they draw would drift away from the finger.
    std::vector<Camera*> view;
    camera->object().getComponentsInChildren(view, true);
    for (Camera* c : view) narrow(*c);
}

// The street, the pavement and the room floors lie along the bottom of the view: the narrower
// view keeps that edge where it was and gives up sky and wall at the top instead.
void CameraFieldOfView::narrow(Camera& camera) const {
    const float wider = std::tan(camera.fieldOfView * 0.5f * kDegToRad);
    camera.fieldOfView = static_cast<float>(fieldOfView);
    const float narrower = std::tan(camera.fieldOfView * 0.5f * kDegToRad);
    camera.lensShiftY = 0.5f * (1 - wider / narrower);
}

namespace {
const auto kCameraFieldOfViewFields = registerComponent<CameraFieldOfView>()
                                          .field("minRatio", &CameraFieldOfView::minRatio)
                                          .field("fieldOfView", &CameraFieldOfView::fieldOfView);
}  // namespace

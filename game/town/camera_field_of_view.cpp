#include "game/town/camera_field_of_view.h"

#include <vector>

#include "engine/camera/camera.h"
#include "engine/scene/scene.h"

using namespace engine;

void CameraFieldOfView::onCreate() {
    Camera* camera = Camera::main();
    if (!camera || camera->aspect() <= minRatio) return;
    // Cameras under the main one draw the same view (carried things on top): they narrow with it,
    // or what they draw would drift away from the finger.
    std::vector<Camera*> view;
    camera->object().getComponentsInChildren(view, true);
    for (Camera* c : view) c->fieldOfView = static_cast<float>(fieldOfView);
}

namespace {
const auto kCameraFieldOfViewFields = registerComponent<CameraFieldOfView>()
                                          .field("minRatio", &CameraFieldOfView::minRatio)
                                          .field("fieldOfView", &CameraFieldOfView::fieldOfView);
}  // namespace

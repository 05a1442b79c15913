#include "game/town/camera_field_of_view.h"

#include "engine/camera/camera.h"
#include "engine/scene/scene.h"

using namespace engine;

void CameraFieldOfView::onCreate() {
    Camera* camera = Camera::main();
    if (camera && camera->aspect() > minRatio) camera->fieldOfView = static_cast<float>(fieldOfView);
}

namespace {
const auto kCameraFieldOfViewFields = registerComponent<CameraFieldOfView>()
                                          .field("minRatio", &CameraFieldOfView::minRatio)
                                          .field("fieldOfView", &CameraFieldOfView::fieldOfView);
}  // namespace

#include "engine/input/touch_raycaster.h"

#include "engine/input/box_collider_2d.h"
#include "engine/input/event_system.h"
#include "engine/log/log.h"
#include "engine/platform/screen.h"
#include "engine/scene/type_registry.h"

namespace engine {
namespace {
// Boxes nearer to each other than this along the ray count as side by side: things lying about
// on one floor or standing on one board, not a door before what it closes.
constexpr float kSameDepth = 0.25f;
}  // namespace

Camera* TouchRaycaster::camera() const {
    Camera* cam = getComponent<Camera>();
    return cam && cam->isActiveAndEnabled() ? cam : nullptr;
}

bool TouchRaycaster::raycast(Vec2 screenPos, PointerHit& hit) const {
    if (!isActiveAndEnabled()) return false;
    Camera* cam = camera();
    if (!cam) return false;
    const Screen& s = screen();
    float vx = screenPos.x / s.width - cam->viewportX;
    float vy = screenPos.y / s.height - cam->viewportY;
    if (!(vx >= 0 && vy >= 0 && vx <= cam->viewportWidth && vy <= cam->viewportHeight)) return false;

    Ray ray = cam->screenPointToRay(screenPos);
    const BoxCollider2D* nearest = nullptr;
    BoxCollider2D::RayHit best;
    for (const BoxCollider2D* box : BoxCollider2D::live(runtime())) {
        if (!cam->drawsLayer(box->object().layer())) continue;
        BoxCollider2D::RayHit h;
        if (box->raycast(ray, h) && (!nearest || h.distance < best.distance)) {
            nearest = box;
            best = h;
        }
    }
    if (!nearest) return false;
    // Touch areas are bigger than small pictures, so neighbours side by side overlap: among the
    // boxes level with the nearest, the one whose middle is nearest the finger is the one meant.
    const float level = best.distance + kSameDepth;
    float bestOffCentre = (best.worldPoint - best.worldCentre).lengthSquared();
    for (const BoxCollider2D* box : BoxCollider2D::live(runtime())) {
        if (box == nearest || !cam->drawsLayer(box->object().layer())) continue;
        BoxCollider2D::RayHit h;
        if (!box->raycast(ray, h) || h.distance > level) continue;
        const float offCentre = (h.worldPoint - h.worldCentre).lengthSquared();
        if (offCentre < bestOffCentre) {
            nearest = box;
            best = h;
            bestOffCentre = offCentre;
        }
    }
    if (!nearest) return false;
    hit.object = &nearest->object();
    hit.camera = cam;
    hit.worldPosition = best.worldPoint;
    hit.distance = best.distance;
    return true;
}

void TouchRaycaster::onEnable() {
    if (!getComponent<Camera>())
        log::error("TouchRaycaster on '", object().path(),
                   "' needs a Camera on the same object; it will hit nothing");
    runtime().service<EventSystem>().addRaycaster(*this);
}

void TouchRaycaster::onDisable() {
    if (auto* events = runtime().findService<EventSystem>()) events->removeRaycaster(*this);
}

}  // namespace engine

namespace engine {
namespace {
const auto kTouchRaycasterFields = registerComponent<TouchRaycaster>();
}  // namespace
}  // namespace engine

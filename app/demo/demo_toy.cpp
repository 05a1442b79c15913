/*
 * Answers taps and drags on a toy, with one tween handle shared by the tap's punch and the jump
 * home, so a new touch can stop the motion in progress. The drag handlers rely on the offset
 * stored when the drag begins.
 */
#include "app/demo/demo_toy.h"

#include "engine/camera/camera.h"
#include "engine/scene/scene.h"

namespace sunny {
using namespace engine;

namespace {
// Where the camera's ray through a screen point meets the plane of constant z through `on`.
bool pointInPlane(const PointerEventData& event, Vec3 on, Vec3& out) {
    // The event's own camera comes first and the main camera stands in; with neither, there is no
    // point.
    Camera* camera = event.camera ? event.camera.get() : Camera::main();
    if (!camera) return false;
    Ray ray = camera->screenPointToRay(event.position);
    float distance = 0;
    if (!intersectPlane(ray, on, Vec3::forward(), distance)) return false;
    out = ray.pointAt(distance);
    return true;
}
}  // namespace

void DemoToy::onStart() {
    // Home is the world position at start, and later drags do not change it.
    m_home = transform().position();
}

void DemoToy::play(const std::shared_ptr<const AudioClip>& clip) {
    if (auto* source = getComponent<AudioSource>(); source && clip) source->playOneShot(clip);
}

void DemoToy::onPointerClick(PointerEventData&) {
    m_motion.kill(true);
    m_motion = tween::punchScale(transform(), {0.25f, 0.25f, 0}, 0.4f);
    play(tapClip);
    if (ParticleSystem* burst = sparkles.get()) {
        burst->transform().setPosition(transform().position() + Vec3{0, 1, -0.5f});
        burst->play();
    }
}

void DemoToy::onPointerBeginDrag(PointerEventData& event) {
    m_motion.kill(false);
    Vec3 grabbed;
    // Keeps the toy from jumping to the finger: a toy at x = 2 grabbed at 1.7 stores 0.3, and with
    // the finger at 5 it sits at 5.3. If the ray misses the plane, the offset is zero.
    m_grabOffset =
        pointInPlane(event, transform().position(), grabbed) ? transform().position() - grabbed : Vec3{};
    play(tapClip);
}

void DemoToy::onPointerDrag(PointerEventData& event) {
    Vec3 under;
    if (pointInPlane(event, transform().position(), under)) transform().setPosition(under + m_grabOffset);
}

void DemoToy::onPointerEndDrag(PointerEventData&) {
    play(dropClip);
    m_motion = tween::jump(transform(), m_home, 1.0f, 1, 0.6f);
}

namespace {
const auto kDemoToyFields = registerComponent<DemoToy>()
                                .field("tapClip", &DemoToy::tapClip)
                                .field("dropClip", &DemoToy::dropClip)
                                .field("sparkles", &DemoToy::sparkles);
}  // namespace

}  // namespace sunny

/*
 * Finds the running runtime's TweenManager and hands the free tween functions on to it. With no
 * runtime, making a sequence logs an error and gives back a default Sequence, while killing
 * quietly returns 0.
 */
#include "engine/tween/value_tweens.h"

#include "engine/core/component.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/log/log.h"

namespace engine::tween {

TweenManager* activeManager() {
    Runtime* runtime = Runtime::current();
    if (!runtime) {
        log::error("tween: no runtime is running; the tween was not made");
        return nullptr;
    }
    return &runtime->service<TweenManager>();
}

Sequence sequence() {
    TweenManager* m = activeManager();
    if (!m) return {};
    return {m, m->createSequence()};
}

int killAll(const void* target, bool complete) {
    Runtime* runtime = Runtime::current();
    TweenManager* m = runtime ? runtime->findService<TweenManager>() : nullptr;
    return m ? m->killAll(target, complete) : 0;
}

int killAll(const Transform& target, bool complete) {
    return killAll(static_cast<const void*>(&target), complete);
}

int killAll(const SceneObject& target, bool complete) {
    // Passes on the transform, so the id looked for is the transform's address and not the
    // object's own.
    return killAll(target.transform(), complete);
}

int killAll(const Component& target, bool complete) {
    return killAll(static_cast<const void*>(&target), complete);
}

}  // namespace engine::tween

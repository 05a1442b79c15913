#pragma once

#include <concepts>
#include <type_traits>

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/tween/tween_handle.h"

namespace engine {
class Component;
class SceneObject;
class Transform;
}  // namespace engine

namespace engine::tween {

template <class T>
concept Tweenable =
    std::same_as<T, float> || std::same_as<T, Vec2> || std::same_as<T, Vec3> || std::same_as<T, Color>;

// The active runtime's tween manager; null (and logged) outside any runtime.
TweenManager* activeManager();

// Any value, from what getter reads when the tween starts to end, through setter.
// Use link() so it stops when the object it changes is gone.
template <Tweenable T, class Get, class Set>
requires std::convertible_to<std::invoke_result_t<Get&>, T> && std::invocable<Set&, T> TweenHandle
to(Get getter, Set setter, T end, float duration) {
    TweenManager* m = activeManager();
    if (!m) return {};
    return {m, m->createTween<ValueDriver<T, Get, Set>>(duration, nullptr, nullptr, std::move(getter),
                                                        std::move(setter), end)};
}

// An empty sequence, started on the next frame.
Sequence sequence();

// Ends every tween and sequence made for this target id (with complete: at their end values).
int killAll(const void* target, bool complete = false);
int killAll(const Transform& target, bool complete = false);
// The object's transform shortcuts (its components' tweens are grouped under each component).
int killAll(const SceneObject& target, bool complete = false);
int killAll(const Component& target, bool complete = false);

}  // namespace engine::tween

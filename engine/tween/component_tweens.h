/*
 * Builds tweens that animate a component's colour, alpha or fill amount. The concepts pick out
 * types by the getter and setter they offer, with no shared interface needed. Each shortcut passes
 * a getter, a setter, an end value and a duration to `to`, then ties the resulting handle to the
 * component through onComponent.
 */
#pragma once

#include <concepts>
#include <type_traits>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/tween/value_tweens.h"

namespace engine::tween {

template <class T>
concept HasColor = requires(T& t, const T& c, Color color) {
    { c.color() } -> std::convertible_to<Color>;
    t.setColor(color);
};
template <class T>
concept HasAlpha = requires(T& t, const T& c, float a) {
    { c.alpha() } -> std::convertible_to<float>;
    t.setAlpha(a);
};
template <class T>
concept HasFillAmount = requires(T& t, const T& c, float f) {
    { c.fillAmount() } -> std::convertible_to<float>;
    t.setFillAmount(f);
};

namespace detail {
// The link matters for memory as well as grouping: the tween's lambdas hold a raw pointer that
// does not keep the component alive.
template <class T>
TweenHandle onComponent(T& target, TweenHandle made) {
    return made.target(&target).link(target);
}
}  // namespace detail

// Shortcuts on components (sprites, images, texts, canvas groups). Each is grouped under
// the component for killAll and stops once the component is gone.

// The colour's alpha (colour targets) or the group alpha (alpha targets).
template <class T>
requires std::derived_from<T, Component> &&(HasColor<T> || HasAlpha<T>)TweenHandle
    fade(T& target, float alpha, float duration) {
    T* t = &target;
    // A type with both a colour and an alpha is faded through its colour.
    if constexpr (HasColor<T>) {
        // The setter reads the colour afresh at each step and replaces only its alpha, so red,
        // green and blue changes made meanwhile survive.
        return detail::onComponent(
            target, to([t] { return t->color().a; }, [t](float a) { t->setColor(t->color().withAlpha(a)); },
                       alpha, duration));
    } else {
        return detail::onComponent(
            target, to([t] { return t->alpha(); }, [t](float a) { t->setAlpha(a); }, alpha, duration));
    }
}

// Writes the whole colour, alpha included, so a fade running on the same target competes with it
// for the alpha.
template <class T>
requires std::derived_from<T, Component> && HasColor<T> TweenHandle color(T& target, Color end,
                                                                          float duration) {
    T* t = &target;
    return detail::onComponent(
        target, to([t] { return t->color(); }, [t](Color c) { t->setColor(c); }, end, duration));
}

// The end value is passed on as given; any clamping is up to the component's setter.
template <class T>
requires std::derived_from<T, Component> && HasFillAmount<T> TweenHandle fillAmount(T& target, float end,
                                                                                    float duration) {
    T* t = &target;
    return detail::onComponent(
        target, to([t] { return t->fillAmount(); }, [t](float f) { t->setFillAmount(f); }, end, duration));
}

}  // namespace engine::tween

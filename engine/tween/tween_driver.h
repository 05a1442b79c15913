#pragma once

#include "engine/math/color.h"
#include "engine/math/vector.h"

namespace engine {

// What a tween changes: reads its start when the tween starts, then writes the value for an
// eased progress. Lives in the tween's own storage, so making one never allocates.
class TweenDriver {
  public:
    virtual ~TweenDriver() = default;
    virtual void capture() = 0;
    virtual void apply(float eased) = 0;
};

// Blend that returns the end points exactly, so a finished tween sits at its end value.
template <class T>
T tweenMix(const T& from, const T& to, float t) {
    if (t == 0) return from;
    if (t == 1) return to;
    return from + (to - from) * t;
}
inline Color tweenMix(const Color& from, const Color& to, float t) {
    if (t == 0) return from;
    if (t == 1) return to;
    return lerp(from, to, t);
}

// Tweens a value through a getter (start value) and a setter.
template <class T, class Get, class Set>
class ValueDriver final : public TweenDriver {
  public:
    ValueDriver(Get get, Set set, T end) : m_get(std::move(get)), m_set(std::move(set)), m_end(end) {}
    void capture() override { m_start = m_get(); }
    void apply(float eased) override { m_set(tweenMix(m_start, m_end, eased)); }

  private:
    Get m_get;
    Set m_set;
    T m_start{};
    T m_end;
};

}  // namespace engine

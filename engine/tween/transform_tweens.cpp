#include "engine/tween/transform_tweens.h"

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/math/quat.h"
#include "engine/math/scalar.h"
#include "engine/tween/value_tweens.h"

namespace engine::tween {
namespace {

enum class Channel { Position, LocalPosition, LocalScale };

Vec3 read(const Transform& t, Channel c) {
    switch (c) {
        case Channel::Position:
            return t.position();
        case Channel::LocalPosition:
            return t.localPosition();
        case Channel::LocalScale:
            return t.localScale();
    }
    return {};
}

void write(Transform& t, Channel c, Vec3 v) {
    switch (c) {
        case Channel::Position:
            t.setPosition(v);
            break;
        case Channel::LocalPosition:
            t.setLocalPosition(v);
            break;
        case Channel::LocalScale:
            t.setLocalScale(v);
            break;
    }
}

// One vector of the transform, whole.
class VectorDriver final : public TweenDriver {
  public:
    VectorDriver(Transform& t, Channel c, Vec3 end) : m_t(t), m_channel(c), m_end(end) {}
    void capture() override { m_start = read(m_t, m_channel); }
    void apply(float eased) override { write(m_t, m_channel, tweenMix(m_start, m_end, eased)); }

  private:
    Transform& m_t;
    Channel m_channel;
    Vec3 m_start, m_end;
};

// One axis of a vector of the transform; the others are left to whoever else moves them.
class AxisDriver final : public TweenDriver {
  public:
    AxisDriver(Transform& t, Channel c, int axis, float end)
        : m_t(t), m_channel(c), m_axis(axis), m_end(end) {}
    void capture() override { m_start = read(m_t, m_channel)[m_axis]; }
    void apply(float eased) override {
        const float value = tweenMix(m_start, m_end, eased);
        Vec3 v = read(m_t, m_channel);
        // Named members, not v[m_axis]: a store through an index stalls the load of v after it.
        if (m_axis == 0)
            v.x = value;
        else if (m_axis == 1)
            v.y = value;
        else
            v.z = value;
        write(m_t, m_channel, v);
    }

  private:
    Transform& m_t;
    Channel m_channel;
    int m_axis;
    float m_start = 0, m_end;
};

// Signed difference from a to b the short way round, in (-180, 180].
float shortestDelta(float from, float to) {
    float d = wrapAngle360(to - from);
    return d > 180.0f ? d - 360.0f : d;
}

enum class Turn { Shortest, Whole };

class RotationDriver final : public TweenDriver {
  public:
    RotationDriver(Transform& t, bool local, Vec3 end, Turn turn = Turn::Shortest)
        : m_t(t), m_local(local), m_turn(turn), m_end(end) {}
    void capture() override {
        m_start = m_local ? m_t.localEulerAngles() : m_t.eulerAngles();
        m_delta = m_turn == Turn::Whole
                      ? m_end - m_start
                      : Vec3{shortestDelta(m_start.x, m_end.x), shortestDelta(m_start.y, m_end.y),
                             shortestDelta(m_start.z, m_end.z)};
    }
    void apply(float eased) override {
        Vec3 angles = eased == 1 ? m_end : m_start + m_delta * eased;
        if (m_local)
            m_t.setLocalEulerAngles(angles);
        else
            m_t.setEulerAngles(angles);
    }

  private:
    Transform& m_t;
    bool m_local;
    Turn m_turn;
    Vec3 m_end, m_start, m_delta;
};

class JumpDriver final : public TweenDriver {
  public:
    JumpDriver(Transform& t, Vec3 end, float power, int hops)
        : m_t(t), m_end(end), m_power(power), m_hops(hops) {}
    void capture() override { m_start = m_t.position(); }
    void apply(float eased) override {
        Vec3 p = tweenMix(m_start, m_end, eased);
        if (eased > 0 && eased < 1) {
            float hop = eased * m_hops;
            float h = hop - std::floor(hop);
            p.y += m_power * 4 * h * (1 - h);  // a parabola peaking at power mid-hop
        }
        m_t.setPosition(p);
    }

  private:
    Transform& m_t;
    Vec3 m_end;
    float m_power;
    int m_hops;
    Vec3 m_start;
};

enum class PunchKind { Position, Scale, Rotation };

class PunchDriver final : public TweenDriver {
  public:
    PunchDriver(Transform& t, PunchKind kind, Vec3 punch, int vibrato, float elasticity)
        : m_t(t), m_kind(kind), m_punch(punch), m_vibrato(vibrato), m_elasticity(clamp01(elasticity)) {}
    void capture() override {
        m_startVector = m_kind == PunchKind::Position ? m_t.localPosition() : m_t.localScale();
        m_startRotation = m_t.localRotation();
        m_startAngles = m_t.localEulerAngles();
    }
    void apply(float eased) override {
        if (eased <= 0 || eased >= 1) {
            restore();
            return;
        }
        float swing = std::sin(kPi * static_cast<float>(m_vibrato) * eased);
        if (swing < 0) swing *= m_elasticity;
        Vec3 offset = m_punch * ((1 - eased) * swing);
        switch (m_kind) {
            case PunchKind::Position:
                m_t.setLocalPosition(m_startVector + offset);
                break;
            case PunchKind::Scale:
                m_t.setLocalScale(m_startVector + offset);
                break;
            case PunchKind::Rotation:
                m_t.setLocalEulerAngles(m_startAngles + offset);
                break;
        }
    }

  private:
    // The exact start, not one rebuilt from angles, so the punch leaves no drift.
    void restore() {
        switch (m_kind) {
            case PunchKind::Position:
                m_t.setLocalPosition(m_startVector);
                break;
            case PunchKind::Scale:
                m_t.setLocalScale(m_startVector);
                break;
            case PunchKind::Rotation:
                m_t.setLocalRotation(m_startRotation);
                break;
        }
    }

    Transform& m_t;
    PunchKind m_kind;
    Vec3 m_punch;
    int m_vibrato;
    float m_elasticity;
    Vec3 m_startVector, m_startAngles;
    Quat m_startRotation;
};

template <class D, class... Args>
TweenHandle onTransform(Transform& t, float duration, Args&&... args) {
    TweenManager* m = activeManager();
    if (!m) return {};
    return {m, m->createTween<D>(duration, &t, &t.object(), t, std::forward<Args>(args)...)};
}

TweenHandle vector(Transform& t, Channel c, Vec3 to, float duration) {
    return onTransform<VectorDriver>(t, duration, c, to);
}

TweenHandle axis(Transform& t, Channel c, int axis, float to, float duration) {
    return onTransform<AxisDriver>(t, duration, c, axis, to);
}

}  // namespace

TweenHandle move(Transform& t, Vec3 to, float duration) {
    return vector(t, Channel::Position, to, duration);
}
TweenHandle moveX(Transform& t, float to, float duration) {
    return axis(t, Channel::Position, 0, to, duration);
}
TweenHandle moveY(Transform& t, float to, float duration) {
    return axis(t, Channel::Position, 1, to, duration);
}
TweenHandle moveZ(Transform& t, float to, float duration) {
    return axis(t, Channel::Position, 2, to, duration);
}
TweenHandle localMove(Transform& t, Vec3 to, float duration) {
    return vector(t, Channel::LocalPosition, to, duration);
}
TweenHandle localMoveX(Transform& t, float to, float duration) {
    return axis(t, Channel::LocalPosition, 0, to, duration);
}
TweenHandle localMoveY(Transform& t, float to, float duration) {
    return axis(t, Channel::LocalPosition, 1, to, duration);
}
TweenHandle localMoveZ(Transform& t, float to, float duration) {
    return axis(t, Channel::LocalPosition, 2, to, duration);
}

TweenHandle rotate(Transform& t, Vec3 toDegrees, float duration) {
    return onTransform<RotationDriver>(t, duration, false, toDegrees);
}
TweenHandle localRotate(Transform& t, Vec3 toDegrees, float duration) {
    return onTransform<RotationDriver>(t, duration, true, toDegrees);
}
TweenHandle localRotateWhole(Transform& t, Vec3 toDegrees, float duration) {
    return onTransform<RotationDriver>(t, duration, true, toDegrees, Turn::Whole);
}

TweenHandle scale(Transform& t, Vec3 to, float duration) {
    return vector(t, Channel::LocalScale, to, duration);
}
TweenHandle scale(Transform& t, float uniform, float duration) {
    return vector(t, Channel::LocalScale, Vec3{uniform, uniform, uniform}, duration);
}
TweenHandle scaleX(Transform& t, float to, float duration) {
    return axis(t, Channel::LocalScale, 0, to, duration);
}
TweenHandle scaleY(Transform& t, float to, float duration) {
    return axis(t, Channel::LocalScale, 1, to, duration);
}
TweenHandle scaleZ(Transform& t, float to, float duration) {
    return axis(t, Channel::LocalScale, 2, to, duration);
}

TweenHandle jump(Transform& t, Vec3 to, float power, int hops, float duration) {
    return onTransform<JumpDriver>(t, duration, to, power, std::max(1, hops));
}

TweenHandle punchPosition(Transform& t, Vec3 punch, float duration, int vibrato, float elasticity) {
    return onTransform<PunchDriver>(t, duration, PunchKind::Position, punch, vibrato, elasticity);
}
TweenHandle punchScale(Transform& t, Vec3 punch, float duration, int vibrato, float elasticity) {
    return onTransform<PunchDriver>(t, duration, PunchKind::Scale, punch, vibrato, elasticity);
}
TweenHandle punchRotation(Transform& t, Vec3 punchDegrees, float duration, int vibrato, float elasticity) {
    return onTransform<PunchDriver>(t, duration, PunchKind::Rotation, punchDegrees, vibrato, elasticity);
}

}  // namespace engine::tween

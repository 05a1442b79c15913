/*
 * Animates a transform's position, scale and angles through small driver objects that live inside
 * tweens. A public call picks a driver type and passes its arguments to onTransform, which has the
 * active manager build the driver in a new tween and returns a handle to it. A driver then works
 * in two steps: capture() reads the start from the transform, and apply() writes the value for an
 * eased progress. apply() relies on what capture() stored, so capture() has to come first. Drivers
 * hold a reference to the transform, not a copy, which is why each tween is also linked to the
 * transform's object.
 */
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

// The channel is part of the driver's type, so a frame's write has no switch to go through.
template <Channel C>
Vec3 read(const Transform& t) {
    if constexpr (C == Channel::Position)
        return t.position();
    else if constexpr (C == Channel::LocalPosition)
        return t.localPosition();
    else
        return t.localScale();
}

// The last branch takes every channel not named above it, so a new Channel value needs its own
// branch both here and in read(), or it would silently act on the scale.
template <Channel C>
void write(Transform& t, Vec3 v) {
    if constexpr (C == Channel::Position)
        t.setPosition(v);
    else if constexpr (C == Channel::LocalPosition)
        t.setLocalPosition(v);
    else
        t.setLocalScale(v);
}

// One vector of the transform, whole.
template <Channel C>
class VectorDriver final : public TweenDriver {
  public:
    VectorDriver(Transform& t, Vec3 end) : m_t(t), m_end(end) {}
    void capture() override { m_start = read<C>(m_t); }
    void apply(float eased) override { write<C>(m_t, tweenMix(m_start, m_end, eased)); }

  private:
    Transform& m_t;
    Vec3 m_start, m_end;
};

// One axis of a vector of the transform; the others are left to whoever else moves them.
template <Channel C, int Axis>
class AxisDriver final : public TweenDriver {
  public:
    AxisDriver(Transform& t, float end) : m_t(t), m_end(end) {}
    void capture() override { m_start = read<C>(m_t)[Axis]; }
    // Reads the whole vector afresh on each step and replaces one component, so moveX and moveY
    // can run on the same transform together. A start vector kept from capture() would undo the
    // other tween's progress.
    void apply(float eased) override {
        const float value = tweenMix(m_start, m_end, eased);
        Vec3 v = read<C>(m_t);
        // Named members, not v[Axis]: a store through an index stalls the load of v after it.
        if constexpr (Axis == 0)
            v.x = value;
        else if constexpr (Axis == 1)
            v.y = value;
        else
            v.z = value;
        write<C>(m_t, v);
    }

  private:
    Transform& m_t;
    float m_start = 0, m_end;
};

// Signed difference from a to b the short way round, in (-180, 180].
float shortestDelta(float from, float to) {
    float d = wrapAngle360(to - from);
    return d > 180.0f ? d - 360.0f : d;
}

// Shortest takes each angle the near way, so 350 to 10 turns by +20. Whole keeps the plain
// difference, here -340, and so also keeps full turns.
enum class Turn { Shortest, Whole };

class RotationDriver final : public TweenDriver {
  public:
    RotationDriver(Transform& t, bool local, Vec3 end, Turn turn = Turn::Shortest)
        : m_t(t), m_local(local), m_turn(turn), m_end(end) {}
    void capture() override {
        m_start = m_local ? m_t.localEulerAngles() : m_t.eulerAngles();
        // The difference is fixed once at the start. Working it out again on each step could flip
        // the direction as the angles read back wrap around.
        m_delta = m_turn == Turn::Whole
                      ? m_end - m_start
                      : Vec3{shortestDelta(m_start.x, m_end.x), shortestDelta(m_start.y, m_end.y),
                             shortestDelta(m_start.z, m_end.z)};
    }
    void apply(float eased) override {
        // At the end the target is written as given, because start plus delta can be the same
        // angle in another form: 350 + 20 gives 370 where the target is 10. Only an exact 1
        // counts, so a curve that overshoots still swings past the target.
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
        // Outside this open range there is no arc: the end points stay exact, and a curve that
        // leaves [0, 1] just follows the straight line there.
        if (eased > 0 && eased < 1) {
            // The whole part of hop counts finished hops and the fraction h is the place within
            // the current one. With 2 hops, eased 0.25 gives h = 0.5 and the full power, while
            // eased 0.5 gives h = 0, back on the line between hops.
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
    // The start rotation is kept in two forms: the angles are the base that offsets are added to,
    // and the quaternion is what restore() puts back.
    void capture() override {
        m_startVector = m_kind == PunchKind::Position ? m_t.localPosition() : m_t.localScale();
        m_startRotation = m_t.localRotation();
        m_startAngles = m_t.localEulerAngles();
    }
    void apply(float eased) override {
        // An eased value at or beyond either end gives the exact start, so a curve that overshoots
        // 1 rests there instead of swinging with a negative fade.
        if (eased <= 0 || eased >= 1) {
            restore();
            return;
        }
        // vibrato counts half waves, which alternate in sign. With vibrato 10, eased 0.05 gives a
        // swing of 1 and an offset of 0.95 of the punch; eased 0.15 gives -1, so with elasticity
        // 0.5 the offset is -0.425 of it.
        float swing = std::sin(kPi * static_cast<float>(m_vibrato) * eased);
        // Only the backward half waves are scaled. With elasticity 0 they flatten to the start
        // value and the punch moves to one side only.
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

// Common path of all the shortcuts. The transform's address is the group id, its object is the
// link, and the transform is also the driver's first constructor argument, so args must match the
// parameters after it. Without an active manager the handle is empty, and calls on it do nothing.
template <class D, class... Args>
TweenHandle onTransform(Transform& t, float duration, Args&&... args) {
    TweenManager* m = activeManager();
    if (!m) return {};
    return {m, m->createTween<D>(duration, &t, &t.object(), t, std::forward<Args>(args)...)};
}

template <Channel C>
TweenHandle vector(Transform& t, Vec3 to, float duration) {
    return onTransform<VectorDriver<C>>(t, duration, to);
}

template <Channel C, int Axis>
TweenHandle axis(Transform& t, float to, float duration) {
    return onTransform<AxisDriver<C, Axis>>(t, duration, to);
}

}  // namespace

TweenHandle move(Transform& t, Vec3 to, float duration) {
    return vector<Channel::Position>(t, to, duration);
}
TweenHandle moveX(Transform& t, float to, float duration) {
    return axis<Channel::Position, 0>(t, to, duration);
}
TweenHandle moveY(Transform& t, float to, float duration) {
    return axis<Channel::Position, 1>(t, to, duration);
}
TweenHandle moveZ(Transform& t, float to, float duration) {
    return axis<Channel::Position, 2>(t, to, duration);
}
TweenHandle localMove(Transform& t, Vec3 to, float duration) {
    return vector<Channel::LocalPosition>(t, to, duration);
}
TweenHandle localMoveX(Transform& t, float to, float duration) {
    return axis<Channel::LocalPosition, 0>(t, to, duration);
}
TweenHandle localMoveY(Transform& t, float to, float duration) {
    return axis<Channel::LocalPosition, 1>(t, to, duration);
}
TweenHandle localMoveZ(Transform& t, float to, float duration) {
    return axis<Channel::LocalPosition, 2>(t, to, duration);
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
    return vector<Channel::LocalScale>(t, to, duration);
}
TweenHandle scale(Transform& t, float uniform, float duration) {
    return vector<Channel::LocalScale>(t, Vec3{uniform, uniform, uniform}, duration);
}
TweenHandle scaleX(Transform& t, float to, float duration) {
    return axis<Channel::LocalScale, 0>(t, to, duration);
}
TweenHandle scaleY(Transform& t, float to, float duration) {
    return axis<Channel::LocalScale, 1>(t, to, duration);
}
TweenHandle scaleZ(Transform& t, float to, float duration) {
    return axis<Channel::LocalScale, 2>(t, to, duration);
}

// At least one hop is forced, since with 0 the hop fraction would stay 0 and the path would have
// no arc.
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

#pragma once

#include <string_view>

#include "engine/math/mat4.h"
#include "engine/math/quat.h"
#include "engine/math/vector.h"

namespace engine {

class SceneObject;

// Position, rotation and scale of a scene object relative to its parent. The hierarchy
// itself (parent, ordered children) lives on the scene object; these calls reach it.
class Transform {
  public:
    explicit Transform(SceneObject& owner) : m_owner(owner) {}

    SceneObject& object() const { return m_owner; }

    Vec3 localPosition() const { return m_localPosition; }
    Quat localRotation() const { return m_localRotation; }
    Vec3 localScale() const { return m_localScale; }
    Vec3 localEulerAngles() const { return m_localRotation.eulerAngles(); }
    void setLocalPosition(Vec3 p);
    void setLocalRotation(const Quat& q);
    void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(Quat::euler(degrees)); }
    void setLocalScale(Vec3 s);

    Vec3 position() const;
    Quat rotation() const;
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    // Approximate world scale (exact while no parent rotates a non-uniform scale).
    Vec3 lossyScale() const;
    void setPosition(Vec3 p);
    void setRotation(const Quat& q);
    void setEulerAngles(Vec3 degrees) { setRotation(Quat::euler(degrees)); }

    const Mat4& localToWorld() const;
    Mat4 worldToLocal() const { return localToWorld().inverse(); }
    Vec3 transformPoint(Vec3 p) const { return localToWorld().transformPoint(p); }
    Vec3 inverseTransformPoint(Vec3 p) const { return worldToLocal().transformPoint(p); }
    Vec3 transformDirection(Vec3 d) const { return rotation() * d; }
    Vec3 inverseTransformDirection(Vec3 d) const { return rotation().inverse() * d; }
    Vec3 forward() const { return transformDirection(Vec3::forward()); }
    Vec3 up() const { return transformDirection(Vec3::up()); }
    Vec3 right() const { return transformDirection(Vec3::right()); }
    void translate(Vec3 worldDelta) { setPosition(position() + worldDelta); }
    void lookAt(Vec3 worldTarget, Vec3 worldUp = Vec3::up());

    // Hierarchy.
    Transform* parent() const;
    int childCount() const;
    Transform& child(int index) const;
    // Direct child with exactly this name, or null.
    Transform* find(std::string_view name) const;
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsFirstSibling() { setSiblingIndex(0); }
    void setAsLastSibling();
    bool isChildOf(const Transform& ancestor) const;
    // Reparents keeping the world pose (default) or the local values. Null moves to the scene root.
    void setParent(Transform* parent, bool keepWorldPose = true);

    // Called by the hierarchy when an ancestor moves.
    void markWorldDirty() const;

  private:
    SceneObject& m_owner;
    Vec3 m_localPosition;
    Quat m_localRotation;
    Vec3 m_localScale{1, 1, 1};
    mutable Mat4 m_localToWorld;
    mutable bool m_worldDirty = true;
};

}  // namespace engine

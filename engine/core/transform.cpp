/*
 * Keeps an object's pose as local position, rotation and scale, and derives world values from them
 * on request. The local setters store a value and mark the subtree's matrices stale;
 * localToWorld() rebuilds a stale matrix when it is next asked for, parents first. World setters
 * convert into the parent's space and go through the local ones. Sibling order and parenthood live
 * in the scene objects and the scene, so those calls edit lists held there.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"

namespace engine {

void Transform::setLocalPosition(Vec3 p) {
    m_localPosition = p;
    markWorldDirty();
}

void Transform::setLocalRotation(const Quat& q) {
    m_localRotation = q.normalized();
    markWorldDirty();
}

void Transform::setLocalScale(Vec3 s) {
    m_localScale = s;
    markWorldDirty();
}

void Transform::markWorldDirty() const {
    // A dirty transform's subtree is dirty already.
    if (m_worldDirty) return;
    // Stopping at a dirty node relies on localToWorld() cleaning the parent before the child: a
    // clean transform has no dirty ancestor, so nothing below a dirty one needs marking.
    m_worldDirty = true;
    for (const auto& c : m_owner.m_children) c->m_transform.markWorldDirty();
}

const Mat4& Transform::localToWorld() const {
    if (m_worldDirty) {
        Mat4 local = Mat4::trs(m_localPosition, m_localRotation, m_localScale);
        m_localToWorld = m_owner.m_parent ? m_owner.m_parent->m_transform.localToWorld() * local : local;
        m_worldDirty = false;
    }
    return m_localToWorld;
}

Vec3 Transform::position() const {
    // A root's matrix holds its local position as it is: no need to build the matrix.
    if (!m_owner.m_parent) return m_localPosition;
    return localToWorld().translationPart();
}

Quat Transform::rotation() const {
    Quat r = m_localRotation;
    // Ancestors multiply from the left, nearest first, giving root * ... * parent * local. Working
    // from the quaternions keeps scale and skew in the matrix out of the result.
    for (const SceneObject* p = m_owner.m_parent; p; p = p->m_parent) r = p->m_transform.m_localRotation * r;
    return r;
}

Vec3 Transform::lossyScale() const {
    Vec3 s = m_localScale;
    for (const SceneObject* p = m_owner.m_parent; p; p = p->m_parent)
        s = scaleComponents(p->m_transform.m_localScale, s);
    return s;
}

void Transform::setPosition(Vec3 p) {
    const SceneObject* parent = m_owner.m_parent;
    setLocalPosition(parent ? parent->m_transform.worldToLocal().transformPoint(p) : p);
}

void Transform::setRotation(const Quat& q) {
    const SceneObject* parent = m_owner.m_parent;
    // Solves parent * local = q for local, the reverse of the product built in rotation().
    setLocalRotation(parent ? parent->m_transform.rotation().inverse() * q : q);
}

void Transform::lookAt(Vec3 target, Vec3 worldUp) {
    setRotation(Quat::lookRotation(target - position(), worldUp));
}

Transform* Transform::parent() const {
    return m_owner.m_parent ? &m_owner.m_parent->m_transform : nullptr;
}

int Transform::childCount() const {
    return m_owner.childCount();
}

Transform& Transform::child(int index) const {
    return m_owner.child(index).m_transform;
}

Transform* Transform::find(std::string_view name) const {
    SceneObject* c = m_owner.findChild(name);
    return c ? &c->m_transform : nullptr;
}

namespace {
template <class Owners>
int indexIn(const Owners& owners, const SceneObject* o) {
    for (size_t i = 0; i < owners.size(); ++i)
        if (owners[i].get() == o) return static_cast<int>(i);
    return -1;
}
}  // namespace

int Transform::siblingIndex() const {
    if (m_owner.m_parent) return indexIn(m_owner.m_parent->m_children, &m_owner);
    return m_owner.m_scene ? indexIn(m_owner.m_scene->m_roots, &m_owner) : 0;
}

void Transform::setSiblingIndex(int index) {
    if (!m_owner.m_parent && !m_owner.m_scene) return;
    auto& owners = m_owner.m_parent ? m_owner.m_parent->m_children : m_owner.m_scene->m_roots;
    int from = indexIn(owners, &m_owner);
    // Clamped against the size before the removal, so the index means the final place. In A B C D,
    // moving A to 2 leaves B C D, then inserts at 2: B C A D.
    int to = std::clamp(index, 0, static_cast<int>(owners.size()) - 1);
    if (from == to) return;
    auto self = std::move(owners[from]);
    owners.erase(owners.begin() + from);
    owners.insert(owners.begin() + to, std::move(self));
}

void Transform::setAsLastSibling() {
    setSiblingIndex(1 << 30);
}

bool Transform::isChildOf(const Transform& ancestor) const {
    // Starts at this transform itself, so it counts as its own child; setParent() relies on that
    // to refuse an object as its own parent.
    for (const Transform* t = this; t; t = t->parent())
        if (t == &ancestor) return true;
    return false;
}

void Transform::setParent(Transform* newParent, bool keepWorldPose) {
    if (newParent == parent()) return;
    if (newParent && newParent->isChildOf(*this)) {
        log::error("Cannot make ", m_owner.path(), " a child of its own descendant ",
                   newParent->object().path());
        return;
    }
    Scene* scene = newParent ? newParent->m_owner.m_scene : m_owner.m_scene;
    if (!scene && !newParent) return;
    // The world pose has to be read before the move, while the old ancestors still define it.
    Vec3 worldPosition = position();
    Quat worldRotation = rotation();
    Vec3 worldScale = lossyScale();
    SceneObject* parentObject = newParent ? &newParent->m_owner : nullptr;
    int end = newParent ? newParent->childCount() : scene->rootCount();
    m_owner.setParentInternal(parentObject, scene, end);
    if (keepWorldPose) {
        setPosition(worldPosition);
        setRotation(worldRotation);
        Vec3 parentScale = newParent ? newParent->lossyScale() : Vec3::one();
        // Undoes the new parent's scale per axis: world 6 under a parent of 2 becomes local 3. An
        // axis where the parent's scale is zero has no answer, so it takes the world value as it
        // is.
        auto divide = [](float a, float b) { return b != 0 ? a / b : a; };
        setLocalScale({divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                       divide(worldScale.z, parentScale.z)});
    }
    // Switched on or off by the move only once it stands where it went, so what wakes up then
    // sees its place in the new parent.
    m_owner.m_runtime.refreshActive(m_owner);
}

}  // namespace engine

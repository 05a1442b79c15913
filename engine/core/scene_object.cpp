/*
 * Keeps the object tree, in which a parent or scene owns each attached object. Creating a child or
 * attaching a component sets the links before calling the Runtime, which reads them to decide what
 * callbacks run. Moves go through detach, which hands out ownership for another list to take.
 */
#include "engine/core/scene_object.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/log/log.h"

namespace engine {

SceneObject::SceneObject(Runtime& runtime, std::string name)
    : m_runtime(runtime), m_name(std::move(name)), m_transform(*this) {}

SceneObject::~SceneObject() {
    // Children go first so that none outlives the parent it points at.
    while (!m_children.empty()) m_children.pop_back();
}

void SceneObject::setLayer(int layer) {
    m_layer = std::clamp(layer, 0, 31);
}

void SceneObject::setActive(bool active) {
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    m_runtime.refreshActive(*this);
}

// Only queues the object, which stays in the tree until runDestroys. The flag keeps a second call
// from queueing it again.
void SceneObject::destroy() {
    if (m_destroyRequested) return;
    m_destroyRequested = true;
    m_runtime.requestDestroy(*this);
}

SceneObject* SceneObject::findChild(std::string_view name) const {
    for (const auto& c : m_children)
        if (c->m_name == name) return c.get();
    return nullptr;
}

std::string SceneObject::path() const {
    std::string p = m_name;
    for (const SceneObject* o = m_parent; o; o = o->m_parent) p = o->m_name + "/" + p;
    return p;
}

SceneObject& SceneObject::createChild(std::string name) {
    auto child = std::make_unique<SceneObject>(m_runtime, std::move(name));
    SceneObject& ref = *child;
    child->m_parent = this;
    child->m_scene = m_scene;
    m_children.push_back(std::move(child));
    m_runtime.refreshActive(ref);
    return ref;
}

void SceneObject::attachComponent(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.m_object = this;
    // Stored before refreshLife, so that onCreate can already find the component through
    // getComponent.
    m_components.push_back(std::move(component));
    m_runtime.refreshLife(c);
}

// Needs a parent or a scene. Only the owning list changes here: m_parent and m_scene keep their
// old values.
std::unique_ptr<SceneObject> SceneObject::detach() {
    auto& owners = m_parent ? m_parent->m_children : m_scene->m_roots;
    // From the back: scenes are torn down last object first, which keeps that linear.
    auto it = std::find_if(owners.rbegin(), owners.rend(), [&](const auto& p) { return p.get() == this; });
    std::unique_ptr<SceneObject> self = std::move(*it);
    owners.erase(std::next(it).base());
    return self;
}

void SceneObject::setSceneRecursive(Scene* scene) {
    m_scene = scene;
    for (auto& c : m_children) c->setSceneRecursive(scene);
}

// detach comes first, as it finds the object through its old parent. The index therefore counts
// the list without it: in [A, B, C], moving A to 2 gives [B, C, A].
void SceneObject::setParentInternal(SceneObject* newParent, Scene* newScene, int index) {
    std::unique_ptr<SceneObject> self = detach();
    auto& owners = newParent ? newParent->m_children : newScene->m_roots;
    index = std::clamp(index, 0, static_cast<int>(owners.size()));
    owners.insert(owners.begin() + index, std::move(self));
    m_parent = newParent;
    if (m_scene != newScene) setSceneRecursive(newScene);
    m_transform.markWorldDirty();
}

}  // namespace engine

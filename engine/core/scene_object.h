#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/tracked.h"
#include "engine/core/transform.h"

namespace engine {

class Runtime;
class Scene;

// A named node of a scene: an active flag, a layer, a transform, ordered children and
// components. Children and components are owned by their object.
class SceneObject : public Tracked {
  public:
    SceneObject(Runtime& runtime, std::string name);
    ~SceneObject() override;

    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }
    int layer() const { return m_layer; }
    void setLayer(int layer);
    Transform& transform() { return m_transform; }
    const Transform& transform() const { return m_transform; }
    Runtime& runtime() const { return m_runtime; }
    Scene* scene() const { return m_scene; }

    bool activeSelf() const { return m_activeSelf; }
    // Active itself and every ancestor, in a live scene.
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    void setActive(bool active);

    // Destroys the object and its children at the end of the frame.
    void destroy();
    bool isBeingDestroyed() const { return m_destroyRequested; }

    // Hierarchy (also reachable through the transform).
    SceneObject* parent() const { return m_parent; }
    int childCount() const { return static_cast<int>(m_children.size()); }
    SceneObject& child(int index) const { return *m_children[index]; }
    SceneObject* findChild(std::string_view name) const;
    // Path from the scene root, names joined by '/'.
    std::string path() const;
    // Creates a child at the end of the child list, active, with an identity local pose.
    SceneObject& createChild(std::string name);

    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        attachComponent(std::move(owned));
        return ref;
    }
    void attachComponent(std::unique_ptr<Component> component);
    int componentCount() const { return static_cast<int>(m_components.size()); }
    Component& componentAt(int index) const { return *m_components[index]; }

    template <class T>
    T* getComponent() const {
        for (const auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->m_destroyed) return t;
        return nullptr;
    }
    template <class T>
    void getComponents(std::vector<T*>& out) const {
        for (const auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->m_destroyed) out.push_back(t);
    }
    // This object or its nearest ancestor with a T.
    template <class T>
    T* getComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->m_parent)
            if (T* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    // Depth first from this object; inactive objects only when asked.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !m_activeInHierarchy && m_scene) return nullptr;
        if (T* t = getComponent<T>()) return t;
        for (const auto& c : m_children)
            if (T* t = c->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !m_activeInHierarchy && m_scene) return;
        getComponents(out);
        for (const auto& c : m_children) c->getComponentsInChildren(out, includeInactive);
    }

  private:
    friend class Transform;
    friend class Scene;
    friend class Runtime;
    friend class Component;

    void setParentInternal(SceneObject* newParent, Scene* newScene, int index);
    std::unique_ptr<SceneObject> detach();
    void setSceneRecursive(Scene* scene);

    Runtime& m_runtime;
    std::string m_name;
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false;
    bool m_destroyRequested = false;
    bool m_dying = false;  // being destroyed now: counts as inactive
    Transform m_transform;
    SceneObject* m_parent = nullptr;
    Scene* m_scene = nullptr;
    std::vector<std::unique_ptr<SceneObject>> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
};

template <class T>
T* Component::getComponent() const {
    return m_object->getComponent<T>();
}

}  // namespace engine

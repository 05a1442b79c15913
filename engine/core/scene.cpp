/*
 * Holds the root objects of a scene and leaves their life cycle to the Runtime. Roots enter
 * through adoptRoot, which refreshes them at once; goLive refreshes those gathered before it, and
 * clear ends them through destroyNow, which takes them out of m_roots. Lookups go by name, and the
 * first match wins.
 */
#include "engine/core/scene.h"

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"

namespace engine {
namespace {
int nextSceneHandle = 1;
}

Scene::Scene(Runtime& runtime, std::string name, std::string path)
    : m_runtime(runtime), m_name(std::move(name)), m_path(std::move(path)), m_handle(nextSceneHandle++) {}

Scene::~Scene() {
    clear();
}

SceneObject* Scene::findRoot(std::string_view name) const {
    for (const auto& r : m_roots)
        if (r->name() == name) return r.get();
    return nullptr;
}

SceneObject* Scene::findByPath(std::string_view path) const {
    size_t slash = path.find('/');
    SceneObject* o = findRoot(path.substr(0, slash));
    // The last name has no slash after it, so substr gets npos and takes the rest.
    while (o && slash != std::string_view::npos) {
        path = path.substr(slash + 1);
        slash = path.find('/');
        o = o->findChild(path.substr(0, slash));
    }
    return o;
}

SceneObject& Scene::createRoot(std::string name) {
    auto object = std::make_unique<SceneObject>(m_runtime, std::move(name));
    SceneObject& ref = *object;
    adoptRoot(std::move(object));
    return ref;
}

void Scene::adoptRoot(std::unique_ptr<SceneObject> object) {
    SceneObject& ref = *object;
    object->m_parent = nullptr;
    object->setSceneRecursive(this);
    m_roots.push_back(std::move(object));
    ref.transform().markWorldDirty();
    m_runtime.refreshActive(ref);
}

// m_live is set first because refreshActive reads it for roots. The walk uses weak references,
// since a callback may destroy a root or change the list.
void Scene::goLive() {
    if (m_live) return;
    m_live = true;
    std::vector<Weak<SceneObject>> roots;
    for (auto& r : m_roots) roots.emplace_back(r.get());
    for (auto& r : roots)
        if (SceneObject* o = r.get()) m_runtime.refreshActive(*o);
}

void Scene::clear() {
    while (!m_roots.empty()) m_runtime.destroyNow(*m_roots.back());
    m_live = false;
}

}  // namespace engine

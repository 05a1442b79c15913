#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Runtime;
class SceneObject;

// A loaded scene: an ordered list of root objects. Objects of a scene that is not yet
// live (being built, or waiting for its activation) run none of their life cycle.
class Scene {
  public:
    Scene(Runtime& runtime, std::string name, std::string path);
    ~Scene();

    const std::string& name() const { return m_name; }
    const std::string& path() const { return m_path; }
    int handle() const { return m_handle; }
    bool isLive() const { return m_live; }
    Runtime& runtime() const { return m_runtime; }

    int rootCount() const { return static_cast<int>(m_roots.size()); }
    SceneObject& root(int index) const { return *m_roots[index]; }
    SceneObject* findRoot(std::string_view name) const;
    // Object by a path of names from the root, as "Street/Room3/Door".
    SceneObject* findByPath(std::string_view path) const;
    SceneObject& createRoot(std::string name);
    // Takes an object (and its subtree) as the last root.
    void adoptRoot(std::unique_ptr<SceneObject> object);

    // Makes the scene live: its active objects are created and enabled in scene order.
    void goLive();
    // Ends the life of every object now (disable, destroy), leaving the scene empty.
    void clear();

  private:
    friend class SceneObject;
    friend class Transform;

    Runtime& m_runtime;
    std::string m_name;
    std::string m_path;
    int m_handle;
    bool m_live = false;
    std::vector<std::unique_ptr<SceneObject>> m_roots;
};

}  // namespace engine

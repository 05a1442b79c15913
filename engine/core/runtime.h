#pragma once

#include <array>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/service.h"
#include "engine/core/time.h"

namespace engine {

// Owns the scenes, the clock, the engine services and the frame loop. One frame:
// 1 platform events; 2 due fixed steps; 3 pointer events; 4 onStart of newly enabled
// components; 5 onUpdate; 6 routines; 7 tweens; 8 onLateUpdate; 9 render;
// 10 deferred destroys, then scene activations.
class Runtime {
  public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The runtime made last and still alive (the game has one).
    static Runtime* current();

    Time& time() { return m_time; }
    const Time& time() const { return m_time; }

    // Runs one frame of `deltaSeconds` unscaled time.
    void step(float deltaSeconds);
    // Runs frames of the fixed 1/60 s test clock.
    void stepFrames(int frames);
    void stepSeconds(double seconds);
    static constexpr float kFixedFrameDelta = 1.0f / 60.0f;
    // Which stage the current frame is in (Count outside a frame).
    FrameStage currentStage() const { return m_stage; }

    // Scenes.
    Scene& createScene(std::string name, std::string path = {});
    void destroyScene(Scene& scene);
    int sceneCount() const { return static_cast<int>(m_scenes.size()); }
    Scene& sceneAt(int index) const { return *m_scenes[index]; }
    Scene* findScene(const std::string& name) const;
    Scene* activeScene() const { return m_activeScene; }
    void setActiveScene(Scene* scene) { m_activeScene = scene; }
    // A root object in the active scene (made if there is none).
    SceneObject& createObject(std::string name);

    // Every component of type T on active objects of live scenes, in scene order.
    template <class T>
    void findComponents(std::vector<T*>& out, bool includeInactive = false) const {
        for (const auto& scene : m_scenes) {
            if (!scene->isLive()) continue;
            for (int i = 0; i < scene->rootCount(); ++i)
                scene->root(i).getComponentsInChildren(out, includeInactive);
        }
    }
    template <class T>
    T* findComponent(bool includeInactive = false) const {
        std::vector<T*> found;
        findComponents(found, includeInactive);
        return found.empty() ? nullptr : found.front();
    }

    RoutineScheduler& routines() { return m_routines; }

    // Engine services, made on first use.
    template <class T>
    T& service() {
        std::type_index key(typeid(T));
        for (auto& s : m_services)
            if (s.key == key) return static_cast<T&>(*s.service);
        auto made = std::make_unique<T>(*this);
        T& ref = *made;
        m_services.push_back({key, std::move(made)});
        return ref;
    }
    template <class T>
    T* findService() const {
        std::type_index key(typeid(T));
        for (auto& s : m_services)
            if (s.key == key) return static_cast<T*>(s.service.get());
        return nullptr;
    }
    void subscribe(FrameStage stage, Service& service);
    void unsubscribe(Service& service);

    // Called by objects and components; not for game code.
    void refreshLife(Component& component);
    void refreshActive(SceneObject& object);
    void requestDestroy(Tracked& target);
    void destroyNow(SceneObject& object);
    void destroyNow(Component& component);

  private:
    void runStage(FrameStage stage);
    void runStarts();
    void runUpdates(bool late);
    void runDestroys();
    void compactUpdates();
    void endLife(SceneObject& object);

    Time m_time;
    FrameStage m_stage = FrameStage::Count;
    std::vector<std::unique_ptr<Scene>> m_scenes;
    Scene* m_activeScene = nullptr;
    struct ServiceEntry {
        std::type_index key;
        std::unique_ptr<Service> service;
    };
    std::vector<ServiceEntry> m_services;
    std::array<std::vector<Service*>, static_cast<size_t>(FrameStage::Count)> m_stageServices;

    std::vector<Component*> m_updating;         // started and live; holes are null
    std::vector<Weak<Component>> m_toStart;     // became live; start or join updates next frame
    std::vector<Weak<Component>> m_startBatch;  // the batch being started this frame
    bool m_updatingHasHoles = false;
    std::vector<Weak<SceneObject>> m_activationStack;
    std::vector<Weak<Tracked>> m_destroyQueue;
    std::vector<Weak<Tracked>> m_destroyBatch;
    RoutineScheduler m_routines;
    Runtime* m_previousCurrent = nullptr;
};

}  // namespace engine

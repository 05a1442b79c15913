/*
 * Runs scene loads and unloads for a runtime and applies them at the end of the frame. A request
 * creates a scene that is not yet live: a single load is built at once, an additive one in pieces
 * under a time budget. onStage() first carries out unloads, then goes through the pending loads in
 * the order asked, building them and bringing to life those allowed. Loads and unloads refer to
 * scenes by handle, so a scene destroyed in the meantime is found missing instead of leaving a
 * stale pointer.
 */
#include "engine/scene/scene_manager.h"

#include <filesystem>

#include "engine/log/log.h"
#include "engine/scene/scene_loader.h"

namespace engine {
namespace {

// Null when no scene has this handle any more, which callers treat as unloaded.
Scene* sceneByHandle(Runtime& runtime, int handle) {
    for (int i = 0; i < runtime.sceneCount(); ++i)
        if (runtime.sceneAt(i).handle() == handle) return &runtime.sceneAt(i);
    return nullptr;
}

}  // namespace

Scene* SceneLoad::scene() const {
    return m_runtime ? sceneByHandle(*m_runtime, m_sceneHandle) : nullptr;
}

SceneManager::SceneManager(Runtime& runtime) : m_runtime(runtime) {
    m_runtime.subscribe(FrameStage::EndOfFrame, *this);
}

SceneManager::~SceneManager() {
    m_runtime.unsubscribe(*this);
}

std::shared_ptr<SceneLoad> SceneManager::loadSingle(std::string_view resourcePath) {
    return start(resourcePath, true);
}

std::shared_ptr<SceneLoad> SceneManager::loadAdditive(std::string_view resourcePath) {
    return start(resourcePath, false);
}

SceneLoad::SceneLoad() = default;
SceneLoad::~SceneLoad() = default;

std::shared_ptr<SceneLoad> SceneManager::start(std::string_view resourcePath, bool single) {
    auto load = std::make_shared<SceneLoad>();
    load->m_runtime = &m_runtime;
    load->m_single = single;
    load->m_resourcePath = std::string(resourcePath);
    // The scene is named after the last part of the path: "scenes/boot" gives "boot".
    std::string name = std::filesystem::path(std::string(resourcePath)).stem().string();
    Scene* active = m_runtime.activeScene();
    Scene& scene = m_runtime.createScene(name, std::string(resourcePath));
    m_runtime.setActiveScene(active);  // a scene being built never becomes the active one
    load->m_build = std::make_unique<SceneBuild>(scene, resourcePath);
    if (single) load->m_build->finish();
    // An additive load can also fail here, when its file cannot be read or is not a scene.
    // Problems inside its objects show up later, in buildFurther().
    if (load->m_build->isDone() && load->m_build->failed()) {
        fail(load, scene);
        return load;
    }
    if (single) load->m_build.reset();
    load->m_sceneHandle = scene.handle();
    m_pending.push_back(load);
    return load;
}

// Takes the scene as an argument because start() calls this before the load has its handle. The
// errors are copied first, as resetting the build frees them.
void SceneManager::fail(const std::shared_ptr<SceneLoad>& load, Scene& scene) {
    load->m_errors = load->m_build->errors();
    load->m_build.reset();
    log::error("Scene \"", load->m_resourcePath, "\" did not load:");
    for (const std::string& line : load->m_errors) log::error(line);
    m_runtime.destroyScene(scene);
    load->m_sceneHandle = 0;
    load->m_done = true;
    m_failed.push_back(load);
}

std::shared_ptr<const SceneLoad> SceneManager::takeFailedLoad() {
    if (m_failed.empty()) return nullptr;
    std::shared_ptr<const SceneLoad> first = m_failed.front();
    m_failed.erase(m_failed.begin());
    return first;
}

void SceneManager::unload(Scene& scene) {
    // Only noted here; the scene lives on until the end of the frame.
    m_unloads.push_back(scene.handle());
}

void SceneManager::onStage(FrameStage stage) {
    if (stage != FrameStage::EndOfFrame) return;
    // Unloads go first, so a pending load whose scene was just removed is noticed in the same
    // pass.
    for (int handle : m_unloads)
        if (Scene* scene = sceneByHandle(m_runtime, handle)) m_runtime.destroyScene(*scene);
    m_unloads.clear();
    const auto deadline = std::chrono::steady_clock::now() + m_buildBudget;
    // In order: a held or unbuilt load keeps the ones behind it waiting. Going live may ask
    // for more loads, which join the end of this pass.
    std::vector<std::shared_ptr<SceneLoad>> waiting;
    bool inOrder = true;
    // Indexed, with the pointer copied, because activate() can lead to a push onto m_pending that
    // moves its storage.
    for (size_t i = 0; i < m_pending.size(); ++i) {
        std::shared_ptr<SceneLoad> load = m_pending[i];
        // Allowed to go live, it goes live this frame as it always has, whatever building is left.
        const bool goesLive = inOrder && load->allowActivation;
        // The deadline is shared by all loads, yet each unfinished one still builds at least one
        // piece a frame.
        const Built built = buildFurther(load, goesLive, deadline);
        // A failed load leaves the queue without holding back those behind it.
        if (built == Built::Failed) continue;
        if (built == Built::Whole && goesLive) {
            activate(*load);
            continue;
        }
        inOrder = false;
        waiting.push_back(std::move(load));
    }
    m_pending = std::move(waiting);
}

SceneManager::Built SceneManager::buildFurther(const std::shared_ptr<SceneLoad>& load, bool whole,
                                               std::chrono::steady_clock::time_point deadline) {
    if (!load->m_build) return Built::Whole;
    Scene* scene = load->scene();
    if (!scene) {  // unloaded while it was being built
        load->m_build.reset();
        // Reported as whole so that activate() can mark the load done although its scene is gone.
        return Built::Whole;
    }
    if (whole)
        load->m_build->finish();
    else if (!load->m_build->stepUntil(deadline))
        return Built::Partly;
    if (load->m_build->failed()) {
        fail(load, *scene);
        return Built::Failed;
    }
    load->m_build.reset();
    return Built::Whole;
}

void SceneManager::activate(SceneLoad& load) {
    load.m_done = true;
    Scene* scene = load.scene();
    if (!scene) return;  // unloaded before it went live
    if (load.m_single) {
        // Collected first, because destroying scenes while walking them by index would shift the
        // rest.
        std::vector<Scene*> replaced;
        for (int i = 0; i < m_runtime.sceneCount(); ++i) {
            Scene& other = m_runtime.sceneAt(i);
            bool stillLoading = false;
            // Scenes of loads listed in m_pending are spared.
            for (const auto& pending : m_pending) stillLoading |= pending->m_sceneHandle == other.handle();
            if (&other != scene && !stillLoading) replaced.push_back(&other);
        }
        for (Scene* other : replaced) m_runtime.destroyScene(*other);
        m_runtime.time().sceneLoadTime = m_runtime.time().time;
    }
    scene->goLive();
    // An additive scene becomes the active one only when there is none.
    if (load.m_single || !m_runtime.activeScene()) m_runtime.setActiveScene(scene);
}

}  // namespace engine

#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/runtime.h"

namespace engine {

class SceneBuild;

// One scene load in flight. A single load is built at once; an additive one is built a slice at
// the end of each frame, not live, so the frames behind it keep their pace. It goes live at the
// end of the first frame where activation is allowed, built whole then if it was not yet.
class SceneLoad {
  public:
    SceneLoad();
    ~SceneLoad();
    bool allowActivation = true;

    // Activated, or failed.
    bool isDone() const { return m_done; }
    bool failed() const { return !m_errors.empty(); }
    const std::vector<std::string>& errors() const { return m_errors; }
    const std::string& resourcePath() const { return m_resourcePath; }
    // The loaded scene (not live until done), or null once failed or gone.
    Scene* scene() const;

  private:
    friend class SceneManager;
    Runtime* m_runtime = nullptr;
    int m_sceneHandle = 0;
    bool m_single = false;
    bool m_done = false;
    std::string m_resourcePath;
    std::vector<std::string> m_errors;
    std::unique_ptr<SceneBuild> m_build;  // while an additive load is being built
};

// Loads and unloads scene files for one runtime. Changes happen at the end of the frame.
class SceneManager : public Service {
  public:
    explicit SceneManager(Runtime& runtime);
    ~SceneManager() override;

    // Replaces every open scene at the end of the frame and restarts the scene clock.
    std::shared_ptr<SceneLoad> loadSingle(std::string_view resourcePath);
    // Adds a scene; it goes live at the end of a frame where its allowActivation is true.
    // Loads activate in the order they were asked for. A file that cannot be read fails at once,
    // a problem in what it builds once it is built.
    std::shared_ptr<SceneLoad> loadAdditive(std::string_view resourcePath);
    // Destroys the scene at the end of the frame.
    void unload(Scene& scene);
    // The oldest load that failed and was not taken yet, for a host that cannot go on without it.
    std::shared_ptr<const SceneLoad> takeFailedLoad();

    Scene* activeScene() const { return m_runtime.activeScene(); }
    void setActiveScene(Scene& scene) { m_runtime.setActiveScene(&scene); }

    void onStage(FrameStage stage) override;

    // Building time additive loads may take at the end of a frame; zero builds one piece a frame.
    static constexpr std::chrono::milliseconds kDefaultBuildBudget{6};
    void setBuildBudget(std::chrono::nanoseconds budget) { m_buildBudget = budget; }

  private:
    enum class Built { Whole, Partly, Failed };

    std::shared_ptr<SceneLoad> start(std::string_view resourcePath, bool single);
    Built buildFurther(const std::shared_ptr<SceneLoad>& load, bool whole,
                       std::chrono::steady_clock::time_point deadline);
    // Logs the build's problems and takes away what it built.
    void fail(const std::shared_ptr<SceneLoad>& load, Scene& scene);
    void activate(SceneLoad& load);

    Runtime& m_runtime;
    std::vector<std::shared_ptr<SceneLoad>> m_pending;
    std::vector<int> m_unloads;  // scene handles
    std::vector<std::shared_ptr<const SceneLoad>> m_failed;
    std::chrono::nanoseconds m_buildBudget = kDefaultBuildBudget;
};

}  // namespace engine

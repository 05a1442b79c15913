/*
 * Runs the launch sequence: sets the Intro state, picks device settings, then loads the first
 * scene and plays the logo animation side by side. The loaded scene is held back from activation
 * until the animation's end event sets a flag. The next update sees the flag, lets the scene
 * activate, hides the canvas and moves the state to GameTitle.
 */
#include "game/core/intro.h"

#include "engine/platform/platform.h"
#include "game/core/game_manager.h"

using namespace engine;

namespace {
void applyDeviceSettings() {
    // On iOS a screen 1334 wide gets quality level 2 and one 1333 wide gets level 1; platforms
    // other than these two keep their level.
    if (platformKind() == PlatformKind::IOS)
        setQualityLevel(screen().width > 1333 ? 2 : 1);
    else if (platformKind() == PlatformKind::Android)
        setQualityLevel(1);
    setTargetFrameRate(60);
}
}  // namespace

void Intro::onStart() {
    GameManager* manager = GameManager::instance();
    if (!manager) return;
    manager->SetGameState(GameState::Intro);
    applyDeviceSettings();
    // The handlers are attached before Play starts the clip, since its end event is what lets the
    // launch go on.
    if (auto* animator = getComponent<Animator>()) {
        m_animator = animator;
        animator->onEvent("OnIntroStarted", *this, [this](const AnimationEvent&) { OnIntroStarted(); });
        animator->onEvent("OnIntroEnded", *this, [this](const AnimationEvent&) { OnIntroEnded(); });
    }
    // With the first scene already loaded there is nothing to wait for, so the logo is skipped and
    // the title comes at once.
    if (Scene* loaded = runtime().findScene(manager->firstSceneName);
        loaded && !manager->firstSceneName.empty()) {
        m_isSceneLoaded = true;
        runtime().setActiveScene(loaded);
        hideCanvas();
        manager->SetGameState(GameState::GameTitle);
        return;
    }
    startRoutine(Load(manager->firstSceneName));
    startRoutine(Play());
}

Routine Intro::Load(std::string sceneName) {
    if (sceneName.empty()) co_return;
    m_sceneLoader = runtime().service<SceneManager>().loadAdditive("scenes/" + sceneName);
    m_sceneLoader->allowActivation = false;
    // A named awaiter: this compiler destroys temporaries in a co_await expression twice.
    RoutineAwaiter loaded = waitUntil([load = m_sceneLoader] { return load->isDone(); });
    co_await loaded;
}

Routine Intro::Play() {
    co_await waitSeconds(1);
    // A logo clip that could not be read plays nothing: go straight on to the title.
    if (Animator* animator = m_animator.get(); animator && !animator->play("IntroAnimation")) OnIntroEnded();
}

void Intro::OnIntroStarted() {
    GameManager::PlaySound(introClip);
}

void Intro::hideCanvas() {
    if (Canvas* canvas = introCanvas.get()) canvas->object().setActive(false);
}

void Intro::onUpdate() {
    // The second flag makes the hand-over happen once. It is set without asking whether the load
    // is done; this step just lifts the hold.
    if (!m_isVideoEnded || m_isSceneLoaded) return;
    m_isSceneLoaded = true;
    if (m_sceneLoader) m_sceneLoader->allowActivation = true;
    hideCanvas();
    if (GameManager* manager = GameManager::instance()) manager->SetGameState(GameState::GameTitle);
}

namespace {
const auto kIntroFields = registerComponent<Intro>()
                              .field("introClip", &Intro::introClip)
                              .field("introCanvas", &Intro::introCanvas)
                              .operation("OnIntroStarted", &Intro::OnIntroStarted)
                              .operation("OnIntroEnded", &Intro::OnIntroEnded);
}  // namespace

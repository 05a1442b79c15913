/*
 * Holds the current game state and tells subscribers about each assignment, plays sounds through
 * the sound kit and swaps scenes behind a curtain. A scene change runs in steps: LoadScene shows
 * the curtain and stores the name, the curtain's callback starts a routine, and the routine
 * unloads the last scene before loading the new one. Start-up also turns on the interface objects,
 * passes the app's name id to the ad loader and publishes the state to the automation service.
 */
#include "game/core/game_manager.h"

#include "engine/automation/automation.h"
#include "engine/log/log.h"
#include "game/core/missing_part.h"
#include "game/core/scene_sound.h"
#include "game/core/sound_kit.h"
#include "game/localization/language_kit.h"
#include "game/promotion/ad_bundle_loader.h"
#include "game/promotion/analytics_kit.h"
#include "game/ui/ui_controller.h"

using namespace engine;

const char* gameStateName(GameState state) {
    switch (state) {
        case GameState::Intro:
            return "Intro";
        case GameState::GameTitle:
            return "GameTitle";
        case GameState::Playing:
            return "Playing";
        case GameState::Paused:
            return "Paused";
    }
    return "?";
}

void GameManager::SetGameState(GameState newState) {
    // Stored before the announcement, because handlers take no argument and read the new state
    // from gameState().
    m_gameState = newState;
    if (!gameStateChanged.empty()) gameStateChanged.invoke();
    if (allowDebug) log::info("<color=green>Game State Changed : ", gameStateName(newState), "</color>");
}

void GameManager::PlaySound(const std::shared_ptr<const AudioClip>& clip,
                            NimbalooKit::SoundKitChannel channel) {
    GameManager* manager = instance();
    NimbalooKit::SoundKit* kit = manager ? manager->soundKit.get() : nullptr;
    if (kit && clip) kit->PlayClip(clip, channel);
}

void GameManager::LoadScene(const std::string& sceneName) {
    UIController* ui = UIController::instance();
    NimbalooKit::NimbalooCurtain* curtain = ui ? ui->curtain.get() : nullptr;
    if (!curtain) return reportMissingPart(*this, "a UIController with its curtain");
    // Weak, so a curtain that finishes after the manager is destroyed calls nothing.
    Weak<GameManager> self(this);
    curtain->Show([self] {
        if (self) self->AfterCurtainShow();
    });
    newSceneName = sceneName;
}

void GameManager::AfterCurtainShow() {
    // An empty name means no change is pending; the routine clears it once the new load is under
    // way.
    if (!newSceneName.empty()) startRoutine(LoadNewScene());
}

Routine GameManager::LoadNewScene() {
    SceneManager& scenes = runtime().service<SceneManager>();
    Runtime& rt = runtime();
    // The handle identifies the scene after its index has stopped doing so: with three scenes
    // loaded, index 2 is unloaded and the routine waits until no scene carries that handle.
    int gone = rt.sceneAt(rt.sceneCount() - 1).handle();
    scenes.unload(rt.sceneAt(rt.sceneCount() - 1));
    auto unloaded = waitUntil([&rt, gone] {
        for (int i = 0; i < rt.sceneCount(); ++i)
            if (rt.sceneAt(i).handle() == gone) return false;
        return true;
    });
    co_await unloaded;
    sceneLoader = scenes.loadAdditive("scenes/" + newSceneName);
    // Set straight after the load is requested, so the scene does not switch on by itself; the
    // curtain is given the load as it hides.
    sceneLoader->allowActivation = false;
    UIController* ui = UIController::instance();
    if (NimbalooKit::NimbalooCurtain* curtain = ui ? ui->curtain.get() : nullptr) curtain->Hide(sceneLoader);
    newSceneName.clear();
    // The condition holds its own share of the load, so it stays valid even if sceneLoader is
    // replaced.
    auto loaded = waitUntil([load = sceneLoader] { return load->isDone(); });
    co_await loaded;
}

void GameManager::PlaySound(std::shared_ptr<const AudioClip> SceneSound::*registryClip,
                            const std::shared_ptr<const AudioClip>& own) {
    // The component's own clip wins over the registry. Both go to the other overload with its
    // default channel.
    if (own) return PlaySound(own);
    if (SceneSound* sounds = SceneSound::instance()) PlaySound(sounds->*registryClip);
}

void GameManager::onCreate() {
    if (SceneObject* ui = userInterface.get()) ui->setActive(true);
    if (SceneObject* intro = nimbalooIntro.get()) intro->setActive(true);
    // Without allowDebug each part's own debug switch is forced off; with it, the parts keep their
    // settings.
    if (!allowDebug) {
        if (NimbalooKit::SoundKit* kit = soundKit.get()) kit->debugSoundKit = false;
        if (LanguageKit* kit = languageKit.get()) kit->debugLanguageKit = false;
        if (AdBundleLoader* loader = adBundleLoader.get()) loader->debugAdBundleLoader = false;
    }
    if (AdBundleLoader* loader = adBundleLoader.get(); loader && appDefinition)
        loader->appNameID = appDefinition->appNameID;
    // The service keeps this function, so it holds the manager weakly and reports null once the
    // manager is gone.
    Weak<GameManager> self(this);
    runtime().service<AutomationFacts>().set("gameState", [self]() -> nlohmann::json {
        return self ? nlohmann::json(gameStateName(self->gameState())) : nlohmann::json(nullptr);
    });
}

void GameManager::onStart() {
    if (allowDebug) return;
    if (UIController* ui = UIController::instance()) ui->debugUIController = false;
}

void GameManager::onDestroy() {
    runtime().service<AutomationFacts>().remove("gameState");
}

namespace {
const bool kGameStateNames = registerEnum<GameState>({{"Intro", GameState::Intro},
                                                      {"GameTitle", GameState::GameTitle},
                                                      {"Playing", GameState::Playing},
                                                      {"Paused", GameState::Paused}});
const auto kGameManagerFields = registerComponent<GameManager>()
                                    .field("allowDebug", &GameManager::allowDebug)
                                    .field("soundKit", &GameManager::soundKit)
                                    .field("analyticsKit", &GameManager::analyticsKit)
                                    .field("languageKit", &GameManager::languageKit)
                                    .field("adBundleLoader", &GameManager::adBundleLoader)
                                    .field("appDefinition", &GameManager::appDefinition)
                                    .field("userInterface", &GameManager::userInterface)
                                    .field("nimbalooIntro", &GameManager::nimbalooIntro)
                                    .field("firstSceneName", &GameManager::firstSceneName);
}  // namespace

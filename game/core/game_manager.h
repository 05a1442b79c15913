#pragma once

#include <memory>
#include <string>

#include "engine/scene/scene.h"
#include "engine/ui/callback_list.h"
#include "game/core/app_definition.h"
#include "game/core/game_state.h"
#include "game/core/singleton.h"
#include "game/core/sound_kit_channel.h"

class AdBundleLoader;
class LanguageKit;
class SceneSound;
namespace engine {
class AudioClip;
}
namespace NimbalooKit {
class AnalyticsKit;  // its header brings the JSON library; most units here never post an event
class SoundKit;
}  // namespace NimbalooKit

// Holds the game state of the process and announces every change; the boot scene's root.
class GameManager : public NimbalooKit::Singleton<GameManager> {
    SUNNY_COMPONENT(GameManager)
  public:
    bool allowDebug = false;
    engine::Weak<NimbalooKit::SoundKit> soundKit;
    engine::Weak<NimbalooKit::AnalyticsKit> analyticsKit;
    engine::Weak<LanguageKit> languageKit;
    engine::Weak<AdBundleLoader> adBundleLoader;
    std::shared_ptr<const AppDefinition> appDefinition;
    engine::Weak<engine::SceneObject> userInterface;
    engine::Weak<engine::SceneObject> nimbalooIntro;
    std::string firstSceneName;
    // Subscribers join once and never leave; called after every state assignment.
    engine::CallbackList gameStateChanged;
    std::string newSceneName;
    std::shared_ptr<engine::SceneLoad> sceneLoader;

    GameState gameState() const { return m_gameState; }
    // Every sound goes through the kit; nothing plays when the manager, the kit or the clip is missing.
    static void PlaySound(const std::shared_ptr<const engine::AudioClip>& clip,
                          NimbalooKit::SoundKitChannel channel = NimbalooKit::SoundKitChannel::SFX_CHANNEL);
    // A component's own clip when it has one, else the named clip of the registry, on the effects channel.
    static void PlaySound(std::shared_ptr<const engine::AudioClip> SceneSound::*registryClip,
                          const std::shared_ptr<const engine::AudioClip>& own = nullptr);
    // Joins gameStateChanged for the life of the subscriber: once it is destroyed it hears no more.
    template <class T>
    void subscribe(T& subscriber, void (T::*handler)()) {
        engine::Weak<T> target(&subscriber);
        gameStateChanged.add([target, handler] {
            if (T* t = target.get()) (t->*handler)();
        });
    }
    // The only way to change the state. Setting the current state again calls everyone again.
    void SetGameState(GameState newState);
    // Replaces the last loaded scene by `sceneName` behind the curtain.
    void LoadScene(const std::string& sceneName);
    void AfterCurtainShow();

  protected:
    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

  private:
    engine::Routine LoadNewScene();
    GameState m_gameState = GameState::Intro;
};

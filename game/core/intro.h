#pragma once

#include <memory>

#include "engine/animation/animation.h"
#include "engine/audio/audio.h"
#include "engine/scene/scene.h"
#include "engine/ui/ui.h"

// The maker's short logo animation at launch. It loads the game scene behind itself, holds
// the scene back until the animation ends, then hands over to the title.
class Intro : public engine::Component {
    SUNNY_COMPONENT(Intro)
  public:
    std::shared_ptr<const engine::AudioClip> introClip;
    engine::Weak<engine::Canvas> introCanvas;

    void OnIntroStarted();
    void OnIntroEnded() { m_isVideoEnded = true; }

  protected:
    void onStart() override;
    void onUpdate() override;

  private:
    engine::Routine Load(std::string sceneName);
    engine::Routine Play();
    void hideCanvas();

    engine::Weak<engine::Animator> m_animator;
    std::shared_ptr<engine::SceneLoad> m_sceneLoader;
    bool m_isVideoEnded = false;
    bool m_isSceneLoaded = false;
};

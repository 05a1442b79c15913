#pragma once

#include <array>
#include <string_view>

#include "engine/animation/animation.h"
#include "engine/core/core.h"
#include "engine/core/random.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween.h"
#include "game/characters/character_animation.h"

class Character;
class Interactable;

// A character's body poses and face: turns a requested animation into the named state of its
// kind, blinks the normal eyes now and then, and runs the eating, dressing and thank-you
// sequences. Each kind of character has its own subclass with its table of states.
class CharacterAnimationsBase : public engine::Component {
  public:
    static constexpr float kBlinkMinSeconds = 2, kBlinkMaxSeconds = 4;
    static constexpr float kBlinkSeconds = 0.05f, kBlinkClosedScale = 0.05f;
    // One state name per CharacterAnimation, null where the kind plays nothing; eating and
    // dressing run their sequences instead of playing the state directly.
    using PoseTable = std::array<const char*, 7>;

    engine::Weak<engine::SceneObject> Mouth;
    engine::Weak<engine::SceneObject> EyesNormal, EyesSurprise, EyesSmile;
    CharacterAnimation InitialAnimation = CharacterAnimation::IDLE;

    // Each kind first runs this step, then plays its own state.
    virtual void ShowAnimation(CharacterAnimation animation);
    void ShowThankYou();
    void ShowEating();
    void ShowWearing(std::string_view animationName);
    void ShowEyesNormal();
    void ShowEyesSmile();
    void ShowEyesSurprise();
    void SetMouthVisible(bool isMouthVisible);
    void Blink();

    CharacterAnimation actualAnimation() const { return m_actualAnimation; }
    bool isMouthActive() const { return m_isMouthActive; }
    engine::Animator* animator() const { return m_animator.get(); }
    Character* character() const;

  protected:
    void onCreate() override;
    void onStart() override;
    void onEnable() override;
    void onDisable() override;

    void playState(const char* stateName);
    void playPose(CharacterAnimation animation, const PoseTable& table);

  private:
    void showEyes(bool normal, bool smile, bool surprise);
    void setBusy(bool busy);

    bool m_isEyesNormalActive = false, m_isEyesSurpriseActive = false, m_isEyesSmileActive = false;
    bool m_isMouthActive = false;
    bool m_faceRecorded = false;
    CharacterAnimation m_actualAnimation = CharacterAnimation::IDLE;
    engine::Weak<engine::Animator> m_animator;
    engine::Weak<Interactable> m_interactable;
    engine::Weak<Character> m_character;
    engine::Sequence m_blinkAnimation;
    // Its own stream: blinking must not shift what the town's shared random numbers decide.
    engine::Random m_blinkRandom;
};

// The face and start fields every kind's animation component shares in scene files.
template <class T>
engine::TypeBuilder<T> registerCharacterAnimations() {
    return engine::registerComponent<T>()
        .field("Mouth", &CharacterAnimationsBase::Mouth)
        .field("EyesNormal", &CharacterAnimationsBase::EyesNormal)
        .field("EyesSurprise", &CharacterAnimationsBase::EyesSurprise)
        .field("EyesSmile", &CharacterAnimationsBase::EyesSmile)
        .field("InitialAnimation", &CharacterAnimationsBase::InitialAnimation);
}

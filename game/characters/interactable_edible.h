#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/render/render.h"
#include "game/characters/interactable_with_character.h"

class Interactable;

// Food: held at a grown-up's or a kid's face it opens the mouth with a "yummy", dropped there it
// flies into the mouth and goes in bites while the character chews, then is thrown away (back
// into its crate, or grown back where it was taken from). Babies and the dog do not eat.
class InteractableEdible : public InteractableWithCharacter {
    SUNNY_COMPONENT(InteractableEdible)
  public:
    static constexpr float kEatSeconds = 0.5f;
    static constexpr int kBites = 3;

    bool allowToEat = true;
    engine::Weak<Character> eatingCharacter;  // the last character the food was held at
    bool isBusy = false;                      // being eaten
    engine::Weak<engine::AudioSource> openMouthSource;
    // What is left after each bite, in order; when none are set they are looked up in the food
    // atlas by the picture's name, and with none there the whole picture just shrinks.
    std::vector<std::shared_ptr<const engine::Sprite>> biteSprites;
    // A burst at the mouth on every bite; optional.
    engine::Weak<engine::ParticleSystem> crumbs;

    void OnDraggingOverCharacter(Character& character) override;
    void OnDraggingExitCharacter(Character& character) override;
    bool OnReleasedOnCharacter(Character& character) override;
    void EatEdible();
    void DisposeEdible();

  protected:
    void onStart() override;

  private:
    void findBitesInFoodAtlas();
    void bite(int number);
    bool openMouthVoicePlaying() const;

    engine::Weak<Interactable> m_interactable;
    std::shared_ptr<const engine::AudioClip> m_openMouthClip;
    std::shared_ptr<const engine::Sprite> m_wholeSprite;
};

#pragma once

#include "engine/tween/tween.h"
#include "game/characters/interactable_with_character.h"
#include "game/characters/style_type.h"

class Interactable;

// A salon tool's effect on a look: held at a character's head it changes the style once a
// second; dropped there after less than a second it changes it once and flies home.
class ChangeStyle : public InteractableWithCharacter {
    SUNNY_COMPONENT(ChangeStyle)
  public:
    static constexpr float kChangeEverySeconds = 1;

    StyleType styleType = StyleType::Haircut;
    engine::Sequence changeStyleTween;
    engine::Weak<Character> characterToChangeStyle;
    bool hasAlreadyChangedStyle = false;

    void OnDraggingOverCharacter(Character& character) override;
    void OnDraggingExitCharacter(Character& character) override;
    bool OnReleasedOnCharacter(Character& character) override;
    void ApplyStyleChange();

  protected:
    void onStart() override;
    void onDestroy() override;

  private:
    engine::Weak<Interactable> m_interactable;
};

#pragma once

#include "engine/core/core.h"
#include "engine/input/input.h"
#include "game/characters/character_type.h"

class Character;
class Interactable;

// On a character's body-part touch detector: a drag that starts here takes the held item off and
// hands the finger to it, so the child pulls the hat or toy away in one movement.
class ReleaseWearable : public engine::Component,
                        public engine::IBeginDragHandler,
                        public engine::IDragHandler {
    SUNNY_COMPONENT(ReleaseWearable)
  public:
    static constexpr float kCharacterTouchOffSeconds = 0.5f;

    engine::Weak<::Character> Character;
    CharacterBodyPart BodyPart = CharacterBodyPart::None;

    void onPointerBeginDrag(engine::PointerEventData& event) override;
    // The drag belongs to the item once it is out.
    void onPointerDrag(engine::PointerEventData&) override {}

  protected:
    void onStart() override;

  private:
    engine::Weak<Interactable> m_interactable;
};

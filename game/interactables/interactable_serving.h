#pragma once

#include "engine/core/core.h"
#include "engine/math/math.h"
#include "engine/tween/tween.h"
#include "game/characters/drink_types.h"

class Interactable;

// A jug, pot or blender that pours its drink into a cup it is carried over, with a tilt of
// its picture.
class InteractableServing : public engine::Component {
    SUNNY_COMPONENT(InteractableServing)
  public:
    engine::Vec3 ServingRotation;
    engine::Vec3 EndServingRotation;
    bool hasContent = true;
    bool IsBusy = false;
    DrinkTypes drinkType = DrinkTypes::None;

    void ShowServingTransition();
    void CancelServingTransition();

  protected:
    void onStart() override;

  private:
    engine::Weak<Interactable> m_interactable;
    engine::TweenHandle m_firstRotation, m_finalRotation, m_firstMove, m_finalMove;
};

#pragma once

#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/tween/tween.h"

class Character;

// One dock button. It holds its character itself, parked under its moving view, raises and
// lowers that view with the dock, and pushes it out to a side while its slot lies outside the
// visible band.
class CharacterSelectionButton : public engine::Component {
    SUNNY_COMPONENT(CharacterSelectionButton)
  public:
    static constexpr float hiddenVerticalPosition = -1.3f;
    static constexpr float kEdgeOffset = 3;

    engine::Weak<Character> originalCharacter;
    float posY = 0;
    // Where the parked character hangs in the view: off zero for one whose face is not above its feet.
    engine::Vec3 parkedCharacterPosition;
    int positionInDock = 0;
    bool isAnimating = false;
    bool isVisibleOnScreen = false;
    int edgeSide = 0;

    engine::Transform* view() const;
    engine::BoxCollider2D* touchDetector() const { return m_touchDetector.get(); }

    // Enables the button exactly when its character is elsewhere; true when it is here.
    bool CheckIfCharacterIsInActualRoom();
    void SetButtonEnabled(bool isEnabled);
    void SetCharacterInDock();
    void AddCharacterToButton();
    void Pop(float delay);
    void GoDown();
    void CheckEdgePosition(bool isStart);
    void GoToEdge(int direction, bool useTransition);
    void GoToCenter(bool useTransition);

  protected:
    void onCreate() override;

  private:
    void moveViewX(float x, bool useTransition);

    engine::Weak<engine::SceneObject> m_view;
    engine::Weak<engine::BoxCollider2D> m_touchDetector;
    engine::TweenHandle m_popAnimation;
    engine::TweenHandle m_edgeAnimation;
};

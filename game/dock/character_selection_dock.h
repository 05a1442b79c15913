#pragma once

#include <vector>

#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/math/math.h"
#include "engine/tween/tween.h"

class Character;
class CharacterSelectionButton;
class CharacterSelectionDockSlider;

// The strip of character buttons along the bottom of the screen. It shows the buttons of the
// characters who are not in the current location; one finger on a button both scrolls the strip
// (snapping to whole slots, with a rubber band at its ends) and, pulled up, takes the character
// out into the location. A character dropped back goes in by the side it came from.
class CharacterSelectionDock : public engine::Component {
    SUNNY_COMPONENT(CharacterSelectionDock)
  public:
    static constexpr float visibleCharacterMargin = 1.7f;
    static constexpr float spaceBetweenCharacters = 0.7f;
    // A finger this far up from its press takes the character out; a swipe shorter than this
    // sideways scrolls one slot.
    static constexpr float kPullPixels = 100;
    static constexpr float kCancelPullDistance = 1.1f;
    static constexpr float kAnchorDepth = 5.5f;

    engine::Weak<engine::SceneObject> charactersGroup;
    engine::Weak<CharacterSelectionDockSlider> slider;
    engine::Weak<engine::SceneObject> dockButton;
    engine::Weak<engine::SceneObject> bottomRightAnchor;
    engine::Weak<engine::SceneObject> bottomAnchor;
    engine::Weak<engine::SceneObject> leftCharacterArrow, rightCharacterArrow;
    std::vector<engine::Weak<CharacterSelectionButton>> characterSelectionButtons;
    std::vector<engine::Weak<CharacterSelectionButton>> activeButtons;

    float minScrollDist() const { return m_minScrollDist; }
    float maxScrollDist() const { return m_maxScrollDist; }
    float halfWidth() const { return m_halfWidth; }
    bool canPullCharacter() const { return m_canPullCharacter; }

    void Show();
    void Hide();
    void ShowCharacterSelectionDock();
    void HideCharacterSelectionDock() { Hide(); }
    void OnDragBeginOnButton(const engine::PointerEventData& event, CharacterSelectionButton& button);
    void OnDragOnButton(const engine::PointerEventData& event, CharacterSelectionButton& button);
    void OnDragEndOnButton(const engine::PointerEventData& event, CharacterSelectionButton& button);
    void AddCharacterToDock(Character& character, int direction);
    void SetCharactersGroupInPosition(float delta, bool useTransition);
    void SetActiveButtons(bool useTransition);
    void UpdateActiveButtons();
    void ReorderButtons(float delta, bool useTransition);
    void CalculateScrollBounds();
    void UpdateButtonsInEdge();
    void SetArrows();
    void CreateCharacterButtons();

  protected:
    void onStart() override;
    void onUpdate() override;

  private:
    // Puts the anchors on the screen's bottom edge and the handle near its right corner.
    void layOutOnScreen();
    engine::Transform* strip() const;
    float stripX() const;
    void setStripX(float x);
    engine::Vec3 touchPoint(engine::Vec2 screen, const CharacterSelectionButton& button) const;
    void PullCharacterFromDock(const engine::PointerEventData& event);
    void CancelCharacterPull();
    bool followsFinger(const engine::PointerEventData& event) const;
    template <class Each>
    void forEachActive(const Each& each);

    engine::Weak<CharacterSelectionButton> m_actualButton;
    engine::Weak<Character> m_actualCharacter;
    engine::TweenHandle m_scrollAnimation;
    engine::TweenHandle m_pullAnimation;
    engine::Vec3 m_startingTouchPosition, m_deltaTouchPosition, m_lastTouchPosition;
    float m_minScrollDist = 0, m_maxScrollDist = 0;
    float m_halfWidth = 0;
    engine::Vec2 m_laidOutFor;  // the screen size the anchors were placed for
    bool m_canPullCharacter = false;
    // The finger whose gesture the dock follows; others on the row wait until it lets go.
    static constexpr int kNoFinger = -1000;
    int m_gestureFinger = kNoFinger;
};

/*
 * Declares the handle component that drives the dock's height from drags and taps. Scene
 * references are weak and may be empty; the drag fields carry one gesture from its beginning to
 * its end, and the two tween handles let a new movement replace or wait for an older one.
 */
#pragma once

#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/tween/tween.h"

class CharacterSelectionDock;

// The dock's handle: a tap opens or closes the dock, a vertical drag pulls it up or pushes it
// down and settles it on release. The handle squashes past either end and breathes at rest.
class CharacterSelectionDockSlider : public engine::Component,
                                     public engine::IBeginDragHandler,
                                     public engine::IDragHandler,
                                     public engine::IEndDragHandler,
                                     public engine::IPointerClickHandler {
    SUNNY_COMPONENT(CharacterSelectionDockSlider)
  public:
    engine::Weak<CharacterSelectionDock> selectionDock;
    engine::Weak<engine::SceneObject> dockTransform;
    engine::Weak<engine::SceneObject> dragger;
    bool dockOpened = false;
    // Local heights of dockTransform. A drag clamps the dock between 0 and expandedPosition, while
    // slides end at expandedPosition or collapsedPosition.
    float expandedPosition = 0.83f;
    float collapsedPosition = 0;

    float deltaY() const { return m_deltaY; }
    bool isDragging() const { return m_isDragging; }

    void onPointerBeginDrag(engine::PointerEventData& event) override;
    void onPointerDrag(engine::PointerEventData& event) override;
    void onPointerEndDrag(engine::PointerEventData& event) override;
    void onPointerClick(engine::PointerEventData& event) override;

    void OpenDock();
    void CloseDock(bool shouldPlaySound);
    void HideDockForIntroduction();
    void ShowDockAfterIntroduction();

  protected:
    void onUpdate() override;

  private:
    float touchY(const engine::PointerEventData& event) const;
    void endDrag(const engine::PointerEventData& event);
    void moveDock(float y, float delay = 0);
    void squash(engine::Vec3 scale, float delay);

    float m_deltaTouchPosition = 0;
    float m_lastTouchPosition = 0;
    // The height the finger asks for, not clamped; what exceeds the range becomes squash or
    // stretch.
    float m_deltaY = 0;
    float m_touchStart = 0;
    // Outlasts the finger: cleared when the handle has sprung back, or at once if there is no
    // handle.
    bool m_isDragging = false;
    engine::TweenHandle m_dockAnimation;
    engine::TweenHandle m_squashAnimation;
};

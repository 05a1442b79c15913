#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/core.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"

namespace NimbalooKit {

// The full-screen transition that hides the screen while scenes load: a coloured frame
// shrinks onto the screen and the star background and logo fade in; opening fades them out
// and blows the frame away with a quarter turn. Each close takes the next palette colour.
class NimbalooCurtain : public engine::Component {
    SUNNY_COMPONENT(NimbalooCurtain)
  public:
    static constexpr int kPaletteSize = 8;

    engine::Weak<engine::RectTransform> curtainRootGroup;
    engine::Weak<engine::UiImage> starBackground;
    engine::Weak<engine::UiImage> logo;
    std::vector<engine::Weak<engine::UiImage>> partsToBeColored;

    // Shared by every curtain for the whole run.
    static inline int colorIndex = 0;

    // Closes, then calls afterShow once the logo is fully in; ignored while animating.
    void Show(std::function<void()> afterShow);
    // Opens; a held scene load is let go at once so the scene comes alive behind the opening.
    void Hide(std::shared_ptr<engine::SceneLoad> sceneLoader = nullptr);
    void HideWithDelay();
    void DelayedHide(float waitTime);
    void AfterHide();
    void SetStartPosition();
    void ChangeColor(bool isFirstTime);

    bool IsAnimating() const { return isAnimating; }

  protected:
    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

  private:
    // A new close or open first stops the one under way, so two never fight over the group.
    void StopAnimation();
    // The group, star background and logo every animation needs; missing ones were logged at start.
    bool HasParts() const;

    bool isAnimating = false;
    float curtainColors[kPaletteSize][3] = {
        {1.0f, 0.82f, 0.0f},      {1.0f, 0.529f, 0.196f}, {0.98f, 0.255f, 0.196f},  {1.0f, 0.314f, 0.706f},
        {0.549f, 0.431f, 0.784f}, {0.0f, 0.784f, 1.0f},   {0.196f, 0.882f, 0.784f}, {0.745f, 0.871f, 0.275f},
    };

    engine::TweenHandle m_rotate, m_scale, m_move, m_starFade, m_logoFade;
    engine::Sequence m_delayedHide;
};

}  // namespace NimbalooKit

#pragma once

#include <optional>

#include "engine/core/core.h"
#include "engine/math/vector.h"
#include "engine/ui/ui.h"
#include "game/promotion/more_apps_content.h"

// The title screen's wiggling icon of one of the maker's other apps; it slides in once the
// more-apps content is loaded and opens the list of apps (bound in the scene).
class MoreAppsButton : public engine::Component {
    SUNNY_COMPONENT(MoreAppsButton)
  public:
    static constexpr float kHiddenY = 480;

    engine::Weak<engine::SceneObject> moreAppsButtonCanvas;
    engine::Weak<engine::RectTransform> moreAppsButtonGroup;
    engine::Weak<engine::RectTransform> iconTransform;
    engine::Weak<engine::UiImage> iconImage;
    engine::Vec3 rotateToLeft{0, 0, -3};
    engine::Vec3 rotateToRight{0, 0, 3};
    engine::Vec3 scaleToSmall{0.8f, 0.8f, 0.8f};
    engine::Vec3 scaleToBig{1.2f, 1.2f, 1.2f};
    float timeInterval = 0.1f;
    float animationDelay3secs = 3;
    float animationDelay5secs = 5;
    float showButtonDelay = 1.5f;

    void OnGameStateChanged();
    // The app on the button, once it has been chosen.
    const std::optional<MoreAppsUnit>& moreAppsUnit() const { return m_moreAppsUnit; }
    bool isAdLoaded() const { return m_isAdLoaded; }

  protected:
    void onStart() override;

  private:
    engine::Routine ShowButton();
    engine::Routine Wiggle(float pause);
    void resetIcon();
    void setGroupY(float y);

    std::optional<MoreAppsUnit> m_moreAppsUnit;
    bool m_isAdLoaded = false;
};

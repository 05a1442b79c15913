#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/camera/camera.h"
#include "engine/core/core.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"
#include "game/core/nimbaloo_curtain.h"
#include "game/core/singleton.h"
#include "game/ui/popup_window_base.h"

class FullScreenPopup;
class InfoWindow;
class LoadingWindow;
class MoreAppsPopup;
class ParentalControl;
class ParentalGate;
class RateThisApp;

// Everything that opens over the street: the stack of popups, the darkened background behind
// them, the street cameras' blur while a popup or the title shows, and the greeting popup at
// the first title of a launch.
class UIController : public NimbalooKit::Singleton<UIController> {
    SUNNY_COMPONENT(UIController)
  public:
    engine::Weak<NimbalooKit::NimbalooCurtain> curtain;
    std::shared_ptr<const engine::AudioClip> openWindowClip, closeWindowClip;
    std::shared_ptr<const engine::AudioClip> parentalGateRightButtonClip, parentalGateWrongButtonClip,
        parentalGateSuccessClip;
    std::shared_ptr<const engine::AudioClip> genericButton;
    engine::Weak<engine::UiImage> background;
    engine::Weak<engine::SceneObject> moreAppsButton;  // read by nothing
    engine::Weak<ParentalGate> parentalGate;
    engine::Weak<RateThisApp> rateThisApp;
    engine::Weak<InfoWindow> infoTextWindow;
    engine::Weak<LoadingWindow> loadingWindow;
    bool debugUIController = false;
    engine::Weak<MoreAppsPopup> moreAppsPopupPortrait, moreAppsPopupLandscape;
    engine::Weak<ParentalControl> parentalControlPortrait, parentalControlLandscape;
    engine::Weak<FullScreenPopup> fullScreenPopupPortrait, fullScreenPopupLandscape;

    void OnPopupShowed(PopupUIManagerWindowBase& popup);
    void OnPopupClosed(PopupUIManagerWindowBase& popup, bool closeOthers);
    void ShowBlur();
    void HideBlur(bool forceHideBlur);
    void AddCameraBlur(engine::Camera& camera);
    void RemoveCameraBlur(engine::Camera& camera);
    void ShowBackground();
    void HideBackground();
    // Bound to the title's more-apps button.
    void ShowMoreApps();
    void ShowStartPopup();
    void OnGameStateChanged();

    PopupUIManagerWindowBase* actualPopup() const { return m_actualPopup.get(); }
    // The variant for the screen's orientation, chosen when the controller is created.
    MoreAppsPopup* moreAppsPopup() const;
    ParentalControl* parentalControl() const;
    FullScreenPopup* fullScreenPopup() const;
    int showingBlurCount() const { return m_showingBlurCount; }
    // The window clips, on the effects channel.
    void playWindowSound(bool opening);

  protected:
    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

  private:
    engine::Routine StartSequence();
    void setBlur(bool on);

    std::vector<engine::Weak<engine::Camera>> m_camerasBlur;
    std::vector<engine::Weak<PopupUIManagerWindowBase>> m_popupsInStandBy;
    std::vector<engine::Weak<PopupUIManagerWindowBase>> m_popupsToClose;
    int m_showingBlurCount = 0;
    bool m_isShowingGameTitleForFirstTime = true;
    engine::Weak<PopupUIManagerWindowBase> m_actualPopup;
    engine::Weak<MoreAppsPopup> m_moreAppsPopup;
    engine::Weak<ParentalControl> m_parentalControl;
    engine::Weak<FullScreenPopup> m_fullScreenPopup;
    engine::TweenHandle m_backgroundFade;
};

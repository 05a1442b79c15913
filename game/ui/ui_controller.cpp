/*
 * Coordinates the popups and what lies behind them. A window's Show and Close call OnPopupShowed
 * and OnPopupClosed, which keep one current popup and a stack of hidden ones, darken the
 * background and count the requests for blur. The game state feeds the same count: the title adds
 * a request, intro and play clear them. The first title also starts a routine that hides the
 * curtain and then lets ShowStartPopup choose a greeting from the stored launch count. onCreate
 * has to choose the layouts before onStart switches the chosen ones off.
 */
#include "game/ui/ui_controller.h"

#include <algorithm>
#include <limits>

#include "engine/automation/automation.h"
#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene.h"
#include "game/core/game_manager.h"
#include "game/core/missing_part.h"
#include "game/promotion/full_screen_popup.h"
#include "game/promotion/more_apps_popup.h"
#include "game/ui/info_window.h"
#include "game/ui/loading_window.h"
#include "game/ui/parental_control.h"
#include "game/ui/parental_gate.h"
#include "game/ui/rate_this_app.h"

using namespace engine;

namespace {
std::string describe(const PopupUIManagerWindowBase& popup) {
    return popup.object().name() + " (" + popup.typeName() + ")";
}

// Keeps the layout for the screen's orientation and switches the other one off.
template <class T>
Weak<T> chooseLayout(bool landscape, const Weak<T>& portrait, const Weak<T>& landscapeVariant) {
    if (T* unused = (landscape ? portrait : landscapeVariant).get()) unused->object().setActive(false);
    return landscape ? landscapeVariant : portrait;
}

void switchOff(PopupUIManagerWindowBase* popup) {
    if (popup) popup->object().setActive(false);
}
}  // namespace

void UIController::onCreate() {
    // A square screen counts as landscape.
    const bool landscape = screen().width >= screen().height;
    m_moreAppsPopup = chooseLayout(landscape, moreAppsPopupPortrait, moreAppsPopupLandscape);
    m_parentalControl = chooseLayout(landscape, parentalControlPortrait, parentalControlLandscape);
    m_fullScreenPopup = chooseLayout(landscape, fullScreenPopupPortrait, fullScreenPopupLandscape);
    Weak<UIController> self(this);
    AutomationFacts& facts = runtime().service<AutomationFacts>();
    // Both facts hold the controller weakly and give JSON null once it is gone; actualPopup is
    // also null while no popup is open.
    facts.set("actualPopup", [self]() -> nlohmann::json {
        PopupUIManagerWindowBase* top = self ? self->actualPopup() : nullptr;
        return top ? nlohmann::json(top->typeName()) : nlohmann::json(nullptr);
    });
    facts.set("showingBlurCount", [self]() -> nlohmann::json {
        return self ? nlohmann::json(self->m_showingBlurCount) : nullptr;
    });
}

MoreAppsPopup* UIController::moreAppsPopup() const {
    return m_moreAppsPopup.get();
}

ParentalControl* UIController::parentalControl() const {
    return m_parentalControl.get();
}

FullScreenPopup* UIController::fullScreenPopup() const {
    return m_fullScreenPopup.get();
}

void UIController::onDestroy() {
    AutomationFacts& facts = runtime().service<AutomationFacts>();
    facts.remove("actualPopup");
    facts.remove("showingBlurCount");
}

void UIController::onStart() {
    // The windows are switched off directly instead of through Close, so there is no sound or
    // animation and the popup stack and blur count stay untouched.
    switchOff(moreAppsPopup());
    switchOff(parentalControl());
    switchOff(parentalGate.get());
    switchOff(rateThisApp.get());
    switchOff(fullScreenPopup());
    switchOff(infoTextWindow.get());
    switchOff(loadingWindow.get());
    // Cameras registered by now start blurred although the count is still 0; the first title
    // raises it to 1, and intro or play switches the blur off.
    for (auto& camera : m_camerasBlur)
        if (Camera* c = camera.get()) c->blur = true;
    if (GameManager* manager = GameManager::instance()) {
        manager->subscribe(*this, &UIController::OnGameStateChanged);
    }
}

void UIController::OnGameStateChanged() {
    GameManager* manager = GameManager::instance();
    if (!manager) return;
    switch (manager->gameState()) {
        case GameState::Intro:
        case GameState::Playing:
            // Forced, so the blur goes however many requests are still counted.
            HideBlur(true);
            break;
        case GameState::GameTitle:
            ShowBlur();
            // Later returns to the title only bring back the blur, without curtain or greeting.
            if (m_isShowingGameTitleForFirstTime) {
                m_isShowingGameTitleForFirstTime = false;
                startRoutine(StartSequence());
            }
            break;
        case GameState::Paused:
            break;
    }
}

Routine UIController::StartSequence() {
    co_await waitSeconds(1);
    if (NimbalooKit::NimbalooCurtain* c = curtain.get()) c->HideWithDelay();
    co_await waitSeconds(2);
    ShowStartPopup();
}

void UIController::ShowStartPopup() {
    Prefs& p = prefs();
    int launches = p.getInt("ApplicationSessions", 0);
    int last = p.getInt("LastPopupShowed", 0);
    // The stored count covers earlier calls only, so a popup is due when it reads 2, 4, 6 and so
    // on. Starting from last 0, 2 brings the rating prompt, 4 more apps, 6 the advert, and 8 the
    // rating prompt again.
    if (launches >= 1 && launches % 2 == 0) {
        int next = 0;
        switch (last) {
            case 0:
                // RateThisApp::Show would return without opening for a version already rated, so
                // more apps takes its turn.
                if (p.getString(RateThisApp::kLastRateVersionKey) == appVersion())
                    ShowMoreApps();
                else if (RateThisApp* rate = rateThisApp.get())
                    rate->Show();
                next = 1;
                break;
            case 1:
                ShowMoreApps();
                next = 2;
                break;
            case 2:
                if (FullScreenPopup* advert = fullScreenPopup()) advert->Show();
                next = 0;
                break;
            default:
                // A stored value outside 0 to 2 shows nothing this time and is led back towards
                // the cycle: 7 becomes 0, -3 becomes -2.
                next = last + 1 >= 3 ? 0 : last + 1;
                break;
        }
        p.setInt("LastPopupShowed", next);
    }
    // A count that reached the largest int stays there instead of wrapping round.
    p.setInt("ApplicationSessions", launches < std::numeric_limits<int>::max() ? launches + 1 : launches);
}

void UIController::ShowMoreApps() {
    if (MoreAppsPopup* list = moreAppsPopup()) list->Show();
}

void UIController::setBlur(bool on) {
    for (auto& camera : m_camerasBlur)
        if (Camera* c = camera.get()) c->blur = on;
}

void UIController::ShowBlur() {
    // Only the step from 0 to 1 touches the cameras; further requests just raise the count.
    if (++m_showingBlurCount == 1) setBlur(true);
}

void UIController::HideBlur(bool forceHideBlur) {
    // With two requests the count drops to 1 and the blur stays; the next call reaches 0 and
    // clears it. A call without a matching request gives -1, which the reset below turns back into
    // 0.
    --m_showingBlurCount;
    if (m_showingBlurCount > 0 && !forceHideBlur) return;
    setBlur(false);
    m_showingBlurCount = 0;
}

void UIController::AddCameraBlur(Camera& camera) {
    m_camerasBlur.emplace_back(&camera);
    // A camera that joins late takes over the present state, since ShowBlur changes cameras only
    // at the first request.
    camera.blur = m_showingBlurCount > 0;
}

void UIController::RemoveCameraBlur(Camera& camera) {
    camera.blur = false;
    m_camerasBlur.erase(std::remove_if(m_camerasBlur.begin(), m_camerasBlur.end(),
                                       [&](const Weak<Camera>& c) { return c.get() == &camera; }),
                        m_camerasBlur.end());
}

void UIController::ShowBackground() {
    UiImage* image = background.get();
    if (!image) return reportMissingPart(*this, "background");
    // A HideBackground fade still running would switch the image off at its end, so it is stopped
    // before the image is shown.
    m_backgroundFade.kill(false);
    image->object().setActive(true);
    m_backgroundFade = tween::fade(*image, 0.5f, 0.3f).ease(Ease::OutQuad);
}

void UIController::HideBackground() {
    UiImage* image = background.get();
    if (!image) return;
    m_backgroundFade.kill(false);
    Weak<SceneObject> target(&image->object());
    m_backgroundFade = tween::fade(*image, 0, 0.3f).ease(Ease::OutQuad).onComplete([target] {
        if (target) target->setActive(false);
    });
}

void UIController::OnPopupShowed(PopupUIManagerWindowBase& popup) {
    if (debugUIController)
        log::info("<color=green>UIController Event - Popup Showed : ", describe(popup), "</color>");
    // The first popup brings the background; a further one sends the current popup to the stack
    // and hides it without closing it. Both add one blur request, which the popup's own closing
    // takes back. Showing the current popup again changes neither stack nor count.
    PopupUIManagerWindowBase* top = actualPopup();
    if (!top) {
        ShowBackground();
        ShowBlur();
    } else if (top != &popup) {
        m_popupsInStandBy.emplace_back(top);
        top->Hide(0);
        ShowBlur();
    }
    m_actualPopup = &popup;
}

void UIController::OnPopupClosed(PopupUIManagerWindowBase& popup, bool closeOthers) {
    if (debugUIController)
        log::info("<color=green>UIController Event - Popup Closed ", describe(popup), "</color>");
    m_actualPopup.reset();
    // Popups destroyed while they waited have nothing left to bring back.
    std::erase_if(m_popupsInStandBy, [](const Weak<PopupUIManagerWindowBase>& p) { return !p; });
    if (!m_popupsInStandBy.empty() && !closeOthers) {
        // The popup hidden last returns first. UnHide only animates, so it is not reported as a
        // new opening, and the background stays on.
        m_actualPopup = m_popupsInStandBy.back();
        m_popupsInStandBy.pop_back();
        m_actualPopup->UnHide(0);
    } else {
        if (closeOthers) {
            m_popupsToClose = m_popupsInStandBy;
            if (debugUIController)
                for (auto& p : m_popupsToClose) log::info(p->object().name());
            // The stack must be empty before the loop, because each Close below comes back into
            // this method and would otherwise bring a waiting popup back. The loop walks the copy,
            // which those inner calls leave alone. Each of them also takes back one blur request:
            // with the title and three popups the count goes from 4 to 2 in the loop and to 1
            // after it, so the title stays blurred.
            m_popupsInStandBy.clear();
            for (auto& p : m_popupsToClose)
                if (PopupUIManagerWindowBase* waiting = p.get()) waiting->Close(true, 0, false);
        }
        HideBackground();
    }
    HideBlur(false);
}

void UIController::playWindowSound(bool opening) {
    GameManager::PlaySound(opening ? openWindowClip : closeWindowClip);
}

namespace {
// ShowMoreApps is registered as an operation so that the title's button can reach it by name.
const auto kUIControllerFields =
    registerComponent<UIController>()
        .field("curtain", &UIController::curtain)
        .field("openWindowClip", &UIController::openWindowClip)
        .field("closeWindowClip", &UIController::closeWindowClip)
        .field("parentalGateRightButtonClip", &UIController::parentalGateRightButtonClip)
        .field("parentalGateWrongButtonClip", &UIController::parentalGateWrongButtonClip)
        .field("parentalGateSuccessClip", &UIController::parentalGateSuccessClip)
        .field("genericButton", &UIController::genericButton)
        .field("background", &UIController::background)
        .field("moreAppsButton", &UIController::moreAppsButton)
        .field("parentalGate", &UIController::parentalGate)
        .field("rateThisApp", &UIController::rateThisApp)
        .field("infoTextWindow", &UIController::infoTextWindow)
        .field("loadingWindow", &UIController::loadingWindow)
        .field("debugUIController", &UIController::debugUIController)
        .field("moreAppsPopupPortrait", &UIController::moreAppsPopupPortrait)
        .field("moreAppsPopupLandscape", &UIController::moreAppsPopupLandscape)
        .field("parentalControlPortrait", &UIController::parentalControlPortrait)
        .field("parentalControlLandscape", &UIController::parentalControlLandscape)
        .field("fullScreenPopupPortrait", &UIController::fullScreenPopupPortrait)
        .field("fullScreenPopupLandscape", &UIController::fullScreenPopupLandscape)
        .operation("ShowMoreApps", &UIController::ShowMoreApps);
}  // namespace

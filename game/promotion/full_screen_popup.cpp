/*
 * The first successful Show takes an advert from the AdBundleLoader and fills the pictures, texts
 * and store link; later calls open the window with that same advert. Both buttons obey
 * isTapAllowed. The download button only opens the parental gate, and the gate's callback does the
 * rest: it marks the app as visited and opens the link.
 */
#include "game/promotion/full_screen_popup.h"

#include "engine/platform/platform.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene.h"
#include "game/promotion/ad_bundle_loader.h"
#include "game/promotion/more_apps_display.h"
#include "game/ui/grown_ups.h"
#include "game/ui/parental_gate.h"
#include "game/ui/ui_controller.h"

using namespace engine;

// Nothing opens without a loaded bundle or a picture. When no advert was found, m_isAdLoaded stays
// false, so the next call tries again.
void FullScreenPopup::Show() {
    if (!MoreAppsDisplay::LoadedBundle()) return;
    if (!m_isAdLoaded) LoadPopupImages();
    if (m_fullScreenAd.adSprite) PopupUIManagerWindowBase::Show(true, 0);
}

void FullScreenPopup::LoadPopupImages() {
    AdBundleLoader* loader = MoreAppsDisplay::LoadedBundle();
    if (!loader) return;
    // Each successful pick uses up one of the app's showings, which is why Show comes here only
    // until an advert has been loaded.
    m_fullScreenAd = loader->GetFullScreenAd();
    if (m_fullScreenAd.adName.empty()) return;
    MoreAppsDisplay::SetPicture(image.get(), m_fullScreenAd.adSprite);
    // The advert's appId chooses the icon, texts and link; an id that matches no unit gives a
    // blank one.
    const MoreAppsUnit unit = loader->GetMoreAppsUnit(m_fullScreenAd.appId);
    MoreAppsDisplay::SetPicture(icon.get(), unit.icon);
    MoreAppsDisplay::SetTexts(unit, GrownUps::Language(), titleLabel.get(), subtitleLabel.get());
    m_adLink =
        MoreAppsDisplay::StoreLink(unit, "SingleAppPopup-" + MoreAppsDisplay::OwnAppNameID(), links.get());
    m_isAdLoaded = true;
}

std::string FullScreenPopup::adVersion() const {
    return m_fullScreenAd.appId + " - Version: " + m_fullScreenAd.adName;
}

void FullScreenPopup::OnTapCloseButton() {
    if (!isTapAllowed) return;
    // Cleared before closing, so a second tap cannot post the event or close the window twice.
    isTapAllowed = false;
    GrownUps::Post("Popup_CloseButton", {{"AdVersion", adVersion()}});
    Close(true, 0, false);
}

// Unlike the close button, this leaves isTapAllowed set, so a parent who leaves the gate can still
// tap either button afterwards.
void FullScreenPopup::OnTapDownloadButton() {
    if (!isTapAllowed) return;
    GrownUps::Post("Popup_DownloadButton", {{"AdVersion", adVersion()}});
    UIController* ui = UIController::instance();
    ParentalGate* gate = ui ? ui->parentalGate.get() : nullptr;
    if (!gate) return;
    // The gate may answer after this popup is gone, so its callback holds a weak handle and checks
    // it.
    Weak<FullScreenPopup> self(this);
    gate->Show("SingleAppPopup", [self] {
        if (self) self->SendToStoreAfterParentalGate();
    });
}

// The mark replaces the showing count, and GetFullScreenAd passes over a unit whose counter holds
// it.
void FullScreenPopup::SendToStoreAfterParentalGate() {
    prefs().setInt(AdBundleLoader::FullScreenAdKey(m_fullScreenAd.appId), AdBundleLoader::kParentWentToStore);
    isTapAllowed = false;
    if (!m_adLink.empty()) openUrl(m_adLink);
}

namespace {
const auto kFullScreenPopupFields =
    registerComponent<FullScreenPopup>()
        .field("image", &FullScreenPopup::image)
        .field("icon", &FullScreenPopup::icon)
        .field("titleLabel", &FullScreenPopup::titleLabel)
        .field("subtitleLabel", &FullScreenPopup::subtitleLabel)
        .field("links", &FullScreenPopup::links)
        .operation("OnTapCloseButton", &FullScreenPopup::OnTapCloseButton)
        .operation("OnTapDownloadButton", &FullScreenPopup::OnTapDownloadButton)
        .operation("Show", &FullScreenPopup::Show);
}  // namespace

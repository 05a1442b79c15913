#pragma once

#include <string>

#include "engine/resources/resources.h"
#include "engine/ui/ui.h"
#include "game/promotion/more_apps_content.h"
#include "game/ui/maker_links.h"
#include "game/ui/popup_window_base.h"

// A full-screen advert for one of the maker's apps, taken from the more-apps bundle once per
// run; its download button leads, behind the parental gate, to the app's store page.
class FullScreenPopup : public PopupUIManagerWindowBase {
    SUNNY_COMPONENT(FullScreenPopup)
  public:
    engine::Weak<engine::UiImage> image;
    engine::Weak<engine::UiImage> icon;
    engine::Weak<engine::UiText> titleLabel;
    engine::Weak<engine::UiText> subtitleLabel;
    engine::Asset<MakerLinks> links;

    void Show();
    void OnTapCloseButton();
    void OnTapDownloadButton();
    void LoadPopupImages();

    bool isAdLoaded() const { return m_isAdLoaded; }
    const FullScreenAd& fullScreenAd() const { return m_fullScreenAd; }
    const std::string& adLink() const { return m_adLink; }

  private:
    std::string adVersion() const;
    void SendToStoreAfterParentalGate();

    FullScreenAd m_fullScreenAd;
    std::string m_adLink;
    bool m_isAdLoaded = false;
};

#pragma once

#include "engine/resources/resources.h"
#include "engine/ui/ui.h"
#include "game/ui/maker_links.h"
#include "game/ui/popup_window_base.h"

// The scrolling list of the maker's other apps, one slot per app of the more-apps bundle,
// filled the first time it opens with content.
class MoreAppsPopup : public PopupUIManagerWindowBase {
    SUNNY_COMPONENT(MoreAppsPopup)
  public:
    // Its children are the slots (each with a MoreAppsAd), matched to the bundle's units by index.
    engine::Weak<engine::RectTransform> adsGroup;
    engine::Asset<MakerLinks> links;

    void Show();
    void OnTapCloseButton();
    void LoadAds();
    void CalculateScrollBounds();
    bool isAdLoaded() const { return m_isAdLoaded; }

  private:
    void layOutSlots(bool portrait, int shown);

    bool m_isAdLoaded = false;
};

/*
 * Opens the list of other apps and fills its slots from the loaded bundle. Show refuses to open
 * without content and runs LoadAds until one call succeeds. LoadAds switches on the slots of
 * usable units and hands over to CalculateScrollBounds, which counts the active slots, sizes the
 * content and has layOutSlots place them. The slots' active flags link these steps, so they must
 * be settled before the bounds are calculated.
 */
#include "game/promotion/more_apps_popup.h"

#include <algorithm>

#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "engine/scene/scene.h"
#include "game/promotion/ad_bundle_loader.h"
#include "game/promotion/more_apps_ad.h"
#include "game/promotion/more_apps_display.h"
#include "game/ui/grown_ups.h"

using namespace engine;

namespace {
// Portrait lists one app a row; landscape three, on taller cards.
constexpr float kPortraitWidth = 1120, kPortraitRow = 410, kPortraitPadding = 25;
constexpr float kLandscapeWidth = 1900, kLandscapeRow = 820, kLandscapePadding = 20;
constexpr int kLandscapeColumns = 3;

bool portraitScreen() {
    return screen().height > screen().width;
}

// Each value is rows * 820 + 2 * 20: up to 3 apps give 860, 4 to 6 give 1680, 7 to 9 give 2500,
// and the last is four rows, 3320.
float landscapeHeight(int shown) {
    if (shown < 4) return 860;
    if (shown <= 6) return 1680;
    if (shown <= 9) return 2500;
    return 3320;
}
}  // namespace

void MoreAppsPopup::Show() {
    if (!MoreAppsDisplay::LoadedBundle()) return;
    PopupUIManagerWindowBase::Show(true, 0);
    if (!m_isAdLoaded) LoadAds();
}

void MoreAppsPopup::OnTapCloseButton() {
    if (!isTapAllowed) return;
    Close(true, 0, false);
}

// An early return leaves m_isAdLoaded false, so the next Show tries again. After a full pass Show
// no longer refills the slots, and they keep the texts and links set here.
void MoreAppsPopup::LoadAds() {
    RectTransform* group = adsGroup.get();
    AdBundleLoader* loader = MoreAppsDisplay::LoadedBundle();
    if (!group || !loader) return;
    SceneObject& slots = group->object();
    for (int i = 0; i < slots.childCount(); ++i) slots.child(i).setActive(false);
    const std::vector<MoreAppsUnit>& units = loader->loadedMoreAppsAssetBundle->moreAppsUnits;
    if (static_cast<int>(units.size()) > slots.childCount())
        log::warning("More apps: the bundle has ", units.size(), " apps but the list has ",
                     slots.childCount(), " slots; the rest are left out");
    const std::string own = MoreAppsDisplay::OwnAppNameID();
    const SupportedLanguage language = GrownUps::Language();
    Weak<MoreAppsPopup> self(this);
    for (size_t i = 0; i < units.size() && static_cast<int>(i) < slots.childCount(); ++i) {
        const MoreAppsUnit& unit = units[i];
        MoreAppsAd* ad = slots.child(static_cast<int>(i)).getComponent<MoreAppsAd>();
        // A skipped unit leaves its slot off but keeps its index, so slot i still belongs to unit
        // i. With 4 units and the second one skipped, slots 0, 2 and 3 are on and the layout
        // closes the gap.
        if (!ad || unit.id == own || !MoreAppsDisplay::HasStoreId(unit)) continue;
        ad->object().setActive(true);
        ad->Id = unit.id;
        ad->popup = self;
        MoreAppsDisplay::SetPicture(ad->icon.get(), unit.icon);
        MoreAppsDisplay::SetTexts(unit, language, ad->title.get(), ad->subtitle.get());
        ad->AppLink = MoreAppsDisplay::StoreLink(unit, "MoreAppsPopup-" + own, links.get());
        if (SceneObject* badge = ad->newBadge.get()) badge->setActive(i == 0);
    }
    CalculateScrollBounds();
    m_isAdLoaded = true;
}

void MoreAppsPopup::CalculateScrollBounds() {
    RectTransform* group = adsGroup.get();
    if (!group) return;
    int shown = 0;
    for (int i = 0; i < group->object().childCount(); ++i)
        if (group->object().child(i).activeSelf()) ++shown;
    const bool portrait = portraitScreen();
    if (portrait)
        group->sizeDelta = {kPortraitWidth, shown * kPortraitRow + 2 * kPortraitPadding};
    else
        group->sizeDelta = {kLandscapeWidth, landscapeHeight(shown)};
    layOutSlots(portrait, shown);
    // The scroll view is looked for on the group's direct parent; with another object in between,
    // the position would not be reset.
    if (SceneObject* view = group->object().parent())
        if (ScrollRect* scroll = view->getComponent<ScrollRect>()) scroll->setScrollPosition(0);
}

// The shown slots in reading order, from the top of the content.
void MoreAppsPopup::layOutSlots(bool portrait, int shown) {
    // adsGroup is used without a null check, so the caller must have made one. shown must be the
    // number of active slots, or the last row is centred for the wrong count.
    SceneObject& slots = adsGroup->object();
    const int columns = portrait ? 1 : kLandscapeColumns;
    const float row = portrait ? kPortraitRow : kLandscapeRow;
    const float padding = portrait ? kPortraitPadding : kLandscapePadding;
    const float column = (portrait ? kPortraitWidth : kLandscapeWidth) / static_cast<float>(columns);
    int placed = 0;
    for (int i = 0; i < slots.childCount(); ++i) {
        SceneObject& slot = slots.child(i);
        RectTransform* rect = slot.getComponent<RectTransform>();
        if (!slot.activeSelf() || !rect) continue;
        const int r = placed / columns, c = placed % columns;
        // A last row that is not full stays centred.
        const int inRow = std::min(columns, shown - r * columns);
        rect->anchorMin = rect->anchorMax = {0.5f, 1};
        // Offsets are from the top centre of the content. Landscape with 5 shown: the fifth slot
        // has placed 4, so r 1, c 1 and inRow 2; x is 0.5 * 633.3 = 316.7 and y is -(20 + 1.5 *
        // 820) = -1250.
        rect->anchoredPosition = {(static_cast<float>(c) - static_cast<float>(inRow - 1) / 2) * column,
                                  -(padding + (static_cast<float>(r) + 0.5f) * row)};
        ++placed;
    }
}

namespace {
const auto kMoreAppsPopupFields = registerComponent<MoreAppsPopup>()
                                      .field("adsGroup", &MoreAppsPopup::adsGroup)
                                      .field("links", &MoreAppsPopup::links)
                                      .operation("OnTapCloseButton", &MoreAppsPopup::OnTapCloseButton)
                                      .operation("Show", &MoreAppsPopup::Show);
}  // namespace

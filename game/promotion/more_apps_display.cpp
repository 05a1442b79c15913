/*
 * Gives the more-apps screens one place to ask whether the bundle is ready and how to show a unit.
 * Nothing is kept here between calls: the loader and the game's own id are read from the game
 * manager afresh each time. StoreLink goes through HasStoreId first, so an id that fails the
 * platform's check never reaches a link.
 */
#include "game/promotion/more_apps_display.h"

#include <algorithm>
#include <cctype>

#include "engine/platform/platform.h"
#include "engine/scene/scene.h"
#include "game/core/game_manager.h"
#include "game/promotion/ad_bundle_loader.h"
#include "game/ui/maker_links.h"

using namespace engine;

namespace MoreAppsDisplay {

// Non-null only when both the flag and the bundle pointer are set, so a caller may follow
// loadedMoreAppsAssetBundle without a check of its own.
AdBundleLoader* LoadedBundle() {
    GameManager* manager = GameManager::instance();
    AdBundleLoader* loader = manager ? manager->adBundleLoader.get() : nullptr;
    return loader && loader->isAdBundleLoaded && loader->loadedMoreAppsAssetBundle ? loader : nullptr;
}

std::string OwnAppNameID() {
    GameManager* manager = GameManager::instance();
    return manager && manager->appDefinition ? manager->appDefinition->appNameID : std::string();
}

// The default case returns before a label is written, so an unlisted language never clears a text
// and t and s are never null below the switch.
void SetTexts(const MoreAppsUnit& unit, SupportedLanguage language, UiText* title, UiText* subtitle) {
    const std::string* t = nullptr;
    const std::string* s = nullptr;
    switch (language) {
        case SupportedLanguage::English:
            t = &unit.titleEN, s = &unit.subtitleEN;
            break;
        case SupportedLanguage::Spanish:
            t = &unit.titleES, s = &unit.subtitleES;
            break;
        case SupportedLanguage::Portuguese:
            t = &unit.titleBR, s = &unit.subtitleBR;
            break;
        default:
            return;
    }
    if (title) title->text = *t;
    if (subtitle) subtitle->text = *s;
}

namespace {
// Store ids come from a downloaded bundle: only a plain package name or a number may go into
// a link, so a bundle cannot add parameters or point the link elsewhere.
bool isPackageName(const std::string& id) {
    // all_of is true for an empty range, hence the separate empty test. The cast is needed because
    // isalnum is undefined for negative char values.
    return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_';
    });
}
bool isNumber(const std::string& id) {
    return !id.empty() && std::all_of(id.begin(), id.end(),
                                      [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}
}  // namespace

bool HasStoreId(const MoreAppsUnit& unit) {
    switch (platformKind()) {
        case PlatformKind::Android:
            return isPackageName(unit.androidAppId);
        case PlatformKind::IOS:
            return isNumber(unit.iosAppId);
        default:
            return true;
    }
}

std::string StoreLink(const MoreAppsUnit& unit, const std::string& campaign, const MakerLinks* links) {
    if (!HasStoreId(unit)) return {};
    switch (platformKind()) {
        case PlatformKind::Android:
            return AndroidStorePage(unit.androidAppId);
        case PlatformKind::IOS:
            if (!links || links->appStoreProductLink.empty()) return {};
            // The campaign enters only this link: with id 123 and campaign X it ends in 123?pt=,
            // the provider token, then &ct=X.
            return links->appStoreProductLink + unit.iosAppId + "?pt=" + links->appStoreProviderToken +
                   "&ct=" + campaign;
        default:
            return {};
    }
}

void SetPicture(UiImage* image, const std::shared_ptr<const Sprite>& sprite) {
    if (!image) return;
    image->sprite = sprite;
    // Also switches the image back on when a sprite arrives after an earlier call hid it.
    image->setEnabled(sprite != nullptr);
}

}  // namespace MoreAppsDisplay

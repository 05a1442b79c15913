#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/core.h"
#include "game/promotion/more_apps_asset_bundle.h"
#include "game/promotion/more_apps_content.h"

// Where the bundle information is asked for: set by the command line or the data folder's
// settings; empty (the default) means the game never asks the network for more apps.
void setBundleInfoUrl(std::string url);
const std::string& bundleInfoUrl();
// Takes the address from a settings file {"bundleInfoUrl": URL} when there is one; a damaged one
// is reported in one line and changes nothing.
void readBundleInfoUrlSetting(const std::filesystem::path& settingsFile);

// Learns the current more-apps bundle from the maker's server at most once a week, gets it from
// the bundle cache or the web, and keeps its content for the more-apps button and popups.
// Nothing waits for it.
class AdBundleLoader : public engine::Component {
    SUNNY_COMPONENT(AdBundleLoader)
  public:
    static constexpr const char* kPathKey = "AdBundleLoaderPath";
    static constexpr const char* kVersionKey = "AdBundleLoaderLastVersion";
    static constexpr const char* kDateKey = "AdBundleLoaderLastDate";
    // A full-screen counter's value once the parent went to that app's store page: never again.
    static constexpr int kParentWentToStore = -1;
    // The key of an app's full-screen advert counter for this version of the game.
    static std::string FullScreenAdKey(const std::string& appId);

    std::string bundleInfoPHP = bundleInfoUrl();
    bool debugAdBundleLoader = false;
    MoreAppsInfo moreAppsInfo;
    int secondsToCheckWebsite = 604800;
    engine::Weak<MoreAppsAssetBundle> loadedMoreAppsAssetBundle;
    bool isAdBundleLoaded = false;
    // This game's id in the catalogue (the game manager passes on its app definition's), so the
    // game never promotes itself.
    std::string appNameID;

    // A picture for the full-screen popup (counted), or an empty record.
    FullScreenAd GetFullScreenAd();
    // The first unit with that id, or a blank one.
    MoreAppsUnit GetMoreAppsUnit(const std::string& id) const;
    // The first unit that is not this game, or null.
    const MoreAppsUnit* GetMoreAppsUnitForButton() const;

    // Whole seconds since 1970 UTC; tests put the clock where they need it.
    void setUtcClock(std::function<int64_t()> now) { m_utcNow = std::move(now); }

  protected:
    void onStart() override;

  private:
    engine::Routine CheckInformation();
    engine::Routine LoadBundle();
    void UseCachedInformation();
    void StoreFetchedInformation();
    void debugLog(const std::string& event) const;

    std::function<int64_t()> m_utcNow;
    // Information fetched this run is stored only once its bundle has loaded, so a bad new bundle
    // leaves the one before in use.
    bool m_informationIsNew = false;
    int64_t m_fetchedAt = 0;
};

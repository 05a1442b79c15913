/*
 * Two routines meet in moreAppsInfo: CheckInformation fills it from the prefs or the web, while
 * LoadBundle waits for a path there, gets and parses the bundle, and puts the content on a child
 * object. The getters reach that content through a weak handle and give blank answers until it
 * exists. Path, version and date in the prefs are written together, and only after a newly
 * described bundle has loaded, which is what makes falling back to the stored one possible.
 */
#include "game/promotion/ad_bundle_loader.h"

#include <chrono>

#include "engine/bundle/bundle.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/log/log.h"
#include "engine/platform/app_identity.h"
#include "engine/platform/platform_kind.h"
#include "engine/prefs/prefs.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene.h"
#include "engine/web/web.h"
#include "game/promotion/more_apps_bundle_format.h"

namespace {

const auto kAdBundleLoaderFields = engine::registerComponent<AdBundleLoader>().field(
    "debugAdBundleLoader", &AdBundleLoader::debugAdBundleLoader);
const auto kMoreAppsAssetBundleFields = engine::registerComponent<MoreAppsAssetBundle>();

// Built on the first call, so it is ready even when another file's static initialiser asks for it.
std::string& configuredBundleInfoUrl() {
    static std::string url;
    return url;
}

// The bundle information is a few hundred bytes; anything much larger is not it.
constexpr size_t kMaxInformationBytes = 64 * 1024;
// An advert of an app is shown at most this many times per game version.
constexpr int kFullScreenAdsPerApp = 6;

bool onAndroid() {
    return engine::platformKind() == engine::PlatformKind::Android;
}

int64_t systemUtcSeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

// A loader copies the address into bundleInfoPHP when it is constructed, so a later call reaches
// only loaders made after it.
void setBundleInfoUrl(std::string url) {
    configuredBundleInfoUrl() = std::move(url);
}

const std::string& bundleInfoUrl() {
    return configuredBundleInfoUrl();
}

void readBundleInfoUrlSetting(const std::filesystem::path& settingsFile) {
    std::error_code ec;
    if (!std::filesystem::exists(settingsFile, ec)) return;
    const std::string shown = settingsFile.string();
    std::string error;
    auto text = engine::Resources::readText(shown, shown, error);
    auto settings = text ? engine::parseJson(*text, shown, error) : std::nullopt;
    const engine::JsonValue* url =
        settings && settings->isObject() ? settings->find("bundleInfoUrl") : nullptr;
    if (url && url->isString()) {
        setBundleInfoUrl(url->text);
        return;
    }
    // Overwritten only when parsing worked but the content has the wrong shape; otherwise the text
    // left by reading or parsing is the one to report.
    if (settings)
        error = shown + ":" + std::to_string(settings->line) + ": needs {\"bundleInfoUrl\": \"https://...\"}";
    engine::log::warning("Settings: ", error);
}

void AdBundleLoader::onStart() {
    if (bundleInfoPHP.empty()) {
        engine::log::info("Ad Bundle Loader: no bundle-information address is set, so more apps stay hidden");
        return;
    }
    startRoutine(CheckInformation());
    startRoutine(LoadBundle());
}

void AdBundleLoader::debugLog(const std::string& event) const {
    if (debugAdBundleLoader) engine::log::debug("<color=green>Ad Bundle Loader Event: ", event, "</color>");
}

// The prefs hold a single path, the one for the platform that wrote it. It goes into both fields,
// so LoadBundle's wait on bundlepathios ends and its choice by platform finds the same address
// either way.
void AdBundleLoader::UseCachedInformation() {
    moreAppsInfo.bundlepathios = engine::prefs().getString(kPathKey);
    moreAppsInfo.bundlepathandroid = moreAppsInfo.bundlepathios;
    moreAppsInfo.bundleversion = engine::prefs().getInt(kVersionKey);
}

engine::Routine AdBundleLoader::CheckInformation() {
    engine::Prefs& store = engine::prefs();
    const int64_t now = m_utcNow ? m_utcNow() : systemUtcSeconds();
    // Kept in 64 bits so that adding the interval cannot overflow when the stored date is near
    // INT32_MAX.
    const int64_t last = store.getInt(kDateKey);
    // With the default 604800 and a stored date of 1000000, the web is asked again from 1604801
    // on; at 1604800 the stored information still serves. A clock set back behind the stored date
    // also counts as recent.
    if (last + secondsToCheckWebsite >= now) {
        UseCachedInformation();
        co_return;
    }
    engine::WebLimits limits;
    limits.maxBytes = kMaxInformationBytes;
    auto request = runtime().service<engine::WebService>().get(bundleInfoPHP, limits);
    while (!request->isDone()) co_await engine::nextFrame();
    std::string error = request->error();
    MoreAppsInfo fetched;
    if (error.empty() && readMoreAppsInfo(request->body(), fetched, error)) {
        // No co_await lies between these assignments, so when LoadBundle wakes on the new path it
        // also finds the flag and the time set.
        moreAppsInfo = fetched;
        m_informationIsNew = true;
        m_fetchedAt = now;
        co_return;
    }
    engine::log::warning("Ad Bundle Loader: ", bundleInfoPHP, ": ", error);
    debugLog("Error retrieving More Apps Info - " + error);
    // Version 0 stands for nothing stored: readMoreAppsInfo accepts versions only from 1.
    if (store.getInt(kVersionKey) != 0) UseCachedInformation();
}

// Called by LoadBundle once the bundle has been read. The date is written nowhere else in this
// class, so after a failed request or a bad bundle the old date stands and the next start asks the
// web again.
void AdBundleLoader::StoreFetchedInformation() {
    engine::Prefs& store = engine::prefs();
    store.setString(kPathKey, onAndroid() ? moreAppsInfo.bundlepathandroid : moreAppsInfo.bundlepathios);
    store.setInt(kVersionKey, moreAppsInfo.bundleversion);
    // Seconds since 1970 pass a 32-bit int in 2038; the stored date is clamped, not wrapped.
    store.setInt(kDateKey, static_cast<int>(std::min<int64_t>(m_fetchedAt, INT32_MAX)));
    m_informationIsNew = false;
}

// Waiting on bundlepathios is enough on Android too, because readMoreAppsInfo demands both paths
// and UseCachedInformation fills both.
engine::Routine AdBundleLoader::LoadBundle() {
    while (moreAppsInfo.bundlepathios.empty()) co_await engine::nextFrame();
    auto& cache = runtime().service<engine::BundleCache>();
    while (!cache.isReady()) co_await engine::nextFrame();
    std::vector<MoreAppsUnit> units;
    std::shared_ptr<const engine::SpriteSheet> pictures;
    // Runs at most twice. If fetched version 5 fails while version 4 is stored, the flag is
    // cleared and version 4 is tried; if that fails as well, the cleared flag ends the routine.
    for (;;) {
        const std::string url = onAndroid() ? moreAppsInfo.bundlepathandroid : moreAppsInfo.bundlepathios;
        auto request = cache.loadFromCacheOrDownload(url, moreAppsInfo.bundleversion);
        while (!request->isDone()) co_await engine::nextFrame();
        std::string error = request->error();
        if (error.empty() && !readMoreAppsBundle(*request->bundle(), units, pictures, error))
            error = "bundle " + url + ": " + error;
        if (error.empty()) break;
        engine::log::warning("Ad Bundle Loader: ", error);
        debugLog("Error downloading bundle - " + error);
        // A bad new bundle: the one stored before is still in the cache and still good to show.
        if (!m_informationIsNew || engine::prefs().getInt(kVersionKey) == 0) co_return;
        m_informationIsNew = false;
        UseCachedInformation();
    }
    // After a fallback the flag is false, so the failed bundle's path and version never reach the
    // prefs.
    if (m_informationIsNew) StoreFetchedInformation();
    engine::SceneObject& holder = object().createChild("MoreAppsAssetBundle");
    auto& content = holder.addComponent<MoreAppsAssetBundle>();
    content.moreAppsUnits = std::move(units);
    content.pictures = std::move(pictures);
    // The child object owns the content. The handle is set only after units and pictures are in
    // place, so a getter cannot see a half-filled bundle.
    loadedMoreAppsAssetBundle = &content;
    isAdBundleLoaded = true;
    debugLog("Bundle Loaded");
}

// For version 1.2 and app id "abc" the key is "FullScreenAd_1.2_abc", so an update of the game
// starts every count afresh.
std::string AdBundleLoader::FullScreenAdKey(const std::string& appId) {
    return std::string("FullScreenAd_") + engine::appVersion() + "_" + appId;
}

// Units are tried in bundle order, so the first app with showings left is picked until its count
// reaches 6, then the next one gets its turn. The count goes up when the advert is picked, not
// when it appears on screen.
FullScreenAd AdBundleLoader::GetFullScreenAd() {
    MoreAppsAssetBundle* content = loadedMoreAppsAssetBundle.get();
    if (!content) return {};
    for (const MoreAppsUnit& unit : content->moreAppsUnits) {
        if (unit.id == appNameID || unit.fullScreenAds.empty()) continue;
        const std::string key = FullScreenAdKey(unit.id);
        const int shown = engine::prefs().getInt(key);
        // The store mark is -1 and would pass the limit test, so it needs a test of its own.
        if (shown == kParentWentToStore || shown >= kFullScreenAdsPerApp) continue;
        const auto pick = engine::random().range(0, static_cast<int>(unit.fullScreenAds.size()));
        engine::prefs().setInt(key, shown + 1);
        return unit.fullScreenAds[static_cast<size_t>(pick)];
    }
    return {};
}

MoreAppsUnit AdBundleLoader::GetMoreAppsUnit(const std::string& id) const {
    if (const MoreAppsAssetBundle* content = loadedMoreAppsAssetBundle.get())
        for (const MoreAppsUnit& unit : content->moreAppsUnits)
            if (unit.id == id) return unit;
    return {};
}

// The pointer leads into the loaded content's own list and is good only as long as that list is;
// copy the unit to keep it, as MoreAppsButton does.
const MoreAppsUnit* AdBundleLoader::GetMoreAppsUnitForButton() const {
    if (const MoreAppsAssetBundle* content = loadedMoreAppsAssetBundle.get())
        for (const MoreAppsUnit& unit : content->moreAppsUnits)
            if (unit.id != appNameID) return &unit;
    return nullptr;
}

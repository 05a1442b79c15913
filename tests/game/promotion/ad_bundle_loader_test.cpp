/*
 * Checks the whole route of AdBundleLoader against a local HTTP server: it asks for bundle
 * information, stores version, date and address in the preferences, loads the zip bundle and then
 * offers its units and adverts. The start helper adds the loader and sets its fields, and play
 * steps frames until the content is in or time runs out. Fields, clock and server answers must be
 * set before play, as the loader begins its work in the first frame. The last test covers reading
 * the information address from a settings file.
 */
#include "game/promotion/ad_bundle_loader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/bundle/bundle.h"
#include "engine/core/core.h"
#include "engine/platform/app_identity.h"
#include "engine/platform/platform_kind.h"
#include "engine/prefs/prefs.h"
#include "engine/render/png_file.h"
#include "support/loopback_http_server.h"
#include "support/zip_maker.h"

using namespace engine;
using sunny_test::CannedAnswer;
using sunny_test::LoopbackHttpServer;
namespace fs = std::filesystem;

namespace {

// Below 2,147,483,647, as is two weeks later (1,901,209,600), so the date fits the int that the
// preferences hold.
constexpr int64_t kNow = 1'900'000'000;
constexpr int kWeek = 604800;

std::string pngBytes(int width, int height) {
    Image image;
    image.width = width;
    image.height = height;
    // Four bytes per pixel: 8 by 4 pixels take 128. The cast makes the product size_t, not int.
    image.rgba.assign(static_cast<size_t>(width) * height * 4, 200);
    const fs::path file =
        fs::temp_directory_path() / ("sunny-more-apps-" + std::to_string(::getpid()) + ".png");
    std::string error;
    writePng(file.string(), image, error);
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    fs::remove(file);
    return bytes.str();
}

// The adverts are pasted in as they stand: empty for none, or objects from ad joined by commas.
// The store ids derive from the id, so farm gives ios-farm and kids.farm.
std::string unit(const std::string& id, const std::string& ads) {
    return R"({"id": ")" + id + R"(", "iosAppId": "ios-)" + id + R"(", "androidAppId": "kids.)" + id +
           R"(", "titleEN": "T", "titleES": "T", "titleBR": "T", "subtitleEN": "S", "subtitleES": "S",
              "subtitleBR": "S", "icon": "icon", "fullScreenAds": [)" +
           ads + "]}";
}

std::string ad(const std::string& appId, const std::string& name) {
    return R"({"appId": ")" + appId + R"(", "adSprite": "poster", "adName": ")" + name + R"("})";
}

std::string bundle(const std::string& units) {
    const std::string atlas = R"({"image": "atlas.png", "sprites": [
        {"name": "icon", "rect": [0, 0, 4, 4]}, {"name": "poster", "rect": [4, 0, 4, 4]}]})";
    // The 8 by 4 image holds both 4 by 4 sprites side by side, the icon from x 0 and the poster
    // from x 4.
    return sunny_test::makeZip({{"manifest.json", R"({"format": 1, "units": [)" + units + "]}"},
                                {"atlas.json", atlas},
                                {"atlas.png", pngBytes(8, 4)}});
}

class AdBundleLoaderTest : public ::testing::Test {
  protected:
    AdBundleLoaderTest() {
        setPrefs(std::make_unique<Prefs>());
        cacheFolder =
            fs::temp_directory_path() / ("sunny-more-apps-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A bundle left in the cache by an earlier run could be loaded in place of the server's.
        fs::remove_all(cacheFolder);
        rt.service<BundleCache>().setFolder(cacheFolder);
        // The first unit is the running game itself, which the loader has to pass over; farm has
        // two adverts and zoo one.
        server.answer("/bundle.zip",
                      {200, bundle(unit("sunnystreet", "") + "," +
                                   unit("farm", ad("farm", "barn") + "," + ad("farm", "tractor")) + "," +
                                   unit("zoo", ad("zoo", "lion")))});
        server.answer("/info.json", {200, info(3)});
    }
    ~AdBundleLoaderTest() override {
        setPrefs(std::make_unique<Prefs>());
        posePlatformKind(std::nullopt);
        fs::remove_all(cacheFolder);
    }
    std::string info(int version, const std::string& bundlePath = "/bundle.zip") const {
        return R"({"bundleversion": )" + std::to_string(version) + R"(, "bundlepathios": ")" +
               server.url(bundlePath) + R"(", "bundlepathandroid": ")" + server.url(bundlePath) + R"("})";
    }
    AdBundleLoader& start(const std::string& infoPath = "/info.json") {
        loader = &rt.createObject("Kits").addComponent<AdBundleLoader>();
        // Set after the component is added but before a frame is stepped, which is when they are
        // read.
        loader->bundleInfoPHP = server.url(infoPath);
        loader->appNameID = "sunnystreet";
        loader->setUtcClock([] { return kNow; });
        return *loader;
    }
    // Steps frames until the content is in, or a while has passed without it.
    void play(int maxMs = 3000) {
        // The requests take real time, so frames are stepped against the steady clock with a short
        // sleep. It returns in either case; callers check isAdBundleLoaded, and a test that
        // expects a failure waits the full maxMs.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
        while (!loader->isAdBundleLoaded && std::chrono::steady_clock::now() < until) {
            rt.stepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    Runtime rt;
    LoopbackHttpServer server;
    fs::path cacheFolder;
    AdBundleLoader* loader = nullptr;
};

TEST_F(AdBundleLoaderTest, FetchesTheInformationStoresItAndLoadsTheBundle) {
    start();
    play();
    ASSERT_TRUE(loader->isAdBundleLoaded);
    EXPECT_EQ(prefs().getInt(AdBundleLoader::kVersionKey), 3);
    EXPECT_EQ(prefs().getInt(AdBundleLoader::kDateKey), kNow);
    EXPECT_EQ(prefs().getString(AdBundleLoader::kPathKey), server.url("/bundle.zip"));
    ASSERT_EQ(loader->loadedMoreAppsAssetBundle->moreAppsUnits.size(), 3u);
    EXPECT_EQ(loader->loadedMoreAppsAssetBundle->object().name(), "MoreAppsAssetBundle");
    EXPECT_EQ(loader->GetMoreAppsUnitForButton()->id, "farm");  // never the game itself
    EXPECT_EQ(loader->GetMoreAppsUnit("zoo").androidAppId, "kids.zoo");
    EXPECT_TRUE(loader->GetMoreAppsUnit("nowhere").id.empty());
    ASSERT_TRUE(loader->GetMoreAppsUnit("zoo").icon);
    // The width comes from the atlas rect, not from the 8-pixel image.
    EXPECT_EQ(loader->GetMoreAppsUnit("zoo").icon->pixelSize.x, 4);
}

TEST_F(AdBundleLoaderTest, AsksAgainOnlyAfterAWholeWeek) {
    struct Case {
        int64_t lastFetch;
        bool asks;
    };
    // Exactly 604,800 seconds is not yet enough and one more is; a date in the future does not
    // ask, since the time passed comes out negative.
    const Case cases[] = {{kNow - kWeek, false}, {kNow - kWeek - 1, true}, {kNow + 1000, false}, {0, true}};
    for (const Case& c : cases) {
        setPrefs(std::make_unique<Prefs>());
        prefs().setInt(AdBundleLoader::kDateKey, static_cast<int>(c.lastFetch));
        // Version and address are stored too, so cases that do not ask still have a bundle to
        // load.
        prefs().setInt(AdBundleLoader::kVersionKey, 3);
        prefs().setString(AdBundleLoader::kPathKey, server.url("/bundle.zip"));
        const int before = server.requestsFor("/info.json");
        start();
        play();
        EXPECT_EQ(server.requestsFor("/info.json") - before, c.asks ? 1 : 0) << c.lastFetch;
        EXPECT_TRUE(loader->isAdBundleLoaded) << c.lastFetch;
        loader->object().destroy();
        rt.stepFrames(1);
    }
}

TEST_F(AdBundleLoaderTest, BadInformationChangesNothingStored) {
    server.answer("/garbage", {200, "<html>maintenance</html>"});
    server.answer("/fraction",
                  {200, R"({"bundleversion": 2.5, "bundlepathios": "a", "bundlepathandroid": "b"})"});
    server.answer("/huge", {200, std::string(100000, ' ')});
    server.answer("/error", {503, "busy"});
    // An HTML page, a version that is no whole number, 100,000 blanks, a 503 and a path without an
    // answer. With no date stored, the next launch asks again.
    for (const char* path : {"/garbage", "/fraction", "/huge", "/error", "/nowhere"}) {
        setPrefs(std::make_unique<Prefs>());
        start(path);
        play(300);
        EXPECT_FALSE(loader->isAdBundleLoaded) << path;
        EXPECT_FALSE(prefs().hasKey(AdBundleLoader::kVersionKey)) << path;
        EXPECT_FALSE(prefs().hasKey(AdBundleLoader::kDateKey)) << path;
        loader->object().destroy();
        rt.stepFrames(1);
    }
}

TEST_F(AdBundleLoaderTest, WithoutTheNetworkTheCachedInformationAndBundleServe) {
    start();
    play();
    ASSERT_TRUE(loader->isAdBundleLoaded);
    loader->object().destroy();
    rt.stepFrames(1);

    // A week later the server is gone: the stored address and version, and the cached bundle.
    server.answer("/info.json", {503, "down"});
    server.answer("/bundle.zip", {503, "down"});
    start();
    // Two weeks are 1,209,600 seconds, past the limit, so the loader does ask and gets the 503.
    // The date stays as it was, so the following launch tries once more.
    loader->setUtcClock([] { return kNow + 2 * kWeek; });
    play();
    EXPECT_TRUE(loader->isAdBundleLoaded);
    EXPECT_EQ(prefs().getInt(AdBundleLoader::kDateKey), kNow);
}

TEST_F(AdBundleLoaderTest, ABadNewBundleLeavesTheOneBeforeInUse) {
    // The new version is damaged at a new address, or at the address of the one before.
    for (const char* newPath : {"/bundle4.zip", "/bundle.zip"}) {
        SCOPED_TRACE(newPath);
        // Both cases start from nothing, as the second one must not find what the first left in
        // the preferences or the cache.
        setPrefs(std::make_unique<Prefs>());
        fs::remove_all(cacheFolder);
        server.answer("/bundle.zip", {200, bundle(unit("farm", ad("farm", "barn")))});
        server.answer("/info.json", {200, info(3)});
        start();
        play();
        ASSERT_TRUE(loader->isAdBundleLoaded);
        loader->object().destroy();
        rt.stepFrames(1);

        server.answer("/info.json", {200, info(4, newPath)});
        server.answer(newPath, {200, "not a zip"});
        start();
        loader->setUtcClock([] { return kNow + 2 * kWeek; });
        play();
        EXPECT_TRUE(loader->isAdBundleLoaded);
        // Version 4 and its address are not kept, so what is stored still matches the bundle in
        // use. With the same address, the cached good copy must outlast the damaged download.
        EXPECT_EQ(prefs().getInt(AdBundleLoader::kVersionKey), 3);
        EXPECT_EQ(prefs().getString(AdBundleLoader::kPathKey), server.url("/bundle.zip"));
        EXPECT_EQ(prefs().getInt(AdBundleLoader::kDateKey), kNow);  // asked again next launch
        loader->object().destroy();
        rt.stepFrames(1);
    }
}

TEST_F(AdBundleLoaderTest, ABrokenBundleLeavesTheContentUnloaded) {
    const char* broken[] = {"not a zip", ""};
    for (const char* bytes : broken) {
        server.answer("/bundle.zip", {200, bytes});
        setPrefs(std::make_unique<Prefs>());
        start();
        play(300);
        EXPECT_FALSE(loader->isAdBundleLoaded);
        loader->object().destroy();
        rt.stepFrames(1);
    }
    server.answer("/bundle.zip",
                  {200, sunny_test::makeZip({{"manifest.json", R"({"format": 1, "units": []})"}})});
    setPrefs(std::make_unique<Prefs>());
    start();
    play(300);
    EXPECT_FALSE(loader->isAdBundleLoaded);  // no atlas
}

TEST_F(AdBundleLoaderTest, FullScreenAdvertsAreCountedPerAppAndVersion) {
    start();
    play();
    ASSERT_TRUE(loader->isAdBundleLoaded);
    const std::string farm = std::string("FullScreenAd_") + appVersion() + "_farm";
    const std::string zoo = std::string("FullScreenAd_") + appVersion() + "_zoo";
    // At 5, farm has one showing left, which raises it to 6; the next call then goes to zoo. A
    // count of -1 also takes an app out, so at the end both are spent and the advert returned is
    // blank.
    prefs().setInt(farm, 5);
    EXPECT_EQ(loader->GetFullScreenAd().appId, "farm");  // its last one
    EXPECT_EQ(prefs().getInt(farm), 6);
    EXPECT_EQ(loader->GetFullScreenAd().adName, "lion");
    prefs().setInt(zoo, -1);  // the parent went to the store for it
    EXPECT_TRUE(loader->GetFullScreenAd().adName.empty());
    EXPECT_FALSE(loader->GetFullScreenAd().adSprite);
}

TEST_F(AdBundleLoaderTest, ABundleOfOnlyThisGamePromotesNothing) {
    // The id equals appNameID, so even its own advert is left out; the button gets null and the
    // advert comes back blank.
    server.answer("/bundle.zip", {200, bundle(unit("sunnystreet", ad("sunnystreet", "self")))});
    start();
    play();
    ASSERT_TRUE(loader->isAdBundleLoaded);
    EXPECT_EQ(loader->GetMoreAppsUnitForButton(), nullptr);
    EXPECT_TRUE(loader->GetFullScreenAd().appId.empty());
}

TEST_F(AdBundleLoaderTest, OnAndroidTheAndroidAddressIsStored) {
    posePlatformKind(PlatformKind::Android);
    // The addresses differ here and the iOS one has no answer, so taking the wrong one would fail
    // to load as well as show in the count.
    server.answer("/info.json",
                  {200, R"({"bundleversion": 4, "bundlepathios": ")" + server.url("/ios.zip") +
                            R"(", "bundlepathandroid": ")" + server.url("/bundle.zip") + R"("})"});
    start();
    play();
    EXPECT_TRUE(loader->isAdBundleLoaded);
    EXPECT_EQ(prefs().getString(AdBundleLoader::kPathKey), server.url("/bundle.zip"));
    EXPECT_EQ(server.requestsFor("/ios.zip"), 0);
}

TEST_F(AdBundleLoaderTest, WithNoAddressNothingIsAsked) {
    start("/info.json");
    loader->bundleInfoPHP.clear();
    play(200);
    EXPECT_FALSE(loader->isAdBundleLoaded);
    EXPECT_EQ(server.requestsFor("/info.json"), 0);
}

}  // namespace

namespace {

TEST(BundleInfoUrlSetting, IsTakenFromAGoodSettingsFileOnly) {
    const fs::path file =
        fs::temp_directory_path() / ("sunny-settings-" + std::to_string(::getpid()) + ".json");
    struct Case {
        const char* text;  // null: no file
        const char* url;   // what the setting holds after reading
    };
    const Case cases[] = {
        {nullptr, "https://before.example/info.json"},
        {R"({"bundleInfoUrl": "http://127.0.0.1:8000/info.json"})", "http://127.0.0.1:8000/info.json"},
        {R"({"bundleInfoUrl": 42})", "https://before.example/info.json"},
        {"{ not json", "https://before.example/info.json"},
        {"[]", "https://before.example/info.json"},
    };
    for (const Case& c : cases) {
        // A known value before each read shows whether a missing or bad file leaves the setting
        // alone: a number, broken JSON and a list must not replace it.
        setBundleInfoUrl("https://before.example/info.json");
        fs::remove(file);
        if (c.text) std::ofstream(file) << c.text;
        readBundleInfoUrlSetting(file);
        EXPECT_EQ(bundleInfoUrl(), c.url) << (c.text ? c.text : "no file");
    }
    // The setting outlives the test, so the last value is not left for others.
    setBundleInfoUrl("");
    fs::remove(file);
}

}  // namespace

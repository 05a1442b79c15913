/*
 * Tests reading zip bundles and caching them by URL and version. BundleArchive opens bytes in
 * memory and refuses bad names, excess sizes and unreadable data, while BundleCache fetches
 * archives from a loopback HTTP server and keeps them in a folder. Requests are asynchronous, so
 * the fixture's load() steps the runtime until one is done. The server's request counts and the
 * number of zip files on disk show whether a bundle was downloaded or came from the cache.
 */
#include "engine/bundle/bundle.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/runtime.h"
#include "support/loopback_http_server.h"
#include "support/zip_maker.h"

using namespace engine;
using sunny_test::CannedAnswer;
using sunny_test::LoopbackHttpServer;
namespace fs = std::filesystem;

namespace {

using Entries = sunny_test::ZipEntries;
using sunny_test::makeZip;

// Includes a bare folder entry, icons/, which entries() is expected to leave out of its list.
const Entries kSample = {{"manifest.json", R"({"units": []})"}, {"icons/", ""}, {"icons/a.png", "PNGDATA"}};

TEST(BundleEntryNames, StayInsideTheBundle) {
    struct Case {
        const char* name;
        bool safe;
    };
    // Dots matter only when they form a whole path part: a..b.png is accepted, while icons/.. is
    // not. A trailing slash is a folder and passes, but an empty part in the middle does not.
    // Backslashes, drive letters and line breaks are refused on every platform.
    const Case cases[] = {
        {"manifest.json", true},
        {"icons/a.png", true},
        {"icons/", true},
        {"a..b.png", true},
        {"", false},
        {"/etc/passwd", false},
        {"../outside", false},
        {"icons/../../x", false},
        {"./manifest", false},
        {"icons//a.png", false},
        {"C:/windows", false},
        {"icons\\..\\x", false},
        {"bad\nname", false},
        {"..", false},
        {"icons/..", false},
    };
    for (const Case& c : cases) EXPECT_EQ(isSafeBundleEntryName(c.name), c.safe) << c.name;
}

TEST(BundleArchive, ReadsTheEntriesOfAGoodArchive) {
    std::string error;
    auto archive = BundleArchive::openBytes(makeZip(kSample), error);
    ASSERT_TRUE(archive) << error;
    EXPECT_EQ(archive->entries(), (std::vector<std::string>{"manifest.json", "icons/a.png"}));
    EXPECT_EQ(archive->read("icons/a.png", error), "PNGDATA");
    // A missing entry gives an empty result and an error, and the archive itself stays usable.
    EXPECT_FALSE(archive->read("icons/b.png", error));
    EXPECT_NE(error.find("not in the bundle"), std::string::npos);
}

TEST(BundleArchive, RefusesWhatItCannotTrust) {
    // The limits are lowered so that tiny archives can exceed them: 101 bytes against 100, and
    // four entries against three.
    BundleLimits small;
    small.maxEntryBytes = 100;
    small.maxEntries = 3;
    const std::string good = makeZip(kSample);
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    // A zip keeps its central directory at the end, so the copy cut in half has lost its list of
    // entries.
    const Case cases[] = {
        {"garbage", "this is not a zip archive at all", "not a readable zip archive"},
        {"empty", "", "not a readable zip archive"},
        {"cut short", good.substr(0, good.size() / 2), "not a readable zip archive"},
        {"a climbing name", makeZip({{"../../prefs.json", "{}"}}), "outside the bundle"},
        {"an absolute name", makeZip({{"/tmp/evil", "x"}}), "outside the bundle"},
        {"a large entry", makeZip({{"big.png", std::string(101, 'x')}}), "larger than its limits"},
        {"many entries", makeZip({{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}}), "more than 3 entries"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(BundleArchive::openBytes(c.bytes, error, small)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
}

TEST(BundleArchive, ADamagedEntryIsNotReadAsGood) {
    std::string bytes = makeZip({{"manifest.json", "ABCDEFGHIJKLMNOP"}});
    // Turns the D into a z inside the entry's data. This finds the text only because the entry is
    // stored uncompressed. The directory is untouched, so the archive still opens and the damage
    // shows when the entry is read.
    bytes[bytes.find("ABCDEFGH") + 3] = 'z';
    std::string error;
    auto archive = BundleArchive::openBytes(bytes, error);
    ASSERT_TRUE(archive) << error;
    EXPECT_FALSE(archive->read("manifest.json", error));
    EXPECT_NE(error.find("damaged"), std::string::npos) << error;
}

class BundleCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test name together give each test its own folder. Removing it
        // first clears anything left by an earlier run with the same id.
        folder =
            fs::temp_directory_path() / ("sunny-bundles-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        cache().setFolder(folder);
        server.answer("/v1.zip", {200, makeZip(kSample)});
        server.answer("/v2.zip", {200, makeZip({{"manifest.json", R"({"units": [1]})"}})});
        // Answers with status 200 but a web page as the body, so a successful status alone must
        // not be enough to cache it.
        server.answer("/garbage.zip", {200, "<html>oops</html>"});
    }
    void TearDown() override { fs::remove_all(folder); }
    BundleCache& cache() { return runtime.service<BundleCache>(); }

    // Asks for a bundle and steps frames until the answer is in.
    std::shared_ptr<const BundleRequest> load(const std::string& url, int version) {
        auto request = cache().loadFromCacheOrDownload(url, version);
        // The deadline keeps a lost answer from hanging the test. When it passes, the request is
        // returned unfinished, so callers must check the outcome.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!request->isDone() && std::chrono::steady_clock::now() < until) {
            runtime.stepFrames(1);
            // Stepped frames take almost no real time, so the pause gives the network exchange a
            // chance to finish.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return request;
    }
    // Searches at any depth, so the count does not depend on how the cache arranges its folder.
    // Each comparison adds 0 or 1.
    int zipsCached() {
        int count = 0;
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            count += entry.path().extension() == ".zip";
        return count;
    }

    fs::path folder;
    Runtime runtime;
    LoopbackHttpServer server;
};

TEST_F(BundleCacheTest, AVersionIsDownloadedOnceThenServedFromTheCache) {
    const std::string url = server.url("/v1.zip");
    auto first = load(url, 1);
    ASSERT_TRUE(first->bundle()) << first->error();
    EXPECT_TRUE(first->downloaded());
    EXPECT_TRUE(cache().isCached(url, 1));

    auto again = load(url, 1);
    ASSERT_TRUE(again->bundle()) << again->error();
    EXPECT_FALSE(again->downloaded());
    // Still one request after two loads, so the second was served without asking the server.
    EXPECT_EQ(server.requestsFor("/v1.zip"), 1);
    std::string error;
    EXPECT_EQ(again->bundle()->read("icons/a.png", error), "PNGDATA");
}

TEST_F(BundleCacheTest, ANewVersionReplacesTheOldOnlyOnceItIsWhole) {
    const std::string url = server.url("/v1.zip");
    ASSERT_TRUE(load(url, 1)->bundle());
    // The same URL now serves a body that is not a zip, so the update to version 2 fails after its
    // download.
    server.answer("/v1.zip", {200, "<html>broken</html>"});
    auto broken = load(url, 2);
    EXPECT_FALSE(broken->bundle());
    EXPECT_NE(broken->error().find("not a readable zip archive"), std::string::npos) << broken->error();
    EXPECT_TRUE(cache().isCached(url, 1));  // the old one is still there

    server.answer("/v1.zip", {200, makeZip({{"manifest.json", "{}"}})});
    auto replaced = load(url, 2);
    ASSERT_TRUE(replaced->bundle()) << replaced->error();
    EXPECT_TRUE(cache().isCached(url, 2));
    EXPECT_FALSE(cache().isCached(url, 1));
    // A single zip on disk shows that version 1's file was deleted and not merely forgotten.
    EXPECT_EQ(zipsCached(), 1);
}

TEST_F(BundleCacheTest, FailuresLeaveTheCacheAsItWas) {
    // Puts one good bundle in the cache first, so that the failures below have something they
    // could disturb.
    ASSERT_TRUE(load(server.url("/v2.zip"), 2)->bundle());
    struct Case {
        std::string url;
        int version;
        const char* reason;
    };
    // The rows fail at different stages: the content, the HTTP status, the connection, the URL's
    // host and the version number.
    const Case cases[] = {
        {server.url("/garbage.zip"), 1, "not a readable zip archive"},
        {server.url("/nowhere.zip"), 1, "HTTP 404"},
        {"http://127.0.0.1:" + std::to_string(sunny_test::unusedLoopbackPort()) + "/b.zip", 1, ""},
        {"http://promo.example.org/b.zip", 1, "plain http only to this machine"},
        {server.url("/v1.zip"), 0, "is not a version"},
    };
    for (const Case& c : cases) {
        auto request = load(c.url, c.version);
        // load() also returns when its deadline passes, so this tells a real refusal from a
        // request that never finished.
        EXPECT_TRUE(request->isDone()) << c.url;
        EXPECT_FALSE(request->bundle()) << c.url;
        EXPECT_NE(request->error().find(c.reason), std::string::npos) << c.url << ": " << request->error();
    }
    EXPECT_TRUE(cache().isCached(server.url("/v2.zip"), 2));
    EXPECT_EQ(zipsCached(), 1);
    // The row with version 0 names a URL that would have worked, so no request for it means the
    // version is checked before anything is sent.
    EXPECT_EQ(server.requestsFor("/v1.zip"), 0);
}

TEST_F(BundleCacheTest, ADamagedCachedCopyIsFetchedAgain) {
    const std::string url = server.url("/v1.zip");
    ASSERT_TRUE(load(url, 1)->bundle());
    // Overwrites the cached file in place. The name still matches the version, and only the
    // contents can reveal the damage.
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.path().extension() == ".zip") std::ofstream(entry.path(), std::ios::trunc) << "ruined";
    auto request = load(url, 1);
    ASSERT_TRUE(request->bundle()) << request->error();
    EXPECT_TRUE(request->downloaded());
    // Two requests in all: the first download and the one that replaced the ruined copy.
    EXPECT_EQ(server.requestsFor("/v1.zip"), 2);
}

}  // namespace

/*
 * Checks packMoreAppsBundle from both sides: the sample bundle must pack and read back through
 * readMoreAppsBundle, and faulty folders must give a named problem and leave no archive. The
 * fixture gives each test a fresh temporary folder, and its helpers write the manifests and icons
 * that the cases combine.
 */
#include "app/bundle_packer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/bundle/bundle.h"
#include "game/promotion/more_apps_bundle_format.h"

namespace fs = std::filesystem;

namespace {

class BundlePackerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Process id and test name keep tests that run at the same time out of each other's
        // folders.
        folder =
            fs::temp_directory_path() / ("sunny-pack-test-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder / "pictures");
        // The archive lies inside the test folder, so TearDown removes it too.
        out = (folder / "out.zip").string();
    }
    void TearDown() override { fs::remove_all(folder); }
    void write(const std::string& name, const std::string& text) { std::ofstream(folder / name) << text; }
    void writeIcon(const std::string& name) {
        write(
            "pictures/" + name + ".svg",
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32"><rect width="32" height="32" fill="#FA4132"/></svg>)");
    }
    // Only the icon name varies, so a case that uses this manifest fails or passes by its picture.
    static std::string manifest(const std::string& icon) {
        return R"({"format": 1, "units": [{"id": "Farm", "iosAppId": "", "androidAppId": "a", "titleEN": "F",
            "titleES": "F", "titleBR": "F", "subtitleEN": "", "subtitleES": "", "subtitleBR": "", "icon": ")" +
               icon + R"("}]})";
    }
    fs::path folder;
    std::string out;
};

TEST_F(BundlePackerTest, TheSampleBundlePacksAndReadsBackAsTheGameReadsIt) {
    // This packs the real assets, so adding, reordering or resizing the sample units means
    // changing the numbers expected below.
    const auto problems = sunny::packMoreAppsBundle(SUNNY_SOURCE_DIR "/assets/MoreAppsBundle", out);
    ASSERT_TRUE(problems.empty()) << problems.front();
    std::string error;
    auto archive = engine::BundleArchive::openFile(out, error);
    ASSERT_TRUE(archive) << error;
    std::vector<MoreAppsUnit> units;
    std::shared_ptr<const engine::SpriteSheet> pictures;
    ASSERT_TRUE(readMoreAppsBundle(*archive, units, pictures, error)) << error;
    ASSERT_EQ(units.size(), 3u);
    EXPECT_EQ(units[1].id, "SunnyFarm");
    ASSERT_EQ(units[1].fullScreenAds.size(), 1u);
    EXPECT_EQ(units[1].fullScreenAds[0].adSprite->pixelSize.x, 640);
    EXPECT_EQ(units[2].icon->pixelSize.y, 256);
}

TEST_F(BundlePackerTest, ProblemsAreNamedAndNothingIsWritten) {
    struct Case {
        const char* what;
        std::string manifest;  // empty: no bundle.json
        const char* reason;
    };
    writeIcon("farm");
    write("pictures/broken.svg", "<svg this is not");
    // Each reason must appear in the first problem reported. The stray word in the bad JSON stands
    // on the manifest's third line, hence "bundle.json:3:".
    const Case cases[] = {
        {"no manifest", "", "bundle.json"},
        {"bad json", "{\n  \"format\": 1,\n  \"units\": [ oops ]\n}", "bundle.json:3:"},
        {"old format", R"({"format": 7, "units": []})", "needs \"format\": 1"},
        {"missing picture", manifest("tractor"), "no picture"},
        {"climbing name", manifest("../../etc/farm"), "must be a plain name"},
        {"broken picture", manifest("broken"), "broken.svg"},
    };
    for (const Case& c : cases) {
        // Clears the manifest of the case before, so that a case with an empty one really runs
        // without the file.
        fs::remove(folder / "bundle.json");
        if (!c.manifest.empty()) write("bundle.json", c.manifest);
        const auto problems = sunny::packMoreAppsBundle(folder.string(), out);
        ASSERT_FALSE(problems.empty()) << c.what;
        EXPECT_NE(problems.front().find(c.reason), std::string::npos) << c.what << ": " << problems.front();
        EXPECT_FALSE(fs::exists(out)) << c.what;
    }
    // The same folder packs once the manifest names a good icon, although broken.svg still lies
    // beside it: a picture that no unit uses does no harm.
    write("bundle.json", manifest("farm"));
    EXPECT_TRUE(sunny::packMoreAppsBundle(folder.string(), out).empty());
    EXPECT_TRUE(fs::exists(out));
}

}  // namespace

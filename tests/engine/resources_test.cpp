/*
 * Drives the static resource lookup from a path, through an ordered list of roots, to a loader
 * picked by the asked type and a cache that shares the result. Roots, loaders and cache are
 * process-wide, so what one call changes is seen by the calls after it. Failures come back as an
 * empty result with an error text, which the tests compare in full, down to the line in the data
 * file.
 */
#include "engine/resources/resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "scene_fixture.h"

using namespace engine;
using namespace scenetest;

namespace {

using ResourcesTest = SceneTest;

TEST_F(ResourcesTest, FindsFilesWithOrWithoutTheirExtension) {
    struct Case {
        const char* path;
        const char* file;  // under tests/data/scenes, or null when missing
    };
    const Case cases[] = {
        {"texts/hello.txt", "texts/hello.txt"}, {"texts/hello", "texts/hello.txt"},
        {"scenes/shop", "scenes/shop.scene"},   {"prefabs/Shelf", "prefabs/Shelf.prefab"},
        {"data/tune", "data/tune.asset"},       {"texts/nothing", nullptr},
    };
    for (const Case& c : cases) {
        std::string error;
        auto found = Resources::findFile(c.path, error);
        if (c.file)
            EXPECT_EQ(found, std::string(SUNNY_TEST_DATA "/scenes/") + c.file) << c.path;
        else
            EXPECT_EQ(error, std::string("missing resource \"") + c.path + "\"");
    }
}

TEST_F(ResourcesTest, RefusesPathsThatLeaveTheRoots) {
    // The first path would lead back to a file that exists, yet it is refused too: the form of the
    // path decides, not where it ends up. The second goes down one folder before climbing two, so
    // it ends above the root.
    for (const char* path : {"../scenes/texts/hello.txt", "texts/../../secret", "/etc/passwd", ""}) {
        std::string error;
        EXPECT_FALSE(Resources::findFile(path, error)) << path;
        EXPECT_EQ(error,
                  std::string("resource path \"") + path + "\" must be relative and stay inside the assets");
    }
}

TEST_F(ResourcesTest, EarlierRootsWinAndRootsCanBeSetAtRunTime) {
    // The list replaces the earlier roots. "good" is found in check, while "texts/hello" is not
    // there and falls through to the second root.
    Resources::setRoots({SUNNY_TEST_DATA "/scenes/check", SUNNY_TEST_DATA "/scenes"});
    std::string error;
    EXPECT_EQ(Resources::findFile("good", error), std::string(SUNNY_TEST_DATA "/scenes/check/good.scene"));
    EXPECT_EQ(Resources::findFile("texts/hello", error),
              std::string(SUNNY_TEST_DATA "/scenes/texts/hello.txt"));
    Resources::resetRoots();
    EXPECT_EQ(Resources::roots().front(), SUNNY_SOURCE_DIR "/assets");
}

TEST_F(ResourcesTest, LoadsOncePerProcessAndSharesTheResult) {
    auto text = Resources::load<std::string>("texts/hello");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(*text, "Hello, street!\n");
    EXPECT_EQ(Resources::load<std::string>("texts/hello.txt"), text);  // one file, one entry
    Resources::clearCache();
    // The first result is still held here, so its address cannot be reused, and a different
    // pointer means the file was really loaded again.
    EXPECT_NE(Resources::load<std::string>("texts/hello"), text);
}

struct Shout {
    std::string text;
};

TEST_F(ResourcesTest, ModulesAddLoadersForTheirOwnKinds) {
    int loads = 0;
    Resources::registerLoader<Shout>([&loads](const ResourceFile& file, std::string& error) {
        ++loads;
        auto text = Resources::readText(file.filePath, file.displayName, error);
        if (!text || text->empty()) {
            error = file.displayName + ": nothing to shout";
            // The lambda declares no return type, so both returns must have exactly the same one.
            // A plain nullptr here would not compile.
            return std::shared_ptr<const Shout>();
        }
        return std::make_shared<const Shout>(Shout{*text + "!"});
    });
    auto shout = Resources::load<Shout>("texts/hello");
    ASSERT_NE(shout, nullptr);
    // The file ends in a newline, so the added mark lands after it.
    EXPECT_EQ(shout->text, "Hello, street!\n!");
    Resources::load<Shout>("texts/hello");
    EXPECT_EQ(loads, 1);
}

TEST_F(ResourcesTest, FailuresComeBackAsErrorsAndAreNotCached) {
    std::string error;
    // The path resolves to the text file, which the Tune loader then fails to parse, so the error
    // points at a line in it.
    EXPECT_EQ(Resources::tryLoad<Tune>("texts/hello", error), nullptr);
    EXPECT_EQ(error, "tests/data/scenes/texts/hello.txt:1: expected a value");
    error.clear();
    // check/bad.scene sits beside check/bad.asset: a data asset looks for .asset first.
    EXPECT_EQ(Resources::tryLoad<Tune>("check/bad", error), nullptr);
    // Both faults in the file are reported together, one to a line, instead of stopping at the
    // first.
    EXPECT_EQ(
        error,
        "tests/data/scenes/check/bad.asset:3: Tune: \"tempo\" on Tune: expected a number, got a string\n"
        "tests/data/scenes/check/bad.asset:4: Tune: unknown field \"key\" on Tune");
    // A type local to this test cannot have been given a loader anywhere else.
    struct NoLoader {};
    EXPECT_EQ(Resources::tryLoad<NoLoader>("texts/hello", error), nullptr);
    EXPECT_EQ(error, "no loader for the kind of resource \"texts/hello\"");

    // A file fixed after a failed load loads the next time.
    std::string dir = ::testing::TempDir() + "/sunny_resources";
    std::filesystem::create_directories(dir);
    std::string file = dir + "/late.asset";
    // The temporary folder may still hold the file from an earlier run, and then the first load
    // would succeed.
    std::filesystem::remove(file);
    Resources::setRoots({dir});
    EXPECT_EQ(Resources::tryLoad<Tune>("late", error), nullptr);
    { std::ofstream(file) << R"({"type": "Tune", "fields": {"title": "Late"}})"; }
    // The stream above is a temporary that closes at the end of its statement, so the whole file
    // is on disk before this load.
    auto tune = Resources::tryLoad<Tune>("late", error);
    ASSERT_NE(tune, nullptr);
    EXPECT_EQ(tune->title, "Late");
}

TEST_F(ResourcesTest, DataAssetsMustBeOfTheAskedType) {
    struct Other {};
    // The registered name is what the file's type is compared with and what the error shows, not
    // the C++ name.
    registerDataAsset<Other>("OtherAsset");
    std::string error;
    EXPECT_EQ(Resources::tryLoad<Other>("data/tune", error), nullptr);
    EXPECT_EQ(error,
              "tests/data/scenes/data/tune.asset:3: expected a data asset of type OtherAsset, found Tune");
}

}  // namespace

/*
 * Exercises the platform options and settings, which all live in process-wide state. The fixture
 * tests apply "--platform" and "--data-dir" and then read the effect back through the platform
 * calls, with a shared error string for refusals. The settings tests need no fixture but expect
 * the starting values, so they rely on nothing having changed them earlier in the process.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/platform/platform.h"

using namespace engine;

namespace {

class PlatformOptionsTest : public ::testing::Test {
  protected:
    // Runs even after a failed ASSERT, so neither the pose nor the folder override leaks into the
    // next test.
    void TearDown() override {
        posePlatformKind(std::nullopt);
        setDataFolderOverride({});
    }
    std::string error;
};

TEST_F(PlatformOptionsTest, PlatformOptionPosesAsAnother) {
    EXPECT_EQ(detectedPlatformKind(), PlatformKind::Other);
    ASSERT_TRUE(applyPlatformOption("--platform", "android", error)) << error;
    EXPECT_EQ(platformKind(), PlatformKind::Android);
    EXPECT_TRUE(isMobilePlatform());
    ASSERT_TRUE(applyPlatformOption("--platform", "ios", error)) << error;
    EXPECT_EQ(platformKind(), PlatformKind::IOS);
    posePlatformKind(std::nullopt);
    EXPECT_EQ(platformKind(), PlatformKind::Other);
}

TEST_F(PlatformOptionsTest, BadValuesNameTheOption) {
    // "Android" is refused because the names are matched by case.
    const std::pair<const char*, const char*> cases[] = {
        {"--platform", "windows"},
        {"--platform", "Android"},
        {"--data-dir", ""},
    };
    for (auto [option, value] : cases) {
        EXPECT_TRUE(isPlatformOption(option));
        EXPECT_FALSE(applyPlatformOption(option, value, error)) << option << ' ' << value;
        // Searching with rfind from position 0 can only match at the start, so this is a prefix
        // test.
        EXPECT_EQ(error.rfind(std::string(option) + ":", 0), 0u) << error;
    }
    EXPECT_EQ(platformKind(), PlatformKind::Other);
    EXPECT_FALSE(isPlatformOption("--automation"));
}

TEST_F(PlatformOptionsTest, DataDirOptionMovesTheDataFolder) {
    // The process id keeps test processes running side by side out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("sunny_elsewhere_" + std::to_string(getpid()));
    ASSERT_TRUE(applyPlatformOption("--data-dir", folder.string(), error)) << error;
    EXPECT_EQ(dataFolder(), folder);
    std::filesystem::remove_all(folder);
}

TEST(PlatformSettingsTest, QualityLevelsByNameAndNumber) {
    EXPECT_STREQ(qualityLevelName(qualityLevel()), "High");
    EXPECT_TRUE(setQualityLevel("Low"));
    EXPECT_EQ(qualityLevel(), 0);
    EXPECT_FALSE(setQualityLevel("Ultra"));
    EXPECT_EQ(qualityLevel(), 0);
    // A number past the last level gives the highest one instead of failing.
    setQualityLevel(99);
    EXPECT_STREQ(qualityLevelName(qualityLevel()), "High");
}

TEST(PlatformSettingsTest, TargetFrameRateNeverDropsBelowOne) {
    EXPECT_EQ(targetFrameRate(), 60);
    setTargetFrameRate(30);
    EXPECT_EQ(targetFrameRate(), 30);
    // Zero brings back the starting 60; it neither keeps the 30 nor becomes 1.
    setTargetFrameRate(0);
    EXPECT_EQ(targetFrameRate(), 60);
}

}  // namespace

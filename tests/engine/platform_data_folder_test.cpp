/*
 * Checks how the data folder is chosen and how it is made on disk. The first test passes the
 * override and both variables as arguments, so it needs no change to the environment. The others
 * use the process-wide override and XDG_DATA_HOME with real folders under a temporary root, and
 * have to put that state back.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/platform.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

TEST(PlatformDataFolderTest, ResolvesOverrideThenXdgThenHome) {
    struct Case {
        const char* label;
        const char* overrideFolder;
        const char* xdgDataHome;
        const char* home;
        fs::path expected;
    };
    // A relative override is taken from the current folder with saves/.. folded away, while a
    // relative XDG_DATA_HOME is skipped in favour of home.
    const Case cases[] = {
        {"XDG_DATA_HOME", "", "/data/me", "/home/me", "/data/me/sunnystreet"},
        {"no XDG_DATA_HOME", "", "", "/home/me", "/home/me/.local/share/sunnystreet"},
        {"relative XDG_DATA_HOME is ignored", "", "data", "/home/me", "/home/me/.local/share/sunnystreet"},
        {"override wins", "/tmp/play", "/data/me", "/home/me", "/tmp/play"},
        {"override is made absolute", "saves/../play", "", "/home/me", fs::current_path() / "play"},
        {"nothing to go on", "", "", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(resolveDataFolder(c.overrideFolder, c.xdgDataHome, c.home), c.expected) << c.label;
}

class PlatformDataFolderMakeTest : public ::testing::Test {
  protected:
    void SetUp() override { fs::create_directories(m_root); }
    void TearDown() override {
        setDataFolderOverride({});
        fs::remove_all(m_root);
    }
    static bool isPrivateFolder(const fs::path& folder) {
        struct stat info {};
        // Only the nine permission bits are compared; 0700 lets the owner alone in.
        return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && (info.st_mode & 0777) == 0700;
    }

    // The process id keeps test runs at the same time out of each other's folders.
    fs::path m_root = fs::temp_directory_path() / ("sunny_data_test_" + std::to_string(getpid()));
};

TEST_F(PlatformDataFolderMakeTest, MakesTheXdgFolderPrivateOnFirstUse) {
    // Copied into a string because the pointer from getenv may not survive setenv.
    std::string previous = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    ::setenv("XDG_DATA_HOME", m_root.c_str(), 1);
    setDataFolderOverride({});
    const fs::path folder = dataFolder();
    previous.empty() ? ::unsetenv("XDG_DATA_HOME") : ::setenv("XDG_DATA_HOME", previous.c_str(), 1);
    EXPECT_EQ(folder, m_root / "sunnystreet");
    EXPECT_TRUE(isPrivateFolder(folder));
}

TEST_F(PlatformDataFolderMakeTest, OverrideHoldsPersistentAndCacheFolders) {
    setDataFolderOverride(m_root / "deep" / "data");
    EXPECT_EQ(dataFolder(), m_root / "deep" / "data");
    EXPECT_EQ(persistentFolder(), m_root / "deep" / "data" / "persistent");
    EXPECT_EQ(cacheFolder(), m_root / "deep" / "data" / "cache");
    for (const char* sub : {"", "persistent", "cache"})
        EXPECT_TRUE(isPrivateFolder(m_root / "deep" / "data" / sub));
}

TEST_F(PlatformDataFolderMakeTest, AFileInTheWayGivesNoFolder) {
    // The unnamed stream closes at the end of the statement, so the file is on disk before the
    // override points at it.
    std::ofstream(m_root / "taken") << "not a folder";
    setDataFolderOverride(m_root / "taken");
    EXPECT_TRUE(dataFolder().empty());
    EXPECT_TRUE(persistentFolder().empty());
}

}  // namespace

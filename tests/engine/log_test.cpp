/*
 * Checks how the logger turns markup into terminal codes or drops it, which messages reach a sink
 * and the log file, and how the file is kept within a size. The level, file, terminal switch,
 * sinks and debug switches belong to the whole process, not to an object, so tests put back what
 * they change. File names carry the process id, so that test runs side by side do not share a
 * file.
 */
#include "engine/log/log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

TEST(LogMarkup, ColoursBecomeTerminalCodesOrVanish) {
    struct Case {
        const char* text;
        const char* ansi;
        const char* plain;
    };
    // An opening tag resets the terminal before setting its style, and an unclosed one is still
    // reset at the end of the text. Hex digits become decimal channels: FF, 80, 00 give 255;128;0.
    // An unknown tag or a lone < stays as it is.
    const Case cases[] = {
        {"<color=green>Game State Changed : Playing</color>",
         "\x1b[0m\x1b[32mGame State Changed : Playing\x1b[0m", "Game State Changed : Playing"},
        {"a <b>bold</b> word", "a \x1b[0m\x1b[1mbold\x1b[0m word", "a bold word"},
        {"<color=#FF8000>hex</color>", "\x1b[0m\x1b[38;2;255;128;0mhex\x1b[0m", "hex"},
        {"1 < 2 and <notatag>", "1 < 2 and <notatag>", "1 < 2 and <notatag>"},
        {"<color=yellow>unclosed", "\x1b[0m\x1b[33munclosed\x1b[0m", "unclosed"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(log::markupToAnsi(c.text), c.ansi) << c.text;
        EXPECT_EQ(log::stripMarkup(c.text), c.plain) << c.text;
    }
}

TEST(LogSinks, LevelsFilterAndTheFileKeepsMarkupVerbatim) {
    auto path = std::filesystem::temp_directory_path() / ("sunny-log-" + std::to_string(::getpid()) + ".log");
    std::filesystem::remove(path);
    log::MemorySink memory;
    log::addSink(memory);
    log::setTerminalEnabled(false);
    ASSERT_TRUE(log::setLogFile(path.string()));
    log::setMinimumLevel(log::Level::Info);
    log::debug("hidden");
    log::info("<color=green>shown</color>");
    // Arguments are joined with nothing between them, so the space comes from the first one.
    log::error("count ", 3);
    log::setMinimumLevel(log::Level::Debug);
    log::setLogFile("");
    log::setTerminalEnabled(true);
    // The sink is a local of this test, so it has to be unregistered before the test returns.
    log::removeSink(memory);

    auto lines = memory.drain();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "<color=green>shown</color>");
    EXPECT_EQ(lines[1].level, log::Level::Error);
    EXPECT_EQ(lines[1].text, "count 3");
    std::ifstream in(path);
    std::string file((std::istreambuf_iterator<char>(in)), {});
    // The file gets the level as a prefix, whereas the memory sink holds it in a field beside the
    // bare text.
    EXPECT_EQ(file, "[info] <color=green>shown</color>\n[error] count 3\n");
    std::filesystem::remove(path);
}

TEST(LogSinks, TheFileIsCappedAndOnePreviousFileKept) {
    namespace fs = std::filesystem;
    fs::path path = fs::temp_directory_path() / ("sunny-log-cap-" + std::to_string(::getpid()) + ".log");
    std::string previous = path.string() + ".1";
    fs::remove(path);
    fs::remove(previous);
    log::setTerminalEnabled(false);
    ASSERT_TRUE(log::setLogFile(path.string(), 100));
    // Counting from 10 keeps each number at two digits and so each line at 15 bytes. Six lines
    // take 90 bytes and a seventh would make 105, so the 30 lines fill five files: 34 to 39 end up
    // in the last and 28 to 33 in the one before.
    for (int i = 0; i < 30; ++i) log::info("line ", 10 + i);  // 15 bytes each
    log::setLogFile("");
    log::setTerminalEnabled(true);
    auto read = [](const fs::path& file) {
        std::ifstream in(file);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    };
    // Six lines fit in 100 bytes: the last six in the file, the six before them in the previous one.
    EXPECT_EQ(read(path),
              "[info] line 34\n[info] line 35\n[info] line 36\n[info] line 37\n[info] line 38\n"
              "[info] line 39\n");
    EXPECT_EQ(read(previous).substr(0, 15), "[info] line 28\n");
    EXPECT_LE(fs::file_size(previous), 100u);
    fs::remove(path);
    fs::remove(previous);
}

TEST(LogSwitches, DebugSwitchesAreOffUntilSet) {
    log::clearDebugSwitches();
    EXPECT_FALSE(log::debugSwitch("debugSoundKit"));
    log::setDebugSwitch("debugSoundKit", true);
    EXPECT_TRUE(log::debugSwitch("debugSoundKit"));
    // A switch that was never set reads as off, and setting one leaves the others alone.
    EXPECT_FALSE(log::debugSwitch("debugLanguageKit"));
    log::clearDebugSwitches();
}

}  // namespace

/*
 * Tests the preference store against real files in a folder of its own for each test. Most tests
 * write through one Prefs and open a second one on the same path, since only that shows what
 * reached the disk rather than memory. Write failures are produced with a fault hook that is asked
 * at each write step, and two small log sinks count the warnings and errors that come out.
 */
#include "engine/prefs/prefs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/log/log.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Collects the lines logged at one level.
template <log::Level kLevel>
class LevelLog : public log::Sink {
  public:
    // Listens for exactly as long as the object lives. Declare it before the Prefs under test, or
    // messages logged while the file loads are missed.
    LevelLog() { log::addSink(*this); }
    ~LevelLog() override { log::removeSink(*this); }
    void write(log::Level level, std::string_view text) override {
        // The text is copied, because a view need not stay valid after the call.
        if (level == kLevel) lines.emplace_back(text);
    }
    std::vector<std::string> lines;
};
using WarningLog = LevelLog<log::Level::Warning>;
using ErrorLog = LevelLog<log::Level::Error>;

class PrefsTest : public ::testing::Test {
  protected:
    // The process id and test name make the folder unique, and removing it first clears what a
    // crashed run may have left under the same name.
    void SetUp() override {
        dir = fs::temp_directory_path() / ("sunny-prefs-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "prefs.json").string();
    }
    void TearDown() override { fs::remove_all(dir); }
    // The temporary stream closes at the end of the statement, so the text is in the file before a
    // Prefs opens it.
    void writeFile(const std::string& text) { std::ofstream(path) << text; }
    fs::path dir;
    std::string path;
};

TEST_F(PrefsTest, TypesAreKeptApartAndSurviveARestart) {
    {
        // The inner scope ends this Prefs before the next one reads the file, like a restart.
        Prefs p(path);
        EXPECT_TRUE(p.setInt("ApplicationSessions", 3));
        EXPECT_TRUE(p.setFloat("Volume", 0.25f));
        EXPECT_TRUE(p.setString("LanguagePreference", "Spanish"));
        EXPECT_TRUE(p.setFloat("Whole", 2.0f));
    }
    Prefs p(path);
    EXPECT_EQ(p.getInt("ApplicationSessions"), 3);
    EXPECT_FLOAT_EQ(p.getFloat("Volume"), 0.25f);
    EXPECT_FLOAT_EQ(p.getFloat("Whole"), 2.0f);  // a whole float stays a float
    EXPECT_EQ(p.getString("LanguagePreference"), "Spanish");
    // Asking for another type, or a missing key, gives the fallback.
    EXPECT_EQ(p.getInt("Volume", -1), -1);
    EXPECT_EQ(p.getString("ApplicationSessions", "none"), "none");
    EXPECT_EQ(p.getInt("Missing", 7), 7);
    EXPECT_TRUE(p.deleteKey("Volume"));
    // Opened while p is still alive, so the deletion must have been written at once and not on
    // destruction.
    EXPECT_FALSE(Prefs(path).hasKey("Volume"));
}

TEST_F(PrefsTest, AnInterruptedWriteNeverDamagesTheFile) {
    using Step = Prefs::WriteStep;
    for (Step failing : {Step::Open, Step::Write, Step::Flush, Step::Sync, Step::Close, Step::Rename}) {
        SCOPED_TRACE(static_cast<int>(failing));
        // Each round starts without a file, so the 1 written next is the only earlier state.
        fs::remove(path);
        Prefs p(path);
        ASSERT_TRUE(p.setInt("Count", 1));
        // Returning false makes that step fail; the steps before it still run.
        p.setFaultHook([&](Step s) { return s != failing; });
        EXPECT_FALSE(p.setInt("Count", 2));
        EXPECT_EQ(p.getInt("Count"), 2);  // kept in memory for this run

        Prefs reopened(path);
        // The file still holds the old value whichever step failed. It also counts as undamaged,
        // and the temporary file is gone.
        EXPECT_EQ(reopened.getInt("Count"), 1);
        EXPECT_TRUE(reopened.setAsidePath().empty());
        EXPECT_FALSE(fs::exists(path + ".tmp"));
    }
}

TEST_F(PrefsTest, ADamagedFileIsSetAsideAndDefaultsUsed) {
    // A cut-off object, valid JSON that is not an object, and text that is not JSON at all.
    const std::string damaged[] = {"{\"ApplicationSessions\": 3", "[1,2,3]", "\x01\x02"};
    for (const std::string& text : damaged) {
        SCOPED_TRACE(text);
        // Removes the set-aside copy of the previous round along with the preferences.
        for (auto& e : fs::directory_iterator(dir)) fs::remove(e.path());
        writeFile(text);
        Prefs p(path);
        EXPECT_FALSE(p.hasKey("ApplicationSessions"));
        ASSERT_FALSE(p.setAsidePath().empty());
        std::ifstream kept(p.setAsidePath());
        std::string keptText((std::istreambuf_iterator<char>(kept)), {});
        EXPECT_EQ(keptText, text);
        EXPECT_TRUE(p.setInt("ApplicationSessions", 1));
        EXPECT_EQ(Prefs(path).getInt("ApplicationSessions"), 1);
    }
}

TEST_F(PrefsTest, OneBadValueCostsItsOwnKeyAndNoOther) {
    WarningLog log;
    // Four values are refused: 4294967296 does not fit a 32-bit int, 1e300 does not fit a float,
    // and objects and booleans are not stored kinds. That makes four warnings and leaves three
    // keys.
    writeFile(R"({"ApplicationSessions": 4294967296, "Nested": {"a": 1}, "Flag": true, "Huge": 1e300,
                  "LanguagePreference": "Spanish", "LastPopupShowed": 2, "Volume": 0.5})");
    Prefs p(path);
    EXPECT_TRUE(p.setAsidePath().empty());
    EXPECT_EQ(p.toJson(), nlohmann::json::parse(R"({"LanguagePreference": "Spanish", "LastPopupShowed": 2,
                                                     "Volume": 0.5})"));
    EXPECT_EQ(log.lines.size(), 4u);
    EXPECT_NE(log.lines[0].find("\"ApplicationSessions\""), std::string::npos) << log.lines[0];
}

TEST_F(PrefsTest, WholeNumbersReadAsIntsWhateverTheirSpelling) {
    WarningLog log;
    // 2147483647 is the largest 32-bit int, and "Beyond" is one more. Half, Text and Beyond
    // therefore give the fallback and one warning each.
    writeFile(R"({"Seven": 7.0, "Big": 2147483647, "Half": 2.5, "Text": "7", "Beyond": 2147483648.0})");
    Prefs p(path);
    struct Case {
        const char* key;
        int expected;
    };
    for (const Case& c :
         {Case{"Seven", 7}, Case{"Big", 2147483647}, Case{"Half", -1}, Case{"Text", -1}, Case{"Beyond", -1}})
        EXPECT_EQ(p.getInt(c.key, -1), c.expected) << c.key;
    EXPECT_FLOAT_EQ(p.getFloat("Big"), 2147483647.0f);  // an int is a number too
    // Values of another kind give the fallback with one warning per key, and stay stored.
    p.getInt("Half", -1);
    EXPECT_EQ(log.lines.size(), 3u);
    EXPECT_EQ(Prefs(path).toJson().size(), 5u);
}

// The padding is 2 << 20, or 2097152, characters. The braces around the stream close it before the
// Prefs opens the file.
TEST_F(PrefsTest, AHugeFileIsSetAsideUnread) {
    { std::ofstream(path) << "{\"Padding\": \"" << std::string(2 << 20, 'x') << "\"}"; }
    Prefs p(path);
    EXPECT_FALSE(p.hasKey("Padding"));
    EXPECT_FALSE(p.setAsidePath().empty());
    EXPECT_TRUE(p.setInt("ApplicationSessions", 1));
    // The file now holds only the new key, so nothing of the padding was carried over.
    EXPECT_LT(fs::file_size(path), 100u);
}

TEST_F(PrefsTest, AFolderThatCannotBeWrittenIsLoggedOnce) {
    ErrorLog log;
    Prefs p(path);
    p.setFaultHook([&](Prefs::WriteStep s) { return s != Prefs::WriteStep::Open; });
    // Five failures in a row give a single error line; the successful write further down is what
    // makes the next failure count as new.
    for (int i = 1; i <= 5; ++i) EXPECT_FALSE(p.setInt("Count", i));
    EXPECT_EQ(log.lines.size(), 1u);
    // Once writing works again, a later failure is news again.
    p.setFaultHook({});
    EXPECT_TRUE(p.setInt("Count", 6));
    p.setFaultHook([&](Prefs::WriteStep s) { return s != Prefs::WriteStep::Rename; });
    EXPECT_FALSE(p.setInt("Count", 7));
    EXPECT_EQ(log.lines.size(), 2u);
}

TEST_F(PrefsTest, MissingFolderIsMadeOnFirstWrite) {
    // Neither "a" nor "b" exists yet, as SetUp makes only the outer folder.
    std::string nested = (dir / "a" / "b" / "prefs.json").string();
    Prefs p(nested);
    EXPECT_TRUE(p.setString("K", "v"));
    EXPECT_EQ(Prefs(nested).getString("K"), "v");
}

}  // namespace

/*
 * Sends analytics events and reads them back from JSON-lines files and from the in-memory drain.
 * One test posts through the shared Analytics instance, the other drives two sinks directly to
 * check their time stamps. Folder names carry the process id, so runs side by side do not mix
 * files.
 */
#include "engine/analytics/analytics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace engine;
using nlohmann::json;

TEST(Analytics, EventsReachTheFileAndTheDrainWithoutForeignValues) {
    auto dir = std::filesystem::temp_directory_path() / ("sunny-analytics-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::string path = (dir / "analytics" / "events.jsonl").string();
    Analytics& a = Analytics::instance();
    // The instance is shared by the whole process; events left over from earlier would spoil the
    // count of three below.
    a.drain();
    a.setSink(std::make_unique<JsonLinesAnalyticsSink>(path));
    a.post("TimeSpentInRoom", {{"Location", "0-Outdoor"}, {"TimeSpent", 2.5}});
    a.post("RateThisAppPopup_RateButton", {{"Rating", 5}, {"Device", json::object()}});
    a.post("ParentalControl_SoundButton");
    a.setSink(nullptr);

    std::ifstream in(path);
    std::vector<json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["event"], "TimeSpentInRoom");
    EXPECT_EQ(lines[0]["data"]["Location"], "0-Outdoor");
    // Only the nested object under "Device" is dropped; the event and its plain "Rating" stay.
    EXPECT_EQ(lines[1]["data"], json({{"Rating", 5}}));
    EXPECT_EQ(lines[2]["data"], json::object());

    auto drained = a.drain();
    ASSERT_EQ(drained.size(), 3u);
    EXPECT_EQ(drained[0]["data"]["TimeSpent"], 2.5);
    EXPECT_TRUE(a.drain().empty());
    std::filesystem::remove_all(dir);
}

TEST(Analytics, TheFirstEventIsStampedWithTheTimeSinceLaunch) {
    auto dir = std::filesystem::temp_directory_path() / ("sunny-analytics-t-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    const auto now = std::chrono::steady_clock::now();
    // Measured before anything is sent, so it is a lower bound for the stamp in start.jsonl.
    const double sinceProcessStart = std::chrono::duration<double>(now - launchTime()).count();
    // A start time 90 seconds in the past must give a first stamp of about 90, not 0.
    JsonLinesAnalyticsSink late((dir / "late.jsonl").string(), now - std::chrono::seconds(90));
    JsonLinesAnalyticsSink fromStart((dir / "start.jsonl").string());
    late.send("FirstTouch", json::object());
    fromStart.send("FirstTouch", json::object());

    auto firstTime = [](const std::filesystem::path& file) {
        std::ifstream in(file);
        std::string line;
        std::getline(in, line);
        return json::parse(line)["t"].get<double>();
    };
    EXPECT_NEAR(firstTime(dir / "late.jsonl"), 90, 1);
    EXPECT_GE(firstTime(dir / "start.jsonl"), sinceProcessStart);
    EXPECT_GT(sinceProcessStart, 0);
    std::filesystem::remove_all(dir);
}

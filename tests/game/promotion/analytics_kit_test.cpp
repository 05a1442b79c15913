/*
 * Posts events through the kit and checks what reaches the process-wide analytics object at the
 * other end. The fixture plugs in a sink that copies every event into `sent` as JSON, so a test
 * can compare names, values and number types directly. The analytics object outlives a test, so
 * the fixture empties its queue on the way in and on the way out.
 */
#include "game/promotion/analytics_kit.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/analytics/analytics.h"
#include "engine/core/core.h"

using namespace engine;
using NimbalooKit::AnalyticsKit;
using nlohmann::json;

namespace {

class RecordingSink : public AnalyticsSink {
  public:
    explicit RecordingSink(std::vector<json>& sent) : m_sent(sent) {}
    void send(const std::string& event, const json& data) override {
        m_sent.push_back({{"event", event}, {"data", data}});
    }

  private:
    std::vector<json>& m_sent;
};

class AnalyticsKitTest : public ::testing::Test {
  protected:
    AnalyticsKitTest() {
        Analytics::instance().drain();
        Analytics::instance().setSink(std::make_unique<RecordingSink>(sent));
        kit = &rt.createObject("Boot").addComponent<AnalyticsKit>();
    }
    ~AnalyticsKitTest() override {
        // The sink holds a reference to `sent`, which is destroyed right after this body, so it
        // has to be detached first.
        Analytics::instance().setSink(nullptr);
        Analytics::instance().drain();
    }
    Runtime rt;
    std::vector<json> sent;
    AnalyticsKit* kit = nullptr;
};

TEST_F(AnalyticsKitTest, EventsReachTheSinkWithTheirValuesTyped) {
    kit->Post("ParentalControl_SoundButton");
    kit->Post("TimeSpentInRoom", {{"Location", "3-Indoor"}, {"TimeSpent", 12.5}});
    kit->Post("RateThisAppPopup_RateButton", {{"Rating", 4}});
    kit->Post("TapOnMoreAppsAd", {{"SelectedAd", std::string("com.example.app")}});

    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0], json({{"event", "ParentalControl_SoundButton"}, {"data", json::object()}}));
    EXPECT_EQ(sent[1]["data"], json({{"Location", "3-Indoor"}, {"TimeSpent", 12.5}}));
    EXPECT_TRUE(sent[1]["data"]["TimeSpent"].is_number_float());
    EXPECT_TRUE(sent[2]["data"]["Rating"].is_number_integer()) << "a whole number stays whole";
    EXPECT_EQ(sent[2]["data"]["Rating"], 4);
    EXPECT_EQ(sent[3]["data"]["SelectedAd"], "com.example.app");
    // Delivery to the sink does not use an event up: the same four still wait in the queue.
    EXPECT_EQ(Analytics::instance().drain().size(), 4u) << "the driver sees them too";
}

}  // namespace

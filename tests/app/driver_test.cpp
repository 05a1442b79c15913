/*
 * Sends JSON command lines to a sunny::Driver running over a live Runtime and checks the parsed
 * replies. A fake host stands in for the window: it turns frame requests into runtime steps,
 * refuses screenshots and records a request to quit. The tests build scene objects directly in the
 * runtime, ask about them through the driver, and compare the reply with what was built. Each test
 * gets its own runtime, host and driver, so frame counts start from zero.
 */
#include "app/driver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/automation/automation.h"
#include "engine/core/core.h"
#include "engine/physics/physics.h"

using nlohmann::json;
using namespace engine;

namespace {

// Steps the same Runtime the driver was built on, so frames asked of the host show up in the frame
// numbers of later replies.
class FakeHost : public sunny::DriverHost {
  public:
    explicit FakeHost(Runtime& rt) : m_rt(rt) {}
    void stepFrame() override { m_rt.stepFrames(1); }
    bool screenshot(const std::string&, std::string& error) override {
        error = "headless: there is no window or offscreen surface to take a screenshot of";
        return false;
    }
    void requestQuit() override { quit = true; }
    bool quit = false;

  private:
    Runtime& m_rt;
};

class DriverTest : public ::testing::Test {
  protected:
    // json::parse throws on malformed text, so each call also checks that the reply is valid JSON,
    // even for a refused command.
    json ask(const std::string& line) { return json::parse(driver.handle(line)); }
    // The declaration order matters: host keeps a reference to rt, and driver is built from both.
    // Members are built top down and destroyed in reverse.
    Runtime rt;
    FakeHost host{rt};
    sunny::Driver driver{rt, host};
};

TEST_F(DriverTest, StepMovesTheFixedClock) {
    EXPECT_EQ(ask(R"({"cmd":"step","frames":3})")["frame"], 3);
    // One second is 60 fixed frames on top of the 3 already run, hence 63.
    EXPECT_EQ(ask(R"({"cmd":"step","seconds":1})")["frame"], 63);
    json s = ask(R"({"cmd":"state"})");
    EXPECT_EQ(s["frame"], 63);
    // Time follows the frame count: 63 / 60 = 1.05 seconds, with a little room for float rounding.
    EXPECT_NEAR(s["time"].get<double>(), 63.0 / 60, 1e-4);
}

TEST_F(DriverTest, BadCommandsAreRefusedNotFatal) {
    const char* bad[] = {"",
                         "not json",
                         "[1,2]",
                         R"({"nocmd":1})",
                         R"({"cmd":"fly"})",
                         R"({"cmd":"step"})",
                         R"({"cmd":"step","frames":"ten"})",
                         R"({"cmd":"step","frames":-1})",
                         R"({"cmd":"inspect"})",
                         R"({"cmd":"inspect","id":123456789})",
                         R"({"cmd":"drain","what":"dreams"})",
                         R"({"cmd":"screenshot","file":"/tmp/x.png"})"};
    for (const char* line : bad) {
        json a = ask(line);
        EXPECT_EQ(a["ok"], false) << line;
        EXPECT_TRUE(a["error"].is_string() && !a["error"].get<std::string>().empty()) << line;
    }
}

struct BadArgument {
    const char* line;
    const char* key;  // the error names it
};

// Refused before anything runs: no frame passes, whatever the value would have turned into.
TEST_F(DriverTest, BadArgumentsAreRefusedNamingTheKey) {
    // Gives the "where" cases below a real BoxCollider whose fields they can be checked against.
    rt.createObject("Wall").addComponent<BoxCollider>();
    // Many of these values would survive a careless conversion as something else: 1.9 would be cut
    // to 1, true would become 1, and 1e39 is beyond the largest float, about 3.4e38.
    const BadArgument cases[] = {
        {R"({"cmd":"step","frames":1.9})", "frames"},
        {R"({"cmd":"step","frames":true})", "frames"},
        {R"({"cmd":"step","frames":1e12})", "frames"},
        {R"({"cmd":"step","seconds":1e308})", "seconds"},
        {R"({"cmd":"step","seconds":-0.5})", "seconds"},
        {R"({"cmd":"step","seconds":"1"})", "seconds"},
        {R"({"cmd":"drag","path":[[0,0],[9,9]],"seconds":1e308})", "seconds"},
        {R"({"cmd":"drag","path":[[0,0],[9,9]],"seconds":-1})", "seconds"},
        {R"({"cmd":"drag","path":[[0,0],[1e39,9]]})", "path"},
        {R"({"cmd":"drag","path":[[0,0],[1,2,3]]})", "path"},
        {R"({"cmd":"drag","path":"left"})", "path"},
        {R"({"cmd":"press","x":1e39,"y":5})", "x"},
        {R"({"cmd":"move","x":5,"y":null})", "y"},
        {R"({"cmd":"tap","x":5,"y":5,"pointer":1.5})", "pointer"},
        {R"({"cmd":"release","x":5,"y":5,"pointer":-2})", "pointer"},
        {R"({"cmd":"find","name":7})", "name"},
        {R"({"cmd":"find","active":"yes"})", "active"},
        {R"({"cmd":"find","where":[1]})", "where"},
        {R"({"cmd":"find","component":"BoxCollider","where":{"isTrigger":"no"}})", "where"},
        {R"({"cmd":"find","component":"BoxCollider","where":{"size":[1,1]}})", "where"},
        {R"({"cmd":"inspect","id":"Wall"})", "id"},
        {R"({"cmd":"drain","what":1})", "what"},
        {R"({"cmd":"key","key":4})", "key"},
    };
    for (const BadArgument& c : cases) {
        json a = ask(c.line);
        EXPECT_EQ(a["ok"], false) << c.line;
        // The key is searched for with its quotes, so "x" cannot be matched by a stray letter in
        // the message.
        EXPECT_NE(a.value("error", "").find(std::string("\"") + c.key + "\""), std::string::npos)
            << c.line << " -> " << a.dump();
    }
    // Checked once after the loop, because a frame run by any one of the cases would still show
    // here.
    EXPECT_EQ(rt.time().frameCount, 0);
}

TEST_F(DriverTest, WholeNumbersAreTakenInAnySpelling) {
    EXPECT_EQ(ask(R"({"cmd":"step","frames":2.0})")["frame"], 2);
    // The count carries on from the line above: 2 + 3 = 5.
    EXPECT_EQ(ask(R"({"cmd":"step","frames":3e0})")["frame"], 5);
    EXPECT_EQ(ask(R"({"cmd":"tap","x":5,"y":5,"pointer":2.0})")["ok"], true);
}

// A path answers only for the whole branch from a root down: twins under one parent both answer,
// a branch's middle or a spelling with an empty step answers nothing.
TEST_F(DriverTest, FindByPathFollowsTheWholeBranch) {
    SceneObject& shop = rt.createObject("Shop");
    // Two equal branches plus a lone root Tin: "Shop/Shelf/Tin" must find the two twins, while
    // "Tin" must find just the root one.
    shop.createChild("Shelf").createChild("Tin");
    shop.createChild("Shelf").createChild("Tin");
    rt.createObject("Tin");
    struct Case {
        const char* path;
        size_t found;
    };
    for (const Case& c :
         {Case{"Shop/Shelf/Tin", 2}, Case{"Shop/Shelf", 2}, Case{"Tin", 1}, Case{"Shelf/Tin", 0},
          Case{"Shop/Tin", 0}, Case{"Shop/Shelf/Tin/", 0}, Case{"Shop//Tin", 0}})
        EXPECT_EQ(ask(json({{"cmd", "find"}, {"path", c.path}}).dump())["objects"].size(), c.found) << c.path;
}

TEST_F(DriverTest, FindAndInspectObjects) {
    SceneObject& street = rt.createObject("Street");
    SceneObject& door = street.createChild("Door");
    door.transform().setLocalPosition({1, 0, 2});
    street.createChild("Sign").setActive(false);

    json found = ask(R"({"cmd":"find","name":"Door"})");
    ASSERT_EQ(found["objects"].size(), 1u);
    EXPECT_EQ(found["objects"][0]["path"], "Street/Door");
    EXPECT_EQ(ask(R"({"cmd":"find","path":"Street/Sign","active":false})")["objects"].size(), 1u);
    EXPECT_EQ(ask(R"({"cmd":"find","path":"Street/Sign","active":true})")["objects"].size(), 0u);

    // The id comes from the driver's own reply, so this also proves that what find returns can be
    // passed back to inspect.
    uint64_t id = found["objects"][0]["id"];
    json info = ask(json({{"cmd", "inspect"}, {"id", id}}).dump());
    EXPECT_EQ(info["ok"], true);
    EXPECT_EQ(info["path"], "Street/Door");
    EXPECT_EQ(info["position"], json::array({1.0, 0.0, 2.0}));
    EXPECT_EQ(info["parent"], sunny::objectId(street));

    door.destroy();
    // Destroying takes effect during a frame, so one has to pass before the id is expected to be
    // refused.
    rt.stepFrames(1);
    EXPECT_EQ(ask(json({{"cmd", "inspect"}, {"id", id}}).dump())["ok"], false);
}

// One float's last bit, or one active flag, anywhere in the scenes changes the hash.
TEST_F(DriverTest, TheStateHashSeesEveryBitOfTheState) {
    SceneObject& street = rt.createObject("Street");
    SceneObject& lamp = street.createChild("Lamp");
    lamp.addComponent<BoxCollider>();
    lamp.transform().setLocalPosition({1, 2, 3});
    auto hash = [&] { return ask(R"({"cmd":"hash"})")["hash"].get<std::string>(); };
    const std::string first = hash();
    // Street and Lamp count; the collider is a component and adds nothing to the number.
    EXPECT_EQ(ask(R"({"cmd":"hash"})")["objects"], 2);
    EXPECT_EQ(hash(), first) << "asking changes nothing";

    // The next float above 2 is about 2.0000002, a difference that a hash over rounded text could
    // miss.
    lamp.transform().setLocalPosition({1, std::nextafter(2.0f, 3.0f), 3});
    const std::string moved = hash();
    EXPECT_NE(moved, first);
    lamp.setActive(false);
    const std::string switchedOff = hash();
    // Each hash is compared with the one just before it, so every change has to show on its own.
    EXPECT_NE(switchedOff, moved);
    lamp.getComponent<BoxCollider>()->size.x = 2;
    EXPECT_NE(hash(), switchedOff) << "a component's registered field";
}

TEST_F(DriverTest, StateCarriesTheGamesFacts) {
    // The fact is registered as a callback, and its result appears under its own key at the top
    // level of the state reply.
    rt.service<AutomationFacts>().set("gameState", [] { return "Playing"; });
    EXPECT_EQ(ask(R"({"cmd":"state"})")["gameState"], "Playing");
}

TEST_F(DriverTest, LogIsDrainedOnce) {
    log::info("hello from the game");
    json first = ask(R"({"cmd":"drain","what":"log"})");
    bool seen = false;
    // Looks through the items rather than expecting exactly one, since the engine may have logged
    // lines of its own.
    for (auto& item : first["items"]) seen = seen || item["text"] == "hello from the game";
    EXPECT_TRUE(seen);
    EXPECT_TRUE(ask(R"({"cmd":"drain","what":"log"})")["items"].empty());
}

TEST_F(DriverTest, QuitAsksTheHost) {
    EXPECT_EQ(ask(R"({"cmd":"quit"})")["ok"], true);
    EXPECT_TRUE(host.quit);
}

}  // namespace

/*
 * Tests lists of calls written in a scene file: a Switch holds a SceneEvent, and each entry names
 * a target object, a component on it, an operation and perhaps an argument. The Lamp writes down
 * what is called on it, so a test can compare order and arguments. The build helper wraps the list
 * under test in a fixed scene with both objects. Faulty entries must be reported by the build,
 * before an event is ever invoked.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/scene/scene.h"

using namespace engine;

namespace {

// Each operation covers one argument kind: none, float, int and string. They append to a single
// list, so the order between different operations shows as well.
class Lamp : public Component {
    SUNNY_COMPONENT(Lamp)
  public:
    std::vector<std::string> calls;
    void On() { calls.push_back("On"); }
    // The level is scaled by ten and cut to a whole number to keep the text short: 0.5 is recorded
    // as "Dim 5".
    void Dim(float level) { calls.push_back("Dim " + std::to_string(static_cast<int>(level * 10))); }
    void Move(int step) { calls.push_back("Move " + std::to_string(step)); }
    void Say(const std::string& word) { calls.push_back("Say " + word); }
};

class Switch : public Component {
    SUNNY_COMPONENT(Switch)
  public:
    SceneEvent onPress;
};

// The constants exist for their initialisers, which register the types before the tests run. Only
// names listed with operation() are offered to scene files here.
const auto kLampFields = registerComponent<Lamp>()
                             .operation("On", &Lamp::On)
                             .operation("Dim", &Lamp::Dim)
                             .operation("Move", &Lamp::Move)
                             .operation("Say", &Lamp::Say);
const auto kSwitchFields = registerComponent<Switch>().field("onPress", &Switch::onPress);

// The calls text is pasted in unquoted, so it may be JSON of another kind than a list, which one
// of the bad cases uses. If the text does not parse, the scene pointer is left as the caller set
// it and the only entry returned is the parse error.
std::vector<std::string> build(Runtime& rt, const std::string& calls, Scene*& scene) {
    std::string text = R"({"objects": [{"name": "Lamp", "components": [{"type": "Lamp"}]},
        {"name": "Switch", "components": [{"type": "Switch", "fields": {"onPress": )" +
                       calls + "}}]}]}";
    std::string error;
    auto doc = parseJson(text, "event.scene", error);
    if (!doc) return {error};
    scene = &rt.createScene("Events");
    return buildScene(*scene, *doc, "event.scene");
}

TEST(SceneEvents, CallsRunInOrderWithTheirArguments) {
    Runtime rt;
    Scene* scene = nullptr;
    auto problems = build(rt, R"([
        {"target": "Lamp", "component": "Lamp", "operation": "On"},
        {"target": "Lamp", "component": "Lamp", "operation": "Dim", "argument": 0.5},
        {"target": "Lamp", "component": "Lamp", "operation": "Move", "argument": -1},
        {"target": "Lamp", "component": "Lamp", "operation": "Say", "argument": "hi"}])",
                          scene);
    ASSERT_TRUE(problems.empty()) << problems.front();
    auto* sw = scene->findByPath("Switch")->getComponent<Switch>();
    // The event is invoked on a scene that was built but not taken live.
    sw->onPress.invoke();
    EXPECT_EQ(scene->findByPath("Lamp")->getComponent<Lamp>()->calls,
              (std::vector<std::string>{"On", "Dim 5", "Move -1", "Say hi"}));
    // Index 2 is the Move call. Its argument has to come back as the number -1, in the form the
    // file used.
    nlohmann::json written = TypeRegistry::describeFields(*sw)["onPress"];
    EXPECT_EQ(
        written[2],
        (nlohmann::json{{"target", "Lamp"}, {"component", "Lamp"}, {"operation", "Move"}, {"argument", -1}}));
}

TEST(SceneEvents, BadCallsAreNamedWhereTheyStand) {
    struct Case {
        const char* calls;
        const char* problem;
    };
    const Case cases[] = {
        {R"([{"target": "Lamp", "component": "Lamp", "operation": "Off"}])", "Lamp has no operation \"Off\""},
        {R"([{"target": "Lamp", "component": "Lamp", "operation": "Move", "argument": "two"}])", "expected"},
        {R"([{"target": "Lamp", "component": "Lamp", "operation": "Move"}])", "takes a whole number"},
        {R"([{"target": "Lamp", "component": "Lamp", "operation": "On", "argument": 1}])",
         "takes no argument"},
        {R"([{"target": "Nowhere", "component": "Lamp", "operation": "On"}])", "no object at \"Nowhere\""},
        {R"([{"target": "Switch", "component": "Lamp", "operation": "On"}])", "has no Lamp"},
        {R"([{"target": "Lamp", "component": "Lamp", "operation": "On", "arg": 1}])", "unknown key \"arg\""},
        {R"({"target": "Lamp"})", "expected a list of calls"},
    };
    for (const Case& c : cases) {
        // A new runtime for each case keeps scenes of earlier cases out of the way.
        Runtime rt;
        Scene* scene = nullptr;
        auto problems = build(rt, c.calls, scene);
        ASSERT_FALSE(problems.empty()) << c.calls;
        // Only the first problem is examined, and only for a part of its text; the next check adds
        // that it starts with the file's name.
        EXPECT_NE(problems.front().find(c.problem), std::string::npos) << problems.front();
        EXPECT_EQ(problems.front().rfind("event.scene:", 0), 0u) << problems.front();
    }
}

TEST(SceneEvents, ACallToADestroyedComponentIsSkipped) {
    Runtime rt;
    Scene* scene = nullptr;
    ASSERT_TRUE(build(rt, R"([{"target": "Lamp", "component": "Lamp", "operation": "On"}])", scene).empty());
    scene->goLive();
    scene->findByPath("Lamp")->destroy();
    // Running a frame lets the destruction take effect before the event is invoked.
    rt.stepFrames(1);
    scene->findByPath("Switch")->getComponent<Switch>()->onPress.invoke();  // nothing to call, no crash
}

}  // namespace

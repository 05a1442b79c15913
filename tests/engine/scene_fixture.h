#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/log/log.h"
#include "engine/scene/scene.h"

namespace scenetest {

using Lines = std::vector<std::string>;

// Every hook of every Counter, as "tag:hook".
Lines& calls();

enum class Phase { Intro, Play, Outro };

struct PlaneSeat {
    std::string plane;
    int seat = 0;
};

struct Tune {
    std::string title;
    float tempo = 0;
    Phase phase = Phase::Intro;
    std::vector<int> notes;
};

class Counter : public engine::Component {
    SUNNY_COMPONENT(Counter)
  public:
    std::string tag;
    int count = 0;
    engine::Weak<engine::SceneObject> buddy;

  protected:
    void onCreate() override { calls().push_back(tag + ":create"); }
    void onEnable() override { calls().push_back(tag + ":enable"); }
    void onStart() override { calls().push_back(tag + ":start"); }
    void onDestroy() override { calls().push_back(tag + ":destroy"); }
};

// One field of every kind.
class Everything : public engine::Component {
    SUNNY_COMPONENT(Everything)
  public:
    bool flag = false;
    int whole = 0;
    float speed = 0;
    double precise = 0;
    std::string label;
    Phase phase = Phase::Intro;
    engine::Vec2 size;
    engine::Vec3 offset;
    engine::Quat turn;
    engine::Color tint;
    uint32_t mask = 0;
    std::vector<float> weights;
    std::vector<PlaneSeat> seats;
    engine::Weak<engine::SceneObject> target;
    engine::Weak<Counter> counter;
    engine::Asset<std::string> text;
    engine::Asset<Tune> tune;
};

// Collects log lines at error level.
class ErrorLog : public engine::log::Sink {
  public:
    ErrorLog() { engine::log::addSink(*this); }
    ~ErrorLog() override { engine::log::removeSink(*this); }
    void write(engine::log::Level level, std::string_view text) override {
        if (level == engine::log::Level::Error) lines.emplace_back(text);
    }
    Lines lines;
};

// Resources come from tests/data/scenes; the counter log starts empty.
class SceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Resources::setRoots({SUNNY_TEST_DATA "/scenes"});
        calls().clear();
    }
    void TearDown() override { engine::Resources::resetRoots(); }

    // Builds scene text as "test.scene" into a fresh scene that is not live.
    Lines build(engine::Scene& scene, std::string_view text);

    struct Refusal {
        const char* name;
        const char* scene;
        Lines errors;
    };
    // Builds each scene text into a scene of its own: exactly these errors, and nothing left built.
    void expectRefused(const std::vector<Refusal>& cases);
    Lines take() { return std::exchange(calls(), {}); }

    engine::Runtime rt;
};

}  // namespace scenetest

#include "game_boot.h"

#include <memory>

#include "engine/audio/audio.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene.h"
#include "game/core/game_manager.h"
#include "game/town/scene_controller.h"

using namespace engine;

namespace sunny_bench {
namespace {

constexpr int kStartSequenceFrames = 4 * 60;

bool atTitle(Runtime& rt) {
    return rt.findScene("Game") && GameManager::instance() &&
           GameManager::instance()->gameState() == GameState::GameTitle;
}

// Steps until the camera's glide has ended; false if it never does.
bool settle(Runtime& rt) {
    for (int i = 0; i < 600; ++i) {
        rt.stepFrames(1);
        if (!SceneController::instance()->isChangingLocation()) return true;
    }
    return false;
}

}  // namespace

std::string bootToTitle(Runtime& rt) {
    AudioSystem::setOutputOptions({.headless = true});  // a benchmark plays no sound
    // Every boot is a first launch: prefs outlive a runtime, and a later launch of the same
    // install opens a start popup over the street, so a view's figures would hang on how many
    // benchmarks ran before it.
    setPrefs(std::make_unique<Prefs>());
    rt.service<AudioSystem>();
    auto load = rt.service<SceneManager>().loadSingle("scenes/Boot");
    if (load->failed()) return "the game does not load: " + load->errors().front();
    rt.step(0);
    for (int i = 0; i < 600 && !atTitle(rt); ++i) rt.stepFrames(1);
    if (!atTitle(rt)) return "the street never came";
    // The title's start sequence (the curtain, then the start popup's turn) plays out here, not
    // in the frames a benchmark times.
    rt.stepFrames(kStartSequenceFrames);
    return {};
}

std::string playAndTravelTo(Runtime& rt, int view) {
    GameManager::instance()->SetGameState(GameState::Playing);
    rt.stepFrames(120);
    SceneController* street = SceneController::instance();
    const int room = view % SceneController::kRoomCount, depth = view / SceneController::kRoomCount;
    if (street->actualDepth != 0) {
        street->ChangeDepth(0);
        if (!settle(rt)) return "the way out never ended";
    }
    while (street->actualRoom != room) {
        street->ChangeRoom(room > street->actualRoom ? 1 : -1);
        if (!settle(rt)) return "the walk along the street never ended";
    }
    if (depth != 0) {
        street->ChangeDepth(depth);
        if (!settle(rt)) return "the way in never ended";
    }
    return street->actualRoom == room && street->actualDepth == depth ? std::string()
                                                                      : "the view was never reached";
}

}  // namespace sunny_bench

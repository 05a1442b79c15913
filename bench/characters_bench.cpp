#include <benchmark/benchmark.h>

#include <vector>

#include "counting_allocator.h"
#include "engine/audio/audio.h"
#include "engine/core/core.h"
#include "engine/scene/scene.h"
#include "game/characters/character.h"
#include "game/characters/character_animations_base.h"
#include "game/core/game_manager.h"
#include "game/town/room_controller.h"
#include "game/town/scene_controller.h"

using namespace engine;

namespace {

constexpr int kMinCharacters = 5;
const char* const kVisitors[] = {"Father", "Mother", "Son", "Baby", "Dog"};

// The characters standing in `room`, and in the park's inside when the park is on screen.
std::vector<Character*> charactersOn(RoomController& room) {
    std::vector<Character*> found;
    room.object().getComponentsInChildren(found);
    return found;
}

// The real game at play in its first location, with at least five characters standing in it
// (the family is brought in when the location has fewer): each frame animates their poses,
// blinks their eyes on tweens, steps their bodies and draws nothing but the headless frame.
void BM_CharactersFrame(benchmark::State& state) {
    AudioSystem::setOutputOptions({.headless = true});
    Runtime rt;
    rt.service<AudioSystem>();
    auto load = rt.service<SceneManager>().loadSingle("scenes/Boot");
    if (load->failed()) {
        state.SkipWithError(("the game does not load: " + load->errors().front()).c_str());
        return;
    }
    rt.step(0);
    auto atTitle = [&] {
        return rt.findScene("Game") && GameManager::instance()->gameState() == GameState::GameTitle;
    };
    for (int i = 0; i < 600 && !atTitle(); ++i) rt.stepFrames(1);
    if (!atTitle()) {
        state.SkipWithError("the street never came");
        return;
    }
    GameManager::instance()->SetGameState(GameState::Playing);
    rt.stepFrames(120);
    RoomController* room = SceneController::instance()->GetActualRoom();
    if (!room) {
        state.SkipWithError("no location on screen");
        return;
    }
    std::vector<Character*> characters = charactersOn(*room);
    for (int i = 0; characters.size() < kMinCharacters; ++i) {
        SceneObject* made =
            instantiatePrefab(std::string("prefabs/characters/") + kVisitors[i], &room->transform());
        if (!made) {
            state.SkipWithError("a character prefab does not load");
            return;
        }
        made->transform().setLocalPosition({-3.0f + 1.5f * i, 0.2f, 6.0f});
        room->OnCharacterJoined(*made->getComponent<Character>());
        characters = charactersOn(*room);
    }
    for (int i = 0; i < 600; ++i) rt.step(Runtime::kFixedFrameDelta);  // warm up: several blinks each
    long long allocations = 0;
    for (auto _ : state) {
        AllocationScope scope;
        rt.step(Runtime::kFixedFrameDelta);
        allocations += scope.count();
    }
    int idling = 0;
    for (Character* c : charactersOn(*room))
        if (c->characterAnimation() && c->characterAnimation()->actualAnimation() == CharacterAnimation::IDLE)
            ++idling;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / state.iterations();
    state.counters["characters_idling"] = idling;
}
BENCHMARK(BM_CharactersFrame);

}  // namespace

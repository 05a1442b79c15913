#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include "counting_allocator.h"
#include "drawing_paused.h"
#include "engine/audio/audio.h"
#include "engine/camera/camera.h"
#include "engine/core/core.h"
#include "engine/render/render.h"
#include "engine/scene/scene.h"
#include "engine/window/window.h"
#include "game_boot.h"

using namespace engine;

namespace {

// A street: a blurred far layer (sky, hills of trees, clouds) behind a sharp near layer of
// houses, trees and balloons over several depths, with a sparkle burst every second.
void buildStreet(Runtime& rt, std::string& error) {
    const char* townSprites[] = {"town/house_front", "town/tree", "town/balloon", "town/cloud",
                                 "town/ground_tile"};
    std::shared_ptr<const Sprite> sprites[5];
    for (int i = 0; i < 5; ++i)
        if (!(sprites[i] = loadSprite(townSprites[i], error))) return;
    auto sparkle = loadSprite("fx/sparkle", error);
    if (!sparkle) return;

    auto& far = rt.createObject("FarCamera");
    far.transform().setPosition({0, 2, -12});
    auto& farCam = far.addComponent<Camera>();
    farCam.cullingMask = 1u << 1;
    farCam.blur = true;
    farCam.depth = 0;
    auto& near = rt.createObject("NearCamera");
    near.transform().setPosition({0, 2, -12});
    auto& nearCam = near.addComponent<Camera>();
    nearCam.cullingMask = 1u << 0;
    nearCam.clearColorBuffer = false;
    nearCam.depth = 1;
    nearCam.isMain = true;

    for (int i = 0; i < 300; ++i) {
        auto& o = rt.createObject("Prop");
        bool farLayer = i % 3 == 0;
        o.setLayer(farLayer ? 1 : 0);
        float depth = farLayer ? 20.0f + (i % 5) * 4 : (i % 7) * 1.5f;
        o.transform().setPosition({(i % 25) * 1.2f - 15, (i % 4) * 0.8f - 2, depth});
        o.addComponent<SpriteRenderer>().sprite = sprites[i % 5];
    }
    auto& fx = rt.createObject("Sparkles").addComponent<ParticleSystem>();
    fx.sprite = sparkle;
    fx.emissionRate = 0;
    fx.bursts = {{0, 200}};
    fx.duration = 1;
    fx.startLifetime = {0.5f, 1.0f};
    fx.startSpeed = {2, 4};
    fx.startSize = {0.1f, 0.3f};
    fx.shape = EmitterShape::Sphere;
    fx.sizeOverLifetime = true;
    fx.colorOverLifetime = true;
    fx.maxParticles = 400;
}

std::unique_ptr<Window> openOffscreen(benchmark::State& state, int width = 1280, int height = 720) {
    WindowOptions options;
    options.offscreen = true;
    options.vsync = false;
    options.width = width;
    options.height = height;
    std::string error;
    auto window = Window::open(options, error);
    if (!window) state.SkipWithError(error.c_str());
    return window;
}

// `warmUpFrames` first: textures, targets, a full particle cycle.
void measureFrames(benchmark::State& state, Runtime& rt, int warmUpFrames = 120) {
    Renderer& renderer = rt.service<Renderer>();
    rt.stepFrames(warmUpFrames);
    glFinish();
    long long frames = 0;
    AllocationScope allocations;
    for (auto _ : state) {
        rt.step(Runtime::kFixedFrameDelta);
        glFinish();  // count the GPU's work too, not just the calls
        ++frames;
    }
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations.count()) / frames : 0;
    state.counters["draw_calls"] = renderer.drawCalls();
    state.counters["overdraw"] = renderer.overdraw();
}

// The engine demo scene as the game starts it, with its blurred street under the popup.
void BM_RenderFrame(benchmark::State& state) {
    auto window = openOffscreen(state);
    if (!window) return;
    AudioSystem::setOutputOptions({.headless = true});
    Runtime rt;
    rt.service<Renderer>();
    auto load = rt.service<SceneManager>().loadSingle("scenes/Demo");
    rt.step(0);
    if (load->failed()) {
        state.SkipWithError(load->errors().front().c_str());
        return;
    }
    if (Camera* street = Camera::main()) street->blur = true;
    measureFrames(state, rt);
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond);

// A busier street: 300 sprites over two cameras, the far one blurred, and a 200-particle burst.
void BM_RenderStreet300(benchmark::State& state) {
    auto window = openOffscreen(state);
    if (!window) return;
    std::string error;
    {
        Runtime rt;
        rt.service<Renderer>();
        buildStreet(rt, error);
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
        measureFrames(state, rt);
    }
}
BENCHMARK(BM_RenderStreet300)->Unit(benchmark::kMillisecond);

// The real game in one view, drawn full HD. The boot and the journey there are not drawn, and a
// fixed count of frames is timed in one run: drawn on the software renderer, all of it took over
// twenty minutes for the sixteen views.
void BM_RenderTown(benchmark::State& state) {
    auto window = openOffscreen(state, 1920, 1080);
    if (!window) return;
    Runtime rt;
    rt.service<Renderer>();
    std::string error;
    {
        sunny_bench::DrawingPaused paused;
        error = sunny_bench::bootToTitle(rt);
        if (error.empty()) error = sunny_bench::playAndTravelTo(rt, static_cast<int>(state.range(0)));
    }
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    measureFrames(state, rt, 30);
}
BENCHMARK(BM_RenderTown)
    ->DenseRange(0, sunny_bench::kViewCount - 1)
    ->Iterations(30)
    ->Unit(benchmark::kMillisecond);

}  // namespace

/*
 * Turns the options into process-wide settings, an optional window and a runtime, then runs frames
 * in one of two loops until something asks to quit. setUp has to succeed first, because both loops
 * use m_runtime without checking it. In the automation loop the driver calls back into stepFrame
 * and screenshot; the real-time loop steps by measured time with a window and by the fixed delta
 * without one. Quitting is only a flag that the loops test between frames or commands, and a
 * failed scene load sets it together with exit code 1.
 */
#include "app/game_host.h"

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <iostream>
#include <thread>

#include "engine/analytics/analytics.h"
#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "engine/prefs/prefs.h"
#include "engine/render/render.h"
#include "engine/scene/scene.h"
#include "engine/window/window.h"
#include "game/core/game_manager.h"
#include "game/promotion/ad_bundle_loader.h"

namespace sunny {
using namespace engine;

namespace {
// The boot scene loads the street behind the logo; `--scene scenes/Demo` shows the engine demo.
constexpr const char* kStartScene = "scenes/Boot";
}  // namespace

GameHost::GameHost(const Options& options) : m_options(options) {}

// The driver holds references to the runtime and to this host, so it goes first. The runtime goes
// before the window its renderer was made for. m_messages is destroyed after this body, when the
// drain that reads it is already gone.
GameHost::~GameHost() {
    m_driver.reset();
    m_runtime.reset();
    m_window.reset();
}

bool GameHost::setUp(std::string& error) {
#ifdef NDEBUG
    // A player's build keeps its debug lines to itself unless the game allows debugging.
    log::setMinimumLevel(log::Level::Info);
#endif
    // The override has to come before dataFolder() is asked below, or the log, prefs and analytics
    // would go to the default folder.
    if (!m_options.dataDir.empty()) setDataFolderOverride(m_options.dataDir);
    if (!m_options.platform.empty()) posePlatformKind(parsePlatformKind(m_options.platform));
    const auto& data = dataFolder();
    if (!data.empty()) {
        // With an error code a folder that cannot be made does not throw, and start-up goes on.
        std::error_code ec;
        std::filesystem::create_directories(data / "logs", ec);
        log::setLogFile((data / "logs" / "sunnystreet.log").string());
        setPrefs(std::make_unique<Prefs>((data / "prefs.json").string()));
        Analytics::instance().setSink(
            std::make_unique<JsonLinesAnalyticsSink>((data / "analytics.jsonl").string()));
    }
    // The command line wins over settings.json, which is read only when there is a data folder.
    if (!m_options.bundleUrl.empty())
        setBundleInfoUrl(m_options.bundleUrl);
    else if (!data.empty())
        readBundleInfoUrlSetting(data / "settings.json");
    if (m_options.automation) setUrlRecordOnly(true);
    // Seeded before the scene loads, so that random draws made during loading repeat too. The flag
    // is what tells --seed 0 from no seed at all.
    if (m_options.seedSet) engine::random().setSeed(m_options.seed);
    screen().width = m_options.width;
    screen().height = m_options.height;

    if (!m_options.headless) {
        WindowOptions w;
        w.width = m_options.width;
        w.height = m_options.height;
        w.fullscreen = m_options.fullscreen;
        m_window = Window::open(w, error);
        if (!m_window) return false;
    }
    // A static setting, so it is made before the runtime exists and its audio service is asked
    // for.
    AudioSystem::setOutputOptions({.headless = m_options.headless});
    m_runtime = std::make_unique<Runtime>();
    // Without a window the renderer is not asked for here, and screenshot() refuses for the same
    // reason.
    if (m_window) m_runtime->service<Renderer>();
    m_runtime->service<AudioSystem>();

    const std::string start = m_options.scene.empty() ? kStartScene : m_options.scene;
    std::shared_ptr<SceneLoad> load = m_runtime->service<SceneManager>().loadSingle(start);
    if (load->failed()) {
        error = "cannot start scene \"" + start + "\":";
        for (const std::string& e : load->errors()) error += "\n  " + e;
        return false;
    }
    // The scene comes alive at the end of the first frame.
    m_runtime->step(0);
#ifdef NDEBUG
    // allowDebug keeps the kits' debug switches on, and so their debug lines too.
    const GameManager* game = m_runtime->findComponent<GameManager>();
    // A scene started with --scene may hold no GameManager; the level then stays at Info.
    if (game && game->allowDebug) log::setMinimumLevel(log::Level::Debug);
#endif
    return true;
}

int GameHost::run() {
    std::string error;
    if (!setUp(error)) {
        std::cerr << "sunnystreet: " << error << "\n";
        return 1;
    }
    return m_options.automation ? runAutomation() : runRealTime();
}

// Does nothing without a window, so stepFrame can call it in either mode.
void GameHost::pumpWindowEvents() {
    if (!m_window) return;
    Input& input = m_runtime->service<Input>();
    for (const WindowEvent& e : m_window->pollEvents()) {
        switch (e.type) {
            case WindowEventType::PointerDown:
                input.pointerDown(e.pointerId, e.position);
                break;
            case WindowEventType::PointerMove:
                input.pointerMove(e.pointerId, e.position);
                break;
            case WindowEventType::PointerUp:
                input.pointerUp(e.pointerId, e.position);
                break;
            case WindowEventType::KeyDown:
                // Back is the one key passed on to the game; other keys from the window are
                // dropped here.
                if (e.key == WindowKey::Back) input.keyDown(Key::Back);
                break;
            case WindowEventType::Quit:
                m_quit = true;
                break;
            case WindowEventType::Resized:
                break;  // the window keeps screen() current
        }
    }
}

// Window events go in first so that this step already sees them. The failed load is looked for
// after the step, since the step may be what asked for the scene.
void GameHost::stepFrame() {
    pumpWindowEvents();
    m_runtime->step(Runtime::kFixedFrameDelta);
    stopOnFailedLoad();
    if (m_window) m_window->present();
}

void GameHost::stopOnFailedLoad() {
    std::shared_ptr<const SceneLoad> failed = m_runtime->service<SceneManager>().takeFailedLoad();
    if (!failed) return;
    // The scene manager has logged each problem as FILE:LINE: OBJECT: what.
    std::cerr << "sunnystreet: cannot go on without scene \"" << failed->resourcePath() << "\":\n";
    for (const std::string& e : failed->errors()) std::cerr << "  " << e << "\n";
    m_quit = true;
    m_exitCode = 1;
}

bool GameHost::screenshot(const std::string& file, std::string& error) {
    if (!m_window) {
        error = "headless: there is no window or offscreen surface to take a screenshot of";
        return false;
    }
    // The last frame was presented already; draw it again to read it back.
    Renderer& renderer = m_runtime->service<Renderer>();
    renderer.render();
    // Read back before presenting; the window is presented whether or not the file could be
    // written.
    bool ok = renderer.screenshot(file, error);
    m_window->present();
    return ok;
}

int GameHost::runAutomation() {
    m_driver = std::make_unique<Driver>(*m_runtime, *this);
    m_messages = std::make_unique<LocationMessageLog>();
    // The drain looks m_messages up through this each time it is called, so the log must stay in
    // place while the driver handles commands.
    m_driver->addDrain("messages", [this] { return m_messages->drain(); });
    // Answers go to standard output alone; everything else is logged to standard error.
    std::string line;
    pollfd input{STDIN_FILENO, POLLIN, 0};
    while (!m_quit && !quitRequested()) {
        if (m_window) {
            // Keep the window alive between commands without moving game time.
            pumpWindowEvents();
            // Waits up to 16 ms for a command, then goes round again, so the window is served
            // about 60 times a second while idle. Without a window getline simply blocks.
            if (::poll(&input, 1, 16) <= 0) continue;
        }
        // End of input ends the run like a quit does, with m_exitCode unchanged.
        if (!std::getline(std::cin, line)) break;
        if (line.empty()) continue;
        // std::endl flushes, so whoever waits for the answer gets it before the next read blocks.
        std::cout << m_driver->handle(line) << std::endl;
    }
    return m_exitCode;
}

int GameHost::runRealTime() {
    if (!m_window)
        log::info(
            "Running headless on the fixed 1/60 s clock",
            m_options.frames >= 0 ? " for " + std::to_string(m_options.frames) + " frames" : std::string());
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    // A negative frame count means no limit; with --frames 3 the loop runs frames 0, 1 and 2.
    for (int frame = 0; !m_quit && !quitRequested() && (m_options.frames < 0 || frame < m_options.frames);
         ++frame) {
        if (!m_window) {
            stepFrame();
            // A counted headless run goes as fast as it can; only an open-ended one sleeps. At a
            // target of 60 that is 16666 microseconds on top of the frame's own work.
            if (m_options.frames < 0)
                std::this_thread::sleep_for(std::chrono::microseconds(1000000 / targetFrameRate()));
            continue;
        }
        pumpWindowEvents();
        auto now = Clock::now();
        m_runtime->step(std::chrono::duration<float>(now - last).count());
        stopOnFailedLoad();
        // Takes the reading made before the step, not a new one, so the time spent stepping and
        // presenting counts in the next delta.
        last = now;
        m_window->present();
        // Where vsync is missing, hold the frame rate ourselves.
        auto frameEnd = now + std::chrono::microseconds(1000000 / targetFrameRate());
        // The end is measured from the frame's start: at a target of 60, a frame that took 10 ms
        // sleeps about 6.7 ms, and one that took 20 ms not at all.
        if (Clock::now() < frameEnd) std::this_thread::sleep_until(frameEnd);
    }
    return m_exitCode;
}

}  // namespace sunny

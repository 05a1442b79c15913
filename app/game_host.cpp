#include "app/game_host.h"

#include <chrono>
#include <iostream>
#include <thread>

#include "engine/log/log.h"
#include "engine/platform/screen.h"

namespace sunny {
using namespace engine;

GameHost::GameHost(const Options& options) : m_options(options) {}

GameHost::~GameHost() {
    m_driver.reset();
    m_runtime.reset();
}

bool GameHost::setUp(std::string& error) {
    (void)error;
    screen().width = m_options.width;
    screen().height = m_options.height;
    if (m_options.seedSet) engine::random().setSeed(m_options.seed);
    m_runtime = std::make_unique<Runtime>();
    return true;
}

int GameHost::run() {
    std::string error;
    if (!setUp(error)) {
        std::cerr << "sunnystreet: " << error << "\n";
        return 1;
    }
    return m_options.automation ? runAutomation() : runFrames();
}

void GameHost::stepFrame() { m_runtime->step(Runtime::kFixedFrameDelta); }

bool GameHost::screenshot(const std::string&, std::string& error) {
    error = "headless: there is no window or offscreen surface to take a screenshot of";
    return false;
}

int GameHost::runAutomation() {
    m_driver = std::make_unique<Driver>(*m_runtime, *this);
    // Answers go to standard output alone; everything else is logged to standard error.
    std::string line;
    while (!m_quit && std::getline(std::cin, line)) {
        if (line.empty()) continue;
        std::cout << m_driver->handle(line) << std::endl;
    }
    return 0;
}

int GameHost::runFrames() {
    log::info("Running headless on the fixed 1/60 s clock",
              m_options.frames >= 0 ? " for " + std::to_string(m_options.frames) + " frames" : std::string());
    auto next = std::chrono::steady_clock::now();
    for (int i = 0; !m_quit && (m_options.frames < 0 || i < m_options.frames); ++i) {
        stepFrame();
        if (m_options.frames < 0) {
            next += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(next);
        }
    }
    return 0;
}

}  // namespace sunny

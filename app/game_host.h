#pragma once

#include <memory>
#include <string>

#include "app/driver.h"
#include "app/location_message_log.h"
#include "app/options.h"
#include "engine/core/core.h"

namespace engine {
class Window;
}

namespace sunny {

// Runs the game: the window (or none, headless), the frame loop and, with --automation,
// the game driver on standard input and output. Under automation time moves only by the
// driver's steps, window or not, so a run repeats exactly.
class GameHost : public DriverHost {
  public:
    explicit GameHost(const Options& options);
    ~GameHost() override;

    // The process exit code.
    int run();

    void stepFrame() override;
    bool screenshot(const std::string& file, std::string& error) override;
    void requestQuit() override { m_quit = true; }

  private:
    bool setUp(std::string& error);
    // A scene the game asked for did not load: it cannot go on, so it stops with the problems.
    void stopOnFailedLoad();
    void pumpWindowEvents();
    int runAutomation();
    int runRealTime();

    Options m_options;
    std::unique_ptr<engine::Window> m_window;
    std::unique_ptr<engine::Runtime> m_runtime;
    std::unique_ptr<Driver> m_driver;
    std::unique_ptr<LocationMessageLog> m_messages;  // only while driven
    bool m_quit = false;
    int m_exitCode = 0;
};

}  // namespace sunny

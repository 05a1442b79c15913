#pragma once

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/audio/audio.h"
#include "engine/core/core.h"
#include "engine/log/log.h"

namespace sunny {

// What the driver needs from the game it drives.
class DriverHost {
  public:
    virtual ~DriverHost() = default;
    // One frame of the fixed 1/60 s clock (drawn when there is a window).
    virtual void stepFrame() = 0;
    virtual bool screenshot(const std::string& file, std::string& error) = 0;
    virtual void requestQuit() = 0;
};

// The game driver: one JSON command per line in, one JSON answer per line out.
// Bad commands get {"ok":false,"error":...}; nothing a command says can crash the game.
class Driver {
  public:
    Driver(engine::Runtime& runtime, DriverHost& host);
    ~Driver();
    std::string handle(std::string_view line);

    using Command = std::function<nlohmann::json(const nlohmann::json&)>;
    // Modules that the driver reaches add their commands and drains here.
    void addCommand(std::string name, Command command);
    void addDrain(std::string what, std::function<nlohmann::json()> drain);

  private:
    nlohmann::json step(const nlohmann::json& cmd);
    nlohmann::json state(const nlohmann::json& cmd);
    nlohmann::json find(const nlohmann::json& cmd);
    nlohmann::json inspect(const nlohmann::json& cmd);
    nlohmann::json drain(const nlohmann::json& cmd);
    nlohmann::json tap(const nlohmann::json& cmd);
    nlohmann::json drag(const nlohmann::json& cmd);

    engine::Runtime& m_runtime;
    DriverHost& m_host;
    engine::log::MemorySink m_log;
    std::vector<engine::StartedSound> m_sounds;
    std::map<std::string, Command, std::less<>> m_commands;
    std::map<std::string, std::function<nlohmann::json()>, std::less<>> m_drains;
};

// The error answer; commands throw it to refuse.
struct DriverError {
    std::string message;
};

// Object ids as the driver shows them: stable while the object lives, never reused.
uint64_t objectId(const engine::SceneObject& object);
engine::SceneObject* objectById(uint64_t id);

}  // namespace sunny

// Logging: levels, sinks (terminal, file, capture), per-kit debug switches, and the
// colour mark-up of log texts ("<color=green>...</color>", "<b>...</b>"), shown as
// terminal colours on a terminal and kept verbatim in the log file.
#pragma once

#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::log {

enum class Level { Debug, Info, Warning, Error };
const char* levelName(Level level);

class Sink {
  public:
    virtual ~Sink() = default;
    virtual void write(Level level, std::string_view text) = 0;
};

void write(Level level, std::string_view text);

// Keeps the latest lines in memory until drained (the game driver's "log").
class MemorySink : public Sink {
  public:
    struct Line {
        Level level;
        std::string text;
    };
    explicit MemorySink(size_t capacity = 2000) : m_capacity(capacity) {}
    void write(Level level, std::string_view text) override;
    std::vector<Line> drain() { return std::exchange(m_lines, {}); }

  private:
    size_t m_capacity;
    std::vector<Line> m_lines;
};

template <class... Args>
std::string concat(const Args&... args) {
    std::ostringstream out;
    (out << ... << args);
    return out.str();
}
template <class... Args>
void debug(const Args&... args) {
    write(Level::Debug, concat(args...));
}
template <class... Args>
void info(const Args&... args) {
    write(Level::Info, concat(args...));
}
template <class... Args>
void warning(const Args&... args) {
    write(Level::Warning, concat(args...));
}
template <class... Args>
void error(const Args&... args) {
    write(Level::Error, concat(args...));
}

// Lines below this level are dropped everywhere.
void setMinimumLevel(Level level);
// The terminal (standard error) sink: on by default; colours only when it is a terminal.
void setTerminalEnabled(bool enabled);
// Appends every line, mark-up kept, to this file; an empty path closes it. A line that would
// take the file past `capBytes` first moves it to PATH.1 (replacing the one before), so the
// log keeps the latest lines and two files at most.
constexpr size_t kLogFileCap = 1u << 20;
bool setLogFile(const std::string& path, size_t capBytes = kLogFileCap);
void addSink(Sink& sink);
void removeSink(Sink& sink);

// Mark-up as ANSI colour codes, or removed.
std::string markupToAnsi(std::string_view text);
std::string stripMarkup(std::string_view text);

// Named debug switches of the kits ("debugSoundKit", ...), off unless set.
bool debugSwitch(std::string_view name);
void setDebugSwitch(std::string_view name, bool on);
void clearDebugSwitches();

}  // namespace engine::log

#pragma once

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace sunny {

// A driven run's inputs, so it can be played again to the same state: a header line with what
// the run started from, then every driver command that moves the game (steps, pointers, keys),
// in order, exactly as received. Queries are left out; they change nothing.
class InputRecorder {
  public:
    // False with `error` set when the file cannot be made.
    bool open(const std::string& path, const nlohmann::json& header, std::string& error);
    bool isOpen() const { return m_out.is_open(); }
    // Keeps the line when its command moves the game; flushed at once, so a crash loses none.
    void offer(const std::string& line);

  private:
    std::ofstream m_out;
};

struct InputRecording {
    nlohmann::json header;
    std::vector<std::string> commands;
};

// Reads a recording; false with `error` naming the file and line when it is not one.
bool readInputRecording(const std::string& path, InputRecording& out, std::string& error);

}  // namespace sunny

/*
 * Writes and reads text files of JSON lines, a header followed by commands. The same filter
 * decides what the recorder keeps and what the reader accepts, so a command added to the list
 * changes both. Recording starts once open has succeeded; until then offered lines are dropped.
 */
#include "app/input_recording.h"

#include <array>
#include <string_view>

namespace sunny {
namespace {

constexpr std::array<std::string_view, 7> kRecordedCommands = {"step", "press", "move", "release",
                                                               "tap",  "drag",  "key"};

// Takes a value of any shape, including the discarded one a failed parse gives, which is not an
// object. The type is checked before get_ref, which throws on a mismatch.
bool movesTheGame(const nlohmann::json& command) {
    if (!command.is_object() || !command.contains("cmd") || !command["cmd"].is_string()) return false;
    const auto& name = command["cmd"].get_ref<const std::string&>();
    for (std::string_view recorded : kRecordedCommands)
        if (name == recorded) return true;
    return false;
}

}  // namespace

bool InputRecorder::open(const std::string& path, const nlohmann::json& header, std::string& error) {
    m_out.open(path, std::ios::trunc);
    if (!m_out) {
        error = path + ": cannot be written";
        return false;
    }
    m_out << header.dump() << '\n' << std::flush;
    return true;
}

void InputRecorder::offer(const std::string& line) {
    if (!m_out.is_open()) return;
    if (movesTheGame(nlohmann::json::parse(line, nullptr, false))) m_out << line << '\n' << std::flush;
}

// Blank lines are skipped but still counted, so the number in an error matches the file. The
// result is built aside and moved into out at the end, which leaves out untouched on failure.
bool readInputRecording(const std::string& path, InputRecording& out, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::string line;
    int number = 0;
    InputRecording read;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty()) continue;
        nlohmann::json value = nlohmann::json::parse(line, nullptr, false);
        if (number == 1) {
            if (!value.is_object()) {
                error = path + ":1: not a recording's header";
                return false;
            }
            read.header = std::move(value);
        } else if (!movesTheGame(value)) {
            error = path + ":" + std::to_string(number) + ": not a recorded command";
            return false;
        } else {
            read.commands.push_back(line);
        }
    }
    if (number == 0) {
        error = path + ": empty";
        return false;
    }
    out = std::move(read);
    return true;
}

}  // namespace sunny

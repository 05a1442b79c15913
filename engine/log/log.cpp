/*
 * Every log call works on one shared state. A line that reaches the minimum level goes to standard
 * error, then to the log file, then to the registered sinks. One tag walker serves both the ANSI
 * conversion and the stripping used for the terminal, while the file and the sinks get the text
 * with its tags. The file is capped by a running byte count and rolls over to one older copy. The
 * state has no lock, so callers on several threads must take turns.
 */
#include "engine/log/log.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

namespace engine::log {
namespace {

struct State {
    Level minimum = Level::Debug;
    bool terminal = true;
    // Asked once, when the state is first built; redirecting standard error later does not change
    // the choice.
    bool terminalIsTty = isatty(STDERR_FILENO) != 0;
    std::ofstream file;
    std::string filePath;
    // Counted along with the writes, so that no line needs a file system query.
    size_t fileBytes = 0;
    size_t fileCap = kLogFileCap;
    // Not owned: a sink must be removed before it is destroyed, because write() calls through
    // these pointers.
    std::vector<Sink*> sinks;
    std::map<std::string, bool, std::less<>> switches;
};

// Built on first use, so logging already works from the static initialisers of other sources.
State& state() {
    static State s;
    return s;
}

struct NamedColor {
    const char* name;
    const char* ansi;
};
constexpr NamedColor kColors[] = {
    {"red", "31"},          {"green", "32"}, {"yellow", "33"}, {"blue", "34"},        {"magenta", "35"},
    {"cyan", "36"},         {"white", "37"}, {"black", "30"},  {"grey", "90"},        {"gray", "90"},
    {"orange", "38;5;208"}, {"lime", "92"},  {"purple", "35"}, {"brown", "38;5;130"},
};

// Gives the parameters that go between ESC[ and m: "#ff8000" becomes "38;2;255;128;0", and digits
// after the sixth are ignored. An unknown colour gives an empty code, which still takes a place on
// the caller's stack so that its closing tag has something to pop.
std::string ansiForColor(std::string_view value) {
    if (!value.empty() && value.front() == '#' && value.size() >= 7) {
        auto hex = [&](size_t i) { return std::stoi(std::string(value.substr(i, 2)), nullptr, 16); };
        try {
            return "38;2;" + std::to_string(hex(1)) + ";" + std::to_string(hex(3)) + ";" +
                   std::to_string(hex(5));
        } catch (...) {
            // stoi throws on a pair such as "zz"; bad mark-up must not stop the logging.
            return "";
        }
    }
    for (const auto& c : kColors)
        if (value == c.name) return c.ansi;
    return "";
}

// Walks the mark-up tags; `onTag` gets each tag's inside (without brackets).
template <class Text, class Tag>
void walkMarkup(std::string_view text, Text onText, Tag onTag) {
    size_t i = 0;
    while (i < text.size()) {
        size_t open = text.find('<', i);
        if (open == std::string_view::npos) {
            onText(text.substr(i));
            return;
        }
        size_t close = text.find('>', open);
        std::string_view inside =
            close == std::string_view::npos ? std::string_view{} : text.substr(open + 1, close - open - 1);
        // With no closing bracket `inside` is empty, so the '<' counts as text.
        bool isTag = inside.starts_with("color=") || inside == "/color" || inside == "b" || inside == "/b" ||
                     inside == "i" || inside == "/i";
        if (!isTag) {
            // Only the '<' is passed on and the search resumes right behind it. In "a < <b>x" the
            // first bracket pairs up to " <b", which is no tag, yet the real <b> is still found.
            onText(text.substr(i, open + 1 - i));
            i = open + 1;
            continue;
        }
        onText(text.substr(i, open - i));
        onTag(inside);
        i = close + 1;
    }
}

// The full file becomes the previous one and writing goes on in an empty file.
void startNewFile(State& s) {
    s.file.close();
    std::error_code ec;
    // A failed rename is ignored: the file is emptied all the same, so the cap holds.
    std::filesystem::rename(s.filePath, s.filePath + ".1", ec);
    s.file.open(s.filePath, std::ios::trunc);
    s.fileBytes = 0;
}

}  // namespace

const char* levelName(Level level) {
    switch (level) {
        case Level::Debug:
            return "debug";
        case Level::Info:
            return "info";
        case Level::Warning:
            return "warning";
        case Level::Error:
            return "error";
    }
    return "?";
}

std::string markupToAnsi(std::string_view text) {
    std::string out;
    std::vector<std::string> stack;
    // ANSI's reset ends all styles at once, so each tag resets and then replays the codes still
    // open. In "<b>x<color=red>y</color>z" the closing tag sends reset and bold, and z stays bold.
    // A closing tag pops the latest code, whatever its name.
    auto reapply = [&] {
        out += "\x1b[0m";
        for (const auto& code : stack) out += "\x1b[" + code + "m";
    };
    walkMarkup(
        text, [&](std::string_view t) { out += t; },
        [&](std::string_view tag) {
            if (tag.starts_with("color="))
                stack.push_back(ansiForColor(tag.substr(6)));
            else if (tag == "b")
                stack.push_back("1");
            else if (tag == "i")
                stack.push_back("3");
            else if (!stack.empty())
                stack.pop_back();
            reapply();
        });
    if (!stack.empty()) out += "\x1b[0m";  // an unclosed tag must not colour what follows
    return out;
}

std::string stripMarkup(std::string_view text) {
    std::string out;
    walkMarkup(
        text, [&](std::string_view t) { out += t; }, [](std::string_view) {});
    return out;
}

void write(Level level, std::string_view text) {
    State& s = state();
    if (level < s.minimum) return;
    if (s.terminal) {
        std::string line = s.terminalIsTty ? markupToAnsi(text) : stripMarkup(text);
        std::fprintf(stderr, "[%s] %s\n", levelName(level), line.c_str());
    }
    if (s.file.is_open()) {
        std::string line = std::string("[") + levelName(level) + "] " + std::string(text) + "\n";
        // With a cap of 100, 90 bytes in the file and a line of 20, the file rolls over first. An
        // empty file never does, so a line longer than the cap still gets written.
        if (s.fileBytes > 0 && s.fileBytes + line.size() > s.fileCap) startNewFile(s);
        s.file << line;
        // Flushed at once, so the last lines survive a crash of the process.
        s.file.flush();
        s.fileBytes += line.size();
    }
    // A sink must not add or remove sinks from within its write(), as that would upset this loop.
    for (Sink* sink : s.sinks) sink->write(level, text);
}

void MemorySink::write(Level level, std::string_view text) {
    if (m_lines.size() >= m_capacity) m_lines.erase(m_lines.begin());
    m_lines.push_back({level, std::string(text)});
}

void setMinimumLevel(Level level) {
    state().minimum = level;
}
void setTerminalEnabled(bool enabled) {
    state().terminal = enabled;
}

bool setLogFile(const std::string& path, size_t capBytes) {
    State& s = state();
    // An ofstream that is already open refuses to open again, so the old file goes first.
    if (s.file.is_open()) s.file.close();
    s.filePath = path;
    s.fileCap = capBytes;
    if (path.empty()) return true;
    s.file.open(path, std::ios::app);
    std::error_code ec;
    // Appending keeps what earlier runs wrote, so those bytes count towards the cap too.
    auto size = std::filesystem::file_size(path, ec);
    s.fileBytes = ec ? 0 : static_cast<size_t>(size);
    return s.file.is_open();
}

void addSink(Sink& sink) {
    state().sinks.push_back(&sink);
}
void removeSink(Sink& sink) {
    auto& v = state().sinks;
    // Drops every entry of this sink, even if it was added twice; an unknown one changes nothing.
    v.erase(std::remove(v.begin(), v.end(), &sink), v.end());
}

bool debugSwitch(std::string_view name) {
    auto& m = state().switches;
    auto it = m.find(name);
    return it != m.end() && it->second;
}
void setDebugSwitch(std::string_view name, bool on) {
    state().switches[std::string(name)] = on;
}
void clearDebugSwitches() {
    state().switches.clear();
}

}  // namespace engine::log

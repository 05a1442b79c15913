/*
 * Reads a .voice source into a Voice and speaks its lines into WAV clips by running espeak-ng and
 * sox as child processes. parseVoice checks fields and ranges first, so that speakVoice can put
 * the values straight into command lines and file names. For each line, speakVoice has espeak-ng
 * write a raw file, sox turn it into the clip, and then deletes the raw file. It stops at the
 * first failure, and clips made before that stay.
 */
#include "tools/sound/voice.h"

#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <nlohmann/json.hpp>

extern char** environ;

namespace sound {
namespace {

using nlohmann::json;

// The key becomes part of a file name, so slashes, dots, spaces and capitals are refused.
bool isSafeKey(const std::string& key) {
    if (key.empty()) return false;
    for (char c : key)
        if (!(std::islower(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) ||
              c == '_'))
            return false;
    return true;
}

// Runs a program with arguments as given: no shell, so the spoken text is never interpreted.
bool run(const std::vector<std::string>& args, std::string& error) {
    // The pointers lead into the strings of args, which outlive the call. The closing null marks
    // the end of the list for the new program.
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // Searches PATH and returns an error number instead of setting errno. Some systems report a
    // missing program as exit code 127 instead, which the status check below catches.
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        error = args[0] + " could not be started (is it installed?)";
        return false;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // The exit code has a meaning only after a normal exit, so that is tested first; a program
    // ended by a signal counts as failed.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = args[0] + " failed";
        return false;
    }
    return true;
}

}  // namespace

bool parseVoice(const std::string& text, const std::string& fileName, Voice& out, std::string& error) {
    try {
        json root = json::parse(text, nullptr, true, true);
        Voice v;
        auto where = [&](const std::string& field) { return fileName + ": " + field + ": "; };
        for (const auto& [key, value] : root.items())
            if (key != "voice" && key != "pitch" && key != "speed" && key != "sox" && key != "lines")
                throw std::runtime_error(where(key) + "is not a known field");
        // A missing field keeps the default from Voice. A value of the wrong type throws a json
        // exception, which is caught below.
        v.espeakVoice = root.value("voice", v.espeakVoice);
        v.pitch = root.value("pitch", v.pitch);
        v.speed = root.value("speed", v.speed);
        if (v.pitch < 0 || v.pitch > 99) throw std::runtime_error(where("pitch") + "should be 0..99");
        if (v.speed < 80 || v.speed > 450) throw std::runtime_error(where("speed") + "should be 80..450");
        v.soxEffects = root.value("sox", std::vector<std::string>{});
        if (!root.contains("lines") || !root["lines"].is_object() || root["lines"].empty())
            throw std::runtime_error(where("lines") + "should map clip names to what is said");
        // The library keeps object keys sorted, so lines are spoken in key order, not in the order
        // of the file.
        for (const auto& [key, value] : root["lines"].items()) {
            if (!isSafeKey(key))
                throw std::runtime_error(where("lines." + key) + "use a-z, 0-9 and _ in names");
            if (!value.is_string() || value.get<std::string>().empty())
                throw std::runtime_error(where("lines." + key) + "should be the words to say");
            v.lines.push_back({key, value.get<std::string>()});
        }
        out = std::move(v);
        return true;
    } catch (const json::exception& e) {
        // Library messages do not name the file, so it is added here; those built with where()
        // already begin with it.
        error = fileName + ": " + e.what();
    } catch (const std::runtime_error& e) {
        error = e.what();
    }
    return false;
}

bool speakVoice(const Voice& voice, const std::string& baseName, const std::string& outputDir,
                std::string& error) {
    std::filesystem::create_directories(outputDir);
    for (const VoiceLine& line : voice.lines) {
        const std::string out = outputDir + "/" + baseName + "_" + line.key + ".wav";
        const std::string spoken = out + ".raw.wav";
        // "--" ends the options, so a line that begins with a dash is spoken rather than read as a
        // flag.
        if (!run({"espeak-ng", "-w", spoken, "-v", voice.espeakVoice, "-p", std::to_string(voice.pitch), "-s",
                  std::to_string(voice.speed), "--", line.text},
                 error))
            return false;
        std::vector<std::string> sox = {"sox", spoken, out};
        // Effects run in order: the voice's own come first and norm last, so it sets the final
        // level. "silence" here trims the start alone, so the sound is reversed to trim its end
        // and then reversed back.
        sox.insert(sox.end(), voice.soxEffects.begin(), voice.soxEffects.end());
        // Speech starts and ends with silence; trimmed so the answer comes at once.
        for (const char* effect : {"silence", "1", "0.01", "0.5%", "reverse", "silence", "1", "0.01", "0.5%",
                                   "reverse", "norm", "-1"})
            sox.emplace_back(effect);
        const bool ok = run(sox, error);
        // Placed before the check of ok, so the raw file goes whether or not sox succeeded.
        std::filesystem::remove(spoken);
        if (!ok) {
            error = baseName + " line '" + line.key + "': " + error;
            return false;
        }
    }
    return true;
}

}  // namespace sound

// Character voice lines from a .voice source, spoken by espeak-ng and tidied by sox.
#pragma once

#include <string>
#include <vector>

namespace sound {

struct VoiceLine {
    std::string key;   // the clip is <voice file name>_<key>.wav
    std::string text;  // what is said
};

struct Voice {
    std::string espeakVoice = "en";
    int pitch = 50;                       // espeak-ng 0..99
    int speed = 160;                      // words per minute
    std::vector<std::string> soxEffects;  // applied before the level is normalized
    std::vector<VoiceLine> lines;
};

bool parseVoice(const std::string& text, const std::string& fileName, Voice& out, std::string& error);

// Writes <outputDir>/<baseName>_<key>.wav for every line.
bool speakVoice(const Voice& voice, const std::string& baseName, const std::string& outputDir,
                std::string& error);

}  // namespace sound

// The sound build tool:
//   sunny_sound synth <in.sound> <out.wav>
//   sunny_sound voice <in.voice> <output dir> <stamp file>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/sound/synth.h"
#include "tools/sound/voice.h"

namespace {

// The || stops at the first step that fails, so `error` holds that step's message and nothing is
// rendered from a sound that did not load.
int synth(const std::string& in, const std::string& out) {
    sound::Sound s;
    std::string error;
    if (!sound::loadSound(in, s, error) || !sound::writeWav(out, sound::render(s), s.sampleRate, error)) {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

// Clips take the voice file's stem as prefix: "robot.voice" with a line "hello" gives
// robot_hello.wav. The stamp is written after speakVoice has succeeded, so a failed run leaves it
// as it was.
int voice(const std::string& in, const std::string& outDir, const std::string& stamp) {
    std::ifstream file(in, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    sound::Voice v;
    std::string error;
    if (!file || !sound::parseVoice(text.str(), in, v, error) ||
        !sound::speakVoice(v, std::filesystem::path(in).stem().string(), outDir, error)) {
        // `error` is still empty when the file could not be opened, since parseVoice is then
        // skipped.
        std::fprintf(stderr, "error: %s\n",
                     error.empty() ? (in + ": cannot be read").c_str() : error.c_str());
        return 1;
    }
    std::ofstream(stamp) << v.lines.size() << " lines\n";
    return 0;
}

}  // namespace

// argc counts the program name, so synth's two paths make 4. Exit code 2 means wrong usage, 1 a
// failed run.
int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "synth" && argc == 4) return synth(argv[2], argv[3]);
    if (mode == "voice" && argc == 5) return voice(argv[2], argv[3], argv[4]);
    std::fprintf(stderr,
                 "usage: sunny_sound synth <in.sound> <out.wav>\n"
                 "       sunny_sound voice <in.voice> <output dir> <stamp file>\n");
    return 2;
}

/*
 * Turns JSON sound sources into WAV files, decodes them again and measures the result, and checks
 * the errors for malformed sources. build() runs the whole path: parseSound fills a Sound, render
 * makes its samples, writeWav stores them and loadAudioClip reads them back. The rms helper tells
 * sound from silence in the decoded samples. Voice sources are only parsed here, and the last test
 * examines the sounds that the build has already generated.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "engine/audio/audio.h"
#include "tools/sound/synth.h"
#include "tools/sound/voice.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Root mean square of the samples in [from, to), scaled so that full amplitude is 1. The divisor
// is at least 1, so an empty range gives 0 and no division by zero. The subtraction is unsigned,
// so from must not exceed to.
double rms(const std::vector<int16_t>& pcm, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += (pcm[i] / 32767.0) * (pcm[i] / 32767.0);
    return std::sqrt(sum / std::max<size_t>(1, to - from));
}

// Parses, renders, writes and decodes again, as the build and the game do.
std::shared_ptr<const AudioClip> build(const std::string& source) {
    // GoogleTest's ASSERT macros need a function that returns void, so failures here are only
    // recorded and the caller may get a null clip.
    sound::Sound s;
    std::string error;
    EXPECT_TRUE(sound::parseSound(source, "test.sound", s, error)) << error;
    const std::string path =
        (fs::temp_directory_path() / ("sunny_synth_" + std::to_string(::getpid()) + ".wav"));
    EXPECT_TRUE(sound::writeWav(path, sound::render(s), s.sampleRate, error)) << error;
    auto clip = loadAudioClip(path, error);
    // The path is the same for every call in this process, so the file is removed before the next
    // build.
    fs::remove(path);
    EXPECT_NE(clip, nullptr) << error;
    return clip;
}

struct LengthCase {
    const char* name;
    const char* source;
    double seconds;
};

TEST(SoundSynth, WritesClipsOfTheExpectedLengthThatAreNotSilent) {
    // The lengths follow from the sources. First, 0.1 start + 0.2 length + 0.1 release = 0.4.
    // Second, the given 0.25 cuts a 1 s note short. Third, 2 bars of 3 beats are 6 beats of 0.5 s
    // at tempo 120, so 3.0. Last, the repeats start at 0, 0.2 and 0.4, and the final 0.1 s note
    // ends at 0.5.
    const LengthCase cases[] = {
        {"length from the last release",
         R"({ "layers": [ { "wave": "sine", "envelope": { "release": 0.1 },
                            "notes": [ { "at": 0.1, "length": 0.2, "pitch": "A4" } ] } ] })",
         0.4},
        {"given length", R"({ "length": 0.25, "layers": [ { "wave": "noise", "lowpass": 800,
                             "notes": [ { "length": 1 } ] } ] })",
         0.25},
        {"bars of a tempo", R"({ "tempo": 120, "bars": 2, "beatsPerBar": 3, "loop": true,
                                "layers": [ { "wave": "triangle", "melody": "C4 E4 G4/4" } ] })",
         3.0},
        {"repeats", R"({ "layers": [ { "wave": "square", "envelope": { "release": 0 },
                         "notes": [ { "length": 0.1, "pitch": 300, "slideTo": 200 } ],
                         "repeat": { "count": 3, "every": 0.2, "pitchStep": 2 } } ] })",
         0.5},
    };
    for (const LengthCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto clip = build(c.source);
        ASSERT_NE(clip, nullptr);
        // Lengths are whole frames, so the result may be off by up to one frame.
        EXPECT_NEAR(clip->length(), c.seconds, 1.0 / clip->sampleRate());
        EXPECT_GT(rms(clip->samples(), 0, clip->samples().size()), 0.05);
    }
}

TEST(SoundSynth, LoopsCarryTheLastNoteIntoTheStart) {
    // The note rings on past the end; in a loop that tail is heard at the start.
    const char* note =
        R"("layers": [ { "wave": "sine", "envelope": { "attack": 0, "sustain": 1, "release": 0.4 },
                                        "notes": [ { "at": 0.7, "length": 0.3 } ] } ] })";
    // The note ends at 0.7 + 0.3 = 1.0 and its release runs on to 1.4. In the 1 s loop, that tail
    // lands on 0 to 0.4.
    auto looped = build(std::string(R"({ "length": 1, "loop": true, )") + note);
    auto once = build(std::string(R"({ "length": 1, )") + note);
    const size_t tenth = looped->sampleRate() / 10;
    EXPECT_GT(rms(looped->samples(), 0, tenth), 0.1);
    // Without the loop nothing sounds before 0.7 s, so the start is exactly zero.
    EXPECT_EQ(rms(once->samples(), 0, tenth), 0.0);
}

// mentions is the text that the error must contain: a line, a field path or the note at fault.
struct MalformedCase {
    const char* name;
    const char* source;
    const char* mentions;
};

TEST(SoundSynth, MalformedSourcesNameFileAndLineOrField) {
    const MalformedCase cases[] = {
        {"broken JSON", "{\n  \"layers\": [\n    { \"wave\": \"sine\" \n  ]\n}", "line 4"},
        {"unknown waveform", R"({ "layers": [ { "wave": "sin", "notes": [ { "length": 1 } ] } ] })",
         "layers[0].wave"},
        {"misspelt field",
         R"({ "layers": [ { "wave": "sine", "volumee": 1, "notes": [ { "length": 1 } ] } ] })",
         "layers[0].volumee"},
        {"out of range", R"({ "layers": [ { "wave": "sine", "volume": 3, "notes": [ { "length": 1 } ] } ] })",
         "layers[0].volume"},
        {"bad pitch name",
         R"({ "layers": [ { "wave": "sine", "notes": [ { "length": 1 }, { "length": 1, "pitch": "H4" } ] } ] })",
         "layers[0].notes[1].pitch"},
        {"bad melody note", R"({ "tempo": 90, "layers": [ { "wave": "sine", "melody": "C4 E4/2 X9/1" } ] })",
         "note 3 'X9/1'"},
        {"endless melody note", R"({ "tempo": 90, "layers": [ { "wave": "sine", "melody": "C4/inf" } ] })",
         "note 1 'C4/inf'"},
        {"melody without tempo", R"({ "layers": [ { "wave": "sine", "melody": "C4" } ] })",
         "layers[0].melody"},
        {"note without length", R"({ "layers": [ { "wave": "sine", "notes": [ { "pitch": 200 } ] } ] })",
         "layers[0].notes[0].length"},
        {"loop without length",
         R"({ "loop": true, "layers": [ { "wave": "sine", "notes": [ { "length": 1 } ] } ] })", "length"},
        {"no layers", R"({ "length": 1 })", "layers"},
    };
    for (const MalformedCase& c : cases) {
        SCOPED_TRACE(c.name);
        sound::Sound s;
        std::string error;
        EXPECT_FALSE(sound::parseSound(c.source, "bad.sound", s, error));
        // rfind with position 0 matches only at the very start, so the error has to begin with the
        // file name.
        EXPECT_EQ(error.rfind("bad.sound: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

TEST(SoundSynth, VoiceSourcesRejectUnsafeOrEmptyLines) {
    // The first expected text is the field prefix "lines." followed by the key "../escape".
    const MalformedCase cases[] = {
        {"path in a clip name", R"({ "lines": { "../escape": "hi" } })", "lines.../escape"},
        {"nothing to say", R"({ "lines": { "hi": "" } })", "lines.hi"},
        {"no lines", R"({ "voice": "en" })", "lines"},
        {"pitch out of range", R"({ "pitch": 120, "lines": { "hi": "hi" } })", "pitch"},
    };
    for (const MalformedCase& c : cases) {
        SCOPED_TRACE(c.name);
        sound::Voice v;
        std::string error;
        EXPECT_FALSE(sound::parseVoice(c.source, "kid.voice", v, error));
        // Joining the file name and the field in one search demands that the field comes right
        // after the file name.
        EXPECT_NE(error.find("kid.voice: " + std::string(c.mentions)), std::string::npos) << error;
    }
}

TEST(SoundSynth, EveryBuiltSoundDecodesAndIsHeard) {
    const fs::path dir = fs::path(SUNNY_GENERATED_DIR) / "sounds";
    // Stops the test here, because the directory iterator below would throw if the folder did not
    // exist.
    ASSERT_TRUE(fs::exists(dir / "tap.wav")) << "the sounds target builds before the tests";
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (entry.path().extension() != ".wav") continue;
        SCOPED_TRACE(entry.path().string());
        std::string error;
        auto clip = loadAudioClip(entry.path().string(), error);
        ASSERT_NE(clip, nullptr) << error;
        // The floor is lower than for the synthetic cases above, since these sounds may be quiet
        // or have long pauses.
        EXPECT_GT(rms(clip->samples(), 0, clip->samples().size()), 0.01);
    }
    std::string error;
    auto music = loadAudioClip((dir / "music_loop.wav").string(), error);
    ASSERT_NE(music, nullptr) << error;
    EXPECT_GE(music->length(), 8.0);
    EXPECT_LE(music->length(), 16.0);
}

}  // namespace

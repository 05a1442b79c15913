// A synthesized sound as read from a .sound source (JSON, comments allowed): layers of
// notes on a waveform, each shaped by an envelope, optional pitch slides, vibrato and
// filters. Music gives a tempo and melodies in beats; loops wrap their tails to the start.
#pragma once

#include <string>
#include <vector>

namespace sound {

enum class Wave { Sine, Triangle, Square, Noise };

struct Envelope {
    double attack = 0.005;
    double decay = 0.05;
    double sustain = 0.7;  // level held after the decay, 0..1
    double release = 0.05;
};

struct Note {
    double at = 0;      // seconds
    double length = 0;  // seconds before the release
    double pitch = 440;
    double slideTo = 440;  // the pitch at the end of the note
};

struct Layer {
    Wave wave = Wave::Sine;
    double volume = 1;
    Envelope envelope;
    double lowpass = 0;  // cut-off in Hz; 0 is off
    double highpass = 0;
    double vibratoRate = 0;   // Hz
    double vibratoDepth = 0;  // semitones
    std::vector<Note> notes;
};

struct Sound {
    int sampleRate = 44100;
    double length = 0;  // seconds
    bool loop = false;
    double gain = 1;
    std::vector<Layer> layers;
};

// On failure returns false with "file: field: what is wrong" (or "file:line:column: ..."
// for broken JSON) in `error`.
bool parseSound(const std::string& text, const std::string& fileName, Sound& out, std::string& error);
bool loadSound(const std::string& path, Sound& out, std::string& error);

}  // namespace sound

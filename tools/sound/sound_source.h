// A synthesized sound as read from a .sound source (JSON, comments allowed): layers of
// notes on a waveform, each shaped by an envelope, optional pitch slides, vibrato and
// filters. Music gives a tempo and melodies in beats; loops wrap their tails to the start.
//
// Top level: layers, and optionally sampleRate, gain, loop, and either length (seconds) or
// tempo + bars + beatsPerBar; without either, the sound lasts until its last release ends.
// A layer: wave (sine, triangle, square, noise), volume, envelope {attack, decay, sustain,
// release}, lowpass / highpass (Hz), vibrato {rate, depth in semitones}, notes [{at, length,
// pitch, slideTo}] in seconds with pitches in Hz or names like "C#5", melody "C5/2 E5 - G4+B4/4"
// in beats from startBeat, and repeat {count, every, pitchStep in semitones}.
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

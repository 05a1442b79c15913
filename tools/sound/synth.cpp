/*
 * Renders a Sound into mono float samples and stores them through libsndfile. render sums a
 * layer's notes into a scratch buffer, filters that buffer, adds it to the mix by volume, and at
 * the end applies gain and peak limit in one factor. One noise generator runs through the whole
 * render, so reordering layers or notes changes the noise samples.
 */
#include "tools/sound/synth.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace sound {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
// A mix louder than this is scaled down rather than clipped.
constexpr float kPeak = 0.95f;

double envelopeAt(const Envelope& e, double t, double noteLength) {
    // The level as if the note were held forever. The strict comparisons skip a stage of length 0,
    // so there is no division by zero.
    auto held = [&](double u) {
        if (u < e.attack) return u / e.attack;
        u -= e.attack;
        if (u < e.decay) return 1 - (1 - e.sustain) * (u / e.decay);
        return e.sustain;
    };
    if (t < noteLength) return held(t);
    if (e.release <= 0) return 0.0;
    // The fade starts from the level reached, not from sustain. With attack 0.1, a note of 0.05 s
    // gets to 0.5, and halfway through its release it is at 0.25.
    return held(noteLength) * std::max(0.0, 1 - (t - noteLength) / e.release);
}

// Noise from a fixed seed, so a sound builds the same every time.
struct Noise {
    uint32_t state = 0x9e3779b9u;
    double next() {
        state = state * 1664525u + 1013904223u;
        // Drops the low 8 bits, the least random ones in this kind of generator; the remaining 24
        // bits divided by 2^23, less 1, lie in [-1, 1).
        return static_cast<double>(state >> 8) / static_cast<double>(1u << 23) - 1.0;
    }
};

// Expects phase in [0, 1). The triangle runs from -1 at 0 through 0 at 0.25 to 1 at 0.5. Noise
// ignores phase, so pitch does not affect it.
double waveAt(Wave wave, double phase, Noise& noise) {
    switch (wave) {
        case Wave::Sine:
            return std::sin(kTwoPi * phase);
        case Wave::Triangle:
            return 1 - 4 * std::abs(phase - 0.5);
        case Wave::Square:
            return phase < 0.5 ? 0.6 : -0.6;  // square is loud; matched to the others by ear
        case Wave::Noise:
            return noise.next();
    }
    return 0;
}

void renderNote(const Layer& layer, const Note& note, int rate, bool loop, std::vector<double>& out,
                Noise& noise) {
    const int64_t total = static_cast<int64_t>(out.size());
    const int64_t start = std::llround(note.at * rate);
    const int64_t frames = std::llround((note.length + layer.envelope.release) * rate);
    // A logarithm makes the slide even in musical steps: from 220 to 880 Hz it passes 440 halfway.
    // Through the release the pitch stays at slideTo.
    const double slide = note.length > 0 ? std::log(note.slideTo / note.pitch) : 0;
    double phase = 0;
    for (int64_t i = 0; i < frames; ++i) {
        int64_t at = start + i;
        if (at >= total) {
            if (!loop) break;
            // total is not 0 for a parsed loop: at least 0.001 s at 8000 Hz makes 8 frames.
            at %= total;
        }
        const double t = static_cast<double>(i) / rate;
        double freq = note.pitch * std::exp(slide * std::min(1.0, note.length > 0 ? t / note.length : 1.0));
        if (layer.vibratoDepth > 0)
            freq *= std::pow(2.0, layer.vibratoDepth / 12 * std::sin(kTwoPi * layer.vibratoRate * t));
        // Phase is accumulated rather than computed from t, so a changing frequency bends the wave
        // without a jump.
        phase += freq / rate;
        phase -= std::floor(phase);
        out[at] += waveAt(layer.wave, phase, noise) * envelopeAt(layer.envelope, t, note.length);
    }
}

// One-pole filters: gentle slopes are all these sounds need.
void lowpass(std::vector<double>& s, double cutoff, int rate) {
    const double a = 1 - std::exp(-kTwoPi * cutoff / rate);
    double y = 0;
    // Moves y a fraction a of the way towards the sample; a lower cut-off gives a smaller a and
    // more smoothing.
    for (double& x : s) x = y += a * (x - y);
}

void highpass(std::vector<double>& s, double cutoff, int rate) {
    const double a = std::exp(-kTwoPi * cutoff / rate);
    double y = 0, previous = 0;
    for (double& x : s) {
        y = a * (y + x - previous);
        // Must be saved before x is overwritten, as the next step needs the unfiltered sample.
        previous = x;
        x = y;
    }
}

}  // namespace

std::vector<float> render(const Sound& sound) {
    const size_t frames = static_cast<size_t>(std::llround(sound.length * sound.sampleRate));
    std::vector<double> mix(frames, 0.0);
    std::vector<double> layerSamples(frames);
    Noise noise;
    for (const Layer& layer : sound.layers) {
        // renderNote adds to the buffer, so the previous layer has to be cleared out.
        std::fill(layerSamples.begin(), layerSamples.end(), 0.0);
        for (const Note& note : layer.notes)
            renderNote(layer, note, sound.sampleRate, sound.loop, layerSamples, noise);
        if (layer.lowpass > 0) lowpass(layerSamples, layer.lowpass, sound.sampleRate);
        if (layer.highpass > 0) highpass(layerSamples, layer.highpass, sound.sampleRate);
        for (size_t i = 0; i < frames; ++i) mix[i] += layer.volume * layerSamples[i];
    }
    double peak = 0;
    for (double s : mix) peak = std::max(peak, std::abs(s * sound.gain));
    // The peak already includes gain. A peak of 1.9 halves the mix; one up to kPeak is left alone,
    // so quiet sounds are not raised.
    const double scale = sound.gain * (peak > kPeak ? kPeak / peak : 1.0);
    std::vector<float> out(frames);
    std::transform(mix.begin(), mix.end(), out.begin(),
                   [&](double s) { return static_cast<float>(s * scale); });
    return out;
}

bool writeWav(const std::string& path, const std::vector<float>& samples, int sampleRate,
              std::string& error) {
    SF_INFO info{};
    info.channels = 1;
    info.samplerate = sampleRate;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) {
        error = path + ": cannot be written: " + sf_strerror(nullptr);
        return false;
    }
    const sf_count_t written = sf_writef_float(file, samples.data(), static_cast<sf_count_t>(samples.size()));
    // Closed before the count is checked, so the handle is released on both paths.
    sf_close(file);
    if (written != static_cast<sf_count_t>(samples.size())) {
        error = path + ": only part of the sound could be written";
        return false;
    }
    return true;
}

}  // namespace sound

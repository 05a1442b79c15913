#include <cmath>

#include "engine/audio/audio_output.h"

namespace engine {
namespace {
// Summed frame deltas fall a hair short of round numbers; a clip that is due to end this
// frame should end this frame.
constexpr double kEndTolerance = 1e-6;
}  // namespace

NullAudioOutput::NullAudioOutput(int voiceCount) : m_voices(voiceCount) {}

void NullAudioOutput::start(int voice, const std::shared_ptr<const AudioClip>& clip, bool loop, float,
                            float pitch) {
    m_voices[voice] = Voice{clip->length(), 0.0, pitch, loop, false, true};
}

void NullAudioOutput::stop(int voice) {
    m_voices[voice] = Voice{};
}

void NullAudioOutput::setGainAndPitch(int voice, float, float pitch) {
    m_voices[voice].pitch = pitch;
}

bool NullAudioOutput::advance(int voice, float deltaSeconds) {
    Voice& v = m_voices[voice];
    if (!v.playing) return false;
    if (v.paused) return true;
    v.position += static_cast<double>(deltaSeconds) * v.pitch;
    if (v.position + kEndTolerance < v.length) return true;
    if (v.loop) {
        v.position = std::fmod(v.position, v.length);
        if (v.length - v.position < kEndTolerance) v.position = 0;
        return true;
    }
    v = Voice{};
    return false;
}

}  // namespace engine

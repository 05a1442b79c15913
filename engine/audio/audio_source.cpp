/*
 * Turns play, pause and stop calls into voices of the AudioSystem, which owns the voice pool. The
 * source keeps only the index of its main voice, -1 when there is none, and a pause flag that the
 * system reads in its Render stage. The system resets the index when that voice ends or is
 * stopped.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_system.h"
#include "engine/core/runtime.h"
#include "engine/scene/type_registry.h"

namespace engine {

void AudioSource::onEnable() {
    m_system = &runtime().service<AudioSystem>();
    if (playOnEnable) play();
}

void AudioSource::onDisable() {
    if (m_system) m_system->stopVoicesOf(*this);
    m_paused = false;
}

bool AudioSource::play() {
    if (!clip || !isActiveAndEnabled() || !m_system) return false;
    m_paused = false;
    // Passing the current main voice restarts it in its own slot, so a replay needs no free voice;
    // -1 asks for one.
    m_mainVoice = m_system->startVoice(*this, clip, m_mainVoice, loop, 1.0f);
    return m_mainVoice >= 0;
}

bool AudioSource::playOneShot(const std::shared_ptr<const AudioClip>& oneShot, float volumeScale) {
    if (!oneShot || !isActiveAndEnabled() || !m_system) return false;
    return m_system->startVoice(*this, oneShot, -1, false, volumeScale) >= 0;
}

void AudioSource::stop() {
    if (m_system) m_system->stopVoicesOf(*this);
    m_paused = false;
}

// One-shots play on, since the flag concerns the main voice alone.
void AudioSource::pause() {
    if (m_mainVoice >= 0) m_paused = true;
}

void AudioSource::unpause() {
    m_paused = false;
}

bool AudioSource::isPlaying() const {
    return m_mainVoice >= 0 && !m_paused;
}

bool AudioSource::isPaused() const {
    return m_mainVoice >= 0 && m_paused;
}

double AudioSource::time() const {
    return m_mainVoice >= 0 ? m_system->voiceTime(m_mainVoice) : 0.0;
}

}  // namespace engine

namespace engine {
namespace {
const auto kAudioSourceFields = registerComponent<AudioSource>()
                                    .field("clip", &AudioSource::clip)
                                    .field("volume", &AudioSource::volume)
                                    .field("pitch", &AudioSource::pitch)
                                    .field("loop", &AudioSource::loop)
                                    .field("mute", &AudioSource::mute)
                                    .field("playOnEnable", &AudioSource::playOnEnable);
}  // namespace
}  // namespace engine

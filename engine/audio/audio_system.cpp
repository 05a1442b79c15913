/*
 * Hands out voice slots to audio sources and drives the output once per Render stage. startVoice
 * claims or reuses a slot and records the sound; onStage then applies master gain, pause, gain and
 * pitch to the slots in use, advances them and frees those whose end the output reports. A slot is
 * in use exactly while its clip is set, and an owner must stop its voices before it goes away,
 * because the slot holds a raw pointer to it.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/openal_output.h"
#include "engine/core/runtime.h"
#include "engine/log/log.h"

namespace engine {
namespace {
AudioOutputOptions g_options;

std::unique_ptr<AudioOutput> openOutput(int voiceCount) {
    if (g_options.headless) return std::make_unique<NullAudioOutput>(voiceCount);
    std::string error;
    if (auto output = OpenAlOutput::open(voiceCount, error)) return output;
    log::warning("Sound is off: ", error, "; the game plays on silently");
    return std::make_unique<NullAudioOutput>(voiceCount);
}
}  // namespace

void AudioSystem::setOutputOptions(const AudioOutputOptions& options) {
    g_options = options;
}

AudioSystem::AudioSystem(Runtime& runtime) : m_runtime(runtime), m_output(openOutput(kVoiceCount)) {
    // Sized from the output, which may provide fewer voices than kVoiceCount.
    m_voices.resize(m_output->voiceCount());
    m_listeners.reserve(4);
    m_runtime.subscribe(FrameStage::Render, *this);
}

// Scenes end before services, so every source has already stopped its voices.
AudioSystem::~AudioSystem() {
    m_runtime.unsubscribe(*this);
}

int AudioSystem::playingVoiceCount() const {
    return static_cast<int>(
        std::count_if(m_voices.begin(), m_voices.end(), [](const Voice& v) { return v.clip; }));
}

float AudioSystem::gainOf(const Voice& voice) const {
    const AudioSource& s = *voice.owner;
    // A volume of 0.5 with a scale of 0.5 gives 0.25; 1 with a scale of 2 is held at 1.
    return s.mute ? 0.0f : std::clamp(s.volume * voice.volumeScale, 0.0f, 1.0f);
}

int AudioSystem::startVoice(AudioSource& owner, const std::shared_ptr<const AudioClip>& clip, int reuse,
                            bool loop, float volumeScale) {
    int voice = reuse;
    if (voice < 0) {
        auto free = std::find_if(m_voices.begin(), m_voices.end(), [](const Voice& v) { return !v.clip; });
        if (free == m_voices.end()) {
            if (!m_warnedBusy) log::warning("Every sound voice is busy; '", clip->name(), "' is not played");
            // One warning covers a whole busy spell; stopVoice re-arms it when a slot frees up.
            m_warnedBusy = true;
            return -1;
        }
        voice = static_cast<int>(free - m_voices.begin());
    }
    Voice& v = m_voices[voice];
    v.clip = clip;
    v.owner = &owner;
    v.volumeScale = volumeScale;
    // The output begins playing; if the listener or source is paused, the next Render stage sees
    // the difference and pauses it.
    v.paused = false;
    // The floor on pitch keeps a sound moving forward: at 0 or below, the null output's position
    // would never reach the clip's end.
    m_output->start(voice, clip, loop, gainOf(v), std::max(owner.pitch, 0.01f));
    m_started.record(owner, clip, loop);
    return voice;
}

StartedSoundLabels AudioSystem::labelsOf(const StartedSound& sound) const {
    StartedSoundLabels labels{sound.clipName, sound.sourceObjectPath};
    if (m_namer) {
        // Holding the locked clip keeps the raw pointer valid for the whole namer call.
        const std::shared_ptr<const AudioClip> clip = sound.clip.lock();
        m_namer(sound.source.get(), clip.get(), labels);
    }
    return labels;
}

void AudioSystem::stopVoice(int voice) {
    Voice& v = m_voices[voice];
    if (!v.clip) return;
    m_output->stop(voice);
    // The owner forgets the voice before the slot can be handed to another source.
    if (v.owner && v.owner->m_mainVoice == voice) v.owner->m_mainVoice = -1;
    v = Voice{};
    m_warnedBusy = false;
}

void AudioSystem::stopVoicesOf(const AudioSource& owner) {
    for (int i = 0; i < static_cast<int>(m_voices.size()); ++i)
        if (m_voices[i].owner == &owner) stopVoice(i);
}

void AudioSystem::addListener(AudioListener& listener) {
    if (!m_listeners.empty())
        log::warning("A second audio listener is enabled on '", listener.object().path(),
                     "'; the first one is heard");
    m_listeners.push_back(&listener);
}

void AudioSystem::removeListener(AudioListener& listener) {
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), &listener), m_listeners.end());
}

void AudioSystem::onStage(FrameStage stage) {
    if (stage != FrameStage::Render) return;
    const AudioListener* listener = m_listeners.empty() ? nullptr : m_listeners.front();
    const bool allPaused = listener && listener->paused;
    m_output->setMasterGain(listener ? std::clamp(listener->volume, 0.0f, 1.0f) : 1.0f);
    const float delta = m_runtime.time().deltaTime;
    for (int i = 0; i < static_cast<int>(m_voices.size()); ++i) {
        Voice& v = m_voices[i];
        if (!v.clip) continue;
        // A paused source holds its main voice only; a paused listener holds one-shots too.
        const bool paused = allPaused || (v.owner->m_mainVoice == i && v.owner->m_paused);
        if (paused != v.paused) {
            m_output->setPaused(i, paused);
            v.paused = paused;
        }
        m_output->setGainAndPitch(i, gainOf(v), std::max(v.owner->pitch, 0.01f));
        if (!m_output->advance(i, delta)) stopVoice(i);
    }
}

}  // namespace engine

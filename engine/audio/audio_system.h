#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/audio/audio_output.h"
#include "engine/audio/started_sounds.h"
#include "engine/core/service.h"

namespace engine {

class AudioListener;
class AudioSource;
class Runtime;

// How a new AudioSystem picks its output; set before the first use of the service.
struct AudioOutputOptions {
    bool headless = false;  // --headless: always the null output
};

// The per-runtime sound service: a fixed pool of voices on the OpenAL output, or on the
// null output when there is no sound device. Voices move on in the render stage.
class AudioSystem : public Service {
  public:
    static constexpr int kVoiceCount = 128;
    static constexpr int kStartedSoundCapacity = 256;

    explicit AudioSystem(Runtime& runtime);
    ~AudioSystem() override;

    static void setOutputOptions(const AudioOutputOptions& options);

    const AudioOutput& output() const { return *m_output; }
    int playingVoiceCount() const;
    // Every play() and playOneShot() since the last drain, oldest first (the newest
    // kStartedSoundCapacity are kept).
    void drainStartedSounds(std::vector<StartedSound>& out) { m_started.drain(out); }
    // The game's names for started sounds; an empty namer keeps the defaults.
    void setStartedSoundNamer(StartedSoundNamer namer) { m_namer = std::move(namer); }
    StartedSoundLabels labelsOf(const StartedSound& sound) const;

    void onStage(FrameStage stage) override;

  private:
    friend class AudioSource;
    friend class AudioListener;

    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        AudioSource* owner = nullptr;
        float volumeScale = 1;
        bool paused = false;  // as last told to the output
    };

    int startVoice(AudioSource& owner, const std::shared_ptr<const AudioClip>& clip, int reuse, bool loop,
                   float volumeScale);
    void stopVoice(int voice);
    void stopVoicesOf(const AudioSource& owner);
    double voiceTime(int voice) const { return m_output->position(voice); }
    void addListener(AudioListener& listener);
    void removeListener(AudioListener& listener);
    float gainOf(const Voice& voice) const;

    Runtime& m_runtime;
    std::unique_ptr<AudioOutput> m_output;
    std::vector<Voice> m_voices;
    std::vector<AudioListener*> m_listeners;
    StartedSoundLog m_started{kStartedSoundCapacity};
    StartedSoundNamer m_namer;
    bool m_warnedBusy = false;
};

}  // namespace engine

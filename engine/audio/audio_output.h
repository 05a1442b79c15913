#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

// Where voices are heard: OpenAL in the product, the null output on machines without a
// sound device. A voice is a numbered slot that plays one clip at a time.
class AudioOutput {
  public:
    virtual ~AudioOutput() = default;

    virtual const char* name() const = 0;
    virtual bool isNull() const = 0;
    virtual int voiceCount() const = 0;

    virtual void start(int voice, const std::shared_ptr<const AudioClip>& clip, bool loop, float gain,
                       float pitch) = 0;
    virtual void stop(int voice) = 0;
    virtual void setPaused(int voice, bool paused) = 0;
    virtual void setGainAndPitch(int voice, float gain, float pitch) = 0;
    virtual void setMasterGain(float gain) = 0;
    // Moves a voice on by one frame of game time; false once it has finished.
    virtual bool advance(int voice, float deltaSeconds) = 0;
    // Seconds into the clip.
    virtual double position(int voice) const = 0;
};

// Plays nothing but keeps each voice's position on the game clock (delta times pitch).
class NullAudioOutput final : public AudioOutput {
  public:
    explicit NullAudioOutput(int voiceCount);

    const char* name() const override { return "null"; }
    bool isNull() const override { return true; }
    int voiceCount() const override { return static_cast<int>(m_voices.size()); }
    void start(int voice, const std::shared_ptr<const AudioClip>& clip, bool loop, float gain,
               float pitch) override;
    void stop(int voice) override;
    void setPaused(int voice, bool paused) override { m_voices[voice].paused = paused; }
    void setGainAndPitch(int voice, float gain, float pitch) override;
    void setMasterGain(float) override {}
    bool advance(int voice, float deltaSeconds) override;
    double position(int voice) const override { return m_voices[voice].position; }

  private:
    struct Voice {
        double length = 0;
        double position = 0;
        float pitch = 1;
        bool loop = false;
        bool paused = false;
        bool playing = false;
    };
    std::vector<Voice> m_voices;
};

}  // namespace engine

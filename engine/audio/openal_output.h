#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <string>
#include <unordered_map>

#include "engine/audio/audio_output.h"

namespace engine {

// Opens an audio device by name (null: the default one).
using OpenAudioDevice = ALCdevice* (*)(const ALCchar* deviceName);

// Voices are AL sources made up front; each clip is uploaded into one AL buffer the first
// time it plays. Sounds are 2D: sources sit on the listener.
class OpenAlOutput final : public AudioOutput {
  public:
    // Null, with the reason in `error`, when the device or its context cannot be made.
    static std::unique_ptr<OpenAlOutput> open(int voiceCount, std::string& error);
    // alcOpenDevice unless a test injects a device that fails to open; null puts it back.
    static void setDeviceOpener(OpenAudioDevice openDevice);
    ~OpenAlOutput() override;

    const char* name() const override { return "OpenAL"; }
    bool isNull() const override { return false; }
    int voiceCount() const override { return static_cast<int>(m_sources.size()); }
    void start(int voice, const std::shared_ptr<const AudioClip>& clip, bool loop, float gain,
               float pitch) override;
    void stop(int voice) override;
    void setPaused(int voice, bool paused) override;
    void setGainAndPitch(int voice, float gain, float pitch) override;
    void setMasterGain(float gain) override;
    bool advance(int voice, float deltaSeconds) override;
    double position(int voice) const override;

  private:
    OpenAlOutput(ALCdevice* device, ALCcontext* context) : m_device(device), m_context(context) {}
    ALuint bufferFor(const std::shared_ptr<const AudioClip>& clip);
    void dropBuffersOfDeadClips();

    struct UploadedClip {
        std::weak_ptr<const AudioClip> clip;
        ALuint buffer = 0;
    };
    ALCdevice* m_device;
    ALCcontext* m_context;
    std::vector<ALuint> m_sources;
    std::vector<std::shared_ptr<const AudioClip>> m_playing;  // keeps each voice's buffer's clip alive
    std::unordered_map<const AudioClip*, UploadedClip> m_buffers;
};

}  // namespace engine

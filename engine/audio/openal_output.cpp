/*
 * Plays voices through OpenAL, one AL source per voice. open builds the device, context and
 * sources; start attaches a clip's buffer, which bufferFor uploads on first use and caches by clip
 * address; advance polls the source state, since AL keeps its own time. AL refuses to delete a
 * buffer still attached to a source, so m_playing keeps a clip alive until its buffer is detached.
 */
#include "engine/audio/openal_output.h"

#include "engine/audio/quiet_stderr.h"

namespace engine {

namespace {
OpenAudioDevice g_openDevice = alcOpenDevice;
}  // namespace

void OpenAlOutput::setDeviceOpener(OpenAudioDevice openDevice) {
    g_openDevice = openDevice ? openDevice : alcOpenDevice;
}

std::unique_ptr<OpenAlOutput> OpenAlOutput::open(int voiceCount, std::string& error) {
    QuietStderr quiet;
    ALCdevice* device = g_openDevice(nullptr);
    if (!device) {
        error = "no audio device could be opened";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        error = "the audio device gave no usable context";
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    std::unique_ptr<OpenAlOutput> output(new OpenAlOutput(device, context));
    // Clears errors left by earlier calls, so the first check in the loop concerns alGenSources
    // alone.
    alGetError();
    // A device may offer fewer sources than asked for; play on with what it gives.
    for (int i = 0; i < voiceCount; ++i) {
        ALuint source = 0;
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) break;
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0, 0, 0);
        output->m_sources.push_back(source);
    }
    if (output->m_sources.empty()) {
        error = "the audio device gave no sources";
        // Dropping output here runs its destructor, which closes the context and device.
        return nullptr;
    }
    output->m_playing.resize(output->m_sources.size());
    return output;
}

OpenAlOutput::~OpenAlOutput() {
    // The context must stay current until the sources and buffers are deleted, and be released
    // before it is destroyed.
    for (ALuint source : m_sources) {
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
    }
    if (!m_sources.empty()) alDeleteSources(static_cast<ALsizei>(m_sources.size()), m_sources.data());
    for (auto& [clip, uploaded] : m_buffers) alDeleteBuffers(1, &uploaded.buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(m_context);
    alcCloseDevice(m_device);
}

void OpenAlOutput::dropBuffersOfDeadClips() {
    for (auto it = m_buffers.begin(); it != m_buffers.end();) {
        if (it->second.clip.expired()) {
            alDeleteBuffers(1, &it->second.buffer);
            it = m_buffers.erase(it);
        } else {
            ++it;
        }
    }
}

ALuint OpenAlOutput::bufferFor(const std::shared_ptr<const AudioClip>& clip) {
    auto found = m_buffers.find(clip.get());
    // A new clip may get the address of a destroyed one; the expired weak pointer exposes the
    // stale entry, which the sweep then removes.
    if (found != m_buffers.end() && !found->second.clip.expired()) return found->second.buffer;
    // Only on a clip's first play, so the sweep costs nothing per frame.
    dropBuffersOfDeadClips();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    // The first play may wait here for decoding to finish.
    const auto& pcm = clip->samples();
    // The size is in bytes: one second of stereo at 44100 Hz is 88200 samples, 176400 bytes.
    alBufferData(buffer, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), clip->sampleRate());
    m_buffers[clip.get()] = UploadedClip{clip, buffer};
    return buffer;
}

void OpenAlOutput::start(int voice, const std::shared_ptr<const AudioClip>& clip, bool loop, float gain,
                         float pitch) {
    ALuint source = m_sources[voice];
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(bufferFor(clip)));
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(source, AL_GAIN, gain);
    alSourcef(source, AL_PITCH, pitch);
    alSourcePlay(source);
    // Replaced last: during bufferFor the old clip is still held, so the sweep cannot try to
    // delete the buffer this source was using.
    m_playing[voice] = clip;
}

void OpenAlOutput::stop(int voice) {
    alSourceStop(m_sources[voice]);
    alSourcei(m_sources[voice], AL_BUFFER, 0);
    m_playing[voice].reset();
}

void OpenAlOutput::setPaused(int voice, bool paused) {
    ALint state = AL_STOPPED;
    alGetSourcei(m_sources[voice], AL_SOURCE_STATE, &state);
    if (paused && state == AL_PLAYING) alSourcePause(m_sources[voice]);
    // The state check matters: alSourcePlay on a playing or stopped source would start it from the
    // beginning.
    if (!paused && state == AL_PAUSED) alSourcePlay(m_sources[voice]);
}

void OpenAlOutput::setGainAndPitch(int voice, float gain, float pitch) {
    alSourcef(m_sources[voice], AL_GAIN, gain);
    alSourcef(m_sources[voice], AL_PITCH, pitch);
}

void OpenAlOutput::setMasterGain(float gain) {
    alListenerf(AL_GAIN, gain);
}

bool OpenAlOutput::advance(int voice, float) {
    ALint state = AL_STOPPED;
    alGetSourcei(m_sources[voice], AL_SOURCE_STATE, &state);
    // A paused source counts as unfinished, so its voice keeps its slot.
    if (state == AL_PLAYING || state == AL_PAUSED) return true;
    stop(voice);
    return false;
}

double OpenAlOutput::position(int voice) const {
    ALfloat seconds = 0;
    alGetSourcef(m_sources[voice], AL_SEC_OFFSET, &seconds);
    return seconds;
}

}  // namespace engine

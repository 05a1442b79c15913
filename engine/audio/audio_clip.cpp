#include "engine/audio/audio_clip.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/log/log.h"
#include "engine/resources/resources.h"

namespace engine {
namespace {
std::vector<int16_t> toPcm16(const std::vector<float>& samples) {
    std::vector<int16_t> pcm(samples.size());
    std::transform(samples.begin(), samples.end(), pcm.begin(), [](float s) {
        return static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    });
    return pcm;
}
}  // namespace

AudioClip::AudioClip(std::string name, std::vector<int16_t> samples, int channels, int sampleRate)
    : m_name(std::move(name)),
      m_samples(std::move(samples)),
      m_frames(channels > 0 ? static_cast<int64_t>(m_samples.size()) / channels : 0),
      m_channels(channels),
      m_sampleRate(sampleRate) {}

AudioClip::AudioClip(std::string name, std::shared_future<DecodedSamples> samples, int64_t frames,
                     int channels, int sampleRate)
    : m_name(std::move(name)),
      m_pending(std::move(samples)),
      m_frames(frames),
      m_channels(channels),
      m_sampleRate(sampleRate) {}

const std::vector<int16_t>& AudioClip::samples() const {
    if (!m_pending.valid()) return m_samples;
    DecodedSamples decoded = m_pending.get();
    m_pending = {};
    if (decoded.error.empty()) {
        m_samples = std::move(decoded.pcm);
    } else {
        log::error(decoded.error, "; it plays as silence");
        m_samples.assign(static_cast<size_t>(m_frames * m_channels), 0);
    }
    return m_samples;
}

std::shared_ptr<const AudioClip> AudioClip::fromSamples(std::string name, const std::vector<float>& samples,
                                                        int channels, int sampleRate) {
    if (samples.empty() || channels < 1 || channels > 2 || sampleRate <= 0 || samples.size() % channels != 0)
        return nullptr;
    return std::make_shared<const AudioClip>(std::move(name), toPcm16(samples), channels, sampleRate);
}

namespace {

// Runs on another thread: reads what the header promised from the file opened for it, then
// closes it. The open file is handed over, so the clip's data holds even if the file is replaced
// or removed meanwhile.
DecodedSamples decode(SNDFILE* file, const std::string& filePath, int64_t frames, int channels) {
    DecodedSamples decoded;
    // Read as float so every encoding (integer, float, Vorbis) comes back on one scale.
    std::vector<float> samples(static_cast<size_t>(frames) * channels);
    sf_count_t read = sf_readf_float(file, samples.data(), frames);
    sf_close(file);
    if (read != frames)
        decoded.error = "sound file '" + filePath + "' is cut short: " + std::to_string(read) + " of " +
                        std::to_string(frames) + " frames could be read";
    else
        decoded.pcm = toPcm16(samples);
    return decoded;
}

}  // namespace

std::shared_ptr<const AudioClip> loadAudioClip(const std::string& filePath, std::string& error) {
    // Only the header is read now: a scene names dozens of clips, and decoding them all at once
    // made the frame that builds the game scene a hitch.
    SF_INFO info{};
    SNDFILE* file = sf_open(filePath.c_str(), SFM_READ, &info);
    if (!file) {
        error = "cannot read sound file '" + filePath + "': " + sf_strerror(nullptr);
        return nullptr;
    }
    std::string problem;
    if (info.channels < 1 || info.channels > 2)
        problem = "sound file '" + filePath + "' has " + std::to_string(info.channels) +
                  " channels; only mono and stereo are played";
    else if (info.frames <= 0 || info.samplerate <= 0)
        problem = "sound file '" + filePath + "' holds no samples";
    if (!problem.empty()) {
        sf_close(file);
        error = std::move(problem);
        return nullptr;
    }
    std::string name = std::filesystem::path(filePath).stem().string();
    auto samples = std::async(std::launch::async, decode, file, filePath, info.frames, info.channels).share();
    return std::make_shared<const AudioClip>(std::move(name), std::move(samples), info.frames, info.channels,
                                             info.samplerate);
}

}  // namespace engine

namespace engine {
namespace {
// Clips are found as "sounds/tap" among the built sounds.
const bool kClipLoader = [] {
    Resources::registerLoader<AudioClip>(
        [](const ResourceFile& file, std::string& error) { return loadAudioClip(file.filePath, error); },
        {".wav", ".ogg"});
    return true;
}();
}  // namespace
}  // namespace engine

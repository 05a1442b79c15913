#include "engine/audio/audio_clip.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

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
      m_channels(channels),
      m_sampleRate(sampleRate) {}

std::shared_ptr<const AudioClip> AudioClip::fromSamples(std::string name, const std::vector<float>& samples,
                                                        int channels, int sampleRate) {
    if (samples.empty() || channels < 1 || channels > 2 || sampleRate <= 0 || samples.size() % channels != 0)
        return nullptr;
    return std::make_shared<const AudioClip>(std::move(name), toPcm16(samples), channels, sampleRate);
}

std::shared_ptr<const AudioClip> loadAudioClip(const std::string& filePath, std::string& error) {
    SF_INFO info{};
    SNDFILE* file = sf_open(filePath.c_str(), SFM_READ, &info);
    if (!file) {
        error = "cannot read sound file '" + filePath + "': " + sf_strerror(nullptr);
        return nullptr;
    }
    std::shared_ptr<const AudioClip> clip;
    if (info.channels < 1 || info.channels > 2) {
        error = "sound file '" + filePath + "' has " + std::to_string(info.channels) +
                " channels; only mono and stereo are played";
    } else if (info.frames <= 0 || info.samplerate <= 0) {
        error = "sound file '" + filePath + "' holds no samples";
    } else {
        // Read as float so every encoding (integer, float, Vorbis) comes back on one scale.
        std::vector<float> samples(static_cast<size_t>(info.frames) * info.channels);
        sf_count_t read = sf_readf_float(file, samples.data(), info.frames);
        if (read != info.frames) {
            error = "sound file '" + filePath + "' is cut short: " + std::to_string(read) + " of " +
                    std::to_string(info.frames) + " frames could be read";
        } else {
            std::string name = std::filesystem::path(filePath).stem().string();
            clip = std::make_shared<const AudioClip>(std::move(name), toPcm16(samples), info.channels,
                                                     info.samplerate);
        }
    }
    sf_close(file);
    return clip;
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

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A sound decoded once into interleaved 16-bit PCM, shared by every source that plays it.
class AudioClip {
  public:
    AudioClip(std::string name, std::vector<int16_t> samples, int channels, int sampleRate);

    // A clip from float samples in [-1, 1] (tests, synthesis); null unless there are
    // samples, 1 or 2 channels, a positive rate and whole frames.
    static std::shared_ptr<const AudioClip> fromSamples(std::string name, const std::vector<float>& samples,
                                                        int channels, int sampleRate);

    const std::string& name() const { return m_name; }
    int channels() const { return m_channels; }
    int sampleRate() const { return m_sampleRate; }
    int64_t frameCount() const { return static_cast<int64_t>(m_samples.size()) / m_channels; }
    double length() const { return static_cast<double>(frameCount()) / m_sampleRate; }
    const std::vector<int16_t>& samples() const { return m_samples; }

  private:
    std::string m_name;
    std::vector<int16_t> m_samples;
    int m_channels;
    int m_sampleRate;
};

// Decodes a WAV or OGG file; the clip is named after the file without its folder and
// extension. On failure returns null and says why in `error`.
std::shared_ptr<const AudioClip> loadAudioClip(const std::string& filePath, std::string& error);

}  // namespace engine

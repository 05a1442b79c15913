#pragma once

#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Samples decoded on another thread, or what went wrong (naming the file).
struct DecodedSamples {
    std::vector<int16_t> pcm;
    std::string error;
};

// A sound decoded once into interleaved 16-bit PCM, shared by every source that plays it.
// A clip read from a file knows its format and length at once; its samples may still be
// decoding on another thread and arrive when first asked for.
class AudioClip {
  public:
    AudioClip(std::string name, std::vector<int16_t> samples, int channels, int sampleRate);
    AudioClip(std::string name, std::shared_future<DecodedSamples> samples, int64_t frames, int channels,
              int sampleRate);

    // A clip from float samples in [-1, 1] (tests, synthesis); null unless there are
    // samples, 1 or 2 channels, a positive rate and whole frames.
    static std::shared_ptr<const AudioClip> fromSamples(std::string name, const std::vector<float>& samples,
                                                        int channels, int sampleRate);

    const std::string& name() const { return m_name; }
    int channels() const { return m_channels; }
    int sampleRate() const { return m_sampleRate; }
    int64_t frameCount() const { return m_frames; }
    double length() const { return static_cast<double>(frameCount()) / m_sampleRate; }
    // Waits for samples still decoding; a file that could not be decoded logs why, once, and
    // plays as silence of its length.
    const std::vector<int16_t>& samples() const;

  private:
    std::string m_name;
    mutable std::vector<int16_t> m_samples;
    mutable std::shared_future<DecodedSamples> m_pending;
    int64_t m_frames;
    int m_channels;
    int m_sampleRate;
};

// Decodes a WAV or OGG file; the clip is named after the file without its folder and
// extension. On failure returns null and says why in `error`.
std::shared_ptr<const AudioClip> loadAudioClip(const std::string& filePath, std::string& error);

}  // namespace engine

#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/log/log.h"

namespace audio_test {

// A silent mono clip of the given length.
inline std::shared_ptr<const engine::AudioClip> silentClip(double seconds, const std::string& name = "clip") {
    constexpr int kRate = 8000;
    return engine::AudioClip::fromSamples(name, std::vector<float>(static_cast<size_t>(seconds * kRate)), 1,
                                          kRate);
}

// Keeps the warnings logged while it lives.
class WarningCapture : public engine::log::Sink {
  public:
    WarningCapture() { engine::log::addSink(*this); }
    ~WarningCapture() override { engine::log::removeSink(*this); }
    void write(engine::log::Level level, std::string_view text) override {
        if (level == engine::log::Level::Warning) lines.emplace_back(text);
    }
    std::vector<std::string> lines;
};

}  // namespace audio_test

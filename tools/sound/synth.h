// Turns a parsed sound into mono samples and writes them as WAV.
#pragma once

#include <string>
#include <vector>

#include "tools/sound/sound_source.h"

namespace sound {

// Mono samples in [-1, 1], exactly length × sampleRate of them. Loops wrap the tails of
// late notes onto the start so the clip repeats without a click.
std::vector<float> render(const Sound& sound);

// 16-bit PCM WAV.
bool writeWav(const std::string& path, const std::vector<float>& samples, int sampleRate, std::string& error);

}  // namespace sound

#pragma once

#include <cstdint>

namespace engine {

// The one uniform random source of the game (xoshiro128**). Seed it for repeatable runs.
class Random {
  public:
    explicit Random(uint64_t seed = 0x5EED5EEDull) { setSeed(seed); }
    void setSeed(uint64_t seed);
    uint32_t nextU32();
    // [0, 1]
    float value();
    // [min, max], both ends included
    float range(float min, float max);
    // [min, maxExclusive); min when the range is empty
    int range(int min, int maxExclusive);

  private:
    uint32_t m_s[4];
};

// The game-wide source.
Random& random();

}  // namespace engine

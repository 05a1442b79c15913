/*
 * Generates the game's random numbers from four 32-bit words of state. setSeed fills them, nextU32
 * steps them, and the float and integer draws are built on that, so one seed gives one sequence.
 */
#include "engine/core/random.h"

namespace engine {
namespace {
uint32_t rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}
uint64_t splitmix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

void Random::setSeed(uint64_t seed) {
    // Each call advances seed, and splitmix never maps two states to one value, so a and b differ.
    // The state thus cannot be all zero, where the generator would stick.
    uint64_t a = splitmix(seed), b = splitmix(seed);
    m_s[0] = static_cast<uint32_t>(a);
    m_s[1] = static_cast<uint32_t>(a >> 32);
    m_s[2] = static_cast<uint32_t>(b);
    m_s[3] = static_cast<uint32_t>(b >> 32);
}

uint32_t Random::nextU32() {
    uint32_t result = rotl(m_s[1] * 5, 7) * 9;
    uint32_t t = m_s[1] << 9;
    m_s[2] ^= m_s[0];
    m_s[3] ^= m_s[1];
    m_s[1] ^= m_s[2];
    m_s[0] ^= m_s[3];
    m_s[2] ^= t;
    m_s[3] = rotl(m_s[3], 11);
    return result;
}

float Random::value() {
    // 24 bits fit a float exactly; the largest draw, 16777215 / 16777215, gives 1.
    return static_cast<float>(nextU32() >> 8) / static_cast<float>((1u << 24) - 1);
}

float Random::range(float min, float max) {
    return min + (max - min) * value();
}

int Random::range(int min, int maxExclusive) {
    // An empty range uses up no draw.
    if (maxExclusive <= min) return min;
    uint32_t span = static_cast<uint32_t>(maxExclusive - min);
    return min + static_cast<int>(nextU32() % span);
}

Random& random() {
    static Random source;
    return source;
}

}  // namespace engine

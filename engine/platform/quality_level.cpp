/*
 * Keeps the current quality level as an index into a fixed name table, with both setters holding
 * it inside the table.
 */
#include "engine/platform/quality_level.h"

#include <algorithm>

namespace engine {
namespace {
constexpr const char* kNames[] = {"Low", "Medium", "High"};
// Three names make the highest index 2; a level of 7 becomes 2 and -1 becomes 0.
constexpr int kHighest = static_cast<int>(std::size(kNames)) - 1;
int g_level = kHighest;
}  // namespace

std::span<const char* const> qualityLevelNames() {
    return kNames;
}
int qualityLevel() {
    return g_level;
}
const char* qualityLevelName(int level) {
    return kNames[std::clamp(level, 0, kHighest)];
}
void setQualityLevel(int level) {
    g_level = std::clamp(level, 0, kHighest);
}

bool setQualityLevel(std::string_view name) {
    for (int i = 0; i <= kHighest; ++i) {
        if (name != kNames[i]) continue;
        g_level = i;
        return true;
    }
    return false;
}

}  // namespace engine

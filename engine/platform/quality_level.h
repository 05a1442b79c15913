#pragma once

#include <span>
#include <string_view>

namespace engine {

// Named quality levels, lowest first; the game starts at the highest.
std::span<const char* const> qualityLevelNames();
int qualityLevel();
const char* qualityLevelName(int level);
// Out-of-range levels are brought into range.
void setQualityLevel(int level);
// False, changing nothing, for a name that is not a level.
bool setQualityLevel(std::string_view name);

}  // namespace engine

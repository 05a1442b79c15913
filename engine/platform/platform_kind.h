#pragma once

#include <optional>
#include <string_view>

namespace engine {

// Desktops count as Other.
enum class PlatformKind { Android, IOS, Other };

// The platform the game runs on, or the one it poses as.
PlatformKind platformKind();
// The platform the game really runs on.
PlatformKind detectedPlatformKind();
// Behave as on another platform, to try its paths on a desktop; nullopt stops posing.
void posePlatformKind(std::optional<PlatformKind> kind);
bool isMobilePlatform();

// "android", "ios" or "other".
const char* platformKindName(PlatformKind kind);
std::optional<PlatformKind> parsePlatformKind(std::string_view name);

}  // namespace engine

/*
 * Works out the platform from SDL's name for it and lets a posed kind stand in front of that
 * answer. platformKind() and isMobilePlatform() follow the pose, while detectedPlatformKind()
 * ignores it.
 */
#include "engine/platform/platform_kind.h"

#include <SDL.h>

namespace engine {
namespace {
std::optional<PlatformKind> g_posedKind;
}

PlatformKind detectedPlatformKind() {
    std::string_view name = SDL_GetPlatform();
    if (name == "Android") return PlatformKind::Android;
    if (name == "iOS") return PlatformKind::IOS;
    return PlatformKind::Other;
}

PlatformKind platformKind() {
    return g_posedKind ? *g_posedKind : detectedPlatformKind();
}

void posePlatformKind(std::optional<PlatformKind> kind) {
    g_posedKind = kind;
}

bool isMobilePlatform() {
    return platformKind() != PlatformKind::Other;
}

const char* platformKindName(PlatformKind kind) {
    switch (kind) {
        case PlatformKind::Android:
            return "android";
        case PlatformKind::IOS:
            return "ios";
        case PlatformKind::Other:
            return "other";
    }
    // Reached only by a value outside the enum, since each enumerator returns above.
    return "other";
}

std::optional<PlatformKind> parsePlatformKind(std::string_view name) {
    // Compares with the names platformKindName() gives, so the two stay in step; a new kind must
    // join this list.
    for (PlatformKind kind : {PlatformKind::Android, PlatformKind::IOS, PlatformKind::Other})
        if (name == platformKindName(kind)) return kind;
    return std::nullopt;
}

}  // namespace engine

/*
 * Supplies the build's version and one app identifier for the whole process, which has a default
 * until it is replaced.
 */
#include "engine/platform/app_identity.h"

namespace engine {
namespace {
std::string& identifier() {
    static std::string id = "com.sunnystreet.town";
    return id;
}
}  // namespace

const char* appVersion() {
    return SUNNY_VERSION;
}
const std::string& appIdentifier() {
    return identifier();
}
void setAppIdentifier(std::string id) {
    identifier() = std::move(id);
}

}  // namespace engine

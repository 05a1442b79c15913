// The bundle information a server answers with, as arbitrary bytes: read into a version and two
// addresses or refused with an error, never a crash, and never a version below one.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/promotion/more_apps_bundle_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MoreAppsInfo info;
    std::string error;
    const bool read = readMoreAppsInfo(std::string(reinterpret_cast<const char*>(data), size), info, error);
    if (read && (info.bundleversion < 1 || info.bundlepathios.empty() || info.bundlepathandroid.empty()))
        __builtin_trap();
    if (!read && error.empty()) __builtin_trap();
    return 0;
}

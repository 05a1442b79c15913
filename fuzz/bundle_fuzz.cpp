// A downloaded bundle as arbitrary bytes: the archive check, every entry read back, then the
// more-apps reader on what passed. Whatever arrives ends in units or an error, never a crash.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/bundle/bundle.h"
#include "game/promotion/more_apps_bundle_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto bundle =
        engine::BundleArchive::openBytes(std::string(reinterpret_cast<const char*>(data), size), error);
    if (!bundle) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    for (const std::string& name : bundle->entries()) {
        if (!engine::isSafeBundleEntryName(name)) __builtin_trap();
        std::string readError;
        bundle->read(name, readError);
    }
    std::vector<MoreAppsUnit> units;
    std::shared_ptr<const engine::SpriteSheet> pictures;
    if (!readMoreAppsBundle(*bundle, units, pictures, error) && error.empty()) __builtin_trap();
    return 0;
}

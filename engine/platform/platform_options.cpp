/*
 * Checks command-line options and passes their values on to the platform pose and the data folder
 * override. A value that is refused changes neither setting and leaves its reason in the error
 * text.
 */
#include "engine/platform/platform_options.h"

#include "engine/platform/data_folder.h"
#include "engine/platform/platform_kind.h"

namespace engine {

bool isPlatformOption(std::string_view option) {
    return option == "--platform" || option == "--data-dir";
}

bool applyPlatformOption(std::string_view option, std::string_view value, std::string& error) {
    if (option == "--platform") {
        std::optional<PlatformKind> kind = parsePlatformKind(value);
        if (!kind) {
            error = "--platform: \"" + std::string(value) + "\" is not one of android, ios, other";
            return false;
        }
        posePlatformKind(*kind);
        return true;
    }
    if (option == "--data-dir") {
        // An empty path would mean going back to the default folder, so it is refused here.
        if (value.empty()) {
            error = "--data-dir: needs a folder";
            return false;
        }
        setDataFolderOverride(std::filesystem::path(value));
        return true;
    }
    error = std::string(option) + ": not a platform option";
    return false;
}

}  // namespace engine

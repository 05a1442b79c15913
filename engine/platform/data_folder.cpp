/*
 * Chooses, makes and remembers the folder for the game's data, with subfolders for persistent and
 * cached files. dataFolder works it out on first use, from the override if there is one and
 * otherwise from the system, and remembers a failure as well as a path. setDataFolderOverride
 * clears both, so the next call starts again. Failures are logged and come back as an empty path,
 * which callers have to check for.
 */
#include "engine/platform/data_folder.h"

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <system_error>

#include "engine/log/log.h"
#include "engine/platform/platform_kind.h"

namespace engine {
namespace {

constexpr const char* kFolderName = "sunnystreet";

struct DataFolderState {
    std::filesystem::path overrideFolder;
    std::filesystem::path folder;  // resolved and made
    // Tells a failed attempt from one not yet made, as `folder` is empty in both cases.
    bool failed = false;
};

DataFolderState& state() {
    static DataFolderState s;
    return s;
}

// An unset variable and an empty one look the same to the caller. The view points into the
// environment itself, so it is meant to be used at once.
std::string_view environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::filesystem::path systemDataFolder() {
    // Phones keep each app's data in a place of the system's choosing.
    if (detectedPlatformKind() != PlatformKind::Other) {
        char* path = SDL_GetPrefPath("", kFolderName);
        // SDL returns null on failure, and its string has to be freed with SDL_free, so it is
        // copied into `folder` first.
        std::filesystem::path folder = path ? path : "";
        SDL_free(path);
        return folder;
    }
    return resolveDataFolder({}, environment("XDG_DATA_HOME"), environment("HOME"));
}

// Makes the folder and its parents; the folder itself is private to the user.
bool makePrivateFolder(const std::filesystem::path& folder, std::string& error) {
    std::error_code ec;
    // A folder that is already there is taken as it is, with its permissions unchanged.
    if (std::filesystem::is_directory(folder, ec)) return true;
    if (std::filesystem::exists(folder, ec)) {
        error = "it exists and is not a folder";
        return false;
    }
    std::filesystem::create_directories(folder, ec);
    if (!ec) {
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace, ec);
    }
    if (ec) error = ec.message();
    return !ec;
}

// The data folder, made; empty with the error logged when that fails.
std::filesystem::path makeDataFolder(const std::filesystem::path& overrideFolder) {
    std::filesystem::path folder =
        overrideFolder.empty() ? systemDataFolder() : resolveDataFolder(overrideFolder.string(), {}, {});
    std::string error = folder.empty() ? "neither XDG_DATA_HOME nor HOME is set; pass --data-dir DIR" : "";
    if (error.empty() && makePrivateFolder(folder, error)) return folder;
    log::error("No data folder", folder.empty() ? "" : " at " + folder.string(), ": ", error);
    return {};
}

std::filesystem::path subfolder(const char* name) {
    const std::filesystem::path& base = dataFolder();
    // dataFolder has already logged why there is no base.
    if (base.empty()) return {};
    std::filesystem::path folder = base / name;
    std::string error;
    if (makePrivateFolder(folder, error)) return folder;
    log::error("Cannot make the folder ", folder.string(), ": ", error);
    return {};
}

}  // namespace

std::filesystem::path resolveDataFolder(std::string_view overrideFolder, std::string_view xdgDataHome,
                                        std::string_view home) {
    if (!overrideFolder.empty()) {
        std::error_code ec;
        std::filesystem::path absolute = std::filesystem::absolute(overrideFolder, ec);
        // An override of "saves/../data" given in /home/user becomes /home/user/data. If the
        // absolute path cannot be found, the override is tidied as given.
        return (ec ? std::filesystem::path(overrideFolder) : absolute).lexically_normal();
    }
    // Relative values of XDG_DATA_HOME are invalid and ignored.
    if (!xdgDataHome.empty() && xdgDataHome.front() == '/')
        return std::filesystem::path(xdgDataHome) / kFolderName;
    // A HOME of /home/user gives /home/user/.local/share/sunnystreet.
    if (!home.empty()) return std::filesystem::path(home) / ".local" / "share" / kFolderName;
    return {};
}

const std::filesystem::path& dataFolder() {
    DataFolderState& s = state();
    // After a failure this neither tries nor logs again until a new override is set.
    if (s.folder.empty() && !s.failed) {
        s.folder = makeDataFolder(s.overrideFolder);
        s.failed = s.folder.empty();
    }
    return s.folder;
}

std::filesystem::path persistentFolder() {
    return subfolder("persistent");
}
std::filesystem::path cacheFolder() {
    return subfolder("cache");
}

// Paths handed out earlier by value still name the old folder, and nothing in it is moved.
void setDataFolderOverride(std::filesystem::path folder) {
    DataFolderState& s = state();
    s.overrideFolder = std::move(folder);
    s.folder.clear();
    s.failed = false;
}

}  // namespace engine

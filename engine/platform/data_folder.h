#pragma once

#include <filesystem>
#include <string_view>

namespace engine {

// Where the user's data folder would be: the override if given (made absolute), else
// $XDG_DATA_HOME/sunnystreet when that is an absolute path, else $HOME/.local/share/sunnystreet.
// Empty values count as unset; the result is empty when nothing gives a place.
std::filesystem::path resolveDataFolder(std::string_view overrideFolder, std::string_view xdgDataHome,
                                        std::string_view home);

// The user's data folder for prefs, logs, caches and the analytics sink, made on first use (0700).
// Empty, with an error logged once, when it cannot be found or made.
const std::filesystem::path& dataFolder();
// Folders under it for what must be kept and for what may be thrown away, made on first use.
std::filesystem::path persistentFolder();
std::filesystem::path cacheFolder();
// Puts the data folder elsewhere (--data-dir); an empty path goes back to the default.
void setDataFolderOverride(std::filesystem::path folder);

}  // namespace engine

#pragma once

// The art sources of an atlas as the art build sees them: its SVG files and its sprites.json.

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

namespace art_test {

inline const std::filesystem::path kArtDir = std::filesystem::path(SUNNY_SOURCE_DIR) / "assets/art";

// The names of the atlas's SVG sources, without their extension.
inline std::set<std::string> svgStems(const std::string& atlas) {
    std::set<std::string> stems;
    for (const auto& entry : std::filesystem::directory_iterator(kArtDir / atlas))
        if (entry.path().extension() == ".svg") stems.insert(entry.path().stem().string());
    return stems;
}

// The atlas's sprites.json, comments allowed; discarded (not an object) when it does not parse.
inline nlohmann::json spriteSettings(const std::string& atlas) {
    std::ifstream in(kArtDir / atlas / "sprites.json");
    return nlohmann::json::parse(in, nullptr, false, true);
}

}  // namespace art_test

#pragma once

#include <string>
#include <vector>

namespace sunny {

// Packs a more-apps bundle from its source folder: SOURCE/bundle.json (the bundle's manifest) and
// SOURCE/pictures/NAME.svg for every picture it names, rasterized and packed into one atlas.
// The bundle is checked by reading it back as the game does. Problems come back one per line,
// naming the file; nothing is written then.
std::vector<std::string> packMoreAppsBundle(const std::string& sourceFolder, const std::string& outFile);

}  // namespace sunny

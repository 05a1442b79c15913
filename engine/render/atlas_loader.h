#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/sprite.h"

namespace engine {

// One atlas as loaded: the picture and its named regions.
struct SpriteSheet {
    std::shared_ptr<Atlas> atlas;
    std::vector<std::shared_ptr<const Sprite>> sprites;
    std::shared_ptr<const Sprite> find(const std::string& spriteName) const;
};

// Atlas descriptions are JSON:
//   {"image": "town.png", "pixelsPerUnit": 100,
//    "sprites": [{"name": "tree", "rect": [x, y, w, h], "pivot": [0.5, 0], "border": [l, b, r, t],
//                 "pixelsPerUnit": 100}]}
// rect is in PNG pixels from the top left; pivot, border and pixelsPerUnit are optional.
// `where` names the source in error messages. The atlas image must already be filled.
bool parseAtlasDescription(const std::string& jsonText, const std::string& where, SpriteSheet& sheet,
                           std::string& error);

// Reads <name>.json and the PNG it names beside it; pixels become premultiplied alpha.
std::shared_ptr<const SpriteSheet> loadAtlas(const std::string& jsonPath, std::string& error);

// The same from a description and PNG bytes in memory (a downloaded bundle's atlas); `where`
// names them in errors.
std::shared_ptr<const SpriteSheet> loadAtlasFromMemory(const std::string& name, const std::string& jsonText,
                                                       const std::string& pngBytes, const std::string& where,
                                                       std::string& error);

// "atlasName/spriteName" from the atlas folder; each atlas is read once and kept. Its pixels
// are decoded on another thread; drawing (Image::waitForPixels) takes them when first needed.
std::shared_ptr<const Sprite> loadSprite(const std::string& resourcePath, std::string& error);
void setAtlasDirectory(const std::string& directory);
const std::string& atlasDirectory();
void clearAtlasCache();
// Pixel bytes of the atlases loaded and kept.
size_t atlasCacheBytes();

}  // namespace engine

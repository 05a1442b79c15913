/*
 * Builds sprite sheets from a JSON description and a PNG, and finds single sprites in them by
 * "atlas/sprite" path. loadAtlas() and loadAtlasFromMemory() decode the pixels before returning,
 * while loadSprite() reads just the image size at first and leaves decoding to another thread.
 * Each route sets up the atlas and its size before parseAtlasDescription() runs, because sprite
 * rects are checked and turned into UVs against that size. Sheets loaded through loadSprite() stay
 * in a cache by atlas name until it is cleared or the atlas directory changes.
 */
#include "engine/render/atlas_loader.h"

#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/render/png_file.h"
#include "engine/resources/resources.h"

namespace engine {
namespace {

using nlohmann::json;

// A static inside a function is built on first call, so it is ready even for code that runs during
// static initialisation.
std::string& atlasDirectoryStorage() {
    static std::string dir = std::string(SUNNY_GENERATED_DIR) + "/atlases";
    return dir;
}

std::map<std::string, std::shared_ptr<const SpriteSheet>>& atlasCache() {
    static std::map<std::string, std::shared_ptr<const SpriteSheet>> cache;
    return cache;
}

// The count must match exactly. On failure some of the output may already be written, so callers
// give up on the sprite instead of using it.
bool readNumbers(const json& node, size_t count, float* out) {
    if (!node.is_array() || node.size() != count) return false;
    for (size_t i = 0; i < count; ++i) {
        if (!node[i].is_number()) return false;
        out[i] = node[i].get<float>();
    }
    return true;
}

// On the raw bytes: unoptimised and sanitized builds would otherwise make a call per byte, and a
// town's atlases are some 14 million pixels.
void premultiply(Image& image) {
    uint8_t* pixel = image.rgba.data();
    // Dividing by 4 and multiplying back drops a trailing partial pixel, so the loop meets its end
    // pointer exactly.
    uint8_t* const end = pixel + image.rgba.size() / 4 * 4;
    for (; pixel != end; pixel += 4) {
        const unsigned alpha = pixel[3];
        // Adding 127 rounds to the nearest value: 150 at alpha 90 gives 13627 / 255 = 53, where
        // plain division of 13500 would give 52. Alpha 255 leaves a colour as it is and alpha 0
        // makes it 0. Running this twice on an image would darken it.
        for (int channel = 0; channel < 3; ++channel)
            pixel[channel] = static_cast<uint8_t>((pixel[channel] * alpha + 127) / 255);
    }
}

// Checks one sprite entry and fills in the sprite, stopping at the first problem with a message
// that says where it is. The sprite may be half filled on failure, so the caller must drop it.
bool readSprite(const json& node, const std::string& where, float defaultPixelsPerUnit, const Image& image,
                Sprite& sprite, std::string& error) {
    auto fail = [&](const std::string& what) {
        error = where + ": " + what;
        return false;
    };
    if (!node.is_object()) return fail("is not an object");
    auto name = node.find("name");
    if (name == node.end() || !name->is_string() || name->get<std::string>().empty())
        return fail("needs a \"name\" string");
    sprite.name = name->get<std::string>();
    const std::string at = "sprite \"" + sprite.name + "\"";
    float rect[4];
    auto rectNode = node.find("rect");
    if (rectNode == node.end() || !readNumbers(*rectNode, 4, rect))
        return fail(at + " needs \"rect\": [x, y, width, height]");
    if (rect[2] <= 0 || rect[3] <= 0) return fail(at + " has an empty rect");
    // Touching the edge is allowed: in a 256 pixel wide image, x 192 with width 64 ends at 256 and
    // passes. Since the size is positive, passing also proves the image is not empty, which the
    // divisions by its width and height below rely on.
    if (rect[0] < 0 || rect[1] < 0 || rect[0] + rect[2] > image.width || rect[1] + rect[3] > image.height)
        return fail(at + " rect lies outside the " + std::to_string(image.width) + "x" +
                    std::to_string(image.height) + " image");
    // A missing pivot means the centre. A given one is not held to 0..1, so it may lie outside the
    // sprite.
    float pivot[2] = {0.5f, 0.5f};
    if (auto p = node.find("pivot"); p != node.end() && !readNumbers(*p, 2, pivot))
        return fail(at + " \"pivot\" must be [x, y]");
    float border[4] = {0, 0, 0, 0};
    if (auto b = node.find("border"); b != node.end()) {
        if (!readNumbers(*b, 4, border)) return fail(at + " \"border\" must be [left, bottom, right, top]");
        // Opposite borders may meet but not overlap: left 10 and right 22 just fit a rect 32 wide.
        // This needs the rect checked first.
        if (border[0] < 0 || border[1] < 0 || border[2] < 0 || border[3] < 0 ||
            border[0] + border[2] > rect[2] || border[1] + border[3] > rect[3])
            return fail(at + " border does not fit inside its rect");
    }
    sprite.pixelsPerUnit = defaultPixelsPerUnit;
    if (auto ppu = node.find("pixelsPerUnit"); ppu != node.end()) {
        if (!ppu->is_number() || ppu->get<float>() <= 0)
            return fail(at + " \"pixelsPerUnit\" must be positive");
        sprite.pixelsPerUnit = ppu->get<float>();
    }
    // The file counts rows from the top; our UVs have v up.
    float w = static_cast<float>(image.width), h = static_cast<float>(image.height);
    // In a 256x128 image, rect [64, 32, 64, 32] gives u 0.25 to 0.5 and v 0.5 to 0.75. The bottom
    // edge, row 64 from the top, becomes v0, and the top edge, row 32, becomes v1.
    sprite.u0 = rect[0] / w;
    sprite.u1 = (rect[0] + rect[2]) / w;
    sprite.v0 = 1 - (rect[1] + rect[3]) / h;
    sprite.v1 = 1 - rect[1] / h;
    sprite.pixelSize = {rect[2], rect[3]};
    sprite.pivot = {pivot[0], pivot[1]};
    sprite.border = {border[0], border[1], border[2], border[3]};
    return true;
}

}  // namespace

// A linear search by exact name; the caller shares ownership of the sprite it gets.
std::shared_ptr<const Sprite> SpriteSheet::find(const std::string& spriteName) const {
    for (const auto& s : sprites)
        if (s->name == spriteName) return s;
    return nullptr;
}

// Needs sheet.atlas set, with the image's width and height known; the pixels themselves are not
// read. The sheet's sprites are replaced only when the whole description is good, so a failure
// leaves them as they were.
bool parseAtlasDescription(const std::string& jsonText, const std::string& where, SpriteSheet& sheet,
                           std::string& error) {
    json doc;
    try {
        // The last argument lets the description contain comments, which plain JSON forbids.
        doc = json::parse(jsonText, nullptr, true, true);
    } catch (const json::parse_error& e) {
        error = where + ": not valid JSON (at byte " + std::to_string(e.byte) + ")";
        return false;
    } catch (const json::out_of_range&) {
        // The reader throws this one for a number past any range; a downloaded atlas may hold one.
        error = where + ": not valid JSON (a number too large to read)";
        return false;
    }
    if (!doc.is_object()) {
        error = where + ": the description must be a JSON object";
        return false;
    }
    // The sheet's own value is the default for its sprites, and 100 is used when the sheet gives
    // none.
    float pixelsPerUnit = 100;
    if (auto ppu = doc.find("pixelsPerUnit"); ppu != doc.end()) {
        if (!ppu->is_number() || ppu->get<float>() <= 0) {
            error = where + ": \"pixelsPerUnit\" must be positive";
            return false;
        }
        pixelsPerUnit = ppu->get<float>();
    }
    auto list = doc.find("sprites");
    if (list == doc.end() || !list->is_array()) {
        error = where + ": needs a \"sprites\" array";
        return false;
    }
    std::vector<std::shared_ptr<const Sprite>> sprites;
    for (size_t i = 0; i < list->size(); ++i) {
        auto sprite = std::make_shared<Sprite>();
        // Each sprite shares ownership of the atlas, so the atlas outlives the sheet while a
        // sprite is still held.
        sprite->atlas = sheet.atlas;
        std::string at = where + ": sprites[" + std::to_string(i) + "]";
        if (!readSprite((*list)[i], at, pixelsPerUnit, sheet.atlas->image, *sprite, error)) return false;
        // Lookup is by name and returns the first match, so a second sprite of the same name could
        // never be found.
        for (const auto& other : sprites)
            if (other->name == sprite->name) {
                error = at + ": sprite \"" + sprite->name + "\" is named twice";
                return false;
            }
        sprites.push_back(std::move(sprite));
    }
    sheet.sprites = std::move(sprites);
    return true;
}

namespace {

enum class Pixels { Now, InBackground };

// The PNG's premultiplied pixels, for an atlas whose size was read from the same file.
DecodedPixels decode(const std::string& pngPath, const std::string& jsonPath, int width, int height) {
    Image image;
    std::string error;
    if (!readPng(pngPath, image, error))
        return {{}, jsonPath + ": atlas image " + error + "; its sprites draw as nothing"};
    // The sprites were checked against the size read earlier. A file swapped in between could hold
    // fewer pixels than that size promises, so its pixels are not handed over.
    if (image.width != width || image.height != height)
        return {{},
                jsonPath + ": atlas image " + pngPath +
                    " changed size while loading; its sprites draw as nothing"};
    premultiply(image);
    return {std::move(image.rgba), {}};
}

std::shared_ptr<const SpriteSheet> readAtlas(const std::string& jsonPath, Pixels pixels, std::string& error) {
    std::ifstream in(jsonPath, std::ios::binary);
    if (!in) {
        error = jsonPath + ": cannot open atlas description";
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    // This parse is there to find the image name and does not report bad JSON. A text that is no
    // object skips the image steps and reaches parseAtlasDescription(), which refuses it with a
    // proper message.
    json doc = json::parse(text.str(), nullptr, false, true);
    auto imageName = doc.is_object() ? doc.find("image") : doc.end();
    if (doc.is_object() && (imageName == doc.end() || !imageName->is_string())) {
        error = jsonPath + ": needs an \"image\" file name";
        return nullptr;
    }
    auto sheet = std::make_shared<SpriteSheet>();
    auto atlas = std::make_shared<Atlas>();
    sheet->atlas = atlas;
    atlas->name = std::filesystem::path(jsonPath).stem().string();
    std::string pngPath;
    if (doc.is_object()) {
        // The image name is taken relative to the folder of the description.
        pngPath = (std::filesystem::path(jsonPath).parent_path() / imageName->get<std::string>()).string();
        bool read = pixels == Pixels::Now
                        ? readPng(pngPath, atlas->image, error)
                        : readPngSize(pngPath, atlas->image.width, atlas->image.height, error);
        if (!read) {
            error = jsonPath + ": atlas image " + error;
            return nullptr;
        }
        if (pixels == Pixels::Now) premultiply(atlas->image);
    }
    if (!parseAtlasDescription(text.str(), jsonPath, *sheet, error)) return nullptr;
    // Sizes are all the sprites need now; the pixels are wanted only once something is drawn.
    if (pixels == Pixels::InBackground && !pngPath.empty()) {
        const int width = atlas->image.width, height = atlas->image.height;
        // The task gets its own copies of the paths and sizes, so it does not depend on this
        // call's variables. Errors found there come back with the result, since this function has
        // returned by then. Releasing the last hold on an unfinished task waits for it to end.
        atlas->image.pendingPixels =
            std::async(std::launch::async, decode, pngPath, jsonPath, width, height).share();
    }
    return sheet;
}

}  // namespace

std::shared_ptr<const SpriteSheet> loadAtlas(const std::string& jsonPath, std::string& error) {
    return readAtlas(jsonPath, Pixels::Now, error);
}

std::shared_ptr<const SpriteSheet> loadAtlasFromMemory(const std::string& name, const std::string& jsonText,
                                                       const std::string& pngBytes, const std::string& where,
                                                       std::string& error) {
    auto sheet = std::make_shared<SpriteSheet>();
    sheet->atlas = std::make_shared<Atlas>();
    sheet->atlas->name = name;
    // Decoding comes first because the description is checked against the image size.
    if (!readPngBytes(pngBytes, where, sheet->atlas->image, error)) return nullptr;
    premultiply(sheet->atlas->image);
    if (!parseAtlasDescription(jsonText, where, *sheet, error)) return nullptr;
    return sheet;
}

std::shared_ptr<const Sprite> loadSprite(const std::string& resourcePath, std::string& error) {
    auto slash = resourcePath.find('/');
    // The first slash divides the path, so "town/shop/door" means sprite "shop/door" in atlas
    // "town". Both parts must have at least one character.
    if (slash == std::string::npos || slash == 0 || slash + 1 == resourcePath.size()) {
        error = "sprite path \"" + resourcePath + "\" must be \"atlasName/spriteName\"";
        return nullptr;
    }
    std::string atlasName = resourcePath.substr(0, slash);
    std::string spriteName = resourcePath.substr(slash + 1);
    auto& cache = atlasCache();
    auto found = cache.find(atlasName);
    if (found == cache.end()) {
        // Decoding a big atlas takes longer than a frame: it happens beside the game.
        auto sheet = readAtlas(atlasDirectory() + "/" + atlasName + ".json", Pixels::InBackground, error);
        // A failed load is not cached, so the next request for this atlas reads the files again.
        if (!sheet) return nullptr;
        found = cache.emplace(atlasName, std::move(sheet)).first;
    }
    if (auto sprite = found->second->find(spriteName)) return sprite;
    error = "sprite \"" + spriteName + "\" is not in atlas \"" + atlasName + "\"";
    return nullptr;
}

void setAtlasDirectory(const std::string& directory) {
    atlasDirectoryStorage() = directory;
    // Cached sheets are known by atlas name alone, so one from the old directory would otherwise
    // answer for the new one.
    clearAtlasCache();
}
const std::string& atlasDirectory() {
    return atlasDirectoryStorage();
}
void clearAtlasCache() {
    // Sprites already handed out stay valid through their shared pointers; later requests load the
    // atlas again.
    atlasCache().clear();
}
size_t atlasCacheBytes() {
    size_t bytes = 0;
    for (const auto& [name, sheet] : atlasCache()) {
        // Background pixels must have arrived before their bytes can be counted, so this call can
        // block on a decode.
        sheet->atlas->image.waitForPixels();
        bytes += sheet->atlas->image.rgba.size();
    }
    return bytes;
}

}  // namespace engine

namespace engine {
namespace {
// Sprites are named "atlas/sprite", not by a file of their own.
const bool kSpriteLoader = [] {
    Resources::registerLoaderByPath<Sprite>(
        [](std::string_view path, std::string& error) { return loadSprite(std::string(path), error); });
    return true;
}();
}  // namespace
}  // namespace engine

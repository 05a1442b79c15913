/*
 * Turns a manifest and a folder of SVG pictures into one zip holding the manifest, an atlas image
 * and a JSON list of where the pictures lie in it. packMoreAppsBundle drives the stages in order:
 * check names, rasterize, pack, write, read back. The helpers before it report failure through a
 * shared error string, which it gathers into a list of problems. Later stages run just while that
 * list is empty, so a failed stage still reaches the cleanup. The zip is built under a temporary
 * name and takes the target's name last.
 */
#include "app/bundle_packer.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/bundle/bundle.h"
#include "engine/render/png_file.h"
#include "engine/resources/resources.h"
#include "game/promotion/more_apps_bundle_format.h"
#include "tools/art/atlas_packer.h"

extern char** environ;

namespace sunny {
namespace fs = std::filesystem;

namespace {

constexpr int kPicturePixelsPerUnit = 100;
constexpr int kMaxAtlasSide = 2048;

// A name becomes part of a file path and is written into JSON without escaping, so dots, slashes,
// quotes and spaces are refused: "icon_2" passes, "../icon" does not. The cast to unsigned char is
// needed because isalnum is undefined for negative values.
bool isPlainName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
    return true;
}

// rsvg-convert run directly (no shell), so no name in the source can become a command.
bool rasterize(const fs::path& svg, const fs::path& png, std::string& error) {
    // argv wants writable char pointers, so the arguments live in local strings that outlast the
    // spawn call.
    std::string in = svg.string(), out = png.string();
    std::string tool = "rsvg-convert", format = "--format=png", output = "--output=" + out;
    char* argv[] = {tool.data(), format.data(), output.data(), in.data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, "rsvg-convert", nullptr, nullptr, argv, environ) != 0) {
        error = "rsvg-convert cannot be run (scripts/setup.sh installs it)";
        return false;
    }
    int status = 0;
    // Waiting here means the PNG is finished before the caller reads it, and the child is not left
    // as a zombie.
    waitpid(child, &status, 0);
    // The exit code has meaning only after a normal exit, so a child ended by a signal is tested
    // for first and counts as a failure too.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = svg.string() + ": not a picture rsvg-convert can draw";
        return false;
    }
    return true;
}

// A file that cannot be opened gives an empty string and no error, so the caller reads the atlas
// only after writePng has succeeded.
std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Builds the JSON by hand, with entries such as {"name": "icon", "rect": [0, 0, 64, 32]} for x, y,
// width and height. It relies on isPlainName having passed the names, since a quote in one would
// break the text.
std::string atlasDescription(const sunny_art::PackResult& packed) {
    std::string json =
        "{\"image\": \"atlas.png\", \"pixelsPerUnit\": " + std::to_string(kPicturePixelsPerUnit) +
        ", \"sprites\": [";
    for (size_t i = 0; i < packed.rects.size(); ++i) {
        const sunny_art::PackedRect& r = packed.rects[i];
        json += (i ? ", " : "") + std::string("{\"name\": \"") + r.name + "\", \"rect\": [" +
                std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + ", " +
                std::to_string(r.height) + "]}";
    }
    return json + "]}";
}

bool writeZip(const fs::path& file, const std::vector<std::pair<std::string, std::string>>& entries,
              std::string& error) {
    int code = 0;
    zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive) {
        error = file.string() + ": cannot be written";
        return false;
    }
    for (const auto& [name, bytes] : entries) {
        // The final 0 leaves the bytes owned by the caller. libzip reads them in zip_close, so
        // entries must stay alive and unchanged until then.
        zip_source_t* data = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        if (!data || zip_file_add(archive, name.c_str(), data, ZIP_FL_ENC_UTF_8) < 0) {
            // The archive takes over a source only when the add succeeds; after a failure it is
            // still ours to free. Freeing a null source does nothing.
            zip_source_free(data);
            zip_discard(archive);
            error = file.string() + ": cannot add " + name;
            return false;
        }
    }
    if (zip_close(archive) != 0) {
        // A failed zip_close leaves the archive open, so it has to be discarded to release it.
        zip_discard(archive);
        error = file.string() + ": cannot be written";
        return false;
    }
    return true;
}

}  // namespace

// An empty result means the new bundle is in place at outFile.
std::vector<std::string> packMoreAppsBundle(const std::string& sourceFolder, const std::string& outFile) {
    const fs::path source(sourceFolder);
    const fs::path manifestPath = source / "bundle.json";
    std::string error;
    auto manifest = engine::Resources::readText(manifestPath.string(), manifestPath.string(), error);
    std::vector<MoreAppsUnitSource> units;
    if (!manifest || !readMoreAppsManifest(*manifest, manifestPath.string(), units, error)) return {error};

    // A set, so a picture used by several units is drawn and packed once, and the packing order
    // follows the names, not the order of the manifest.
    std::set<std::string> pictureNames;
    std::vector<std::string> problems;
    for (const MoreAppsUnitSource& unit : units) {
        std::vector<std::string> names = unit.adPictureNames;
        names.push_back(unit.iconName);
        for (const std::string& name : names) {
            const fs::path svg = source / "pictures" / (name + ".svg");
            if (!isPlainName(name))
                problems.push_back(manifestPath.string() + ": unit \"" + unit.unit.id + "\": picture \"" +
                                   name + "\" must be a plain name (letters, digits, - and _)");
            else if (!fs::is_regular_file(svg))
                problems.push_back(manifestPath.string() + ": unit \"" + unit.unit.id + "\": no picture " +
                                   svg.string());
            else
                pictureNames.insert(name);
        }
    }
    // Name problems from all units are reported together, before any folder or file is created.
    if (!problems.empty()) return problems;

    // The process id keeps two packers running at the same time out of each other's scratch
    // folder.
    const fs::path scratch = fs::temp_directory_path() / ("sunny-pack-" + std::to_string(::getpid()));
    fs::create_directories(scratch);
    std::vector<sunny_art::PackInput> pictures;
    for (const std::string& name : pictureNames) {
        sunny_art::PackInput input{name, {}};
        const fs::path png = scratch / (name + ".png");
        // If drawing fails, the read is skipped and error keeps the drawing message. The loop goes
        // on, so one run reports every bad picture.
        if (!rasterize(source / "pictures" / (name + ".svg"), png, error) ||
            !engine::readPng(png.string(), input.image, error))
            problems.push_back(error);
        pictures.push_back(std::move(input));
    }
    sunny_art::PackResult packed;
    sunny_art::PackOptions options;
    options.maxSize = kMaxAtlasSide;
    if (problems.empty() && !sunny_art::packAtlas(pictures, options, packed, error))
        problems.push_back(error);
    const fs::path atlasPng = scratch / "atlas.png";
    if (problems.empty() && !engine::writePng(atlasPng.string(), packed.atlas, error))
        problems.push_back(error);

    const fs::path temporary = outFile + ".part";
    // The braces are evaluated only when there are no problems, so atlas.png is not read unless it
    // was written. The manifest goes in as the same text that was parsed above.
    if (problems.empty() && !writeZip(temporary,
                                      {{"manifest.json", *manifest},
                                       {"atlas.json", atlasDescription(packed)},
                                       {"atlas.png", readBytes(atlasPng)}},
                                      error))
        problems.push_back(error);
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
    if (!problems.empty()) {
        fs::remove(temporary, ignored);
        return problems;
    }

    // Read back as the game will, before it replaces anything.
    auto archive = engine::BundleArchive::openFile(temporary, error);
    std::vector<MoreAppsUnit> read;
    std::shared_ptr<const engine::SpriteSheet> sheet;
    if (!archive || !readMoreAppsBundle(*archive, read, sheet, error)) {
        fs::remove(temporary, ignored);
        return {outFile + ": the packed bundle does not read back: " + error};
    }
    // The temporary file lies in the same folder as outFile, so the rename stays on one file
    // system and replaces an older bundle in a single step. Here the error code does matter,
    // whatever its name says.
    fs::rename(temporary, outFile, ignored);
    if (ignored) return {outFile + ": cannot be written"};
    return {};
}

}  // namespace sunny

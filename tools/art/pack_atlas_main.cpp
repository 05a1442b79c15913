// Packs PNG pictures into one atlas PNG and its JSON description.
// usage: sunny_atlas_pack --out <dir> --name <atlas> [--meta sprites.json] [--padding N]
//        [--pixels-per-unit N] [--max-size N] picture.png...
// The optional meta file gives per-sprite pivots and borders: {"house": {"pivot": [0.5, 0]}}.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

#include "engine/render/png_file.h"
#include "tools/art/atlas_packer.h"

namespace {

int fail(const std::string& message) {
    std::cerr << "sunny_atlas_pack: " << message << "\n";
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string outDir, name, metaPath;
    float pixelsPerUnit = 100;
    sunny_art::PackOptions options;
    std::vector<std::string> pictures;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Takes the next argument and moves i onto it, so the loop's own ++i then steps past the
        // value. A flag in last place gets an empty string, which the check after the loop refuses
        // for --out and --name.
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (arg == "--out")
            outDir = value();
        else if (arg == "--name")
            name = value();
        else if (arg == "--meta")
            metaPath = value();
        else if (arg == "--padding")
            options.padding = std::stoi(value());
        else if (arg == "--max-size")
            options.maxSize = std::stoi(value());
        else if (arg == "--pixels-per-unit")
            pixelsPerUnit = std::stof(value());
        else
            pictures.push_back(arg);
    }
    if (outDir.empty() || name.empty() || pictures.empty()) return fail("needs --out, --name and pictures");

    // An empty object stands for no settings, so the lookup by sprite name below works the same
    // without --meta.
    nlohmann::json meta = nlohmann::json::object();
    if (!metaPath.empty()) {
        std::ifstream in(metaPath);
        // Comments are allowed and exceptions are off: broken text, or a file that did not open,
        // gives a discarded value, which is_object() then refuses.
        meta = nlohmann::json::parse(in, nullptr, false, true);
        if (!meta.is_object()) return fail(metaPath + ": not a JSON object of sprite settings");
    }

    std::vector<sunny_art::PackInput> inputs;
    for (const std::string& path : pictures) {
        sunny_art::PackInput in;
        // "art/house.png" becomes "house", the key under which the meta file's settings are looked
        // up.
        in.name = std::filesystem::path(path).stem().string();
        std::string error;
        if (!engine::readPng(path, in.image, error)) return fail(error);
        inputs.push_back(std::move(in));
    }
    sunny_art::PackResult packed;
    std::string error;
    if (!sunny_art::packAtlas(inputs, options, packed, error)) return fail(name + ": " + error);

    // Comes after the packing, so pictures that do not fit leave the output directory untouched.
    std::filesystem::create_directories(outDir);
    const std::string pngName = name + ".png";
    if (!engine::writePng(outDir + "/" + pngName, packed.atlas, error)) return fail(error);
    nlohmann::json sprites = nlohmann::json::array();
    for (const sunny_art::PackedRect& r : packed.rects) {
        nlohmann::json s = {{"name", r.name}, {"rect", {r.x, r.y, r.width, r.height}}};
        // A sprite without an object in the meta file keeps just its name and rect. The three keys
        // are copied as they stand, with no check of their shape.
        if (auto m = meta.find(r.name); m != meta.end() && m->is_object())
            for (const char* key : {"pivot", "border", "pixelsPerUnit"})
                if (m->contains(key)) s[key] = (*m)[key];
        sprites.push_back(std::move(s));
    }
    nlohmann::json doc = {{"image", pngName}, {"pixelsPerUnit", pixelsPerUnit}, {"sprites", sprites}};
    std::ofstream out(outDir + "/" + name + ".json");
    out << doc.dump(2) << "\n";
    // A file that failed to open is noticed here too, as its stream stays in the failed state
    // through the write.
    if (!out) return fail(outDir + "/" + name + ".json: cannot write");
    return 0;
}

// A downloaded bundle as arbitrary bytes. Inputs starting with 'Z' are whole archives: the
// archive check, every entry read back, then the more-apps reader on what passed. Any other input
// is a manifest and an atlas description (split at the first NUL) packed into a good archive with
// a small picture, so the fuzzer reaches the readers behind the zip checks. Whatever arrives ends
// in units or an error, never a crash.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/bundle/bundle.h"
#include "engine/render/png_file.h"
#include "game/promotion/more_apps_bundle_format.h"
#include "support/zip_maker.h"

namespace {

std::string g_picture;  // an 8x4 PNG

void readBundle(std::string bytes) {
    std::string error;
    auto bundle = engine::BundleArchive::openBytes(std::move(bytes), error);
    if (!bundle) {
        if (error.empty()) __builtin_trap();
        return;
    }
    for (const std::string& name : bundle->entries()) {
        if (!engine::isSafeBundleEntryName(name)) __builtin_trap();
        std::string readError;
        bundle->read(name, readError);
    }
    std::vector<MoreAppsUnit> units;
    std::shared_ptr<const engine::SpriteSheet> pictures;
    if (!readMoreAppsBundle(*bundle, units, pictures, error) && error.empty()) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Image image;
    image.width = 8;
    image.height = 4;
    image.rgba.assign(8 * 4 * 4, 200);
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("sunny-bundle-fuzz-" + std::to_string(getpid()) + ".png");
    std::string error;
    if (!engine::writePng(file.string(), image, error)) __builtin_trap();
    std::ifstream in(file, std::ios::binary);
    g_picture.assign(std::istreambuf_iterator<char>(in), {});
    std::filesystem::remove(file);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    if (!input.empty() && input.front() == 'Z') {
        readBundle(std::string(input.substr(1)));
        return 0;
    }
    const size_t split = input.find('\0');
    const std::string_view manifest = input.substr(0, split);
    const std::string_view atlas =
        split == std::string_view::npos ? std::string_view() : input.substr(split + 1);
    readBundle(sunny_test::makeZip({{"manifest.json", std::string(manifest)},
                                    {"atlas.json", std::string(atlas)},
                                    {"atlas.png", g_picture}}));
    return 0;
}

/*
 * Fills an Options from the arguments in one pass from left to right, and can put an extra folder
 * in front of the resource roots. Parsing stops at the first bad argument and leaves the options
 * partly filled, so a caller must not use them after false. A repeated option overwrites its
 * earlier value, except that --check adds to its file list. The orientation is settled only after
 * the whole line is read.
 */
#include "app/options.h"

#include <charconv>
#include <cstring>
#include <filesystem>

#include "engine/resources/resources.h"

namespace sunny {
namespace {

// Each number must fill its side of the x completely: "1920x1080" passes, while "1920x1080p",
// "640x" and "1920 x1080" fail. Negative sizes parse but fall below the minimum of 16. The outputs
// may be written even when the answer is false.
bool parseSize(const std::string& text, int& w, int& h) {
    size_t x = text.find('x');
    if (x == std::string::npos) return false;
    auto first = std::from_chars(text.data(), text.data() + x, w);
    auto second = std::from_chars(text.data() + x + 1, text.data() + text.size(), h);
    return first.ec == std::errc() && first.ptr == text.data() + x && second.ec == std::errc() &&
           second.ptr == text.data() + text.size() && w >= 16 && h >= 16 && w <= 16384 && h <= 16384;
}

}  // namespace

// Written by hand, so a new option in parseOptions or a changed default in Options has to be
// repeated here.
std::string helpText() {
    return "Usage: sunnystreet [options]\n"
           "\n"
           "  --help               show this help\n"
           "  --headless           no window, no sound device, no GPU; the fixed 1/60 s clock\n"
           "  --automation         read game-driver commands (JSON lines) on standard input\n"
           "  --seed N             seed the random source (repeatable runs)\n"
           "  --size WxH           screen size in pixels (default 1920x1080)\n"
           "  --portrait           start in portrait (swaps the default size)\n"
           "  --fullscreen         start fullscreen (F11 toggles)\n"
           "  --data-dir DIR       where prefs, logs, caches and analytics go\n"
           "                       (default $XDG_DATA_HOME/sunnystreet, or\n"
           "                       ~/.local/share/sunnystreet when XDG_DATA_HOME is unset)\n"
           "  --platform NAME      pose as android, ios or other\n"
           "  --assets DIR         read content from DIR first, then the built-in assets\n"
           "  --bundle-url URL     ask URL for the more-apps bundle information (https, or http\n"
           "                       to this machine); else the data folder's settings.json\n"
           "                       {\"bundleInfoUrl\": URL}; with neither, none is asked\n"
           "  --scene PATH         start this scene instead of the boot scene\n"
           "  --frames N           headless: run N frames, then exit\n"
           "  --check FILE...      validate scene, prefab, data and clip files; exit 1 on problems\n"
           "  --pack-bundle SRC_DIR OUT_FILE\n"
           "                       pack a more-apps bundle from its source folder (bundle.json\n"
           "                       and pictures/*.svg); exit 1 on problems\n";
}

bool parseOptions(int argc, char** argv, Options& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Takes the next argument whatever it looks like and moves i past it, so the loop does not
        // read it as an option. In "--seed --headless" the second word becomes the seed's text and
        // is refused as a number.
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            into = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--help" || arg == "-h")
            out.help = true;
        else if (arg == "--headless")
            out.headless = true;
        else if (arg == "--automation")
            out.automation = true;
        else if (arg == "--fullscreen")
            out.fullscreen = true;
        else if (arg == "--portrait")
            out.portrait = true;
        else if (arg == "--seed") {
            if (!value(v)) return false;
            auto r = std::from_chars(v.data(), v.data() + v.size(), out.seed);
            // The end pointer catches trailing text such as "12a", and the error code catches
            // numbers too large for the type. The seed is unsigned, so "-1" is refused too.
            if (r.ec != std::errc() || r.ptr != v.data() + v.size()) {
                error = "--seed takes a whole number, not \"" + v + "\"";
                return false;
            }
            out.seedSet = true;
        } else if (arg == "--size") {
            if (!value(v)) return false;
            if (!parseSize(v, out.width, out.height)) {
                error = "--size takes WIDTHxHEIGHT in pixels (16 to 16384), not \"" + v + "\"";
                return false;
            }
        } else if (arg == "--frames") {
            if (!value(v)) return false;
            auto r = std::from_chars(v.data(), v.data() + v.size(), out.frames);
            // Zero is accepted, but negative counts are not, because -1 is the default that stands
            // for no limit.
            if (r.ec != std::errc() || r.ptr != v.data() + v.size() || out.frames < 0) {
                error = "--frames takes a whole number, not \"" + v + "\"";
                return false;
            }
        } else if (arg == "--data-dir") {
            if (!value(out.dataDir)) return false;
        } else if (arg == "--bundle-url") {
            if (!value(out.bundleUrl)) return false;
        } else if (arg == "--assets") {
            if (!value(out.assetsDir)) return false;
        } else if (arg == "--scene") {
            if (!value(out.scene)) return false;
        } else if (arg == "--platform") {
            if (!value(out.platform)) return false;
            if (out.platform != "android" && out.platform != "ios" && out.platform != "other") {
                error = "--platform takes android, ios or other, not \"" + out.platform + "\"";
                return false;
            }
        } else if (arg == "--pack-bundle") {
            // Reads two values in order, the source and then the output; the second is not read
            // when the first is missing.
            if (!value(out.packBundleSource) || !value(out.packBundleOut)) return false;
        } else if (arg == "--check") {
            out.check = true;
            // Files run up to the next argument that starts with two dashes: "--check a.json
            // b.json --headless" checks two files. A name with a single dash counts as a file.
            while (i + 1 < argc && std::strncmp(argv[i + 1], "--", 2) != 0)
                out.checkFiles.push_back(argv[++i]);
            if (out.checkFiles.empty()) {
                error = "--check needs at least one file";
                return false;
            }
        } else {
            error = "unknown option \"" + arg + "\" (see --help)";
            return false;
        }
    }
    // Waits until the loop is over, so --portrait works before or after --size. The default
    // 1920x1080 becomes 1080x1920, while a size such as 600x800 is already upright and stays.
    if (out.portrait && out.width > out.height) std::swap(out.width, out.height);
    return true;
}

bool useAssetsFolder(const std::string& dir, std::string& error) {
    if (dir.empty()) return true;
    std::error_code ec;
    // With an error code a path that is missing or cannot be examined gives false instead of
    // throwing.
    if (!std::filesystem::is_directory(dir, ec)) {
        error = "--assets takes a folder, and \"" + dir + "\" is not one";
        return false;
    }
    std::vector<std::string> roots = engine::Resources::roots();
    // Stored as an absolute path, so a later change of working directory does not move it. The
    // present roots are copied first because setRoots is given the whole list.
    roots.insert(roots.begin(), std::filesystem::absolute(dir, ec).lexically_normal().string());
    engine::Resources::setRoots(std::move(roots));
    return true;
}

}  // namespace sunny

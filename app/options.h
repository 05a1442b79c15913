#pragma once

#include <string>
#include <vector>

namespace sunny {

// What the command line asked for.
struct Options {
    bool help = false;
    bool headless = false;
    bool automation = false;
    bool fullscreen = false;
    bool portrait = false;
    unsigned long long seed = 0;
    bool seedSet = false;
    int width = 1920;
    int height = 1080;
    std::string dataDir;
    std::string platform;  // "android", "ios", "other"
    std::string assetsDir;
    std::string bundleUrl;  // where the more-apps bundle information is asked for
    std::string scene;      // a scene to start instead of the boot scene
    int frames = -1;        // headless without automation: frames to run, then exit
    std::vector<std::string> checkFiles;
    bool check = false;
    std::string packBundleSource, packBundleOut;  // --pack-bundle SRC_DIR OUT_FILE
};

// False with `error` set when the arguments are wrong.
bool parseOptions(int argc, char** argv, Options& out, std::string& error);
std::string helpText();
// With `dir` set, content is read from it first, then from the built-in asset folders; false
// with `error` when it is not a folder.
bool useAssetsFolder(const std::string& dir, std::string& error);

}  // namespace sunny

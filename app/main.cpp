/*
 * Reads the arguments and does one job: help, content check, bundle packing or the game, the first
 * that applies in that order. Exit code 2 means unusable arguments, 1 means problems found or a
 * failed run.
 */
#include <iostream>

#include "app/bundle_packer.h"
#include "app/game_host.h"
#include "app/options.h"
#include "engine/scene/scene.h"

int main(int argc, char** argv) {
    sunny::Options options;
    std::string error;
    if (!sunny::parseOptions(argc, argv, options, error)) {
        std::cerr << "sunnystreet: " << error << "\n";
        return 2;
    }
    if (options.help) {
        std::cout << sunny::helpText();
        return 0;
    }
    // Done before the jobs below, so that they start with the asset roots already changed.
    if (!sunny::useAssetsFolder(options.assetsDir, error)) {
        std::cerr << "sunnystreet: " << error << "\n";
        return 2;
    }
    if (options.check) {
        std::vector<std::string> problems = engine::checkContentFiles(options.checkFiles);
        // Problems are this job's result, so they go to standard output, unlike argument errors.
        for (const std::string& p : problems) std::cout << p << "\n";
        return problems.empty() ? 0 : 1;
    }
    if (!options.packBundleSource.empty()) {
        std::vector<std::string> problems =
            sunny::packMoreAppsBundle(options.packBundleSource, options.packBundleOut);
        for (const std::string& p : problems) std::cout << p << "\n";
        return problems.empty() ? 0 : 1;
    }
    sunny::GameHost host(options);
    return host.run();
}

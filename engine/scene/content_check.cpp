#include "engine/scene/content_check.h"

#include <filesystem>

#include "engine/core/runtime.h"
#include "engine/resources/resources.h"
#include "engine/scene/data_asset.h"
#include "engine/scene/scene_loader.h"

namespace engine {
namespace {

void checkOne(const std::string& file, std::vector<std::string>& problems) {
    std::string extension = std::filesystem::path(file).extension().string();
    if (extension != ".scene" && extension != ".prefab" && extension != ".asset") {
        problems.push_back(file + ": not a content file (.scene, .prefab or .asset)");
        return;
    }
    Runtime scratch;
    Scene& scene = scratch.createScene("Check", file);
    if (extension == ".scene") {
        auto errors = buildSceneFile(scene, file, file);
        problems.insert(problems.end(), errors.begin(), errors.end());
        return;
    }
    std::string error;
    auto text = Resources::readText(file, file, error);
    if (!text) {
        problems.push_back(error);
        return;
    }
    auto document = parseJson(*text, file, error);
    if (!document) {
        problems.push_back(error);
        return;
    }
    if (extension == ".prefab") {
        buildPrefab(scene, PrefabDocument{file, std::move(*document)}, problems);
    } else {
        readDataAsset(*document, file, nullptr, problems);
    }
}

}  // namespace

std::vector<std::string> checkContentFiles(const std::vector<std::string>& files) {
    std::vector<std::string> problems;
    for (const std::string& file : files) checkOne(file, problems);
    return problems;
}

}  // namespace engine

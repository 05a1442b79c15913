/*
 * Checks content files by running them through the loaders and collecting what those report.
 * checkContentFiles passes one shared list to checkOne, which picks a loader by extension and
 * appends to the list. Problems therefore come out in the order of the files, and a bad file does
 * not stop the next from being checked.
 */
#include "engine/scene/content_check.h"

#include <filesystem>

#include "engine/animation/animation_clip.h"
#include "engine/core/runtime.h"
#include "engine/log/log.h"
#include "engine/resources/resources.h"
#include "engine/scene/data_asset.h"
#include "engine/scene/scene_loader.h"

namespace engine {
namespace {

// What the loaders log as errors while a file is checked (a damaged clip, which the game lives
// with) is a problem of that file too.
class ErrorLines : public log::Sink {
  public:
    // Listens from construction to destruction, so its scope decides which log lines are caught.
    // The list is held by reference and must outlive it.
    explicit ErrorLines(std::vector<std::string>& into) : m_into(into) { log::addSink(*this); }
    ~ErrorLines() override { log::removeSink(*this); }
    void write(log::Level level, std::string_view text) override {
        if (level == log::Level::Error) m_into.emplace_back(text);
    }

  private:
    std::vector<std::string>& m_into;
};

void checkOne(const std::string& file, std::vector<std::string>& problems) {
    std::string extension = std::filesystem::path(file).extension().string();
    if (extension != ".scene" && extension != ".prefab" && extension != ".asset" && extension != ".anim") {
        problems.push_back(file + ": not a content file (.scene, .prefab, .asset or .anim)");
        return;
    }
    ErrorLines logged(problems);
    if (extension == ".anim") {
        std::string error;
        if (!loadAnimationClip(file, file, error)) problems.push_back(error);
        return;
    }
    // A new runtime for each file, so objects built for one are not around when the next is
    // checked.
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
        // With no expected type, whichever registered data asset type the file names is accepted.
        // The object is dropped; its problems are what counts here.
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

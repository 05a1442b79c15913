// Scene and prefab documents through the loader, with every engine and game component
// registered: whatever the file says, loading ends in a scene or in error lines, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/runtime.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene_loader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Prefabs named by instances come from the repository's own content.
    engine::Resources::setRoots({SUNNY_SOURCE_DIR "/assets"});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto document =
        engine::parseJson(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.scene", error);
    if (!document) return 0;
    engine::Runtime scratch;
    engine::Scene& scene = scratch.createScene("Fuzz", "fuzz");
    if (document->find("objects")) {
        engine::buildScene(scene, *document, "fuzz.scene");
    } else {
        std::vector<std::string> errors;
        engine::buildPrefab(scene, engine::PrefabDocument{"fuzz.prefab", std::move(*document)}, errors);
    }
    return 0;
}

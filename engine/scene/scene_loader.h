#pragma once

// Scene, prefab and data files are JSON with // and /* */ comments.
//
// A scene (.scene):   { "objects": [ OBJECT, ... ] }
// A prefab (.prefab): one OBJECT, the prefab's root.
// OBJECT:
//   { "name": "Door", "active": true, "layer": 0,            (layer 0..31; active and layer optional)
//     "transform": { "position": [x, y, z], "rotation": [x, y, z], "scale": [x, y, z] },
//                                                            (local; rotation in Euler degrees)
//     "components": [ { "type": "Counter", "enabled": true, "fields": { "count": 3 } } ],
//     "children": [ OBJECT, ... ] }
// A prefab instance, wherever an OBJECT may stand:
//   { "prefab": "prefabs/Shelf", "name": ..., "active": ..., "layer": ..., "transform": ...,
//     "overrides": { "Door": { "name": "BackDoor", "active": false, "layer": 3, "transform": {...},
//                              "components": { "Counter": { "count": 4 } } },
//                    ".": { ... the instance root ... } },
//     "components": [ ... added ... ], "children": [ ... added ... ] }
//   Override paths name objects inside the prefab as built (nested prefabs included); a component
//   override sets fields of the first component of that type there. Name, active, layer and transform
//   of the instance itself apply to the prefab's root; its name defaults to the prefab's.
// References: an object field holds a path of names from the scene root ("Street/Shop/Door"); in a
// prefab file paths start below the prefab root ("Door/Handle", "." for the root). A component field
// names an object and takes the component of the field's type on it. Overrides resolve references in
// the file they are written in. Empty string or null is an empty reference. Asset fields hold resource
// paths. Two siblings may share a name; a path takes the first.
//
// Loading is whole-or-nothing: every object is built into a scene that is not live, then fields are
// filled and references resolved. Any problem destroys what was built; every problem found comes
// back as "FILE:LINE: OBJECT-PATH: what is wrong".

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/scene/json_reader.h"

namespace engine {

// A parsed prefab file, shared through Resources::load<PrefabDocument>(path).
struct PrefabDocument {
    std::string file;  // for messages
    JsonValue root;
};

// A scene built a piece at a time, behind something that keeps playing: each piece is one of the
// scene file's objects with its components, a prefab instance whole. Once every object is built,
// fields are filled and checked; the result and the problems are those of building it at once.
// The scene must stay unlive and in place while it builds.
class SceneBuild {
  public:
    // Finds and reads a scene by resource path; a file that cannot be read is done at once, failed.
    SceneBuild(Scene& scene, std::string_view resourcePath);
    // Builds a document that outlives the build.
    SceneBuild(Scene& scene, const JsonValue& document, const std::string& file);
    ~SceneBuild();
    SceneBuild(const SceneBuild&) = delete;
    SceneBuild& operator=(const SceneBuild&) = delete;

    // Builds pieces until the deadline has passed, at least one; true once done.
    bool stepUntil(std::chrono::steady_clock::time_point deadline);
    void finish();
    bool isDone() const;
    bool failed() const { return !errors().empty(); }
    const std::vector<std::string>& errors() const;

  private:
    struct Work;
    void begin(Scene& scene, const JsonValue& document, const std::string& file);
    std::unique_ptr<Work> m_work;
};

// Builds a scene document's objects as roots of `scene`, which must not be live.
std::vector<std::string> buildScene(Scene& scene, const JsonValue& document, const std::string& file);
// Reads a scene file from disk and builds it; `file` names it in messages.
std::vector<std::string> buildSceneFile(Scene& scene, const std::string& filePath, const std::string& file);
// Finds a scene by resource path ("scenes/boot") and builds it.
std::vector<std::string> loadSceneResource(Scene& scene, std::string_view resourcePath);

// Builds a prefab as the last root of `scene` (not live): its root, or null with the problems.
SceneObject* buildPrefab(Scene& scene, const PrefabDocument& prefab, std::vector<std::string>& errors);

// A prefab made at run time: built in a staging scene, then moved under `parent` (local pose kept),
// or to the root of the active scene, which brings it to life. Null with the problems logged.
SceneObject* instantiatePrefab(std::string_view path, Transform* parent);

}  // namespace engine

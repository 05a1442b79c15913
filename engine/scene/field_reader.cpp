/*
 * Finds the objects that paths in content files name, and words field problems: fail adds to the
 * caller's list the line that describe gets from contentError.
 */
#include "engine/scene/field_reader.h"

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"

namespace engine {

SceneObject* ReferenceScope::find(std::string_view path) const {
    // A root takes precedence over the scene. Each pass looks up one name and drops it:
    // "Street/Door" finds Street, then Door below it. An empty path skips the loop and gives the
    // root.
    if (root) {
        if (path == ".") return root;
        SceneObject* object = root;
        while (object && !path.empty()) {
            size_t slash = path.find('/');
            object = object->findChild(path.substr(0, slash));
            path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        }
        return object;
    }
    return scene && !path.empty() ? scene->findByPath(path) : nullptr;
}

std::string contentError(const std::string& file, int line, const std::string& objectPath,
                         std::string_view what) {
    std::string out = file + ":" + std::to_string(line) + ": ";
    if (!objectPath.empty()) out += objectPath + ": ";
    out += what;
    return out;
}

std::string FieldReader::describe(const JsonValue& at, std::string_view what) const {
    return contentError(m_file, at.line, m_objectPath, m_field + ": " + std::string(what));
}

bool FieldReader::fail(const JsonValue& at, std::string_view what) {
    m_errors.push_back(describe(at, what));
    return false;
}

}  // namespace engine

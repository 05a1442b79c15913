#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/json_reader.h"

namespace engine {

class Scene;
class SceneObject;

// Where references in one file point: the roots of a scene, or the root of a prefab.
struct ReferenceScope {
    Scene* scene = nullptr;
    SceneObject* root = nullptr;

    bool allowsReferences() const { return scene || root; }
    // Object by a path of names ("Street/Door"); inside a prefab the path starts below its root
    // and "." is the root itself.
    SceneObject* find(std::string_view path) const;
};

// What a field value is read against: the file and object for messages, the reference scope,
// and the list that collects every problem.
class FieldReader {
  public:
    FieldReader(std::string file, std::string objectPath, std::string field, ReferenceScope scope,
                std::vector<std::string>& errors)
        : m_file(std::move(file)),
          m_objectPath(std::move(objectPath)),
          m_field(std::move(field)),
          m_scope(scope),
          m_errors(errors) {}

    // Records "FILE:LINE: OBJECT: "field" on Type: what" and returns false.
    bool fail(const JsonValue& at, std::string_view what);
    // The same line, for a problem the reader lives with (logged, not failing the file).
    std::string describe(const JsonValue& at, std::string_view what) const;
    const ReferenceScope& scope() const { return m_scope; }

  private:
    std::string m_file;
    std::string m_objectPath;
    std::string m_field;
    ReferenceScope m_scope;
    std::vector<std::string>& m_errors;
};

// "FILE:LINE: OBJECT: what", the one shape of every content problem.
std::string contentError(const std::string& file, int line, const std::string& objectPath,
                         std::string_view what);

}  // namespace engine

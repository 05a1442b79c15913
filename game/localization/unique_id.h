#pragma once

#include <string>

#include "engine/core/core.h"

// A lasting id for a scene object, saved with the scene; keyed labels and images without a key
// of their own use it as their key.
class UniqueID : public engine::Component {
    SUNNY_COMPONENT(UniqueID)
  public:
    UniqueID();
    const std::string& GUID() const { return guid; }
    void SetGUID(std::string newGuid) { guid = std::move(newGuid); }

    // A fresh id: 36 characters, lower-case hex in groups of 8-4-4-4-12, version 4.
    static std::string NewGUID();

    std::string guid;
};

namespace UniqueIDEx {
UniqueID& GetOrAddUniqueID(engine::SceneObject& object);
}  // namespace UniqueIDEx

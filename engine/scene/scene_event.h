#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/tracked.h"
#include "engine/scene/json_reader.h"

namespace engine {

// Calls set in a scene file: each names an object, a component type on it and an operation that
// type registers, with its argument. A button's action or a tap runs them in order.
//   "onTap": [ { "target": "HUD/Arrows", "component": "GameUIManager",
//                "operation": "OnTapChangeRoomButton", "argument": -1 } ]
struct SceneEventCall {
    Weak<Component> target;
    std::string operation;
    JsonValue argument;  // null: no argument
};

class SceneEvent {
  public:
    std::vector<SceneEventCall> calls;
    // Calls whose component is gone are skipped.
    void invoke() const;
    bool empty() const { return calls.empty(); }
};

}  // namespace engine

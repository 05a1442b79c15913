#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/scene/json_reader.h"

namespace engine {

// Reads a data-asset document ({"type": NAME, "fields": {...}}); `expected`, when given, is the
// type the caller wants. Null with every problem appended to `errors`.
std::shared_ptr<void> readDataAsset(const JsonValue& document, const std::string& file,
                                    const std::type_index* expected, std::vector<std::string>& errors);

}  // namespace engine

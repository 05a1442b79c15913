#pragma once

#include <string>

namespace engine {

// The version the build was made as ("0.1.0").
const char* appVersion();
// The store identifier of the app, a setting.
const std::string& appIdentifier();
void setAppIdentifier(std::string identifier);

}  // namespace engine

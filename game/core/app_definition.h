#pragma once

#include <string>

// The app's identifiers: its key in the more-apps catalogue, its display name and its store id.
struct AppDefinition {
    std::string appNameID;
    std::string appNameString;
    std::string appID;
};

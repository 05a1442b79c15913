#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct UrlRequest {
    std::string url;
    bool allowed = false;
};

// True for http, https, market and mailto URLs (scheme in any case) with something after the
// scheme and no spaces or control characters.
bool isOpenableUrl(std::string_view url);
// Hands an openable URL to the system's opener, never through a shell; others are refused with a
// log line. Every request is recorded. False when refused or when the system could not open it.
bool openUrl(std::string_view url);
// The requests since the last call, oldest first (the game driver's "urls").
std::vector<UrlRequest> takeUrlRequests();
// Records requests without opening anything (tests, automation).
void setUrlRecordOnly(bool recordOnly);

}  // namespace engine

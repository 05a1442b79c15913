/*
 * Checks URLs against a short list of schemes and passes the accepted ones to SDL. openUrl()
 * records each request first, then refuses it, stops there in record-only mode, or opens it. The
 * request list and the mode live in one shared state, and takeUrlRequests() empties the list but
 * leaves the mode alone.
 */
#include "engine/platform/url_opener.h"

#include <SDL.h>

#include <cctype>
#include <utility>

#include "engine/log/log.h"

namespace engine {
namespace {

struct UrlState {
    std::vector<UrlRequest> requests;
    bool recordOnly = false;
};

UrlState& state() {
    static UrlState s;
    return s;
}

bool sameLetters(std::string_view a, std::string_view b) {
    // The second text must already be lower case, as just the first is folded: "HTTPS" matches
    // "https".
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
    return true;
}

// Refused URLs may carry line breaks; the log shows them defused.
std::string printable(std::string_view url) {
    std::string out(url);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < ' ' || c == 0x7f) c = '?';
    return out;
}

}  // namespace

bool isOpenableUrl(std::string_view url) {
    for (char c : url) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u <= ' ' || u == 0x7f) return false;
    }
    size_t colon = url.find(':');
    // "mailto:" is refused here: its colon is at 6 and its size is 7, so nothing follows.
    if (colon == std::string_view::npos || colon + 1 == url.size()) return false;
    std::string_view scheme = url.substr(0, colon);
    for (const char* allowed : {"http", "https", "market", "mailto"})
        if (sameLetters(scheme, allowed)) return true;
    return false;
}

bool openUrl(std::string_view url) {
    UrlState& s = state();
    bool allowed = isOpenableUrl(url);
    s.requests.push_back({std::string(url), allowed});
    if (!allowed) {
        log::warning("Refused to open the URL \"", printable(url),
                     "\": only http, https, market and mailto are opened");
        return false;
    }
    if (s.recordOnly) return true;
    // SDL starts the system's opener directly with the URL as one argument.
    if (SDL_OpenURL(s.requests.back().url.c_str()) != 0) {
        log::error("Could not open the URL \"", url, "\": ", SDL_GetError());
        return false;
    }
    return true;
}

std::vector<UrlRequest> takeUrlRequests() {
    return std::exchange(state().requests, {});
}

void setUrlRecordOnly(bool recordOnly) {
    state().recordOnly = recordOnly;
}

}  // namespace engine

/*
 * Decides whether a URL may be fetched by letting libcurl parse it and then judging the lowercased
 * scheme and host. An empty text, a failed parse or a missing host is refused before the scheme is
 * looked at.
 */
#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/web/web.h"

namespace engine {
namespace {

std::string lower(std::string text) {
    // Taken as unsigned char because tolower is undefined for negative values other than EOF.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string urlPart(CURLU* url, CURLUPart part) {
    char* value = nullptr;
    if (curl_url_get(url, part, &value, 0) != CURLUE_OK || !value) return {};
    std::string text(value);
    curl_free(value);
    return text;
}

bool isLoopbackHost(const std::string& host) {
    // libcurl gives an IPv6 host with its brackets.
    if (host == "localhost" || host == "[::1]") return true;
    in_addr v4{};
    return inet_pton(AF_INET, host.c_str(), &v4) == 1 && (ntohl(v4.s_addr) >> 24) == 127;
}

}  // namespace

bool isFetchableUrl(std::string_view text, std::string& why) {
    if (text.empty()) {
        why = "no address";
        return false;
    }
    CURLU* url = curl_url();
    const std::string copy(text);
    const bool parsed = url && curl_url_set(url, CURLUPART_URL, copy.c_str(), 0) == CURLUE_OK;
    const std::string scheme = parsed ? lower(urlPart(url, CURLUPART_SCHEME)) : std::string();
    const std::string host = parsed ? lower(urlPart(url, CURLUPART_HOST)) : std::string();
    // The parts were copied into strings above, so the handle can go before any return below.
    curl_url_cleanup(url);
    if (!parsed || host.empty()) {
        why = "not a web address: " + copy;
        return false;
    }
    if (scheme == "https") return true;
    if (scheme == "http" && isLoopbackHost(host)) return true;
    why =
        scheme == "http" ? "plain http only to this machine, not " + host : "not an http(s) address: " + copy;
    return false;
}

}  // namespace engine

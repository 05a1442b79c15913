/*
 * Runs HTTP GETs side by side on one libcurl multi handle without blocking. get checks the URL,
 * sets up an easy handle and adds it to the active list; poll, called at the PlatformEvents stage,
 * drives the transfers, and finish turns each result into a body or an error on the shared
 * request. libcurl calls back into onBody and beforeRequest with a raw pointer to the Transfer,
 * which therefore has to stay at one address until release.
 */
#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/web/web.h"

namespace engine {
namespace {

// libcurl's global set-up has to come before its other calls; call_once keeps it to one run
// however many services are created.
void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Tries the text as IPv4 first, where any 127.x.x.x counts, and then as IPv6, where only ::1 does.
// Text that is neither counts as not loopback.
bool isLoopbackAddress(const char* ip) {
    in_addr v4{};
    if (inet_pton(AF_INET, ip, &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    return inet_pton(AF_INET6, ip, &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

}  // namespace

struct WebService::Transfers {
    struct Transfer {
        CURL* easy = nullptr;
        std::shared_ptr<WebRequest> request;
        size_t maxBytes = 0;
        // These flags record why a callback stopped the transfer, since libcurl's own code only
        // says that a callback did.
        bool tooLarge = false;
        bool plainHttp = false;
        bool leftLoopback = false;
        char curlError[CURL_ERROR_SIZE] = {};
    };

    CURLM* multi = nullptr;
    std::vector<std::unique_ptr<Transfer>> active;

    static size_t onBody(char* data, size_t size, size_t count, void* user) {
        auto& transfer = *static_cast<Transfer*>(user);
        const size_t bytes = size * count;
        std::string& body = transfer.request->m_body;
        // The cap is tested before appending, so the body never grows past it: with a cap of 100
        // and 90 bytes held, a piece of 20 is refused whole. Returning fewer bytes than were
        // offered makes libcurl fail the transfer.
        if (body.size() + bytes > transfer.maxBytes) {
            transfer.tooLarge = true;
            return 0;  // aborts the transfer
        }
        body.append(data, bytes);
        return bytes;
    }

    // Plain http must really reach this machine, whatever "localhost" resolved to.
    static int beforeRequest(void* user, char* serverIp, char*, int, int) {
        auto& transfer = *static_cast<Transfer*>(user);
        if (!transfer.plainHttp || isLoopbackAddress(serverIp)) return CURL_PREREQFUNC_OK;
        transfer.leftLoopback = true;
        return CURL_PREREQFUNC_ABORT;
    }

    // The easy handle must leave the multi handle before it is cleaned up. The null pointer marks
    // the transfer as ended, which is how poll knows to erase it.
    void release(Transfer& transfer) {
        curl_multi_remove_handle(multi, transfer.easy);
        curl_easy_cleanup(transfer.easy);
        transfer.easy = nullptr;
    }

    static std::string describe(const Transfer& transfer, CURLcode code) {
        // The specific reasons come first, because a transfer stopped by a callback would
        // otherwise get libcurl's general text.
        if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
            return "larger than " + std::to_string(transfer.maxBytes) + " bytes";
        if (transfer.leftLoopback) return "plain http reached an address outside this machine";
        if (code == CURLE_OPERATION_TIMEDOUT) return "timed out";
        if (code == CURLE_HTTP_RETURNED_ERROR) return "HTTP " + std::to_string(transfer.request->m_status);
        std::string text = curl_easy_strerror(code);
        if (transfer.curlError[0]) text += std::string(": ") + transfer.curlError;
        return text;
    }

    // The status is read first, because describe puts it in the "HTTP 404" text and release frees
    // the handle it comes from. A failed transfer drops the part of the body it had received.
    void finish(Transfer& transfer, CURLcode code) {
        WebRequest& request = *transfer.request;
        curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &request.m_status);
        if (code != CURLE_OK) {
            request.m_error = describe(transfer, code);
            request.m_body.clear();
        }
        request.m_done = true;
        release(transfer);
    }
};

WebService::WebService(Runtime& runtime) : m_runtime(runtime), m_transfers(std::make_unique<Transfers>()) {
    initCurlOnce();
    m_transfers->multi = curl_multi_init();
    m_runtime.subscribe(FrameStage::PlatformEvents, *this);
}

WebService::~WebService() {
    // Unsubscribed first so that no further stage arrives, then the easy handles are released
    // before the multi handle they belong to. Requests still pending stay not done for whoever
    // holds them.
    m_runtime.unsubscribe(*this);
    for (auto& transfer : m_transfers->active) m_transfers->release(*transfer);
    curl_multi_cleanup(m_transfers->multi);
}

std::shared_ptr<const WebRequest> WebService::get(const std::string& url, const WebLimits& limits) {
    auto request = std::make_shared<WebRequest>();
    request->m_url = url;
    std::string why;
    if (!isFetchableUrl(url, why)) {
        // A refused URL never becomes a transfer, so it does not count as pending and its error
        // can be read at once.
        request->m_error = why;
        request->m_done = true;
        return request;
    }
    auto transfer = std::make_unique<Transfers::Transfer>();
    transfer->request = request;
    transfer->maxBytes = limits.maxBytes;
    transfer->plainHttp = url.compare(0, 5, "http:") == 0 || url.compare(0, 5, "HTTP:") == 0;
    CURL* easy = curl_easy_init();
    transfer->easy = easy;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 3L);
    // A redirect may only lead to https, even when the first address was plain http on this
    // machine.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps libcurl from using signals for its time-outs, which is unsafe in a program with
    // several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Makes a status of 400 or more end as a failure, which describe reports by its number,
    // instead of as a success with an error page for a body.
    curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "SunnyStreet/" SUNNY_VERSION);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->curlError);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfers::onBody);
    // The pointer stays valid after the move into the active list, since moving a unique_ptr or
    // growing the vector leaves the Transfer itself where it is.
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, &Transfers::beforeRequest);
    curl_easy_setopt(easy, CURLOPT_PREREQDATA, transfer.get());
    curl_multi_add_handle(m_transfers->multi, easy);
    m_transfers->active.push_back(std::move(transfer));
    return request;
}

int WebService::pendingCount() const {
    return static_cast<int>(m_transfers->active.size());
}

void WebService::onStage(FrameStage stage) {
    if (stage == FrameStage::PlatformEvents) poll();
}

void WebService::poll() {
    // A use count of 1 means that only the transfer still holds the request. Such transfers are
    // released before libcurl runs, so no more work is done for them, and they stay in the list
    // with a null handle until the erase at the end.
    auto& active = m_transfers->active;
    if (active.empty()) return;
    // Nobody is waiting for these any more.
    for (auto& transfer : active)
        if (transfer->request.use_count() == 1) m_transfers->release(*transfer);
    int running = 0;
    curl_multi_perform(m_transfers->multi, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(m_transfers->multi, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        for (auto& transfer : active)
            if (transfer->easy == message->easy_handle) {
                // The result is passed by value, as the message is no longer valid once finish has
                // removed the handle.
                m_transfers->finish(*transfer, message->data.result);
                break;
            }
    }
    // Erasing waits until here because the loops above are still walking the list.
    active.erase(
        std::remove_if(active.begin(), active.end(), [](const auto& t) { return t->easy == nullptr; }),
        active.end());
}

}  // namespace engine

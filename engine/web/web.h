// Web: non-blocking HTTP GETs through libcurl's multi interface. Transfers move on at the start
// of every frame and their answers are taken in only there, so the game never waits on the
// network and sees each answer at a frame boundary. Certificates are verified; plain http is
// allowed only to this machine's loopback addresses; every transfer has a connect and a total
// time-out and a size cap.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/service.h"

namespace engine {

class Runtime;

struct WebLimits {
    long connectTimeoutMs = 10'000;
    long totalTimeoutMs = 60'000;
    size_t maxBytes = 4u << 20;
};

// Whether a URL may be fetched: https anywhere, http only to 127.0.0.0/8, ::1 or localhost.
// On refusal `why` says what is wrong with it.
bool isFetchableUrl(std::string_view url, std::string& why);

// One GET. Pending until a frame takes in its end; then done, with either a body or an error.
class WebRequest {
  public:
    bool isDone() const { return m_done; }
    bool succeeded() const { return m_done && m_error.empty(); }
    // Why it failed ("HTTP 404", "timed out", "larger than 4194304 bytes"...); empty on success.
    const std::string& error() const { return m_error; }
    const std::string& body() const { return m_body; }
    long httpStatus() const { return m_status; }
    const std::string& url() const { return m_url; }

  private:
    friend class WebService;
    std::string m_url;
    std::string m_body;
    std::string m_error;
    long m_status = 0;
    bool m_done = false;
};

class WebService : public Service {
  public:
    explicit WebService(Runtime& runtime);
    ~WebService() override;
    WebService(const WebService&) = delete;
    WebService& operator=(const WebService&) = delete;

    // Starts a GET. A URL that may not be fetched gives a request that is already done with
    // its error. Dropping every handle to a pending request cancels it.
    std::shared_ptr<const WebRequest> get(const std::string& url, const WebLimits& limits = {});
    int pendingCount() const;

    void onStage(FrameStage stage) override;
    // Moves the transfers on and takes in the finished ones (done by the frame itself).
    void poll();

  private:
    struct Transfers;
    Runtime& m_runtime;
    std::unique_ptr<Transfers> m_transfers;
};

}  // namespace engine

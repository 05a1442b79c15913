// A tiny HTTP server on 127.0.0.1 for tests of the game's web code: canned answers by path,
// late, cut short or refused, and a count of what was asked. One connection at a time.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace sunny_test {

struct CannedAnswer {
    int status = 200;
    std::string body;
    int delayMs = 0;        // before the answer starts
    bool cutShort = false;  // promises more bytes than it sends, then hangs up
};

class LoopbackHttpServer {
  public:
    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    void answer(const std::string& path, CannedAnswer canned);
    std::string url(const std::string& path) const;
    int requestsFor(const std::string& path) const;
    int port() const { return m_port; }

  private:
    void serve();
    void handle(int connection);

    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    mutable std::mutex m_mutex;
    std::map<std::string, CannedAnswer> m_answers;
    std::map<std::string, int> m_requests;
    std::thread m_thread;
};

// A port on 127.0.0.1 that nobody listens on (bound and closed again).
int unusedLoopbackPort();

}  // namespace sunny_test

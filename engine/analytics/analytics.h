// Analytics: named events with a small map of values, sent to a sink. The default sink
// appends JSON lines to a local file; events carry no personal or device identifiers,
// only the event, its data and the time since launch.
#pragma once

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class AnalyticsSink {
  public:
    virtual ~AnalyticsSink() = default;
    virtual void send(const std::string& event, const nlohmann::json& data) = 0;
};

// When this process started: taken before main, not on first use, so the first event of a
// session is stamped with the time it really came.
std::chrono::steady_clock::time_point launchTime();

// Appends {"event","data","t"} lines to a file, made on first use; "t" is in seconds since
// `launched`.
class JsonLinesAnalyticsSink : public AnalyticsSink {
  public:
    explicit JsonLinesAnalyticsSink(std::string path,
                                    std::chrono::steady_clock::time_point launched = launchTime())
        : m_path(std::move(path)), m_launched(launched) {}
    void send(const std::string& event, const nlohmann::json& data) override;
    const std::string& path() const { return m_path; }

  private:
    std::string m_path;
    std::chrono::steady_clock::time_point m_launched;
    bool m_failedOnce = false;
};

// Where the game's events go. Every event is also kept until drained (the game driver).
class Analytics {
  public:
    static Analytics& instance();
    void setSink(std::unique_ptr<AnalyticsSink> sink) { m_sink = std::move(sink); }
    // Data values are texts, whole numbers or decimal numbers; others are dropped with a warning.
    void post(const std::string& event, const nlohmann::json& data = nlohmann::json::object());
    std::vector<nlohmann::json> drain() { return std::exchange(m_recent, {}); }

  private:
    std::unique_ptr<AnalyticsSink> m_sink;
    std::vector<nlohmann::json> m_recent;
};

}  // namespace engine

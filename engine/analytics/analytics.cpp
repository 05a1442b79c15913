/*
 * Filters game events, keeps the recent ones in memory and hands them to a sink, here one that
 * appends JSON lines to a file. Events enter through Analytics::post, which cleans the data first,
 * so the kept copy and the sink get the same values. The file sink stamps each event with the time
 * since launch, which is fixed during static initialisation.
 */
#include "engine/analytics/analytics.h"

#include <chrono>
#include <filesystem>
#include <fstream>

#include "engine/log/log.h"

namespace engine {
namespace {
constexpr size_t kRecentLimit = 1000;
const std::chrono::steady_clock::time_point kLaunched = std::chrono::steady_clock::now();
}  // namespace

std::chrono::steady_clock::time_point launchTime() {
    return kLaunched;
}

void JsonLinesAnalyticsSink::send(const std::string& event, const nlohmann::json& data) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(m_path).parent_path(), ec);
    std::ofstream out(m_path, std::ios::app);
    if (!out) {
        // Later events still try the file, but only the first failure is logged.
        if (!m_failedOnce) log::warning("Analytics events cannot be written to ", m_path);
        m_failedOnce = true;
        return;
    }
    out << nlohmann::json{{"event", event},
                          {"data", data},
                          {"t", std::chrono::duration<double>(std::chrono::steady_clock::now() - m_launched)
                                    .count()}}
               .dump()
        << '\n';
}

Analytics& Analytics::instance() {
    static Analytics analytics;
    return analytics;
}

void Analytics::post(const std::string& event, const nlohmann::json& data) {
    nlohmann::json clean = nlohmann::json::object();
    if (data.is_object()) {
        for (auto& [key, value] : data.items()) {
            if (value.is_string() || value.is_number())
                clean[key] = value;
            else
                log::warning("Analytics event ", event, ": value of \"", key,
                             "\" is not a text or number; dropped");
        }
    }
    // At 1000 kept events the oldest makes way, so a list that is not drained stays bounded.
    if (m_recent.size() >= kRecentLimit) m_recent.erase(m_recent.begin());
    m_recent.push_back({{"event", event}, {"data", clean}});
    if (m_sink) m_sink->send(event, clean);
}

}  // namespace engine

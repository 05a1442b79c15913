#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <variant>

#include "engine/core/core.h"

namespace NimbalooKit {

// One value of an event's data: a text, a whole number or a decimal number, nothing else.
class AnalyticsValue {
  public:
    AnalyticsValue(std::string text) : m_value(std::move(text)) {}         // NOLINT: values convert
    AnalyticsValue(const char* text) : m_value(std::string(text)) {}       // NOLINT
    AnalyticsValue(int number) : m_value(static_cast<int64_t>(number)) {}  // NOLINT
    AnalyticsValue(int64_t number) : m_value(number) {}                    // NOLINT
    AnalyticsValue(double number) : m_value(number) {}                     // NOLINT
    // Kept apart from the JSON the sink takes, which only the kit's own file needs.
    using Value = std::variant<std::string, int64_t, double>;
    const Value& value() const { return m_value; }

  private:
    Value m_value;
};

// The game's named analytics events, sent to the engine's analytics sink (no personal or
// device identifiers). Fire and forget: nothing is returned or awaited.
class AnalyticsKit : public engine::Component {
    SUNNY_COMPONENT(AnalyticsKit)
  public:
    void Post(const std::string& eventName);
    void Post(const std::string& eventName, const std::map<std::string, AnalyticsValue>& eventData);
};

}  // namespace NimbalooKit

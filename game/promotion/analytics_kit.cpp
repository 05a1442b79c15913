/*
 * Passes named events on to the engine's shared Analytics instance, turning typed event data into
 * a JSON object first.
 */
#include "game/promotion/analytics_kit.h"

#include <nlohmann/json.hpp>

#include "engine/analytics/analytics.h"
#include "engine/scene/scene.h"

namespace NimbalooKit {
namespace {
const auto kAnalyticsKitFields = engine::registerComponent<AnalyticsKit>();
}  // namespace

void AnalyticsKit::Post(const std::string& eventName) {
    engine::Analytics::instance().post(eventName);
}

void AnalyticsKit::Post(const std::string& eventName,
                        const std::map<std::string, AnalyticsValue>& eventData) {
    // Made an object explicitly: a default nlohmann value is null, so an empty map would otherwise
    // be posted as null.
    nlohmann::json data = nlohmann::json::object();
    for (const auto& [key, value] : eventData)
        data[key] = std::visit([](const auto& v) { return nlohmann::json(v); }, value.value());
    engine::Analytics::instance().post(eventName, data);
}

}  // namespace NimbalooKit

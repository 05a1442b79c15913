/*
 * Holds named read functions in a list and calls them only when writeTo runs, so the values are
 * those of that moment. set looks a name up first, which keeps names unique.
 */
#include <algorithm>

#include "engine/automation/automation.h"

namespace engine {

void AutomationFacts::set(std::string name, std::function<nlohmann::json()> read) {
    for (Fact& f : m_facts)
        if (f.name == name) {
            f.read = std::move(read);
            return;
        }
    m_facts.push_back({std::move(name), std::move(read)});
}

void AutomationFacts::remove(const std::string& name) {
    m_facts.erase(
        std::remove_if(m_facts.begin(), m_facts.end(), [&](const Fact& f) { return f.name == name; }),
        m_facts.end());
}

void AutomationFacts::writeTo(nlohmann::json& out) const {
    for (const Fact& f : m_facts) out[f.name] = f.read();
}

}  // namespace engine

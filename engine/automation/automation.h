// Automation: the facts a running game reports to the game driver ("state"), so QA scripts
// and end-to-end tests can read what the game is doing without reaching into its objects.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/core/service.h"

namespace engine {

class AutomationFacts : public Service {
  public:
    explicit AutomationFacts(Runtime&) {}
    // Registers (or replaces) a named fact, read each time "state" is asked.
    void set(std::string name, std::function<nlohmann::json()> read);
    void remove(const std::string& name);
    void writeTo(nlohmann::json& out) const;

  private:
    struct Fact {
        std::string name;
        std::function<nlohmann::json()> read;
    };
    std::vector<Fact> m_facts;
};

}  // namespace engine

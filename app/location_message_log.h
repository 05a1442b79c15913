#pragma once

#include <nlohmann/json.hpp>
#include <vector>

// Notes the street's two location messages as they are posted, for the driver's "messages" drain.
class LocationMessageLog {
  public:
    LocationMessageLog();
    ~LocationMessageLog();
    nlohmann::json drain();

  private:
    void OnLocationChanged() { m_posted.push_back(50001); }
    void OnFinishedTransition() { m_posted.push_back(50002); }
    std::vector<int> m_posted;
};

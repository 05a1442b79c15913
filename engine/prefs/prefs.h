// Preferences: int, float and string values by key, kept in one JSON file under the
// user's data folder. Every change is written at once and atomically (temporary file,
// flush, sync, rename), so a crash mid-write leaves the old file whole. A damaged file
// (not JSON, not an object, over 1 MB) is set aside for inspection, logged once and replaced
// by defaults; a key whose value no int, float or string can hold is dropped with one warning.
// A whole number reads as an int whatever its spelling; a value of another kind gives the
// fallback, with one warning per key.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <variant>

namespace engine {

class Prefs {
  public:
    using Value = std::variant<int, float, std::string>;

    // The steps of one write, for tests that interrupt it.
    enum class WriteStep { Open, Write, Flush, Sync, Close, Rename };
    using FaultHook = std::function<bool(WriteStep)>;  // false fails that step

    // An empty path keeps values in memory only.
    explicit Prefs(std::string filePath = {});

    int getInt(const std::string& key, int fallback = 0) const;
    float getFloat(const std::string& key, float fallback = 0) const;
    std::string getString(const std::string& key, const std::string& fallback = {}) const;
    bool hasKey(const std::string& key) const { return m_values.count(key) != 0; }

    // Each returns false when the value could not be stored on disk (it is still kept in memory).
    bool setInt(const std::string& key, int value) { return set(key, value); }
    bool setFloat(const std::string& key, float value) { return set(key, value); }
    bool setString(const std::string& key, std::string value) { return set(key, std::move(value)); }
    bool deleteKey(const std::string& key);
    bool deleteAll();

    const std::string& filePath() const { return m_path; }
    nlohmann::json toJson() const;
    // Where the last damaged file was moved, if any.
    const std::string& setAsidePath() const { return m_setAside; }

    void setFaultHook(FaultHook hook) { m_faultHook = std::move(hook); }

  private:
    bool set(const std::string& key, Value value);
    void load();
    bool save();
    bool step(WriteStep s) const { return !m_faultHook || m_faultHook(s); }
    void setAside(const std::string& why);
    const Value* find(const std::string& key) const;
    void warnOnce(const std::string& key, const Value& value, const char* wanted) const;

    std::string m_path;
    std::map<std::string, Value> m_values;
    std::string m_setAside;
    FaultHook m_faultHook;
    bool m_writeFailing = false;
    mutable std::set<std::string> m_warnedKeys;
};

// The game's preferences (in memory until the app opens the file in the data folder).
Prefs& prefs();
void setPrefs(std::unique_ptr<Prefs> store);

}  // namespace engine

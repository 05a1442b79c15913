#include "engine/prefs/prefs.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "engine/log/log.h"

namespace engine {
namespace fs = std::filesystem;

Prefs::Prefs(std::string filePath) : m_path(std::move(filePath)) {
    if (!m_path.empty()) load();
}

int Prefs::getInt(const std::string& key, int fallback) const {
    auto it = m_values.find(key);
    return it != m_values.end() && std::holds_alternative<int>(it->second) ? std::get<int>(it->second)
                                                                           : fallback;
}

float Prefs::getFloat(const std::string& key, float fallback) const {
    auto it = m_values.find(key);
    return it != m_values.end() && std::holds_alternative<float>(it->second) ? std::get<float>(it->second)
                                                                             : fallback;
}

std::string Prefs::getString(const std::string& key, const std::string& fallback) const {
    auto it = m_values.find(key);
    return it != m_values.end() && std::holds_alternative<std::string>(it->second)
               ? std::get<std::string>(it->second)
               : fallback;
}

bool Prefs::set(const std::string& key, Value value) {
    auto it = m_values.find(key);
    if (it != m_values.end() && it->second == value) return true;
    m_values[key] = std::move(value);
    return save();
}

bool Prefs::deleteKey(const std::string& key) {
    return m_values.erase(key) == 0 || save();
}

bool Prefs::deleteAll() {
    m_values.clear();
    return save();
}

nlohmann::json Prefs::toJson() const {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [key, value] : m_values) std::visit([&](const auto& v) { out[key] = v; }, value);
    return out;
}

void Prefs::setAside(const std::string& why) {
    auto stamp = std::chrono::system_clock::now().time_since_epoch() / std::chrono::seconds(1);
    m_setAside = m_path + ".damaged-" + std::to_string(stamp);
    std::error_code ec;
    fs::rename(m_path, m_setAside, ec);
    if (ec) m_setAside.clear();
    log::warning("Preferences file ", m_path, " is damaged (", why, "); ",
                 m_setAside.empty() ? std::string("it could not be moved aside") : "kept as " + m_setAside,
                 "; starting from defaults");
    m_values.clear();
}

void Prefs::load() {
    std::error_code ec;
    fs::remove(m_path + ".tmp", ec);  // what an interrupted write left behind
    std::ifstream in(m_path, std::ios::binary);
    if (!in) return;  // first launch
    std::stringstream text;
    text << in.rdbuf();
    in.close();
    nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
        return setAside(doc.is_discarded() ? "not JSON" : "not an object");
    for (auto& [key, value] : doc.items()) {
        if (value.is_number_integer() && value >= INT32_MIN && value <= INT32_MAX)
            m_values[key] = value.get<int>();
        else if (value.is_number_float())
            m_values[key] = value.get<float>();
        else if (value.is_string())
            m_values[key] = value.get<std::string>();
        else
            return setAside("key \"" + key + "\" holds " + value.type_name());
    }
}

bool Prefs::save() {
    if (m_path.empty()) return true;
    std::error_code ec;
    fs::create_directories(fs::path(m_path).parent_path(), ec);
    const std::string tmp = m_path + ".tmp";
    const std::string text = toJson().dump(2) + "\n";
    auto fail = [&](const char* what) {
        log::error("Could not write preferences to ", m_path, ": ", what);
        std::error_code ignored;
        fs::remove(tmp, ignored);
        return false;
    };
    int fd = step(WriteStep::Open) ? ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600) : -1;
    if (fd < 0) return fail("cannot create the temporary file");
    // A failed write step still leaves a partial temporary file, as a real crash would.
    size_t half = text.size() / 2;
    bool written =
        ::write(fd, text.data(), half) == static_cast<ssize_t>(half) && step(WriteStep::Write) &&
        ::write(fd, text.data() + half, text.size() - half) == static_cast<ssize_t>(text.size() - half);
    bool synced = written && step(WriteStep::Flush) && step(WriteStep::Sync) && ::fsync(fd) == 0;
    bool closed = ::close(fd) == 0 && step(WriteStep::Close);
    if (!written) return fail("write failed");
    if (!synced) return fail("sync failed");
    if (!closed) return fail("close failed");
    if (!step(WriteStep::Rename) || std::rename(tmp.c_str(), m_path.c_str()) != 0)
        return fail("rename failed");
    return true;
}

namespace {
std::unique_ptr<Prefs>& current() {
    static std::unique_ptr<Prefs> store = std::make_unique<Prefs>();
    return store;
}
}  // namespace

Prefs& prefs() {
    return *current();
}
void setPrefs(std::unique_ptr<Prefs> store) {
    current() = std::move(store);
}

}  // namespace engine

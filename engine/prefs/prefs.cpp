/*
 * Keeps preference values in a map that the constructor fills from the file and the getters read
 * without touching the disk. A change updates the map first and then goes through save(), which
 * writes the whole map to a temporary file and renames it over the real one. Damage found while
 * loading leads to setAside(), which clears the map and tries to move the file away. The fault
 * hook is asked at each write step, so a test can stop a save at any of them.
 */
#include "engine/prefs/prefs.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>

#include "engine/log/log.h"

namespace engine {
namespace fs = std::filesystem;

Prefs::Prefs(std::string filePath) : m_path(std::move(filePath)) {
    if (!m_path.empty()) load();
}

namespace {
// Prefs hold a few small values; anything near this size is damage, and loading and rewriting
// it in full on every change would stall the game.
constexpr std::uintmax_t kMaxFileBytes = 1u << 20;

std::string describeValue(const Prefs::Value& value) {
    return std::visit(
        [](const auto& v) {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>)
                return "the text \"" + v + "\"";
            else
                return "the number " + nlohmann::json(v).dump();
        },
        value);
}
}  // namespace

const Prefs::Value* Prefs::find(const std::string& key) const {
    auto it = m_values.find(key);
    return it == m_values.end() ? nullptr : &it->second;
}

void Prefs::warnOnce(const std::string& key, const Value& value, const char* wanted) const {
    // The insert fails for a key already warned about. The set is mutable because the const
    // getters end up here.
    if (!m_warnedKeys.insert(key).second) return;
    log::warning("Preference \"", key, "\" holds ", describeValue(value), ", not ", wanted,
                 "; the default is used until it is set again");
}

// A whole number is an int however it was written (7.0 is 7).
int Prefs::getInt(const std::string& key, int fallback) const {
    const Value* value = find(key);
    if (!value) return fallback;
    if (const int* i = std::get_if<int>(value)) return *i;
    // 7.0 gives 7, while 7.5 fails the trunc test and gets the fallback. The upper bound is strict
    // because the largest int, 2147483647, has no float of its own and would round up to
    // 2147483648, which does not fit. The bounds also keep infinity out of the cast.
    const float* f = std::get_if<float>(value);
    if (f && std::trunc(*f) == *f && *f >= static_cast<float>(INT32_MIN) && *f < 2147483648.0f)
        return static_cast<int>(*f);
    warnOnce(key, *value, "a whole number");
    return fallback;
}

float Prefs::getFloat(const std::string& key, float fallback) const {
    const Value* value = find(key);
    if (!value) return fallback;
    if (const float* f = std::get_if<float>(value)) return *f;
    if (const int* i = std::get_if<int>(value)) return static_cast<float>(*i);
    warnOnce(key, *value, "a number");
    return fallback;
}

std::string Prefs::getString(const std::string& key, const std::string& fallback) const {
    const Value* value = find(key);
    if (!value) return fallback;
    if (const std::string* text = std::get_if<std::string>(value)) return *text;
    warnOnce(key, *value, "a text");
    return fallback;
}

bool Prefs::set(const std::string& key, Value value) {
    auto it = m_values.find(key);
    // An unchanged value costs no disk write. Variants compare by type as well, so an int 7
    // replaced by a float 7.0 counts as a change.
    if (it != m_values.end() && it->second == value) return true;
    m_values[key] = std::move(value);
    return save();
}

bool Prefs::deleteKey(const std::string& key) {
    // A key that was not there leaves nothing to write and counts as success.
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
    // The seconds since the epoch keep damaged files from different launches apart.
    m_setAside = m_path + ".damaged-" + std::to_string(stamp);
    std::error_code ec;
    fs::rename(m_path, m_setAside, ec);
    // An empty path tells callers, and the log line below, that the file was not moved.
    if (ec) m_setAside.clear();
    log::warning("Preferences file ", m_path, " is damaged (", why, "); ",
                 m_setAside.empty() ? std::string("it could not be moved aside") : "kept as " + m_setAside,
                 "; starting from defaults");
    m_values.clear();
}

void Prefs::load() {
    std::error_code ec;
    fs::remove(m_path + ".tmp", ec);      // what an interrupted write left behind
    if (!fs::exists(m_path, ec)) return;  // first launch
    if (!fs::is_regular_file(m_path, ec)) return setAside("not a regular file");
    if (fs::file_size(m_path, ec) > kMaxFileBytes) return setAside("larger than 1 MB");
    std::ifstream in(m_path, std::ios::binary);
    if (!in) return;
    std::stringstream text;
    text << in.rdbuf();
    in.close();
    // The false turns exceptions off: bad text gives a discarded value, tested next.
    nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
        return setAside(doc.is_discarded() ? "not JSON" : "not an object");
    // One bad value costs its own key, never the others.
    for (auto& [key, value] : doc.items()) {
        // 3000000000 is whole but too big for an int, so it falls to the warning, as do true, null
        // and lists. A dropped key stays in the file until the next save, which writes just the
        // map.
        if (value.is_number_integer() && value >= INT32_MIN && value <= INT32_MAX)
            m_values[key] = value.get<int>();
        else if (value.is_number_float() &&
                 std::fabs(value.get<double>()) <= std::numeric_limits<float>::max())
            m_values[key] = value.get<float>();
        else if (value.is_string())
            m_values[key] = value.get<std::string>();
        else
            log::warning(
                "Preference \"", key, "\" in ", m_path, " holds ",
                value.is_number() ? value.dump() + ", out of range," : std::string(value.type_name()),
                "; dropped, the other preferences kept");
    }
}

bool Prefs::save() {
    if (m_path.empty()) return true;
    std::error_code ec;
    // An error here is not tested, as a missing folder makes the open below fail anyway.
    fs::create_directories(fs::path(m_path).parent_path(), ec);
    const std::string tmp = m_path + ".tmp";
    const std::string text = toJson().dump(2) + "\n";
    auto fail = [&](const char* what) {
        // Once until a write succeeds again: a read-only folder fails every write.
        if (!m_writeFailing) log::error("Could not write preferences to ", m_path, ": ", what);
        m_writeFailing = true;
        std::error_code ignored;
        fs::remove(tmp, ignored);
        return false;
    };
    int fd = step(WriteStep::Open) ? ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600) : -1;
    if (fd < 0) return fail("cannot create the temporary file");
    // A failed write step still leaves a partial temporary file, as a real crash would.
    size_t half = text.size() / 2;
    // The text goes out in two halves with the hook between them; for 21 bytes that is 10 and then
    // 11. A short write counts as a failure.
    bool written =
        ::write(fd, text.data(), half) == static_cast<ssize_t>(half) && step(WriteStep::Write) &&
        ::write(fd, text.data() + half, text.size() - half) == static_cast<ssize_t>(text.size() - half);
    // The data must reach the disk before the rename, or a power cut could leave the new name on
    // an incomplete file.
    bool synced = written && step(WriteStep::Flush) && step(WriteStep::Sync) && ::fsync(fd) == 0;
    // Closing comes before the results are looked at, so the descriptor is released after a failed
    // write or sync too.
    bool closed = ::close(fd) == 0 && step(WriteStep::Close);
    if (!written) return fail("write failed");
    if (!synced) return fail("sync failed");
    if (!closed) return fail("close failed");
    // Both names are in one folder, so the rename stays on one file system and replaces the old
    // file in a single step.
    if (!step(WriteStep::Rename) || std::rename(tmp.c_str(), m_path.c_str()) != 0)
        return fail("rename failed");
    m_writeFailing = false;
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
// The old store is destroyed here, so references taken from prefs() earlier must not be used
// afterwards. The new one must not be null, since prefs() dereferences it.
void setPrefs(std::unique_ptr<Prefs> store) {
    current() = std::move(store);
}

}  // namespace engine

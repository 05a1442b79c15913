/*
 * Answers key lookups from a text table and a table of sprite paths, held in one static state
 * together with the language and the listeners. Each lookup first makes sure its table is loaded;
 * a table is moved into place only after all its rows pass, so a failed load leaves it unset and
 * the next lookup tries again. Setting the language stores it and then calls the listeners, which
 * look their keys up anew. There is no locking, so calls have to come from one thread.
 */
#include "game/localization/localization_manager.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "engine/resources/resources.h"

using namespace engine;

namespace {

constexpr const char* kTableEmpty = "多语言表为空！";
constexpr const char* kKeyMissing = "多语言表中不含key:";

struct Listener {
    const void* owner;
    LocalizationManager::Callback callback;
};

// An unset optional means not loaded yet. A table that parsed but has no rows is set and empty, so
// it is not read again.
struct Tables {
    LanguageType language = LanguageType::zh;
    std::optional<std::map<std::string, LocalizationModel>> texts;
    std::optional<std::map<std::string, std::string>> sprites;
    std::vector<Listener> listeners;
};

// The state is built on the first call, so it is ready even for code that runs during static
// initialisation.
Tables& tables() {
    static Tables state;
    return state;
}

bool isTableLanguage(LanguageType language) {
    return language == LanguageType::en || language == LanguageType::zh;
}

// The table resource parsed as one JSON object; null, with the error logged, when it cannot be.
std::optional<nlohmann::json> readTable(const char* resource) {
    std::string error;
    auto text = Resources::tryLoad<std::string>(resource, error);
    if (!text) {
        log::error(error);
        return std::nullopt;
    }
    try {
        nlohmann::json table = nlohmann::json::parse(*text);
        // Valid JSON may still be an array or a number; throwing sends that case to the same log
        // line as a parse error.
        if (!table.is_object()) throw std::runtime_error("expected one JSON object of keys");
        return table;
    } catch (const std::exception& e) {
        log::error(resource, ": ", e.what());
        return std::nullopt;
    }
}

// Reads one optional text of a row. A missing member gives an empty string; one of another type
// throws with the key and member named, and loadTexts catches it.
std::string textMember(const nlohmann::json& row, const char* name, const std::string& key) {
    auto it = row.find(name);
    if (it == row.end()) return {};
    if (!it->is_string()) throw std::runtime_error("key \"" + key + "\": \"" + name + "\" is not a text");
    return it->get<std::string>();
}

bool loadTexts() {
    Tables& t = tables();
    if (t.texts) return true;
    auto table = readTable(LocalizationConstDefine::TextConfigFileName);
    if (!table) return false;
    // Filled apart from the shared state, so a bad row halfway through does not leave a partly
    // loaded table.
    std::map<std::string, LocalizationModel> rows;
    try {
        for (const auto& [key, row] : table->items()) {
            if (!row.is_object()) throw std::runtime_error("key \"" + key + "\" is not an object of texts");
            // A row {"en": "Yes"} becomes en "Yes" with an empty zh; members other than these two
            // are ignored.
            rows[key] = LocalizationModel(textMember(row, "en", key), textMember(row, "zh", key));
        }
    } catch (const std::exception& e) {
        log::error(LocalizationConstDefine::TextConfigFileName, ": ", e.what());
        return false;
    }
    t.texts = std::move(rows);
    return true;
}

// Follows the scheme of loadTexts with one path string per key. A single value of another type
// rejects the whole table.
bool loadSprites() {
    Tables& t = tables();
    if (t.sprites) return true;
    auto table = readTable(LocalizationConstDefine::SpriteConfigPath);
    if (!table) return false;
    std::map<std::string, std::string> paths;
    for (const auto& [key, path] : table->items()) {
        if (!path.is_string()) {
            log::error(LocalizationConstDefine::SpriteConfigPath, ": key \"", key, "\" is not a sprite path");
            return false;
        }
        paths[key] = path.get<std::string>();
    }
    t.sprites = std::move(paths);
    return true;
}

}  // namespace

const std::string& LocalizationModel::GetText(LanguageType language) const {
    switch (language) {
        case LanguageType::en:
            return en;
        case LanguageType::zh:
            return zh;
    }
    // Reached only by a number cast to the enum that is neither 0 nor 1.
    throw std::out_of_range("language");
}

std::string LocalizationConstDefine::DataDirPath() {
    return (dataFolder() / "Resources").string();
}
std::string LocalizationConstDefine::TextConfigPath() {
    return DataDirPath() + "/localization.json";
}
std::string LocalizationConstDefine::TextTranslatePath() {
    return DataDirPath() + "/localization_Translated.json";
}

std::optional<std::string> LocalizationManager::GetTextByKey(const std::string& key) {
    return GetTextByKey(key, tables().language);
}

std::optional<std::string> LocalizationManager::GetTextByKey(const std::string& key,
                                                             LanguageType languageType) {
    if (!loadTexts()) {
        log::error(kTableEmpty);
        return std::nullopt;
    }
    // Dereferencing is valid because loadTexts returned true, which it does only with the optional
    // set.
    const auto& rows = *tables().texts;
    auto row = rows.find(key);
    if (row == rows.end()) {
        log::error(kKeyMissing, key);
        return std::nullopt;
    }
    // Keeps out values on which GetText would throw. The key is looked up first, so a missing key
    // is logged whatever the language.
    if (!isTableLanguage(languageType)) return std::nullopt;
    // The text may be empty when the row lacks this language; that counts as found, and callers
    // decide what to show.
    return row->second.GetText(languageType);
}

std::shared_ptr<const Sprite> LocalizationManager::GetImageByKey(const std::string& key) {
    if (!loadSprites()) {
        log::error(kTableEmpty);
        return nullptr;
    }
    const auto& paths = *tables().sprites;
    auto path = paths.find(key);
    if (path == paths.end()) {
        log::error(kKeyMissing, key);
        return nullptr;
    }
    // The table holds one path for both languages and the folder makes the difference:
    // "icons/play" loads "zh/icons/play" or "en/icons/play".
    switch (tables().language) {
        case LanguageType::zh:
            return Resources::load<Sprite>("zh/" + path->second);
        case LanguageType::en:
            return Resources::load<Sprite>("en/" + path->second);
    }
    return nullptr;
}

void LocalizationManager::SetLanguage(LanguageType languageType) {
    Tables& t = tables();
    // Set before the calls, because listeners read the language back through the lookups.
    t.language = languageType;
    // Those told may make others join or leave: each is looked up again before it is called.
    std::vector<const void*> owners;
    for (const Listener& l : t.listeners) owners.push_back(l.owner);
    for (const void* owner : owners) {
        auto live = std::find_if(t.listeners.begin(), t.listeners.end(),
                                 [owner](const Listener& l) { return l.owner == owner; });
        // An owner that has left meanwhile is skipped. The callback is copied before it runs,
        // since it may remove its own entry and so destroy the stored function.
        if (live != t.listeners.end()) Callback(live->callback)();
    }
}

LanguageType LocalizationManager::GetLanguage() {
    return tables().language;
}

// An owner should hold one entry at a time: SetLanguage looks callbacks up by owner and takes the
// first it finds.
void LocalizationManager::AddLanguageChangeListener(const void* owner, Callback callback) {
    tables().listeners.push_back({owner, std::move(callback)});
}

// Drops all entries of the owner; an owner that is not listed changes nothing.
void LocalizationManager::RemoveLanguageChangeListener(const void* owner) {
    std::erase_if(tables().listeners, [owner](const Listener& l) { return l.owner == owner; });
}

// Components that are enabled at this point lose their subscription too and hear of changes only
// after joining again.
void LocalizationManager::Reset() {
    tables() = Tables{};
}

std::optional<std::string> LocalizationEx::GetLocalizedText(const std::string& key) {
    return LocalizationManager::GetTextByKey(key);
}

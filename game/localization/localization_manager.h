#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/sprite.h"

// The languages of the keyed tables (apart from the game's own language choice).
enum class LanguageType { en = 0, zh = 1 };

// One row of the text table.
struct LocalizationModel {
    std::string en;
    std::string zh;

    LocalizationModel() = default;
    LocalizationModel(std::string english, std::string chinese)
        : en(std::move(english)), zh(std::move(chinese)) {}
    // Throws std::out_of_range naming "language" for a value that is neither en nor zh.
    const std::string& GetText(LanguageType language) const;
};

// Resource names and authoring paths of the tables.
struct LocalizationConstDefine {
    static constexpr const char* TextConfigFileName = "localization";
    static constexpr const char* TextTranslatedFileName = "localization_Translated";
    static constexpr const char* SpriteConfigPath = "localization_Sprite";
    static std::string DataDirPath();
    static std::string TextConfigPath();
    static std::string TextTranslatePath();
};

// Keyed texts and sprites read from two tables shipped as text resources, each loaded on its
// first use and kept once it parses. The table language starts as zh. Shared by the whole
// program.
class LocalizationManager {
  public:
    using Callback = std::function<void()>;

    static std::optional<std::string> GetTextByKey(const std::string& key);
    static std::optional<std::string> GetTextByKey(const std::string& key, LanguageType languageType);
    static std::shared_ptr<const engine::Sprite> GetImageByKey(const std::string& key);
    static void SetLanguage(LanguageType languageType);
    static LanguageType GetLanguage();

    // Callbacks run after every SetLanguage, in the order they joined; `owner` takes its own out.
    static void AddLanguageChangeListener(const void* owner, Callback callback);
    static void RemoveLanguageChangeListener(const void* owner);

    // Forgets the tables, the listeners and the language, as at a fresh start.
    static void Reset();
};

namespace LocalizationEx {
// GetTextByKey(key) on a key string.
std::optional<std::string> GetLocalizedText(const std::string& key);
}  // namespace LocalizationEx

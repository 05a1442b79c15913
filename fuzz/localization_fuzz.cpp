// The localization tables as arbitrary bytes: a table that does not parse is refused with a log
// line and lookups answer nothing; one that does answers its keys. Never a crash.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/log/log.h"
#include "engine/resources/resources.h"
#include "game/localization/localization_manager.h"

namespace {
std::filesystem::path g_root;

void writeTable(const char* name, const uint8_t* data, size_t size) {
    std::ofstream out(g_root / (std::string(name) + ".json"), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_root = std::filesystem::temp_directory_path() / ("sunny-localization-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(g_root);
    engine::Resources::setRoots({g_root.string()});
    engine::log::setTerminalEnabled(false);  // a line per input would slow the run to a crawl
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The same bytes stand for both tables: the text table and the sprite table.
    writeTable(LocalizationConstDefine::TextConfigFileName, data, size);
    writeTable(LocalizationConstDefine::SpriteConfigPath, data, size);
    engine::Resources::clearCache();
    LocalizationManager::Reset();
    for (LanguageType language : {LanguageType::en, LanguageType::zh}) {
        LocalizationManager::SetLanguage(language);
        LocalizationManager::GetTextByKey("game_title");
        LocalizationManager::GetTextByKey("");
    }
    LocalizationManager::GetImageByKey("game_title");
    return 0;
}

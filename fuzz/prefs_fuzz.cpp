// A prefs file of arbitrary bytes: the store opens it (keeping what it can, setting aside what it
// cannot), answers reads and writes a change back, never crashing.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/prefs/prefs.h"

namespace {
std::filesystem::path g_folder;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_folder = std::filesystem::temp_directory_path() / ("sunny-prefs-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(g_folder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::error_code ignored;
    std::filesystem::remove_all(g_folder, ignored);
    std::filesystem::create_directories(g_folder);
    const std::string path = (g_folder / "prefs.json").string();
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::Prefs store(path);
    store.getInt("ApplicationSessions");
    store.getFloat("Volume");
    store.getString("LanguagePreference");
    // A change that was stored must read back from the file.
    if (store.setInt("FuzzWritten", 7) && engine::Prefs(path).getInt("FuzzWritten") != 7) __builtin_trap();
    return 0;
}

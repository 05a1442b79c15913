// The JSON reader on arbitrary bytes: it must answer with a value or an error, never read past
// its input (libFuzzer hands over a buffer of exactly `size` bytes, so the sanitizer sees it).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/scene/json_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto value =
        engine::parseJson(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz", error);
    if (!value && error.empty()) __builtin_trap();  // a refusal must say why
    return 0;
}

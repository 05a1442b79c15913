/*
 * Removes colour tags from decoded text in one pass, compacting it in place. Each opening tag adds
 * a palette entry and pushes its index on a stack, and each closing tag pops one. Every code point
 * kept records the top of that stack, so "a<color=#ff0000>b</color>c" becomes "abc" with indices
 * -1, 0, -1.
 */
#include "engine/ui/text_markup.h"

#include <span>
#include <string_view>

namespace engine {
namespace {

constexpr std::u32string_view kOpen = U"<color=#";
constexpr std::u32string_view kClose = U"</color>";

int hexDigit(char32_t c) {
    if (c >= U'0' && c <= U'9') return static_cast<int>(c - U'0');
    if (c >= U'a' && c <= U'f') return static_cast<int>(c - U'a') + 10;
    if (c >= U'A' && c <= U'F') return static_cast<int>(c - U'A') + 10;
    return -1;
}

bool startsWith(std::span<const char32_t> text, size_t at, std::u32string_view prefix) {
    // Needs `at` to be no greater than the size, as the unsigned subtraction would wrap.
    if (text.size() - at < prefix.size()) return false;
    for (size_t k = 0; k < prefix.size(); ++k)
        if (text[at + k] != prefix[k]) return false;
    return true;
}

// The length of an opening tag at `at` with its colour, or 0 when there is none.
size_t openingTag(std::span<const char32_t> text, size_t at, Color& color) {
    if (!startsWith(text, at, kOpen)) return 0;
    const size_t digitsAt = at + kOpen.size();
    size_t digits = 0;
    while (digitsAt + digits < text.size() && hexDigit(text[digitsAt + digits]) >= 0) ++digits;
    // The digit run must be exactly 6 or 8 long and be followed by '>'. Text that ends right after
    // the digits is no tag.
    if ((digits != 6 && digits != 8) || digitsAt + digits >= text.size() || text[digitsAt + digits] != U'>')
        return 0;
    // Alpha starts at 1 for the six-digit form, which fills only three channels.
    float channels[4] = {1, 1, 1, 1};
    // Two digits make one channel: "80" is 8 * 16 + 0 = 128, about 0.5 after the division.
    for (size_t i = 0; i < digits / 2; ++i)
        channels[i] = (hexDigit(text[digitsAt + i * 2]) * 16 + hexDigit(text[digitsAt + i * 2 + 1])) / 255.0f;
    color = {channels[0], channels[1], channels[2], channels[3]};
    return kOpen.size() + digits + 1;
}

}  // namespace

void stripColorSpans(std::vector<char32_t>& text, std::vector<int>& colorOf, std::vector<Color>& palette) {
    colorOf.clear();
    palette.clear();
    std::vector<int> open;  // palette indices, innermost last
    size_t write = 0;
    for (size_t read = 0; read < text.size();) {
        if (text[read] == U'<') {
            Color color;
            if (size_t length = openingTag(text, read, color)) {
                // The index is taken before the push, so it names the colour added next. Palette
                // entries outlive their span because colorOf still refers to them.
                open.push_back(static_cast<int>(palette.size()));
                palette.push_back(color);
                read += length;
                continue;
            }
            if (startsWith(text, read, kClose)) {
                if (!open.empty()) open.pop_back();
                read += kClose.size();
                continue;
            }
        }
        // `write` never passes `read`, so no unread code point is overwritten. A '<' that starts
        // no tag also ends up here.
        text[write++] = text[read++];
        colorOf.push_back(open.empty() ? -1 : open.back());
    }
    // Cuts the leftover tail, leaving text and colorOf the same length.
    text.resize(write);
}

}  // namespace engine

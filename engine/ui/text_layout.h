#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace engine {

// UTF-8 to code points; a malformed sequence becomes U+FFFD rather than being dropped.
void decodeUtf8(std::string_view text, std::vector<char32_t>& out);

struct TextLine {
    int begin = 0, end = 0;  // code point range, '\n' and the breaking space excluded
    float width = 0;         // trailing spaces not counted
};

// Breaks at '\n' and, when wrapping, at spaces so lines stay within maxWidth; a word wider
// than that gets a line of its own. `advances` pairs with `text`.
void breakLines(std::span<const char32_t> text, std::span<const float> advances, float maxWidth, bool wrap,
                std::vector<TextLine>& out);

}  // namespace engine

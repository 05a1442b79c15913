/*
 * Prepares text for drawing in two independent steps: decoding UTF-8 into code points, then
 * splitting those into lines by their advances. Both clear the output vector before filling it.
 * Lines are index ranges into the code points, so they stay meaningful only while that text is
 * unchanged.
 */
#include "engine/ui/text_layout.h"

namespace engine {

void decodeUtf8(std::string_view text, std::vector<char32_t>& out) {
    constexpr char32_t kReplacement = 0xFFFD;
    out.clear();
    size_t i = 0;
    while (i < text.size()) {
        auto byte = static_cast<unsigned char>(text[i]);
        // The high bits of the lead byte tell how many continuation bytes follow; -1 marks a byte
        // that cannot start a sequence.
        int extra = byte < 0x80           ? 0
                    : (byte >> 5) == 0x6  ? 1
                    : (byte >> 4) == 0xE  ? 2
                    : (byte >> 3) == 0x1E ? 3
                                          : -1;
        // Also catches a sequence cut off by the end of the text. Errors consume one byte only, so
        // a valid character right after a bad byte is still decoded.
        if (extra < 0 || i + extra >= text.size()) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // The mask keeps the payload bits of the lead byte. For C3 A9 it is 0x1F, leaving 3, and
        // the loop makes (3 << 6) | 0x29 = 0xE9.
        char32_t cp = extra == 0 ? byte : byte & (0x3F >> extra);
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            cp = (cp << 6) | (next & 0x3F);
        }
        static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
        // Rejects encodings longer than needed, such as C0 80 for 0, along with surrogates and
        // values past the Unicode range.
        if (!valid || cp < kSmallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
}

namespace {

void pushLine(std::span<const char32_t> text, std::span<const float> advances, int begin, int end,
              std::vector<TextLine>& out) {
    // Trailing spaces stay in the range but not in the width, so they don't affect measurements.
    int inkEnd = end;
    while (inkEnd > begin && text[inkEnd - 1] == U' ') --inkEnd;
    float width = 0;
    for (int i = begin; i < inkEnd; ++i) width += advances[i];
    out.push_back({begin, end, width});
}

}  // namespace

void breakLines(std::span<const char32_t> text, std::span<const float> advances, float maxWidth, bool wrap,
                std::vector<TextLine>& out) {
    out.clear();
    if (text.empty()) return;
    const int count = static_cast<int>(text.size());
    int lineStart = 0, lastSpace = -1;
    float width = 0;
    for (int i = 0; i < count; ++i) {
        char32_t c = text[i];
        if (c == U'\n') {
            pushLine(text, advances, lineStart, i, out);
            lineStart = i + 1;
            lastSpace = -1;
            width = 0;
            continue;
        }
        // A space never triggers a break itself, so spaces may run past maxWidth.
        if (c == U' ') {
            lastSpace = i;
        } else if (wrap && lastSpace >= lineStart && width + advances[i] > maxWidth) {
            // With advances of 10 and maxWidth 40, the last letter of "aa bb" would reach 50, so
            // the line ends at the space with width 20.
            pushLine(text, advances, lineStart, lastSpace, out);
            lineStart = lastSpace + 1;
            lastSpace = -1;
            width = 0;
            // Letters of the moved word before i were counted on the old line; they are summed
            // again for the new one.
            for (int k = lineStart; k < i; ++k) width += advances[k];
        }
        width += advances[i];
    }
    // Runs after the loop for the last line, so text ending in '\n' gets a final empty line.
    pushLine(text, advances, lineStart, count, out);
}

}  // namespace engine

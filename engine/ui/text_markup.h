#pragma once

#include <vector>

#include "engine/math/color.h"

namespace engine {

// Inline colour spans in UI texts: "<color=#rrggbb>...</color>" (also #rrggbbaa); spans nest.
// Takes the tags out of `text`; `colorOf[i]` is the index in `palette` of the innermost span
// holding the i-th code point left, or -1 outside every span. A tag that is not well formed
// stays in the text as written, and a closing tag with no span open is dropped.
void stripColorSpans(std::vector<char32_t>& text, std::vector<int>& colorOf, std::vector<Color>& palette);

}  // namespace engine

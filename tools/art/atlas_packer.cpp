/*
 * Packs pictures into one power-of-two atlas and reports where each landed. packAtlas() checks the
 * inputs, orders them by height, lets shelve() lay them out at each candidate width and keeps the
 * smallest result, then blit() copies the pixels. Placements count y from the top while image rows
 * run from the bottom, and blit() is where the two are converted.
 */
#include "tools/art/atlas_packer.h"

#include <algorithm>
#include <numeric>

namespace sunny_art {
namespace {

// Top left corner of the picture itself, inside its padding, with y counted down from the top of
// the atlas.
struct Placement {
    int x = 0, yTop = 0;
};

// Lays cells (picture plus padding on each side) on shelves of the given width.
// Returns the height used, or -1 if a cell is wider than the atlas.
int shelve(const std::vector<PackInput>& inputs, const std::vector<size_t>& order, int width, int padding,
           std::vector<Placement>& placements) {
    int x = 0, shelfTop = 0, shelfHeight = 0;
    for (size_t i : order) {
        int cellW = inputs[i].image.width + 2 * padding, cellH = inputs[i].image.height + 2 * padding;
        if (cellW > width) return -1;
        // With width 64, padding 2 and pictures 28 wide, cells are 32 wide: two fill a shelf
        // exactly, and the third (64 + 32 > 64) starts the next.
        if (x + cellW > width) {
            shelfTop += shelfHeight;
            x = 0;
            shelfHeight = 0;
        }
        // Stored by input index, not by sorted position, so the results line up with the inputs.
        placements[i] = {x + padding, shelfTop + padding};
        x += cellW;
        shelfHeight = std::max(shelfHeight, cellH);
    }
    // A shelf's height is added to shelfTop only when the next one starts, so the last is added
    // here.
    return shelfTop + shelfHeight;
}

int nextPowerOfTwo(int v) {
    int p = 1;
    while (p < v) p *= 2;
    return p;
}

// Copies a picture in (rows of Image run bottom to top) and repeats its edges outwards.
void blit(const engine::Image& from, engine::Image& to, int x, int yTop, int extrude) {
    auto offset = [](const engine::Image& img, int px, int py) {
        return (static_cast<size_t>(py) * img.width + px) * 4;
    };
    // In an atlas 64 high, a picture 28 high placed at yTop 2 has its bottom row at 64 - 2 - 28 =
    // 34.
    int yBottom = to.height - yTop - from.height;
    for (int dy = -extrude; dy < from.height + extrude; ++dy)
        for (int dx = -extrude; dx < from.width + extrude; ++dx) {
            // Clamping makes positions outside the picture read its nearest edge pixel, so dx = -1
            // copies column 0 and corners repeat too.
            int sx = std::clamp(dx, 0, from.width - 1), sy = std::clamp(dy, 0, from.height - 1);
            std::copy_n(&from.rgba[offset(from, sx, sy)], 4, &to.rgba[offset(to, x + dx, yBottom + dy)]);
        }
}

}  // namespace

bool packAtlas(const std::vector<PackInput>& inputs, const PackOptions& options, PackResult& out,
               std::string& error) {
    for (const PackInput& in : inputs)
        if (in.image.width <= 0 || in.image.height <= 0 ||
            in.image.rgba.size() != static_cast<size_t>(in.image.width) * in.image.height * 4) {
            error = in.name + ": picture has no pixels";
            return false;
        }
    // Edges repeated beyond the padding would overwrite neighbouring pictures or leave the atlas.
    const int extrude = std::min(options.extrude, options.padding);
    std::vector<size_t> order(inputs.size());
    std::iota(order.begin(), order.end(), 0);
    // Tall pictures go first so that a shelf holds similar heights. The stable sort keeps equal
    // heights in input order, which makes the layout repeatable.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return inputs[a].image.height > inputs[b].image.height; });

    // Try each power-of-two width and keep the smallest atlas.
    std::vector<Placement> placements(inputs.size()), best;
    int bestW = 0, bestH = 0;
    for (int w = 16; w <= options.maxSize; w *= 2) {
        int used = shelve(inputs, order, w, options.padding, placements);
        if (used < 0) continue;
        // With no inputs the used height is 0; taking at least 1 still gives a valid atlas.
        int h = nextPowerOfTwo(std::max(used, 1));
        if (h > options.maxSize) continue;
        // On equal areas the earlier, narrower atlas stays: 32x64 is kept over 64x32. The products
        // are 64-bit so large sizes do not overflow.
        if (bestW == 0 || static_cast<long long>(w) * h < static_cast<long long>(bestW) * bestH) {
            bestW = w;
            bestH = h;
            best = placements;
        }
    }
    if (bestW == 0) {
        error = "the pictures do not fit in a " + std::to_string(options.maxSize) + "x" +
                std::to_string(options.maxSize) + " atlas";
        return false;
    }
    out.atlas = engine::Image();
    out.atlas.width = bestW;
    out.atlas.height = bestH;
    out.atlas.rgba.assign(static_cast<size_t>(bestW) * bestH * 4, 0);
    out.rects.clear();
    for (size_t i = 0; i < inputs.size(); ++i) {
        const engine::Image& img = inputs[i].image;
        blit(img, out.atlas, best[i].x, best[i].yTop, extrude);
        // The rectangle covers the picture without padding or repeated edges, with y from the top.
        out.rects.push_back({inputs[i].name, best[i].x, best[i].yTop, img.width, img.height});
    }
    return true;
}

}  // namespace sunny_art

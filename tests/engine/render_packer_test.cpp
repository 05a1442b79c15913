/*
 * Packs small single-shade pictures into an atlas and checks where each one lands and what
 * surrounds it. Each input is filled with one byte value, so a single atlas byte tells whose pixel
 * it is. The returned rectangles count rows from the top while the atlas stores them bottom first,
 * so the pixel checks go through a helper that flips y. Refused inputs are checked by their exact
 * error text.
 */
#include <gtest/gtest.h>

#include "tools/art/atlas_packer.h"

using namespace sunny_art;

namespace {

// The shade fills all four channels, alpha included, so it must be non-zero to stand out from
// empty atlas space.
PackInput picture(std::string name, int w, int h, uint8_t shade) {
    PackInput in;
    in.name = std::move(name);
    in.image.width = w;
    in.image.height = h;
    in.image.rgba.assign(static_cast<size_t>(w) * h * 4, shade);
    return in;
}

// Atlas pixel in the JSON's top-left coordinates.
uint8_t shadeAt(const engine::Image& atlas, int x, int yTop) {
    // In an atlas 64 pixels high, yTop 0 reads stored row 63 and yTop 63 reads row 0.
    int y = atlas.height - 1 - yTop;
    return atlas.rgba[(static_cast<size_t>(y) * atlas.width + x) * 4];
}

TEST(RenderPacker, PicturesLandApartInsideAPowerOfTwoAtlasWithTheirEdgesRepeated) {
    std::vector<PackInput> inputs = {picture("sky", 40, 30, 10), picture("tree", 20, 60, 20),
                                     picture("dot", 1, 1, 30), picture("cloud", 50, 10, 40)};
    PackOptions options;
    options.padding = 2;
    options.extrude = 1;
    PackResult out;
    std::string error;
    ASSERT_TRUE(packAtlas(inputs, options, out, error)) << error;
    const engine::Image& atlas = out.atlas;
    // A power of two shares no bit with the number below it: 64 & 63 is 0, but 96 & 95 is 64.
    EXPECT_EQ(atlas.width & (atlas.width - 1), 0);
    EXPECT_EQ(atlas.height & (atlas.height - 1), 0);
    ASSERT_EQ(out.rects.size(), inputs.size());
    for (size_t i = 0; i < out.rects.size(); ++i) {
        const PackedRect& a = out.rects[i];
        SCOPED_TRACE(a.name);
        EXPECT_EQ(a.name, inputs[i].name);
        EXPECT_GE(a.x, 0);
        EXPECT_GE(a.y, 0);
        EXPECT_LE(a.x + a.width, atlas.width);
        EXPECT_LE(a.y + a.height, atlas.height);
        for (size_t j = 0; j < i; ++j) {
            const PackedRect& b = out.rects[j];
            // Both neighbours bring their own padding, so the gap must be twice the option, 4
            // pixels here, along at least one axis.
            bool apart =
                a.x + a.width + 2 * options.padding <= b.x || b.x + b.width + 2 * options.padding <= a.x ||
                a.y + a.height + 2 * options.padding <= b.y || b.y + b.height + 2 * options.padding <= a.y;
            EXPECT_TRUE(apart) << "overlaps " << b.name;
        }
        uint8_t shade = inputs[i].image.rgba[0];
        EXPECT_EQ(shadeAt(atlas, a.x, a.y), shade);
        EXPECT_EQ(shadeAt(atlas, a.x - 1, a.y - 1), shade);  // extruded corner
        EXPECT_EQ(shadeAt(atlas, a.x + a.width, a.y + a.height - 1), shade);
        // The probe sits two pixels to the left, so a smaller x would read outside the row.
        if (a.x >= 2) {
            EXPECT_EQ(shadeAt(atlas, a.x - 2, a.y), 0);  // beyond the extrusion: empty
        }
    }
}

TEST(RenderPacker, TooBigOrEmptyPicturesAreRefused) {
    PackOptions options;
    options.maxSize = 64;
    PackResult out;
    std::string error;
    EXPECT_FALSE(packAtlas({picture("house", 100, 10, 1)}, options, out, error));
    EXPECT_EQ(error, "the pictures do not fit in a 64x64 atlas");
    // The error string still holds the first refusal, so the next comparison also shows that a new
    // failure replaces it.
    EXPECT_FALSE(packAtlas({picture("blank", 0, 0, 1)}, options, out, error));
    EXPECT_EQ(error, "blank: picture has no pixels");
}

}  // namespace

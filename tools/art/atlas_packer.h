#pragma once

#include <string>
#include <vector>

#include "engine/render/image.h"

namespace sunny_art {

struct PackInput {
    std::string name;
    engine::Image image;
};

// Where one picture landed, in atlas pixels from the top left (as the atlas JSON counts).
struct PackedRect {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
};

struct PackOptions {
    int padding = 2;  // empty pixels around each picture, of which `extrude` repeat its edge
    int extrude = 1;
    int maxSize = 4096;
};

struct PackResult {
    engine::Image atlas;
    std::vector<PackedRect> rects;  // in input order
};

// Shelf packing, tallest first, into the smallest power-of-two atlas that holds everything.
// Edge pixels are repeated into the padding so filtering at a sprite's border never picks up
// its neighbour. False with `error` set when the pictures do not fit in maxSize.
bool packAtlas(const std::vector<PackInput>& inputs, const PackOptions& options, PackResult& out,
               std::string& error);

}  // namespace sunny_art

/*
 * Moves pixels decoded on another thread into the image, blocking until they are ready; later
 * calls return immediately.
 */
#include "engine/render/image.h"

#include "engine/log/log.h"

namespace engine {

void Image::waitForPixels() const {
    if (!pendingPixels.valid()) return;
    DecodedPixels decoded = pendingPixels.get();
    pendingPixels = {};
    if (!decoded.error.empty())
        log::error(decoded.error);
    else
        rgba = std::move(decoded.rgba);
}

}  // namespace engine

// Render: everything the child sees. The GL ES 3.0 renderer (cameras in depth order, sprites
// and particles batched by atlas, blurred cameras, the overlay quads of the UI, screenshots),
// the sprite and particle components (a sprite may repeat and scroll its picture inside its atlas
// region), and the atlases made by the art build.
#pragma once

#include "engine/render/atlas_loader.h"
#include "engine/render/image.h"
#include "engine/render/overlay.h"
#include "engine/render/particle_system.h"
#include "engine/render/png_file.h"
#include "engine/render/renderer.h"
#include "engine/render/screen_quad.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"

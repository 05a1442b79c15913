// UI: screen-space canvases drawn over the cameras. Rect transforms lay objects out from
// anchors in their parent's rect at a reference resolution; images (simple, nine-sliced,
// filled; a simple one may show a moved or tiled uv rect of its sprite) and FreeType texts
// become quads for the overlay renderer; canvas groups fade and lock subtrees, rect masks clip
// them, scroll rects drag lists through them, buttons give pressed feedback and clicks, and the
// hit tester tells the touch system which UI object is under a finger.
#pragma once

#include "engine/ui/button.h"
#include "engine/ui/callback_list.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/font_library.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_component.h"
#include "engine/ui/ui_hit_tester.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"

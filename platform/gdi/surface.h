// What GDI offers the rest of the platform beyond the public calls: device contexts over a
// pixman surface (the window manager makes window DCs with them), access to a DC's surface
// (the imaging code draws through it), the hook that reports every DrawTextW to the
// dump, and the live-object count. Internal to the platform.
#pragma once

#include "windows.h"

#include <functional>
#include <pixman.h>

namespace plat {

// A DC that draws into target with the DC's (0, 0) at (origin_x, origin_y) of the target,
// clipped to clip (target coordinates; null: the whole target). The region is copied.
HDC create_surface_dc(pixman_image_t *target, int origin_x, int origin_y,
                      const pixman_region32_t *clip);
void destroy_surface_dc(HDC dc);

// The surface a DC draws on: for a memory DC the selected bitmap's pixels, for a surface DC
// its target. The clip is in target coordinates and must be finished by the caller
// (pixman_region32_fini). False for an unknown DC.
struct dc_surface {
    pixman_image_t *image;
    int origin_x, origin_y;
    pixman_region32_t clip;
};
bool get_dc_surface(HDC dc, dc_surface *out);

// As get_dc_surface, for a caller that draws only into an area it knows: solid fills a
// bitmap still owes elsewhere (GDI writes them lazily) stay owed. Before touching pixels
// the caller passes that area (target coordinates) to prepare_dc_area: with overwrite (every
// pixel of the area is about to be replaced) the fills owed there are dropped, otherwise
// they are written.
bool get_dc_surface_deferred(HDC dc, dc_surface *out);
void prepare_dc_area(HDC dc, const pixman_region32_t *area, bool overwrite);

// Reports every DrawTextW: the DC, the rectangle passed, the text colour, the selected
// font's lfHeight and the text.
using draw_text_hook = std::function<void(HDC dc, const RECT &rc, COLORREF color, LONG height,
                                          const WCHAR *text, int length)>;
void set_draw_text_hook(draw_text_hook hook);

// Pens, brushes, fonts, bitmaps and DCs alive now (stock objects not counted).
int live_gdi_objects();

} // namespace plat

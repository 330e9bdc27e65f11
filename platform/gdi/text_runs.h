// The runs of text each surface holds, for the device's off-screen model: every text drawn
// into an image is kept with its rectangle, font height and colours, moved along when a blit
// copies the part of the image it lies in, and dropped when a fill, an opaque picture or
// another text is drawn over its middle. Nothing is kept until keeping is switched on; the
// drawing calls then pay one check each. Internal to the platform.
#pragma once

#include "windows.h"

#include <cstdint>
#include <pixman.h>
#include <string>
#include <vector>

namespace plat {

struct text_run {
    std::u16string text;
    pixman_box32_t box;    // the laid-out line (image coordinates): its cells' width, one line high
    pixman_box32_t layout; // the rectangle the text was laid out in, for a stable identity
    int height;            // the font's cell height in pixels
    COLORREF color;
    COLORREF background;  // CLR_INVALID where the text was drawn transparently
    bool picture = false; // a labelled picture, its label as the text
};

void start_keeping_text_runs();
bool keeping_text_runs();

// What an image holds now (null when nothing), and a counter that moves whenever the runs
// of the given image change.
const std::vector<text_run> *text_runs_of(pixman_image_t *image);
uint64_t text_runs_serial(pixman_image_t *image);

namespace gdi {
// Called by the drawing calls, only while runs are kept (they check keeping_text_runs()).
// area is in image coordinates and already clipped.
void runs_drawn(pixman_image_t *image, const pixman_region32_t *clip, text_run run);
void runs_covered(pixman_image_t *image, const pixman_region32_t *area);
// A copy of src's (sx, sy, w, h) to dst's (dx, dy), scaled to dw x dh, landing on area.
void runs_copied(pixman_image_t *src, int sx, int sy, int w, int h, pixman_image_t *dst, int dx,
                 int dy, int dw, int dh, const pixman_region32_t *area);
} // namespace gdi

} // namespace plat

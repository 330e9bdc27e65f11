// The host's pixel work, kept apart from SDL so it can be tested: choosing the window
// scale, mapping window points to device screen points, gathering the device's damage and
// copying a rectangle of the device screen, enlarged by whole pixels, into a window buffer.
#pragma once

#include "plat/host.h"

#include <cstdint>
#include <vector>

namespace tavorin_sdl {

using plat::screen_rect;

// The largest whole scale at which a screen_w x screen_h screen fits in avail_w x avail_h;
// at least 1.
int choose_scale(int screen_w, int screen_h, int avail_w, int avail_h);

// A window coordinate in device pixels: rounds towards minus infinity, so a point dragged
// just left of or above the window lands on -1, not 0.
int window_to_screen(int window_coord, int scale);

// The part of r inside a w x h area (w or h 0 when nothing is left).
screen_rect clip(const screen_rect &r, int w, int h);

bool is_empty(const screen_rect &r);

// Changed rectangles waiting to be shown. Rectangles inside one already gathered are
// dropped; past max_rects the whole set becomes its bounding box, so one frame never
// carries a long list.
class dirty_region {
  public:
    static constexpr int max_rects = 16;
    void add(const screen_rect &r);
    bool empty() const { return rects_.empty(); }
    std::vector<screen_rect> take();

  private:
    std::vector<screen_rect> rects_;
};

// A 32-bit pixel buffer: stride in pixels.
struct pixels32 {
    uint32_t *data;
    int width, height, stride;
};

// Copies the screen rectangle r of src into dst with every pixel as a scale x scale block
// (nearest neighbour). The parts outside src or dst are left out. Returns the window
// rectangle written (empty when nothing was).
screen_rect scale_copy(const uint32_t *src, int src_w, int src_h, int src_stride,
                       const screen_rect &r, int scale, const pixels32 &dst);

} // namespace tavorin_sdl

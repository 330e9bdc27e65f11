// Deferred solid fills into bitmaps. A full repaint of a back buffer fills it black and then
// fills most of it again with a backdrop; writing both would write those pixels twice. So
// a rectangle filled into a bitmap's store may stay owed instead of written, and the next
// fill over it takes back the part it covers: all of it, or a band across it, leaving the
// rest owed as a smaller rectangle. Anything about to read or blend pixels under the owed
// rectangle has it written first, and an opaque copy over it takes it back like a fill.
// One owed rectangle per store keeps every step a few comparisons; whatever looks at the
// pixels sees exactly what writing every fill at once would have left. Internal to the
// GDI piece.
#include "gdi/pixels.h"
#include "gdi/text_runs.h"

namespace plat::gdi {

namespace {

bool overlaps(const pixman_box32_t &a, const pixman_box32_t &b) {
    return a.x1 < b.x2 && b.x1 < a.x2 && a.y1 < b.y2 && b.y1 < a.y2;
}

// Removes what cover covers from the owed box when the rest is one rectangle (or nothing);
// false when the rest would take more than one rectangle.
bool take_back(owed_fill &o, const pixman_box32_t &cover) {
    pixman_box32_t &b = o.box;
    if (!overlaps(b, cover)) return true;
    bool spans_x = cover.x1 <= b.x1 && cover.x2 >= b.x2;
    bool spans_y = cover.y1 <= b.y1 && cover.y2 >= b.y2;
    if (spans_x && spans_y) {
        o.owed = false;
    } else if (spans_x && cover.y1 <= b.y1) {
        b.y1 = cover.y2; // a band across the top
    } else if (spans_x && cover.y2 >= b.y2) {
        b.y2 = cover.y1; // a band across the bottom
    } else if (spans_y && cover.x1 <= b.x1) {
        b.x1 = cover.x2; // a band down the left
    } else if (spans_y && cover.x2 >= b.x2) {
        b.x2 = cover.x1; // a band down the right
    } else {
        return false;
    }
    return true;
}

void write_owed(pixel_store &s) {
    if (!s.pending.owed) return;
    s.pending.owed = false;
    fill_boxes(s.image, &s.pending.box, 1, s.pending.color);
}

// The area as one box, when it is one.
bool single_box(const pixman_region32_t *area, pixman_box32_t *out) {
    pixman_region32_t *a = const_cast<pixman_region32_t *>(area);
    if (pixman_region32_n_rects(a) != 1) return false;
    *out = *pixman_region32_extents(a);
    return true;
}

// Makes room for an opaque write of area: what is owed under it is taken back, or written
// when the rest could not stay owed as one rectangle.
void clear_under(pixel_store &s, const pixman_region32_t *area) {
    if (!s.pending.owed) return;
    pixman_box32_t box;
    if (single_box(area, &box)) {
        if (!take_back(s.pending, box)) write_owed(s);
    } else if (overlaps(s.pending.box,
                        *pixman_region32_extents(const_cast<pixman_region32_t *>(area)))) {
        write_owed(s);
    }
}

} // namespace

void fill_area(const target &t, const pixman_region32_t *area, COLORREF color) {
    pixman_region32_t *a = const_cast<pixman_region32_t *>(area);
    if (!pixman_region32_not_empty(a)) return;
    if (keeping_text_runs()) runs_covered(t.image, area);
    pixman_box32_t box;
    if (!t.store || t.store->image != t.image) {
        int n = 0;
        const pixman_box32_t *boxes = pixman_region32_rectangles(a, &n);
        fill_boxes(t.image, boxes, n, color);
        return;
    }
    pixel_store &s = *t.store;
    clear_under(s, area);
    if (!s.pending.owed && single_box(area, &box)) {
        s.pending = owed_fill{true, box, color};
        return;
    }
    int n = 0;
    const pixman_box32_t *boxes = pixman_region32_rectangles(a, &n);
    fill_boxes(t.image, boxes, n, color);
}

void settle(const target &t, int x1, int y1, int x2, int y2) {
    if (t.store && t.store->pending.owed &&
        overlaps(t.store->pending.box, pixman_box32_t{x1, y1, x2, y2}))
        write_owed(*t.store);
}

void settle_all(pixel_store *store) {
    if (store) write_owed(*store);
}

void discard_pending(const target &t, const pixman_region32_t *area) {
    if (t.store) clear_under(*t.store, area);
}

void drop_pending(pixel_store *store) {
    store->pending.owed = false;
}

} // namespace plat::gdi

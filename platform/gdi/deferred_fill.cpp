// Deferred solid fills into bitmaps. A full repaint of a back buffer fills all of it black
// and then draws over most of it, and only part of the buffer is ever copied out; writing
// every fill at once would write pixels twice or for nothing. So a rectangle filled into a
// bitmap's store may stay owed instead of written: the store keeps bands of rows that
// still owe the fill's colour, each over one run of pixels. A later fill or an opaque copy
// takes back what it covers; anything about to read or blend pixels has the owed pixels
// under them written first. Where taking a piece out of the middle of a band's run would
// leave two, the shorter side is written too, so every band keeps one run; a step splits
// at most the two bands at its top and bottom edges, and costs a few comparisons for each
// band. A fill of another colour while some is owed is written at once. Whatever looks at
// the pixels sees exactly what writing every fill at once would have left. Internal to the
// GDI piece.
#include "gdi/pixels.h"
#include "gdi/text_runs.h"

#include <algorithm>

namespace plat::gdi {

namespace {

// More bands than this are written out rather than kept: a repaint cuts its clear into a
// few dozen by its lines and texts, and a drawing that cuts it finer costs the writes it
// saves.
constexpr size_t kMaxBands = 256;

bool owes(const pixel_store &s) {
    return !s.pending.bands.empty();
}

// The boxes one step writes, written together by one fill.
std::vector<pixman_box32_t> &boxes_to_write() {
    static std::vector<pixman_box32_t> boxes;
    return boxes;
}

void write_box(int x1, int y1, int x2, int y2) {
    if (x2 > x1) boxes_to_write().push_back(pixman_box32_t{x1, y1, x2, y2});
}

void write_boxes(pixel_store &s) {
    std::vector<pixman_box32_t> &boxes = boxes_to_write();
    fill_boxes(s.image, boxes.data(), (int)boxes.size(), s.pending.color);
    boxes.clear();
}

// Takes [x1, x2) out of what the band owes. With write, that part is written first (pixels
// about to be read or blended with); without, it is dropped (pixels about to be
// overwritten). A part out of the middle leaves the longer side owed and writes the other
// (with the part itself, in one box, when that is written too).
void take_out(owed_band &b, int x1, int x2, bool write) {
    x1 = std::max(x1, b.x1);
    x2 = std::min(x2, b.x2);
    if (x2 <= x1) return;
    if (x1 == b.x1 || x2 == b.x2) {
        if (write) write_box(x1, b.y1, x2, b.y2);
        if (x1 == b.x1)
            b.x1 = x2;
        else
            b.x2 = x1;
    } else if (x1 - b.x1 < b.x2 - x2) {
        write_box(b.x1, b.y1, write ? x2 : x1, b.y2);
        b.x1 = x2;
    } else {
        write_box(write ? x1 : x2, b.y1, b.x2, b.y2);
        b.x2 = x1;
    }
}

void write_owed(pixel_store &s) {
    for (const owed_band &b : s.pending.bands)
        write_box(b.x1, b.y1, b.x2, b.y2);
    write_boxes(s);
    s.pending.bands.clear();
}

void take_out_box(pixel_store &s, const pixman_box32_t &box, bool write) {
    std::vector<owed_band> &bands = s.pending.bands;
    for (size_t i = 0; i < bands.size(); ++i) {
        owed_band &b = bands[i];
        if (b.y2 <= box.y1) continue;
        if (b.y1 >= box.y2) break;
        if (b.x2 <= box.x1 || b.x1 >= box.x2) continue;
        // The rows of the band outside the box keep what they owe, as bands of their own.
        if (b.y1 < box.y1) {
            owed_band above = b;
            above.y2 = box.y1;
            bands[i].y1 = box.y1;
            bands.insert(bands.begin() + (ptrdiff_t)i, above);
            ++i;
        }
        if (bands[i].y2 > box.y2) {
            owed_band below = bands[i];
            below.y1 = box.y2;
            bands[i].y2 = box.y2;
            bands.insert(bands.begin() + (ptrdiff_t)i + 1, below);
        }
        take_out(bands[i], box.x1, box.x2, write);
    }
    write_boxes(s);
    bands.erase(
        std::remove_if(bands.begin(), bands.end(), [](const owed_band &b) { return b.x2 <= b.x1; }),
        bands.end());
    if (bands.size() > kMaxBands) write_owed(s);
}

// Makes room for an opaque write of area: what is owed under it is taken back.
void clear_under(pixel_store &s, const pixman_region32_t *area) {
    if (!owes(s)) return;
    int n = 0;
    const pixman_box32_t *boxes =
        pixman_region32_rectangles(const_cast<pixman_region32_t *>(area), &n);
    for (int i = 0; i < n && owes(s); ++i)
        take_out_box(s, boxes[i], false);
}

} // namespace

void fill_area(const target &t, const pixman_region32_t *area, COLORREF color) {
    pixman_region32_t *a = const_cast<pixman_region32_t *>(area);
    if (!pixman_region32_not_empty(a)) return;
    if (keeping_text_runs()) runs_covered(t.image, area);
    if (t.store && t.store->image == t.image) {
        pixel_store &s = *t.store;
        clear_under(s, area);
        if (!owes(s) && pixman_region32_n_rects(a) == 1) {
            const pixman_box32_t &b = *pixman_region32_extents(a);
            s.pending.bands.push_back(owed_band{b.y1, b.y2, b.x1, b.x2});
            s.pending.color = color;
            return;
        }
    }
    int n = 0;
    const pixman_box32_t *boxes = pixman_region32_rectangles(a, &n);
    fill_boxes(t.image, boxes, n, color);
}

void settle(const target &t, int x1, int y1, int x2, int y2) {
    if (t.store && owes(*t.store) && x1 < x2 && y1 < y2)
        take_out_box(*t.store, pixman_box32_t{x1, y1, x2, y2}, true);
}

void settle_all(pixel_store *store) {
    if (store) write_owed(*store);
}

void discard_pending(const target &t, const pixman_region32_t *area) {
    if (t.store) clear_under(*t.store, area);
}

void drop_pending(pixel_store *store) {
    store->pending.bands.clear();
}

} // namespace plat::gdi

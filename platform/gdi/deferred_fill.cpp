// Deferred solid fills into bitmaps. A full repaint of a back buffer fills all of it black
// and then draws over most of it, and only part of the buffer is ever copied out; writing
// every fill at once would write pixels twice or for nothing. So a rectangle filled into a
// bitmap's store may stay owed instead of written: the store keeps bands of rows that
// still owe the fill's colour, each over a few runs of pixels. A later fill or an opaque
// copy takes back what it covers; anything about to read or blend pixels has the owed
// pixels under them written first, and only those. A step splits at most the two bands at
// its top and bottom edges and costs a few comparisons for each band; where a band would
// need more runs than it keeps, its shortest is written. A fill of another colour while
// some is owed is written at once. Whatever looks at the pixels sees exactly what writing
// every fill at once would have left. Internal to the GDI piece.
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
    if (boxes.empty()) return;
    fill_boxes(s.image, boxes.data(), (int)boxes.size(), s.pending.color);
    boxes.clear();
}

// Takes [x1, x2) out of what the band owes. With write, that part is written first (pixels
// about to be read or blended with); without, it is dropped (pixels about to be
// overwritten). A run cut in two keeps both sides while the band has room for them.
void take_out(owed_band &b, int x1, int x2, bool write) {
    // The runs are apart and the part is one piece, so at most one run is cut in two.
    owed_run kept[owed_band::kMaxRuns + 1];
    int n = 0;
    for (int i = 0; i < b.runs; ++i) {
        const owed_run &r = b.run[i];
        int c1 = std::max(x1, r.x1), c2 = std::min(x2, r.x2);
        if (c2 <= c1) {
            kept[n++] = r;
            continue;
        }
        if (write) write_box(c1, b.y1, c2, b.y2);
        if (r.x1 < c1) kept[n++] = owed_run{r.x1, c1};
        if (c2 < r.x2) kept[n++] = owed_run{c2, r.x2};
    }
    if (n > owed_band::kMaxRuns) {
        // One run too many: the shortest is written.
        int shortest = 0;
        for (int i = 1; i < n; ++i)
            if (kept[i].x2 - kept[i].x1 < kept[shortest].x2 - kept[shortest].x1) shortest = i;
        write_box(kept[shortest].x1, b.y1, kept[shortest].x2, b.y2);
        for (int i = shortest; i + 1 < n; ++i)
            kept[i] = kept[i + 1];
        --n;
    }
    b.runs = n;
    std::copy(kept, kept + n, b.run);
}

bool overlaps_runs(const owed_band &b, const pixman_box32_t &box) {
    for (int i = 0; i < b.runs; ++i)
        if (b.run[i].x1 < box.x2 && box.x1 < b.run[i].x2) return true;
    return false;
}

void write_owed(pixel_store &s) {
    for (const owed_band &b : s.pending.bands)
        for (int i = 0; i < b.runs; ++i)
            write_box(b.run[i].x1, b.y1, b.run[i].x2, b.y2);
    write_boxes(s);
    s.pending.bands.clear();
}

void take_out_box(pixel_store &s, const pixman_box32_t &box, bool write) {
    std::vector<owed_band> &bands = s.pending.bands;
    size_t first = std::partition_point(bands.begin(), bands.end(),
                                        [&](const owed_band &b) { return b.y2 <= box.y1; }) -
                   bands.begin();
    bool emptied = false;
    for (size_t i = first; i < bands.size() && bands[i].y1 < box.y2; ++i) {
        if (!overlaps_runs(bands[i], box)) continue;
        // The rows of the band outside the box keep what they owe, as bands of their own.
        bool above = (bands[i].y1 < box.y1), below = (bands[i].y2 > box.y2);
        if (above || below) {
            owed_band whole = bands[i];
            bands.insert(bands.begin() + (ptrdiff_t)i, (size_t)above + below, whole);
            if (above) bands[i++].y2 = box.y1;
            bands[i].y1 = std::max(whole.y1, box.y1);
            bands[i].y2 = std::min(whole.y2, box.y2);
            if (below) bands[i + 1].y1 = box.y2;
        }
        take_out(bands[i], box.x1, box.x2, write);
        emptied = emptied || bands[i].runs == 0;
    }
    write_boxes(s);
    if (emptied)
        bands.erase(std::remove_if(bands.begin() + (ptrdiff_t)first, bands.end(),
                                   [](const owed_band &b) { return b.runs == 0; }),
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
            s.pending.bands.push_back(owed_band{b.y1, b.y2, 1, {owed_run{b.x1, b.x2}}});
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

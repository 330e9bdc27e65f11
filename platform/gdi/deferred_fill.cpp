// Deferred solid fills into bitmaps. A full repaint of a back buffer fills all of it black,
// fills its bands and backdrops over that, and then draws over most of it, and only part of
// the buffer is ever copied out; writing every fill at once would write pixels twice or for
// nothing. So a fill into a bitmap's store may stay owed instead of written: the store cuts
// its rows into bands, each owing one colour in the columns a bit mask marks. A later fill
// replaces what it covers, an opaque copy takes back what it covers, and anything about to
// read or blend pixels has the owed pixels under it written first, and only those. Bands
// are cut where a step's box begins and ends and joined again where neighbours come to owe
// the same; a step costs a few word operations for each band it spans, and nothing is moved
// or allocated. Where a fill of one colour covers only part of what a band owes in another,
// that part of the fill is written at once. Whatever looks at the pixels sees exactly what
// writing every fill at once would have left. Internal to the GDI piece.
#include "gdi/pixels.h"
#include "gdi/text_runs.h"

#include <algorithm>

namespace plat::gdi {

namespace {

// The columns [x1, x2) of a row as bits (0 <= x1 < x2 <= kOwedWidth): words first to last,
// with the given bits of the first and the last (the same word when first == last).
struct columns {
    int first, last;
    uint64_t first_bits, last_bits;
    columns(int x1, int x2) : first(x1 >> 6), last((x2 - 1) >> 6) {
        first_bits = ~0ull << (x1 & 63);
        last_bits = ~0ull >> (63 - ((x2 - 1) & 63));
        if (first == last) first_bits = last_bits = first_bits & last_bits;
    }
    uint64_t bits(int w) const { return w == first ? first_bits : w == last ? last_bits : ~0ull; }
};

bool any(const uint64_t *a) {
    uint64_t u = 0;
    for (int i = 0; i < kOwedWords; ++i)
        u |= a[i];
    return u != 0;
}

bool same(const owed_band &a, const owed_band &b) {
    uint64_t differ = 0, held = 0;
    for (int i = 0; i < kOwedWords; ++i) {
        differ |= a.cols[i] ^ b.cols[i];
        held |= a.cols[i];
    }
    return !differ && (!held || a.color == b.color);
}

bool owes(const pixel_store &s) {
    return s.pending.owing > 0;
}

// The box clipped to the image; false when nothing of it is left.
inline bool clip_to_image(const pixel_store &s, pixman_box32_t &b) {
    b.x1 = std::max(b.x1, 0);
    b.y1 = std::max(b.y1, 0);
    b.x2 = std::min(b.x2, s.width);
    b.y2 = std::min(b.y2, s.height);
    return b.x1 < b.x2 && b.y1 < b.y2;
}

// The whole image as one band owing nothing, the tables made when they are not yet.
void reset(pixel_store &s) {
    owed_fill &p = s.pending;
    if (p.bands.empty()) {
        p.bands.resize((size_t)s.height);
        p.starts.resize(((size_t)s.height + 63) / 64);
    }
    std::fill(p.starts.begin(), p.starts.end(), 0);
    p.starts[0] = 1;
    p.bands[0] = owed_band{};
    p.owing = 0;
}

// The first row of the band that holds row y.
inline int band_start(const owed_fill &p, int y) {
    int w = y >> 6;
    uint64_t bits = p.starts[w] & (~0ull >> (63 - (y & 63)));
    while (!bits)
        bits = p.starts[--w]; // row 0 always starts a band
    return 64 * w + 63 - __builtin_clzll(bits);
}

// The first row after the band starting at row y: the next band's start or the height.
inline int band_end(const pixel_store &s, int y) {
    const owed_fill &p = s.pending;
    int w = (y + 1) >> 6, words = (int)p.starts.size();
    if (w >= words) return s.height;
    uint64_t bits = p.starts[w] & (~0ull << ((y + 1) & 63));
    while (!bits) {
        if (++w == words) return s.height;
        bits = p.starts[w];
    }
    return 64 * w + __builtin_ctzll(bits);
}

// Makes row y, inside the image, the first of a band.
inline void split(owed_fill &p, int y) {
    uint64_t bit = 1ull << (y & 63);
    if (p.starts[y >> 6] & bit) return;
    p.bands[y] = p.bands[band_start(p, y)];
    p.starts[y >> 6] |= bit;
    if (any(p.bands[y].cols)) ++p.owing;
}

// Joins the band starting at row y (not the first) to the one above when they owe the same.
inline void join(owed_fill &p, int y) {
    const owed_band &b = p.bands[y];
    if (!same(p.bands[band_start(p, y - 1)], b)) return;
    p.starts[y >> 6] &= ~(1ull << (y & 63));
    if (any(b.cols)) --p.owing;
}

// Boxes to write, gathered for one fill call per colour.
class box_writer {
  public:
    explicit box_writer(pixel_store &s) : store_(s) {}
    ~box_writer() { flush(); }
    box_writer(const box_writer &) = delete;
    box_writer &operator=(const box_writer &) = delete;

    void add(int x1, int y1, int x2, int y2, COLORREF color) {
        if (!boxes_.empty() && color != color_) flush();
        color_ = color;
        boxes_.push_back(pixman_box32_t{x1, y1, x2, y2});
    }
    // The runs of set bits in words first to last of mask, over rows [y1, y2), in a colour.
    void add_runs(const uint64_t *mask, int first, int last, int y1, int y2, COLORREF color) {
        int open = -1;
        for (int i = first; i <= last; ++i) {
            uint64_t bits = mask[i];
            int at = 0;
            while (at < 64) {
                if (open < 0) {
                    uint64_t rest = bits >> at;
                    if (!rest) break;
                    at += __builtin_ctzll(rest);
                    open = 64 * i + at;
                } else {
                    uint64_t rest = ~bits >> at;
                    if (!rest) break;
                    at += __builtin_ctzll(rest);
                    add(open, y1, 64 * i + at, y2, color);
                    open = -1;
                }
            }
        }
        if (open >= 0) add(open, y1, 64 * (last + 1), y2, color);
    }
    void flush() {
        if (!boxes_.empty()) fill_boxes(store_.image, boxes_.data(), (int)boxes_.size(), color_);
        boxes_.clear();
    }

  private:
    static std::vector<pixman_box32_t> &kept() {
        // Kept from one step to the next, so that a step allocates nothing.
        static std::vector<pixman_box32_t> boxes;
        return boxes;
    }
    pixel_store &store_;
    std::vector<pixman_box32_t> &boxes_ = kept();
    COLORREF color_ = 0;
};

void write_owed(pixel_store &s) {
    owed_fill &p = s.pending;
    box_writer writer(s);
    for (int y = 0, h = s.height; y < h && p.owing > 0; y = band_end(s, y)) {
        const owed_band &b = p.bands[y];
        if (any(b.cols)) writer.add_runs(b.cols, 0, kOwedWords - 1, y, band_end(s, y), b.color);
    }
    writer.flush();
    reset(s);
}

// Takes the box out of what is owed. With write, the owed pixels in it are written first
// (pixels about to be read or blended with); without, they are dropped (pixels about to be
// overwritten). With solid, says whether the box lay inside the image and all of it owed
// one colour, which then goes into *solid.
bool take_out_box(pixel_store &s, pixman_box32_t box, bool write, COLORREF *solid = nullptr) {
    const pixman_box32_t asked = box;
    if (!clip_to_image(s, box)) return false;
    bool whole = solid && box.x1 == asked.x1 && box.y1 == asked.y1 && box.x2 == asked.x2 &&
                 box.y2 == asked.y2;
    owed_fill &p = s.pending;
    const columns span(box.x1, box.x2);
    box_writer writer(s);
    int y = band_start(p, box.y1);
    if (whole) *solid = p.bands[y].color;
    while (y < box.y2 && p.owing > 0) {
        int end = band_end(s, y);
        owed_band *b = &p.bands[y];
        uint64_t taken[kOwedWords], met = 0;
        for (int k = span.first; k <= span.last; ++k) {
            met |= taken[k] = b->cols[k] & span.bits(k);
            whole = whole && taken[k] == span.bits(k);
        }
        whole = whole && b->color == *solid;
        if (met) {
            if (y < box.y1) {
                split(p, box.y1);
                y = box.y1;
                continue;
            }
            if (end > box.y2) {
                split(p, box.y2);
                end = box.y2;
            }
            if (write) writer.add_runs(taken, span.first, span.last, y, end, b->color);
            for (int k = span.first; k <= span.last; ++k)
                b->cols[k] &= ~span.bits(k);
            if (!any(b->cols)) {
                // Bands owing nothing are joined, so that they do not pile up.
                --p.owing;
                if (y > 0) join(p, y);
                if (end < s.height) join(p, end);
            }
        }
        y = end;
    }
    writer.flush();
    return whole && y >= box.y2;
}

// Owes a fill of the box with a colour, over what the rows owe already: a band owing the
// same colour takes the columns in, one owing nothing outside the box takes the colour,
// and one owing another colour outside the box keeps that and has the box written at once.
void owe_box(pixel_store &s, pixman_box32_t box, COLORREF color) {
    if (!clip_to_image(s, box)) return;
    owed_fill &p = s.pending;
    const columns span(box.x1, box.x2);
    // Over the whole image nothing owed before matters.
    if (p.bands.empty() || (box.x1 == 0 && box.y1 == 0 && box.y2 == s.height && box.x2 == s.width))
        reset(s);
    split(p, box.y1);
    if (box.y2 < s.height) split(p, box.y2);
    box_writer writer(s);
    for (int y = box.y1; y < box.y2;) {
        int end = band_end(s, y);
        owed_band &b = p.bands[y];
        uint64_t outside = 0, held = 0;
        for (int k = 0; k < kOwedWords; ++k) {
            held |= b.cols[k];
            outside |= b.cols[k] & ~(k >= span.first && k <= span.last ? span.bits(k) : 0);
        }
        if (!outside || b.color == color) {
            b.color = color;
            for (int k = span.first; k <= span.last; ++k)
                b.cols[k] |= span.bits(k);
            if (!held) ++p.owing;
        } else {
            for (int k = span.first; k <= span.last; ++k)
                b.cols[k] &= ~span.bits(k);
            writer.add(box.x1, y, box.x2, end, color);
        }
        if (y > 0) join(p, y);
        y = end;
    }
    if (box.y2 < s.height) join(p, box.y2);
    writer.flush();
}

} // namespace

void fill_area(const target &t, const pixman_region32_t *area, COLORREF color) {
    pixman_region32_t *a = const_cast<pixman_region32_t *>(area);
    if (!pixman_region32_not_empty(a)) return;
    if (keeping_text_runs()) runs_covered(t.image, area);
    int n = 0;
    const pixman_box32_t *boxes = pixman_region32_rectangles(a, &n);
    if (t.store && t.store->image == t.image && t.store->width <= kOwedWidth) {
        for (int i = 0; i < n; ++i)
            owe_box(*t.store, boxes[i], color);
        return;
    }
    fill_boxes(t.image, boxes, n, color);
}

bool settle(const target &t, int x1, int y1, int x2, int y2, COLORREF *solid) {
    if (!t.store || !owes(*t.store) || x1 >= x2 || y1 >= y2) return false;
    if (t.store->image != t.image) solid = nullptr;
    return take_out_box(*t.store, pixman_box32_t{x1, y1, x2, y2}, true, solid);
}

void settle_all(pixel_store *store) {
    if (store && owes(*store)) write_owed(*store);
}

void discard_pending(const target &t, const pixman_region32_t *area) {
    if (!t.store || !owes(*t.store)) return;
    int n = 0;
    const pixman_box32_t *boxes =
        pixman_region32_rectangles(const_cast<pixman_region32_t *>(area), &n);
    for (int i = 0; i < n && owes(*t.store); ++i)
        take_out_box(*t.store, boxes[i], false);
}

void drop_pending(pixel_store *store) {
    store->pending = owed_fill{};
}

} // namespace plat::gdi

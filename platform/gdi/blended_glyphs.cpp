// Glyphs already blended over a solid background (see blended_glyphs.h). The kept glyphs
// are few: the digits and unit names of a screen in its two or three colours. A table that
// could not take a run's glyphs is emptied before the run, so it stays bounded whatever is
// drawn and no run loses glyphs it holds.
#include "gdi/blended_glyphs.h"
#include "gdi/pixels.h"

namespace plat::gdi {

namespace {

constexpr size_t kMaxKept = 1024;
// Open addressing at most half full: a look-up is a probe or two, and the entries never
// move, so what blended hands out stays put until the table is emptied.
constexpr size_t kSlots = 2 * kMaxKept;

struct key {
    const glyph_info *glyph;
    COLORREF text, background;
    bool operator==(const key &o) const {
        return glyph == o.glyph && text == o.text && background == o.background;
    }
};

size_t slot_of(const key &k) {
    uint64_t h = (uint64_t)(uintptr_t)k.glyph * 0x9E3779B97F4A7C15ull;
    h ^= ((uint64_t)k.text << 24 | k.background) * 0xC2B2AE3D27D4EB4Full;
    return (size_t)(h >> 40) & (kSlots - 1);
}

struct table {
    struct entry {
        key k;
        blended_glyph glyph;
        bool used;
    };
    entry slots[kSlots] = {};
    size_t count = 0;
    void clear() {
        for (entry &e : slots)
            if (e.used) {
                pixman_image_unref(e.glyph.image);
                e.used = false;
            }
        count = 0;
    }
    // The entry of the key, or the free one where it would go.
    entry &find(const key &k) {
        size_t i = slot_of(k);
        while (slots[i].used && !(slots[i].k == k))
            i = (i + 1) & (kSlots - 1);
        return slots[i];
    }
};

// Kept for the life of the process, as the glyph cache is: text drawn during exit still
// finds its glyphs.
table &kept_glyphs() {
    static table &t = *new table;
    return t;
}

bool make(const void *mask, COLORREF text, COLORREF background, blended_glyph *out) {
    pixman_glyph_cache_t *cache = glyph_cache();
    pixman_glyph_t at = {0, 0, mask};
    pixman_box32_t box;
    pixman_glyph_get_extents(cache, 1, &at, &box);
    if (box.x2 <= box.x1 || box.y2 <= box.y1) return false;
    pixman_image_t *image =
        pixman_image_create_bits(PIXMAN_x8r8g8b8, box.x2 - box.x1, box.y2 - box.y1, nullptr, 0);
    if (!image) return false;
    pixman_box32_t all = {0, 0, box.x2 - box.x1, box.y2 - box.y1};
    fill_boxes(image, &all, 1, background);
    pixman_color_t pc = to_pixman_color(text);
    pixman_image_t *source = pixman_image_create_solid_fill(&pc);
    if (!source) {
        pixman_image_unref(image);
        return false;
    }
    at.x = -box.x1;
    at.y = -box.y1;
    pixman_composite_glyphs_no_mask(PIXMAN_OP_OVER, source, image, 0, 0, 0, 0, cache, 1, &at);
    pixman_image_unref(source);
    *out = blended_glyph{image,
                         box.x1,
                         box.y1,
                         box.x2 - box.x1,
                         box.y2 - box.y1,
                         pixman_image_get_data(image),
                         pixman_image_get_stride(image) / 4};
    return true;
}

} // namespace

const blended_glyph *blended(const glyph_info &g, const void *mask, COLORREF text,
                             COLORREF background) {
    table &t = kept_glyphs();
    key k{&g, text, background};
    table::entry &e = t.find(k);
    if (e.used) return &e.glyph;
    if (t.count >= kMaxKept || !make(mask, text, background, &e.glyph)) return nullptr;
    e.k = k;
    e.used = true;
    ++t.count;
    return &e.glyph;
}

bool make_room_for_blended(size_t n) {
    table &t = kept_glyphs();
    if (n > kMaxKept) return false;
    if (t.count + n > kMaxKept) t.clear();
    return true;
}

} // namespace plat::gdi

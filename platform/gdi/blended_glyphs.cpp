// Glyphs already blended over a solid background (see blended_glyphs.h). The kept glyphs
// are few: the digits and unit names of a screen in its two or three colours. A table that
// could not take a run's glyphs is emptied before the run, so it stays bounded whatever is
// drawn and no run loses glyphs it holds.
#include "gdi/blended_glyphs.h"
#include "gdi/pixels.h"

#include <unordered_map>

namespace plat::gdi {

namespace {

constexpr size_t kMaxKept = 1024;

struct key {
    const glyph_info *glyph;
    COLORREF text, background;
    bool operator==(const key &o) const {
        return glyph == o.glyph && text == o.text && background == o.background;
    }
};
struct key_hash {
    size_t operator()(const key &k) const {
        return std::hash<const void *>()(k.glyph) ^ ((size_t)k.text * 0x9E3779B97F4A7C15ull) ^
               ((size_t)k.background * 0xC2B2AE3D27D4EB4Full);
    }
};

struct table {
    std::unordered_map<key, blended_glyph, key_hash> kept;
    ~table() { clear(); }
    void clear() {
        for (auto &e : kept)
            pixman_image_unref(e.second.image);
        kept.clear();
    }
};

table &kept_glyphs() {
    static table t;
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
    at.x = -box.x1;
    at.y = -box.y1;
    pixman_composite_glyphs_no_mask(PIXMAN_OP_OVER, source, image, 0, 0, 0, 0, cache, 1, &at);
    pixman_image_unref(source);
    *out = blended_glyph{image, box.x1, box.y1};
    return true;
}

} // namespace

const blended_glyph *blended(const glyph_info &g, const void *mask, COLORREF text,
                             COLORREF background) {
    table &t = kept_glyphs();
    key k{&g, text, background};
    auto it = t.kept.find(k);
    if (it != t.kept.end()) return &it->second;
    blended_glyph made;
    if (t.kept.size() >= kMaxKept || !make(mask, text, background, &made)) return nullptr;
    return &t.kept.emplace(k, made).first->second;
}

bool make_room_for_blended(size_t n) {
    table &t = kept_glyphs();
    if (n > kMaxKept) return false;
    if (t.kept.size() + n > kMaxKept) t.clear();
    return true;
}

} // namespace plat::gdi

// Fonts and text. Stands in for CreateFontIndirectW, DrawTextW (DT_SINGLELINE, DT_LEFT,
// DT_CENTER, DT_RIGHT, DT_TOP, DT_VCENTER, DT_BOTTOM, DT_NOCLIP, DT_CALCRECT; without
// DT_SINGLELINE lines break at CR/LF only; no prefix or tab processing), ExtTextOutW (top-left
// reference point, ETO_OPAQUE, ETO_CLIPPED, optional advances), GetTextExtentExPointW,
// GetTextExtentPoint32W and GetTextMetricsW. Text is laid out on whole pixels with the
// cached glyph advances (no kerning) and composited as anti-aliased coverage in the text
// colour with pixman, or, over pixels known to hold one colour, copied from glyphs blended
// over that colour once (blended_glyphs.h); OPAQUE mode first fills the text's cells with
// the background colour.
// Every DrawTextW is reported to the dump's hook.
#include "gdi/blended_glyphs.h"
#include "gdi/font_cache.h"
#include "gdi/objects.h"
#include "gdi/pixels.h"
#include "gdi/surface.h"
#include "gdi/text_runs.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace plat::gdi {

namespace {

draw_text_hook &text_hook() {
    static draw_text_hook hook;
    return hook;
}

// The selected font's cached size and its LOGFONT height.
sized_font *dc_font(object &dc, LONG *lf_height) {
    object *f = lookup(dc.dc.font, kind::font);
    if (!f) f = lookup(default_font(), kind::font);
    if (!f->font.resolved) f->font.resolved = resolve_font(f->font.lf);
    if (lf_height) *lf_height = f->font.lf.lfHeight;
    return f->font.resolved;
}

// One laid-out character: its glyph and how many UTF-16 units it took.
struct placed {
    const glyph_info *glyph;
    int units;
};

// Scratch buffers reused by every call, so drawing text allocates nothing once they grew.
std::vector<placed> &run_buffer() {
    static std::vector<placed> v;
    return v;
}
std::vector<pixman_glyph_t> &glyph_buffer() {
    static std::vector<pixman_glyph_t> v;
    return v;
}
// The glyph each entry of the glyph buffer draws.
std::vector<const glyph_info *> &drawn_buffer() {
    static std::vector<const glyph_info *> v;
    return v;
}
std::vector<const blended_glyph *> &blended_buffer() {
    static std::vector<const blended_glyph *> v;
    return v;
}

// Lays out text[0..n) into run (appended); returns the width in pixels.
int lay_out(sized_font *font, const WCHAR *text, int n, std::vector<placed> &run) {
    int width = 0;
    for (int i = 0; i < n;) {
        uint32_t cp = text[i];
        int units = 1;
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < n && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            units = 2;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD; // a lone surrogate is shown as the replacement character
        }
        const glyph_info &g = glyph_for(font, cp);
        run.push_back({&g, units});
        width += g.advance;
        i += units;
    }
    return width;
}

pixman_image_t *solid_source(COLORREF color) {
    // pixman's solid images take its fastest compositing paths; the few colours a program
    // uses are kept, so drawing text creates no image once a colour was seen.
    struct entry {
        COLORREF color;
        pixman_image_t *image;
    };
    static entry cache[16];
    static int used = 0, next = 0;
    for (int i = 0; i < used; ++i)
        if (cache[i].color == color) return cache[i].image;
    pixman_color_t pc = to_pixman_color(color);
    pixman_image_t *img = pixman_image_create_solid_fill(&pc);
    entry &e = used < 16 ? cache[used++] : cache[next++ % 16];
    if (e.image) pixman_image_unref(e.image);
    e = {color, img};
    return img;
}

// Fills a box, limited to a region, with a colour.
void fill_in_region(const target &t, const pixman_region32_t *region, int x1, int y1, int x2,
                    int y2, COLORREF color) {
    if (x2 <= x1 || y2 <= y1) return;
    pixman_region32_t r;
    pixman_region32_init(&r);
    pixman_region32_intersect_rect(&r, const_cast<pixman_region32_t *>(region), x1, y1,
                                   (unsigned)(x2 - x1), (unsigned)(y2 - y1));
    fill_area(t, &r, color);
    pixman_region32_fini(&r);
}

// Draws the glyphs of the buffer, all over pixels of the colour under, by copying each one
// already blended over that colour. Only for glyphs whose boxes lie apart, left to right,
// inside the clip, on an image of the blended glyphs' format: a copy then leaves exactly
// what blending would. False, with nothing drawn, where that does not hold.
bool copy_blended(const target &t, const pixman_region32_t *clip, const pixman_box32_t &extents,
                  COLORREF color, COLORREF under) {
    if (pixman_image_get_format(t.image) != PIXMAN_x8r8g8b8 ||
        pixman_region32_contains_rectangle(const_cast<pixman_region32_t *>(clip),
                                           const_cast<pixman_box32_t *>(&extents)) !=
            PIXMAN_REGION_IN)
        return false;
    const std::vector<pixman_glyph_t> &glyphs = glyph_buffer();
    const std::vector<const glyph_info *> &drawn = drawn_buffer();
    std::vector<const blended_glyph *> &pieces = blended_buffer();
    pieces.clear();
    if (!make_room_for_blended(glyphs.size())) return false;
    int right = INT32_MIN;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const blended_glyph *b = blended(*drawn[i], glyphs[i].glyph, color, under);
        if (!b) return false;
        int x1 = glyphs[i].x + b->x;
        if (x1 < right) return false;
        right = x1 + b->w;
        pieces.push_back(b);
    }
    // The glyphs lie inside the extents, which lie inside the image.
    uint32_t *base = pixman_image_get_data(t.image);
    int stride = pixman_image_get_stride(t.image) / 4;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const blended_glyph &b = *pieces[i];
        uint32_t *to = base + (ptrdiff_t)(glyphs[i].y + b.y) * stride + glyphs[i].x + b.x;
        const uint32_t *from = b.pixels;
        for (int row = 0; row < b.h; ++row, to += stride, from += b.stride)
            std::memcpy(to, from, (size_t)b.w * 4);
    }
    return true;
}

// Composites a laid-out run with its first cell's left edge at x and its baseline at
// baseline (image coordinates); advances come from the glyphs or, when given, from dx.
void compose_run(const target &t, const pixman_region32_t *clip, const placed *run, size_t count,
                 int x, int baseline, COLORREF color, const INT *dx = nullptr) {
    if (!pixman_region32_not_empty(const_cast<pixman_region32_t *>(clip))) return;
    pixman_glyph_cache_t *cache = glyph_cache();
    pixman_glyph_cache_freeze(cache);
    std::vector<pixman_glyph_t> &glyphs = glyph_buffer();
    std::vector<const glyph_info *> &drawn = drawn_buffer();
    glyphs.clear();
    drawn.clear();
    long long pen = x;
    int unit = 0;
    for (size_t i = 0; i < count; ++i) {
        const glyph_info &g = *run[i].glyph;
        if (g.has_image && pen > -(1 << 28) && pen < (1 << 28)) {
            if (const void *mask = glyph_mask(g)) {
                glyphs.push_back({(int)pen, baseline, mask});
                drawn.push_back(&g);
            }
        }
        if (dx) {
            for (int u = 0; u < run[i].units; ++u)
                pen += dx[unit + u];
        } else {
            pen += g.advance;
        }
        unit += run[i].units;
    }
    if (!glyphs.empty()) {
        // The pixels the glyphs blend with must hold the fills made under them.
        pixman_box32_t extents;
        pixman_glyph_get_extents(cache, (int)glyphs.size(), glyphs.data(), &extents);
        COLORREF under = 0;
        bool known = settle(t, extents.x1, extents.y1, extents.x2, extents.y2, &under);
        if (!known || !copy_blended(t, clip, extents, color, under)) {
            clip_scope scope(t.image, clip);
            pixman_composite_glyphs_no_mask(PIXMAN_OP_OVER, solid_source(color), t.image, 0, 0, 0,
                                            0, cache, (int)glyphs.size(), glyphs.data());
        }
        note_written(t, extents.x1, extents.y1, extents.x2, extents.y2);
    }
    pixman_glyph_cache_thaw(cache);
}

// The DC's clip (or the whole image) as a region the caller finishes, optionally limited
// to a rectangle in image coordinates.
void text_clip(const target &t, const RECT *limit, pixman_region32_t *out) {
    int w = pixman_image_get_width(t.image), h = pixman_image_get_height(t.image);
    if (limit)
        clip_to_rect(t, limit->left, limit->top, limit->right, limit->bottom, out);
    else
        clip_to_rect(t, 0, 0, w, h, out);
}

int clamp_coord(long long v) {
    return (int)std::max(-(1ll << 28), std::min(1ll << 28, v));
}

RECT to_image(const RECT &rc, const target &t) {
    return {clamp_coord((long long)rc.left + t.origin_x),
            clamp_coord((long long)rc.top + t.origin_y),
            clamp_coord((long long)rc.right + t.origin_x),
            clamp_coord((long long)rc.bottom + t.origin_y)};
}

// Hands a drawn line to the surface's text runs: its cells from (x, y), w x h, and the box
// it was laid out in, all in image coordinates.
void keep_run(const target &t, const pixman_region32_t *clip, const WCHAR *text, int length, int x,
              int y, int w, int h, const RECT &layout, const object &dc) {
    if (length <= 0 || w <= 0) return;
    plat::text_run r;
    r.text.assign(text, (size_t)length);
    r.box = {x, y, x + w, y + h};
    r.layout = {(int32_t)layout.left, (int32_t)layout.top, (int32_t)layout.right,
                (int32_t)layout.bottom};
    r.height = h;
    r.color = dc.dc.text_color;
    r.background = dc.dc.bk_mode == OPAQUE ? dc.dc.bk_color : CLR_INVALID;
    plat::gdi::runs_drawn(t.image, clip, std::move(r));
}

int text_length(const WCHAR *s) {
    int n = 0;
    while (s[n] && n < (1 << 24))
        ++n;
    return n;
}

} // namespace

} // namespace plat::gdi

namespace plat {
void set_draw_text_hook(draw_text_hook hook) {
    gdi::text_hook() = std::move(hook);
}
} // namespace plat

using namespace plat::gdi;

HFONT CreateFontIndirectW(const LOGFONTW *lplf) {
    if (!lplf) return nullptr;
    object *o;
    HGDIOBJ h = create(kind::font, &o);
    if (!h) return nullptr;
    o->font = {*lplf, nullptr};
    return (HFONT)h;
}

int DrawTextW(HDC hdc, LPCWSTR lpchText, int cchText, LPRECT lprc, UINT format) {
    object *dc = lookup(hdc, kind::dc);
    if (!dc || !lprc || (!lpchText && cchText > 0)) return 0;
    if (cchText < 0) cchText = lpchText ? text_length(lpchText) : 0;
    if (!lpchText) lpchText = u"";
    LONG lf_height = 0;
    sized_font *font = dc_font(*dc, &lf_height);
    if (const plat::draw_text_hook &hook = text_hook())
        hook(hdc, *lprc, dc->dc.text_color, lf_height, lpchText, cchText);
    const font_metrics &m = metrics(font);
    int cell = m.ascent + m.descent;

    // Lines: the whole text, or the pieces between CR, LF and CR LF.
    struct line {
        size_t first, count;
        int width;
        int text_start, text_length;
    };
    static std::vector<line> lines;
    lines.clear();
    std::vector<placed> &run = run_buffer();
    run.clear();
    bool single = (format & DT_SINGLELINE) != 0;
    int widest = 0;
    for (int start = 0;;) {
        int end = start;
        if (!single)
            while (end < cchText && lpchText[end] != u'\r' && lpchText[end] != u'\n')
                ++end;
        else
            end = cchText;
        size_t first = run.size();
        int width = lay_out(font, lpchText + start, end - start, run);
        lines.push_back({first, run.size() - first, width, start, end - start});
        widest = std::max(widest, width);
        if (end >= cchText) break;
        start =
            end +
            ((lpchText[end] == u'\r' && end + 1 < cchText && lpchText[end + 1] == u'\n') ? 2 : 1);
        if (start >= cchText) break;
    }
    int height = cell * (int)lines.size();
    if (format & DT_CALCRECT) {
        lprc->right = lprc->left + widest;
        lprc->bottom = lprc->top + height;
        return height;
    }

    int top = lprc->top;
    if (single && (format & DT_VCENTER))
        top = lprc->top + (lprc->bottom - lprc->top - cell) / 2;
    else if (single && (format & DT_BOTTOM))
        top = lprc->bottom - cell;
    int result = single && (format & (DT_VCENTER | DT_BOTTOM)) ? top + cell - lprc->top : height;

    target t;
    if (!dc_target(*dc, true, &t, true)) return result;
    RECT box = to_image(*lprc, t);
    pixman_region32_t clip;
    text_clip(t, (format & DT_NOCLIP) ? nullptr : &box, &clip);
    int y = clamp_coord((long long)top + t.origin_y);
    for (const line &l : lines) {
        int x = box.left;
        if (format & DT_CENTER)
            x = box.left + (box.right - box.left - l.width) / 2;
        else if (format & DT_RIGHT)
            x = box.right - l.width;
        if (dc->dc.bk_mode == OPAQUE)
            fill_in_region(t, &clip, x, y, x + l.width, y + cell, dc->dc.bk_color);
        compose_run(t, &clip, run.data() + l.first, l.count, x, y + m.ascent, dc->dc.text_color);
        if (plat::keeping_text_runs())
            keep_run(t, &clip, lpchText + l.text_start, l.text_length, x, y, l.width, cell,
                     {box.left, y, box.right, y + cell}, *dc);
        y += cell;
    }
    pixman_region32_fini(&clip);
    return result;
}

BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT *lprect, LPCWSTR lpString, UINT c,
                 const INT *lpDx) {
    object *dc = lookup(hdc, kind::dc);
    if (!dc || (c > 0 && !lpString) || c > (1u << 24)) return FALSE;
    sized_font *font = dc_font(*dc, nullptr);
    const font_metrics &m = metrics(font);
    target t;
    if (!dc_target(*dc, true, &t, true)) return FALSE;
    RECT box{};
    if (lprect) box = to_image(*lprect, t);
    pixman_region32_t clip;
    text_clip(t, (lprect && (options & ETO_CLIPPED)) ? &box : nullptr, &clip);
    if (lprect && (options & ETO_OPAQUE)) {
        pixman_region32_t whole;
        text_clip(t, nullptr, &whole);
        fill_in_region(t, &whole, box.left, box.top, box.right, box.bottom, dc->dc.bk_color);
        pixman_region32_fini(&whole);
    }
    std::vector<placed> &run = run_buffer();
    run.clear();
    int width = lay_out(font, lpString ? lpString : u"", (int)c, run);
    if (lpDx) {
        width = 0;
        for (UINT i = 0; i < c; ++i)
            width += lpDx[i];
    }
    int ix = clamp_coord((long long)x + t.origin_x), iy = clamp_coord((long long)y + t.origin_y);
    if (dc->dc.bk_mode == OPAQUE && !(lprect && (options & ETO_OPAQUE)))
        fill_in_region(t, &clip, ix, iy, ix + width, iy + m.ascent + m.descent, dc->dc.bk_color);
    compose_run(t, &clip, run.data(), run.size(), ix, iy + m.ascent, dc->dc.text_color, lpDx);
    if (plat::keeping_text_runs())
        keep_run(t, &clip, lpString, (int)c, ix, iy, width, m.ascent + m.descent,
                 {ix, iy, ix + width, iy + m.ascent + m.descent}, *dc);
    pixman_region32_fini(&clip);
    return TRUE;
}

BOOL GetTextExtentExPointW(HDC hdc, LPCWSTR lpszString, int cchString, int nMaxExtent, LPINT lpnFit,
                           LPINT lpnDx, LPSIZE lpSize) {
    object *dc = lookup(hdc, kind::dc);
    if (!dc || !lpSize || cchString < 0 || (cchString > 0 && !lpszString)) return FALSE;
    sized_font *font = dc_font(*dc, nullptr);
    const font_metrics &m = metrics(font);
    std::vector<placed> &run = run_buffer();
    run.clear();
    int width = lay_out(font, lpszString ? lpszString : u"", cchString, run);
    if (lpnFit || lpnDx) {
        int extent = 0, unit = 0, fit = 0;
        bool fitting = true;
        for (const placed &p : run) {
            extent += p.glyph->advance;
            if (fitting && extent > nMaxExtent) fitting = false;
            for (int u = 0; u < p.units; ++u) {
                if (lpnDx) lpnDx[unit + u] = extent;
                if (fitting) ++fit;
            }
            unit += p.units;
        }
        if (lpnFit) *lpnFit = fit;
    }
    lpSize->cx = width;
    lpSize->cy = m.ascent + m.descent;
    return TRUE;
}

BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR lpString, int c, LPSIZE psizl) {
    return GetTextExtentExPointW(hdc, lpString, c, 0, nullptr, nullptr, psizl);
}

BOOL GetTextMetricsW(HDC hdc, LPTEXTMETRICW lptm) {
    object *dc = lookup(hdc, kind::dc);
    if (!dc || !lptm) return FALSE;
    object *f = lookup(dc->dc.font, kind::font);
    sized_font *font = dc_font(*dc, nullptr);
    const font_metrics &m = metrics(font);
    lptm->tmAscent = m.ascent;
    lptm->tmDescent = m.descent;
    lptm->tmHeight = m.ascent + m.descent;
    lptm->tmInternalLeading = m.internal_leading;
    lptm->tmExternalLeading = m.external_leading;
    lptm->tmAveCharWidth = m.ave_char_width;
    lptm->tmMaxCharWidth = m.max_char_width;
    LONG weight = f ? f->font.lf.lfWeight : FW_NORMAL;
    lptm->tmWeight = weight == 0 ? FW_NORMAL : weight;
    return TRUE;
}

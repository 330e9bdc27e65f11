// Font matching and glyph rasterising over the device's own font files and FreeType. A
// LOGFONTW names a face ("Tahoma" on the device); the device's font table gives the font
// files that draw it, the best match first, and FreeType opens them from the device files,
// each at its first use. A character the first face lacks (by its own character map) comes
// from the first face after it that has it; one no device face has shows the first face's
// missing-glyph shape. The host's font configuration is never read, so every machine draws
// the same pixels. Sizes follow GDI: a positive height is the cell (the face's Windows
// ascent plus descent), a negative one the em. Glyphs are hinted lightly (vertical hinting
// only), which keeps stems crisp at the 18-25 pixel sizes the device draws without
// distorting the shapes, and anti-aliased to 8-bit coverage.
#include "gdi/font_cache.h"
#include "device/device.h"
#include "gdi/device_fonts.h"

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H

namespace plat::gdi {

struct face_entry {
    const char16_t *file; // device path
    FT_Face face = nullptr;
    bool tried = false; // opening was attempted (it may have failed)
};

struct sized_face {
    FT_Face face;
    FT_Size size;
};

struct family {
    std::u16string name; // lower-case face name as the program wrote it
    bool bold = false;
    std::vector<face_entry *> faces; // the device table's ranking
    std::unordered_map<int, std::unique_ptr<sized_font>> sizes;
};

struct sized_font {
    family *fam = nullptr;
    double ppem = 0; // pixels per em
    font_metrics m{};
    std::vector<sized_face *> per_face; // parallel to fam->faces, made at first use
    glyph_info ascii[128]{};
    bool ascii_ready[128]{};
    std::unordered_map<uint32_t, glyph_info> others;
};

namespace {

// The largest cell or em height the cache will rasterise at; taller requests draw at this.
constexpr int kMaxPixels = 1000;

struct font_state {
    FT_Library library = nullptr;
    pixman_glyph_cache_t *glyphs = nullptr;
    std::map<std::u16string, std::unique_ptr<face_entry>> faces;
    std::vector<std::unique_ptr<family>> families;
    std::vector<std::unique_ptr<sized_face>> sized_faces;

    font_state() {
        if (FT_Init_FreeType(&library) != 0) library = nullptr;
        glyphs = pixman_glyph_cache_create();
    }
};

// Opened once and kept for the life of the process, never torn down: text drawn during exit
// still finds its faces and glyphs.
font_state &state() {
    static font_state &s = *new font_state;
    return s;
}

FT_Face open_face(face_entry *e) {
    if (!e->tried) {
        e->tried = true;
        font_state &s = state();
        std::string path = device_file_path(e->file);
        if (!s.library || path.empty() || FT_New_Face(s.library, path.c_str(), 0, &e->face) != 0)
            e->face = nullptr;
    }
    return e->face;
}

face_entry *face_for(const char16_t *file) {
    auto &faces = state().faces;
    auto it = faces.find(file);
    if (it != faces.end()) return it->second.get();
    auto e = std::make_unique<face_entry>();
    e->file = file;
    return faces.emplace(file, std::move(e)).first->second.get();
}

// Takes the device table's ranking of font files for a face name once.
void rank_faces(family &fam) {
    for (const char16_t *file : device_font_files(fam.name, fam.bold))
        fam.faces.push_back(face_for(file));
    // A family whose first face cannot be opened starts with the next one that can.
    while (!fam.faces.empty() && !open_face(fam.faces.front()))
        fam.faces.erase(fam.faces.begin());
}

std::u16string face_key(const LOGFONTW &lf) {
    std::u16string name;
    for (int i = 0; i < LF_FACESIZE && lf.lfFaceName[i]; ++i) {
        WCHAR c = lf.lfFaceName[i];
        name.push_back(c >= u'A' && c <= u'Z' ? (WCHAR)(c - u'A' + u'a') : c);
    }
    return name;
}

family *family_for(const LOGFONTW &lf) {
    font_state &s = state();
    bool bold = lf.lfWeight >= 600;
    // Compared in place first, so the common case builds no string.
    for (auto &f : s.families) {
        if (f->bold != bold) continue;
        size_t i = 0;
        for (; i < f->name.size() && i < LF_FACESIZE; ++i) {
            WCHAR c = lf.lfFaceName[i];
            if (c >= u'A' && c <= u'Z') c = (WCHAR)(c - u'A' + u'a');
            if (c != f->name[i]) break;
        }
        if (i == f->name.size() && (i == LF_FACESIZE || lf.lfFaceName[i] == 0)) return f.get();
    }
    auto fam = std::make_unique<family>();
    fam->name = face_key(lf);
    fam->bold = bold;
    rank_faces(*fam);
    s.families.push_back(std::move(fam));
    return s.families.back().get();
}

// The face's Windows ascent and descent and its em, in font units.
void face_vertical(FT_Face face, double *ascent, double *descent, double *upem) {
    *upem = face->units_per_EM ? face->units_per_EM : 2048;
    TT_OS2 *os2 = (TT_OS2 *)FT_Get_Sfnt_Table(face, FT_SFNT_OS2);
    if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        *ascent = os2->usWinAscent;
        *descent = os2->usWinDescent;
    } else if (face->ascender - face->descender > 0) {
        *ascent = face->ascender;
        *descent = -face->descender;
    } else {
        *ascent = 0.8 * *upem;
        *descent = 0.2 * *upem;
    }
}

void compute_metrics(sized_font &f, LONG height) {
    FT_Face primary = f.fam->faces.empty() ? nullptr : f.fam->faces.front()->face;
    double asc = 0.8, desc = 0.2, upem = 1.0;
    if (primary) face_vertical(primary, &asc, &desc, &upem);
    int cell;
    if (height < 0) {
        f.ppem = (double)std::min<LONG>(-height, kMaxPixels);
        cell = (int)std::lround(f.ppem * (asc + desc) / upem);
    } else {
        cell = height == 0 ? 16 : (int)std::min<LONG>(height, kMaxPixels);
        f.ppem = cell * upem / (asc + desc);
    }
    if (cell < 1) cell = 1;
    f.m.ascent = (int)std::lround(cell * asc / (asc + desc));
    f.m.descent = cell - f.m.ascent;
    f.m.internal_leading = std::max(0, cell - (int)std::lround(f.ppem));
    if (primary) {
        double scale = f.ppem / upem;
        double gap = primary->height - (primary->ascender - primary->descender);
        f.m.external_leading = std::max(0, (int)std::lround(gap * scale));
        TT_OS2 *os2 = (TT_OS2 *)FT_Get_Sfnt_Table(primary, FT_SFNT_OS2);
        f.m.ave_char_width =
            os2 && os2->version != 0xFFFF ? (int)std::lround(os2->xAvgCharWidth * scale) : 0;
        f.m.max_char_width = (int)std::lround(primary->max_advance_width * scale);
    }
}

sized_face *sized_face_of(sized_font &f, size_t face_slot) {
    if (f.per_face.size() <= face_slot) f.per_face.resize(face_slot + 1, nullptr);
    if (f.per_face[face_slot]) return f.per_face[face_slot];
    FT_Face face = open_face(f.fam->faces[face_slot]);
    if (!face) return nullptr;
    FT_Size size = nullptr;
    if (FT_New_Size(face, &size) != 0) return nullptr;
    FT_Activate_Size(size);
    FT_Set_Char_Size(face, 0, (FT_F26Dot6)std::lround(f.ppem * 64), 72, 72);
    auto sf = std::make_unique<sized_face>(sized_face{face, size});
    f.per_face[face_slot] = sf.get();
    state().sized_faces.push_back(std::move(sf));
    return f.per_face[face_slot];
}

void *glyph_key(uint32_t index) {
    return (void *)(uintptr_t)(index + 1);
}

// Loads a glyph into the face's slot at the sized face's size, outline preferred.
bool load_glyph(sized_face *sf, uint32_t index) {
    FT_Activate_Size(sf->size);
    if (FT_Load_Glyph(sf->face, index, FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP) == 0) return true;
    return FT_Load_Glyph(sf->face, index, FT_LOAD_TARGET_LIGHT) == 0;
}

// Renders the loaded glyph and puts its coverage into pixman's glyph cache.
const void *insert_mask(sized_face *sf, uint32_t index) {
    FT_GlyphSlot slot = sf->face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_LIGHT) != 0)
        return nullptr;
    const FT_Bitmap &bm = slot->bitmap;
    if (bm.width == 0 || bm.rows == 0) return nullptr;
    pixman_image_t *mask =
        pixman_image_create_bits(PIXMAN_a8, (int)bm.width, (int)bm.rows, nullptr, 0);
    if (!mask) return nullptr;
    uint8_t *dst = (uint8_t *)pixman_image_get_data(mask);
    int stride = pixman_image_get_stride(mask);
    for (unsigned y = 0; y < bm.rows; ++y) {
        const uint8_t *src = bm.buffer + (ptrdiff_t)y * bm.pitch;
        uint8_t *row = dst + (ptrdiff_t)y * stride;
        if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
            std::memcpy(row, src, bm.width);
        } else if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
            for (unsigned x = 0; x < bm.width; ++x)
                row[x] = (src[x >> 3] & (0x80 >> (x & 7))) ? 0xff : 0;
        }
    }
    pixman_glyph_cache_t *cache = state().glyphs;
    pixman_glyph_cache_freeze(cache);
    const void *g = pixman_glyph_cache_insert(cache, sf, glyph_key(index), -slot->bitmap_left,
                                              slot->bitmap_top, mask);
    pixman_glyph_cache_thaw(cache);
    pixman_image_unref(mask);
    return g;
}

glyph_info make_glyph(sized_font &f, uint32_t cp) {
    glyph_info g{nullptr, 0, 0, false};
    // Control characters take no room and draw nothing.
    if (cp < 0x20 || (cp >= 0x7f && cp < 0xa0)) return g;
    auto &faces = f.fam->faces;
    size_t chosen = faces.size();
    uint32_t index = 0;
    for (size_t i = 0; i < faces.size(); ++i) {
        FT_Face face = open_face(faces[i]);
        if (!face) continue;
        index = FT_Get_Char_Index(face, cp);
        if (index != 0) {
            chosen = i;
            break;
        }
    }
    if (chosen == faces.size()) {
        // No face has it: the first face's missing-glyph shape says so visibly.
        if (faces.empty()) return g;
        chosen = 0;
        index = 0;
    }
    sized_face *sf = sized_face_of(f, chosen);
    if (!sf || !load_glyph(sf, index)) return g;
    g.face = sf;
    g.index = index;
    g.advance = (int)((sf->face->glyph->advance.x + 32) >> 6);
    g.has_image = insert_mask(sf, index) != nullptr;
    return g;
}

} // namespace

sized_font *resolve_font(const LOGFONTW &lf) {
    family *fam = family_for(lf);
    LONG height = lf.lfHeight;
    if (height > kMaxPixels) height = kMaxPixels;
    if (height < -kMaxPixels) height = -kMaxPixels;
    auto it = fam->sizes.find((int)height);
    if (it != fam->sizes.end()) return it->second.get();
    auto f = std::make_unique<sized_font>();
    f->fam = fam;
    compute_metrics(*f, height);
    sized_font *raw = f.get();
    fam->sizes.emplace((int)height, std::move(f));
    // Faces without an OS/2 table give the average width of their 'x'.
    if (raw->m.ave_char_width == 0) raw->m.ave_char_width = glyph_for(raw, 'x').advance;
    return raw;
}

const font_metrics &metrics(const sized_font *font) {
    return font->m;
}

const glyph_info &glyph_for(sized_font *font, uint32_t cp) {
    if (cp < 128) {
        if (!font->ascii_ready[cp]) {
            font->ascii[cp] = make_glyph(*font, cp);
            font->ascii_ready[cp] = true;
        }
        return font->ascii[cp];
    }
    auto it = font->others.find(cp);
    if (it != font->others.end()) return it->second;
    return font->others.emplace(cp, make_glyph(*font, cp)).first->second;
}

pixman_glyph_cache_t *glyph_cache() {
    return state().glyphs;
}

const void *glyph_mask(const glyph_info &g) {
    if (!g.has_image || !g.face) return nullptr;
    if (const void *p = pixman_glyph_cache_lookup(state().glyphs, g.face, glyph_key(g.index)))
        return p;
    // pixman dropped it to stay within its size: render it again.
    if (!load_glyph(g.face, g.index)) return nullptr;
    return insert_mask(g.face, g.index);
}

} // namespace plat::gdi

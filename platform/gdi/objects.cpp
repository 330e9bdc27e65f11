// The GDI object table and the object calls that work on any kind: SelectObject,
// DeleteObject, GetObjectW (BITMAP, LOGPEN, LOGBRUSH, LOGFONTW), GetObjectType,
// GetStockObject, GetCurrentObject, plus CreatePen (solid and null pens; dashed styles draw
// solid) and CreateSolidBrush. Handles are index + kind + generation, so stale and wrong
// handles are refused; slots are reused through a free list, so creating and deleting
// objects at every paint allocates nothing once the table has grown.
#include "gdi/objects.h"
#include "gdi/pixels.h"
#include "gdi/surface.h"

#include <cstring>
#include <deque>
#include <vector>

namespace plat::gdi {

namespace {

constexpr int kStockCount = DEFAULT_GUI_FONT + 1;

struct object_table {
    std::deque<object> slots;    // a deque keeps every object where it is while the table grows
    std::vector<object *> where; // each slot's address by index: a lookup is one load
    std::vector<uint32_t> free_slots;
    HGDIOBJ stock[kStockCount] = {};
    HGDIOBJ default_bitmap = nullptr;
    int live = 0;

    object_table();
    HGDIOBJ add(kind k, bool is_stock, object **out);
};

// A handle packs, from the lowest bit up, the kind (4 bits), the slot index and the slot's
// generation, into whatever a pointer holds: 28 index and 32 generation bits where pointers
// are 64 bits, 16 and 12 where they are 32. The generation is never 0, so no handle is
// null or below 64 KB.
constexpr unsigned kKindBits = 4;
constexpr unsigned kIndexBits = sizeof(uintptr_t) >= 8 ? 28 : 16;
constexpr unsigned kGenerationBits = sizeof(uintptr_t) * 8 - kKindBits - kIndexBits > 32
                                         ? 32
                                         : sizeof(uintptr_t) * 8 - kKindBits - kIndexBits;
constexpr uint32_t kIndexMask = (uint32_t)((1ull << kIndexBits) - 1);
constexpr uint32_t kGenerationMask = (uint32_t)((1ull << kGenerationBits) - 1);

HGDIOBJ make_handle(uint32_t index, uint32_t generation, kind k) {
    uintptr_t v = (uintptr_t)generation << (kKindBits + kIndexBits) |
                  (uintptr_t)index << kKindBits | (uintptr_t)k;
    return (HGDIOBJ)v;
}

uint32_t handle_index(const void *handle) {
    return (uint32_t)((uintptr_t)handle >> kKindBits) & kIndexMask;
}

uint32_t handle_generation(const void *handle) {
    return (uint32_t)((uintptr_t)handle >> (kKindBits + kIndexBits)) & kGenerationMask;
}

HGDIOBJ object_table::add(kind k, bool is_stock, object **out) {
    uint32_t index;
    if (!free_slots.empty()) {
        index = free_slots.back();
        free_slots.pop_back();
    } else {
        if (slots.size() > kIndexMask) return nullptr;
        index = (uint32_t)slots.size();
        slots.emplace_back();
        where.push_back(&slots.back());
    }
    object &o = *where[index];
    uint32_t generation = (o.generation + 1) & kGenerationMask;
    if (generation == 0) generation = 1;
    o = object{};
    o.k = k;
    o.stock = is_stock;
    o.generation = generation;
    if (!is_stock) ++live;
    *out = &o;
    return make_handle(index, generation, k);
}

LOGFONTW stock_font(LONG height) {
    LOGFONTW lf{};
    lf.lfHeight = height;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    const char *face = "Tahoma";
    for (int i = 0; face[i]; ++i)
        lf.lfFaceName[i] = (WCHAR)face[i];
    return lf;
}

object_table::object_table() {
    object *o;
    struct brush_def {
        int id;
        UINT style;
        COLORREF color;
    };
    const brush_def brushes[] = {
        {WHITE_BRUSH, brush_solid, RGB(255, 255, 255)},
        {LTGRAY_BRUSH, brush_solid, RGB(192, 192, 192)},
        {GRAY_BRUSH, brush_solid, RGB(128, 128, 128)},
        {DKGRAY_BRUSH, brush_solid, RGB(64, 64, 64)},
        {BLACK_BRUSH, brush_solid, RGB(0, 0, 0)},
        {NULL_BRUSH, brush_null, 0},
    };
    for (const brush_def &b : brushes) {
        stock[b.id] = add(kind::brush, true, &o);
        o->brush = {b.style, b.color};
    }
    struct pen_def {
        int id;
        UINT style;
        COLORREF color;
    };
    const pen_def pens[] = {{WHITE_PEN, PS_SOLID, RGB(255, 255, 255)},
                            {BLACK_PEN, PS_SOLID, RGB(0, 0, 0)},
                            {NULL_PEN, PS_NULL, 0}};
    for (const pen_def &p : pens) {
        stock[p.id] = add(kind::pen, true, &o);
        o->pen = {p.style, 1, p.color};
    }
    // The system font is the device's Tahoma at a 16-pixel cell; the GUI font a 12-pixel em.
    stock[SYSTEM_FONT] = add(kind::font, true, &o);
    o->font = {stock_font(16), nullptr};
    stock[DEFAULT_GUI_FONT] = add(kind::font, true, &o);
    o->font = {stock_font(-12), nullptr};
    // The 1 x 1 bitmap a memory DC holds until the program selects its own.
    default_bitmap = add(kind::bitmap, true, &o);
    o->bitmap = {new_store(1, 1), 1, nullptr};
}

// Never destroyed: objects may still be in use while the process exits.
object_table &table() {
    static object_table &t = *new object_table;
    return t;
}

} // namespace

object *lookup(const void *handle) {
    uint32_t generation = handle_generation(handle);
    uint32_t index = handle_index(handle);
    kind k = (kind)((uintptr_t)handle & 0xf);
    if (generation == 0 || k == kind::none) return nullptr;
    object_table &t = table();
    if (index >= t.where.size()) return nullptr;
    object &o = *t.where[index];
    if (o.generation != generation || o.k != k) return nullptr;
    return &o;
}

object *lookup(const void *handle, kind k) {
    if (((uintptr_t)handle & 0xf) != (uintptr_t)k) return nullptr;
    return lookup(handle);
}

HGDIOBJ create(kind k, object **out) {
    return table().add(k, false, out);
}

void destroy(HGDIOBJ handle) {
    object *o = lookup(handle);
    if (!o || o->stock) return;
    object_table &t = table();
    uint32_t index = handle_index(handle);
    o->k = kind::none;
    t.free_slots.push_back(index);
    --t.live;
}

HGDIOBJ stock(int i) {
    if (i < 0 || i >= kStockCount) return nullptr;
    return table().stock[i];
}

HGDIOBJ default_pen() {
    return table().stock[BLACK_PEN];
}
HGDIOBJ default_brush() {
    return table().stock[WHITE_BRUSH];
}
HGDIOBJ default_font() {
    return table().stock[SYSTEM_FONT];
}
HGDIOBJ default_bitmap() {
    return table().default_bitmap;
}

} // namespace plat::gdi

namespace plat {
int live_gdi_objects() {
    return gdi::table().live;
}
} // namespace plat

using namespace plat::gdi;

HGDIOBJ GetStockObject(int i) {
    return stock(i);
}

HPEN CreatePen(int iStyle, int cWidth, COLORREF color) {
    if (iStyle < PS_SOLID || iStyle > PS_NULL) return nullptr;
    object *o;
    HGDIOBJ h = create(kind::pen, &o);
    if (!h) return nullptr;
    o->pen = {(UINT)iStyle, cWidth < 1 ? 1 : cWidth, color & 0xffffff};
    return (HPEN)h;
}

HBRUSH CreateSolidBrush(COLORREF color) {
    object *o;
    HGDIOBJ h = create(kind::brush, &o);
    if (!h) return nullptr;
    o->brush = {brush_solid, color & 0xffffff};
    return (HBRUSH)h;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h) {
    object *dc = lookup(hdc, kind::dc);
    object *o = lookup(h);
    if (!dc || !o) return nullptr;
    HGDIOBJ *held;
    switch (o->k) {
    case kind::pen:
        held = &dc->dc.pen;
        break;
    case kind::brush:
        held = &dc->dc.brush;
        break;
    case kind::font:
        held = &dc->dc.font;
        break;
    case kind::bitmap:
        // Only a memory DC holds a bitmap, and a bitmap is in one DC at a time.
        if (!dc->dc.memory) return nullptr;
        if (!o->stock && o->bitmap.selected_into && o->bitmap.selected_into != hdc) return nullptr;
        held = &dc->dc.bitmap;
        break;
    default:
        return nullptr;
    }
    HGDIOBJ previous = *held;
    if (previous == h) return previous;
    if (object *p = lookup(previous)) {
        --p->selected;
        if (p->k == kind::bitmap) p->bitmap.selected_into = nullptr;
    }
    ++o->selected;
    if (o->k == kind::bitmap && !o->stock) o->bitmap.selected_into = hdc;
    *held = h;
    return previous;
}

BOOL DeleteObject(HGDIOBJ ho) {
    object *o = lookup(ho);
    if (!o || o->k == kind::dc) return FALSE;
    if (o->stock) return TRUE;
    // An object still selected into a DC stays, as documented: the DC goes on using it.
    if (o->selected > 0) return FALSE;
    if (o->k == kind::bitmap) release(o->bitmap.pixels);
    destroy(ho);
    return TRUE;
}

int GetObjectW(HGDIOBJ h, int c, LPVOID pv) {
    object *o = lookup(h);
    if (!o) return 0;
    union {
        BITMAP bm;
        LOGPEN pen;
        LOGBRUSH brush;
        LOGFONTW font;
    } info;
    std::memset(&info, 0, sizeof info);
    int size;
    switch (o->k) {
    case kind::bitmap: {
        pixman_image_t *img = o->bitmap.pixels ? o->bitmap.pixels->image : nullptr;
        info.bm.bmWidth = img ? pixman_image_get_width(img) : 0;
        info.bm.bmHeight = img ? pixman_image_get_height(img) : 0;
        info.bm.bmBitsPixel = (WORD)o->bitmap.bits_pixel;
        info.bm.bmPlanes = 1;
        info.bm.bmWidthBytes = ((info.bm.bmWidth * o->bitmap.bits_pixel + 15) / 16) * 2;
        size = sizeof(BITMAP);
        break;
    }
    case kind::pen:
        info.pen.lopnStyle = o->pen.style;
        info.pen.lopnWidth.x = o->pen.width;
        info.pen.lopnColor = o->pen.color;
        size = sizeof(LOGPEN);
        break;
    case kind::brush:
        info.brush.lbStyle = o->brush.style;
        info.brush.lbColor = o->brush.color;
        size = sizeof(LOGBRUSH);
        break;
    case kind::font:
        info.font = o->font.lf;
        size = sizeof(LOGFONTW);
        break;
    default:
        return 0;
    }
    if (!pv) return size;
    if (c <= 0) return 0;
    int n = c < size ? c : size;
    std::memcpy(pv, &info, (size_t)n);
    return n;
}

DWORD GetObjectType(HGDIOBJ h) {
    object *o = lookup(h);
    if (!o) return 0;
    switch (o->k) {
    case kind::pen:
        return OBJ_PEN;
    case kind::brush:
        return OBJ_BRUSH;
    case kind::font:
        return OBJ_FONT;
    case kind::bitmap:
        return OBJ_BITMAP;
    case kind::dc:
        return o->dc.memory ? OBJ_MEMDC : OBJ_DC;
    default:
        return 0;
    }
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
    object *dc = lookup(hdc, kind::dc);
    if (!dc) return nullptr;
    switch (type) {
    case OBJ_PEN:
        return dc->dc.pen;
    case OBJ_BRUSH:
        return dc->dc.brush;
    case OBJ_FONT:
        return dc->dc.font;
    case OBJ_BITMAP:
        return dc->dc.memory ? dc->dc.bitmap : nullptr;
    default:
        return nullptr;
    }
}

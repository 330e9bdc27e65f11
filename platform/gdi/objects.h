// The GDI object table: every pen, brush, font, bitmap and device context is a slot here,
// named by a handle that carries the slot's index, its kind and a generation, so a stale
// handle (its slot freed or reused) or a handle of the wrong kind is recognised and refused
// instead of being followed. Stock objects live in fixed slots and are never freed.
// Internal to the GDI piece.
#pragma once

#include "windows.h"

#include <cstdint>
#include <pixman.h>

namespace plat::gdi {

struct pixel_store;
struct sized_font;

enum class kind : uint8_t { none = 0, pen = 1, brush = 2, font = 3, bitmap = 4, dc = 5 };

struct pen_data {
    UINT style; // PS_SOLID, PS_NULL (the dashed styles draw solid)
    int width;  // at least 1
    COLORREF color;
};

enum : UINT { brush_solid = 0, brush_null = 1 };
struct brush_data {
    UINT style; // brush_solid or brush_null
    COLORREF color;
};

struct font_data {
    LOGFONTW lf;
    sized_font *resolved; // the cached face and size, looked up at first use
};

struct bitmap_data {
    pixel_store *pixels; // shared copy-on-write between handles of one resource
    int bits_pixel; // what GetObjectW reports: 32, 24 for loaded RGB bitmaps, 1 for the stock one
    HDC selected_into; // the memory DC holding it (a bitmap sits in one DC at a time)
};

struct dc_data {
    bool memory; // memory DC (draws into its bitmap) or surface DC (draws into a target)
    HGDIOBJ pen, brush, font, bitmap;
    int bk_mode;
    COLORREF bk_color, text_color;
    POINT pos; // current position of MoveToEx/LineTo
    // Surface DCs only: the target (one reference held), where the DC's (0, 0) lies on it,
    // and the clip in target coordinates.
    pixman_image_t *target;
    int origin_x, origin_y;
    pixman_region32_t clip;
};

struct object {
    kind k = kind::none;
    bool stock = false;
    uint32_t generation = 0;
    int selected = 0; // how many DCs hold this object now; a held object is not deleted
    pen_data pen{};
    brush_data brush{};
    font_data font{};
    bitmap_data bitmap{};
    dc_data dc{};
};

// The live object behind a handle, or null when the handle is unknown, stale or (second
// form) of another kind.
object *lookup(const void *handle);
object *lookup(const void *handle, kind k);

// A fresh slot of the given kind, counted as live; its handle is returned.
HGDIOBJ create(kind k, object **out);
// Frees the slot of a non-stock object; its handle goes stale.
void destroy(HGDIOBJ handle);

// The handle of stock object i (GetStockObject numbering), null when there is none.
HGDIOBJ stock(int i);

// The stock objects a new DC starts with.
HGDIOBJ default_pen();
HGDIOBJ default_brush();
HGDIOBJ default_font();
HGDIOBJ default_bitmap();

} // namespace plat::gdi

// Device contexts. Stands in for CreateCompatibleDC/DeleteDC (memory DCs drawing into their
// selected bitmap, starting with the stock 1 x 1 one, black pen, white brush and system
// font), the surface DCs the window manager makes for windows (a target image, an origin and
// a clip region), and the DC attributes: background mode and colour, text colour. The
// current position lives here too and is used by the line calls.
#include "gdi/objects.h"
#include "gdi/pixels.h"
#include "gdi/surface.h"
#include "gdi/text_runs.h"

namespace plat::gdi {

namespace {
// Sets the attributes and null handles first, then selects the stock objects through SelectObject,
// so the first selection finds no earlier object to let go of. Null when no handle can be made,
// and *out is then left unset.
HDC new_dc(bool memory, object **out) {
    object *o;
    HGDIOBJ h = create(kind::dc, &o);
    if (!h) return nullptr;
    o->dc.memory = memory;
    o->dc.bk_mode = OPAQUE;
    o->dc.bk_color = RGB(255, 255, 255);
    o->dc.text_color = RGB(0, 0, 0);
    o->dc.pos = {0, 0};
    o->dc.pen = o->dc.brush = o->dc.font = o->dc.bitmap = nullptr;
    SelectObject((HDC)h, default_pen());
    SelectObject((HDC)h, default_brush());
    SelectObject((HDC)h, default_font());
    // A surface DC keeps a null bitmap: it draws into the target image its creator sets.
    if (memory) SelectObject((HDC)h, default_bitmap());
    *out = o;
    return (HDC)h;
}

// Lets go of everything a DC holds before its slot is freed.
void deselect_all(object &dc) {
    // A handle that no longer resolves is simply cleared, so calling this on a partly filled DC
    // does no harm.
    for (HGDIOBJ *held : {&dc.dc.pen, &dc.dc.brush, &dc.dc.font, &dc.dc.bitmap}) {
        if (object *o = lookup(*held)) {
            --o->selected;
            // Otherwise the bitmap would go on naming a DC whose slot is about to be freed.
            if (o->k == kind::bitmap) o->bitmap.selected_into = nullptr;
        }
        *held = nullptr;
    }
}
} // namespace

} // namespace plat::gdi

namespace plat {

HDC create_surface_dc(pixman_image_t *target, int origin_x, int origin_y,
                      const pixman_region32_t *clip) {
    if (!target) return nullptr;
    gdi::object *o;
    HDC dc = gdi::new_dc(false, &o);
    if (!dc) return nullptr;
    // The DC holds its own reference until destroy_surface_dc, and the clip is copied below, so
    // the caller keeps ownership of both arguments.
    o->dc.target = pixman_image_ref(target);
    o->dc.origin_x = origin_x;
    o->dc.origin_y = origin_y;
    if (clip) {
        pixman_region32_init(&o->dc.clip);
        pixman_region32_copy(&o->dc.clip, const_cast<pixman_region32_t *>(clip));
    } else {
        pixman_region32_init_rect(&o->dc.clip, 0, 0, (unsigned)pixman_image_get_width(target),
                                  (unsigned)pixman_image_get_height(target));
    }
    return dc;
}

void destroy_surface_dc(HDC dc) {
    gdi::object *o = gdi::lookup(dc, gdi::kind::dc);
    // Memory DCs are refused here, just as DeleteDC refuses surface DCs: only a surface DC has the
    // image reference and clip region released below.
    if (!o || o->dc.memory) return;
    gdi::deselect_all(*o);
    pixman_image_unref(o->dc.target);
    o->dc.target = nullptr;
    pixman_region32_fini(&o->dc.clip);
    gdi::destroy(dc);
}

namespace {
// On success out->clip is initialized here and the caller must finish it with
// pixman_region32_fini; on failure out is untouched. The image is passed on without a new
// reference.
bool surface_of(HDC dc, dc_surface *out, bool deferred) {
    gdi::object *o = gdi::lookup(dc, gdi::kind::dc);
    gdi::target t;
    if (!o || !out || !gdi::dc_target(*o, true, &t, deferred)) return false;
    out->image = t.image;
    out->origin_x = t.origin_x;
    out->origin_y = t.origin_y;
    if (t.clip) {
        pixman_region32_init(&out->clip);
        pixman_region32_copy(&out->clip, const_cast<pixman_region32_t *>(t.clip));
    } else {
        pixman_region32_init_rect(&out->clip, 0, 0, (unsigned)pixman_image_get_width(t.image),
                                  (unsigned)pixman_image_get_height(t.image));
    }
    return true;
}
} // namespace

bool get_dc_surface(HDC dc, dc_surface *out) {
    return surface_of(dc, out, false);
}

// Fills may still be owed to the image handed out, so prepare_dc_area has to run before its pixels
// are used.
bool get_dc_surface_deferred(HDC dc, dc_surface *out) {
    return surface_of(dc, out, true);
}

// The area is in image coordinates; no origin is added.
void prepare_dc_area(HDC dc, const pixman_region32_t *area, bool overwrite) {
    gdi::object *o = gdi::lookup(dc, gdi::kind::dc);
    gdi::target t;
    if (!o || !area || !gdi::dc_target(*o, true, &t, true)) return;
    // Comes before the store check, since runs are tracked for images without a store too.
    if (overwrite && keeping_text_runs()) gdi::runs_covered(t.image, area);
    if (!t.store) return;
    if (overwrite) {
        // Dropping must follow the exact area, while settling may take its extents: writing an
        // owed pixel early changes nothing visible. For boxes spanning columns 0-10 and 50-60,
        // settling also writes 10-50, but dropping leaves those owed.
        gdi::discard_pending(t, area);
    } else {
        const pixman_box32_t *e = pixman_region32_extents(const_cast<pixman_region32_t *>(area));
        gdi::settle(t, e->x1, e->y1, e->x2, e->y2);
    }
}

} // namespace plat

using namespace plat::gdi;

HDC CreateCompatibleDC(HDC hdc) {
    // The reference DC is only checked; nothing is taken from it.
    if (hdc && !lookup(hdc, kind::dc)) return nullptr;
    object *o;
    return new_dc(true, &o);
}

BOOL DeleteDC(HDC hdc) {
    // Window DCs go back through ReleaseDC/EndPaint, never through DeleteDC.
    object *o = lookup(hdc, kind::dc);
    if (!o || !o->dc.memory) return FALSE;
    deselect_all(*o);
    destroy(hdc);
    return TRUE;
}

int SetBkMode(HDC hdc, int mode) {
    object *o = lookup(hdc, kind::dc);
    // Zero is neither mode, so it can only mean failure.
    if (!o || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    int previous = o->dc.bk_mode;
    o->dc.bk_mode = mode;
    return previous;
}

int GetBkMode(HDC hdc) {
    object *o = lookup(hdc, kind::dc);
    return o ? o->dc.bk_mode : 0;
}

COLORREF SetBkColor(HDC hdc, COLORREF color) {
    object *o = lookup(hdc, kind::dc);
    if (!o) return CLR_INVALID;
    COLORREF previous = o->dc.bk_color;
    // Only the 24 colour bits are kept, 0x02FF8040 becoming 0x00FF8040, so a stored colour never
    // equals CLR_INVALID.
    o->dc.bk_color = color & 0xffffff;
    return previous;
}

COLORREF GetBkColor(HDC hdc) {
    object *o = lookup(hdc, kind::dc);
    return o ? o->dc.bk_color : CLR_INVALID;
}

COLORREF SetTextColor(HDC hdc, COLORREF color) {
    object *o = lookup(hdc, kind::dc);
    if (!o) return CLR_INVALID;
    COLORREF previous = o->dc.text_color;
    // Masked as in SetBkColor, which keeps GetTextColor's failure value distinct.
    o->dc.text_color = color & 0xffffff;
    return previous;
}

COLORREF GetTextColor(HDC hdc) {
    object *o = lookup(hdc, kind::dc);
    return o ? o->dc.text_color : CLR_INVALID;
}

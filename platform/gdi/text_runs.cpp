// The text runs of the device's surfaces (see text_runs.h). A run belongs to an image while
// the middle of its line lies on pixels nothing has painted over since; the list of an image
// is dropped with the image, through pixman's destroy notification.
#include "gdi/text_runs.h"

#include <algorithm>
#include <unordered_map>

namespace plat {

namespace {

struct surface_runs {
    std::vector<text_run> runs;
    uint64_t serial = 0;
};

bool keeping = false;
uint64_t next_serial = 1;

std::unordered_map<pixman_image_t *, surface_runs> &all_runs() {
    static std::unordered_map<pixman_image_t *, surface_runs> map;
    return map;
}

void forget_image(pixman_image_t *image, void *) {
    all_runs().erase(image);
}

// The list of an image, made (and the image watched) at first use.
surface_runs &runs_for(pixman_image_t *image) {
    auto found = all_runs().find(image);
    if (found != all_runs().end()) return found->second;
    // Only images nobody else watches are tracked: the decoder's shared pictures carry a
    // destroy function of their own and never hold text.
    if (!pixman_image_get_destroy_data(image))
        pixman_image_set_destroy_function(image, forget_image, image);
    return all_runs()[image];
}

void middle(const pixman_box32_t &b, int *x, int *y) {
    *x = b.x1 + (b.x2 - b.x1) / 2;
    *y = b.y1 + (b.y2 - b.y1) / 2;
}

bool middle_in(const pixman_box32_t &b, const pixman_region32_t *area) {
    int x, y;
    middle(b, &x, &y);
    return pixman_region32_contains_point(const_cast<pixman_region32_t *>(area), x, y, nullptr);
}

bool remove_covered(surface_runs &s, const pixman_region32_t *area) {
    size_t before = s.runs.size();
    s.runs.erase(std::remove_if(s.runs.begin(), s.runs.end(),
                                [&](const text_run &r) { return middle_in(r.box, area); }),
                 s.runs.end());
    return s.runs.size() != before;
}

pixman_box32_t moved(const pixman_box32_t &b, int sx, int sy, int dx, int dy, double fx,
                     double fy) {
    return {dx + (int)((b.x1 - sx) * fx), dy + (int)((b.y1 - sy) * fy),
            dx + (int)((b.x2 - sx) * fx), dy + (int)((b.y2 - sy) * fy)};
}

} // namespace

void start_keeping_text_runs() {
    keeping = true;
}
bool keeping_text_runs() {
    return keeping;
}

const std::vector<text_run> *text_runs_of(pixman_image_t *image) {
    auto found = all_runs().find(image);
    return found == all_runs().end() ? nullptr : &found->second.runs;
}

uint64_t text_runs_serial(pixman_image_t *image) {
    auto found = all_runs().find(image);
    return found == all_runs().end() ? 0 : found->second.serial;
}

namespace gdi {

void runs_drawn(pixman_image_t *image, const pixman_region32_t *clip, text_run run) {
    // A run only counts where its middle is drawn; blanks say nothing.
    if (run.text.find_first_not_of(u" \t\r\n") == std::u16string::npos) return;
    if (!middle_in(run.box, clip)) return;
    surface_runs &s = runs_for(image);
    pixman_region32_t cover;
    pixman_region32_init_rect(&cover, run.box.x1, run.box.y1, (unsigned)(run.box.x2 - run.box.x1),
                              (unsigned)(run.box.y2 - run.box.y1));
    remove_covered(s, &cover);
    pixman_region32_fini(&cover);
    s.runs.push_back(std::move(run));
    s.serial = next_serial++;
}

void runs_covered(pixman_image_t *image, const pixman_region32_t *area) {
    auto found = all_runs().find(image);
    if (found == all_runs().end()) return;
    if (remove_covered(found->second, area)) found->second.serial = next_serial++;
}

void runs_copied(pixman_image_t *src, int sx, int sy, int w, int h, pixman_image_t *dst, int dx,
                 int dy, int dw, int dh, const pixman_region32_t *area) {
    double fx = (double)dw / w, fy = (double)dh / h;
    std::vector<text_run> carried;
    if (const std::vector<text_run> *from = text_runs_of(src)) {
        for (const text_run &r : *from) {
            int x, y;
            middle(r.box, &x, &y);
            if (x < sx || x >= sx + w || y < sy || y >= sy + h) continue;
            text_run c = r;
            c.box = moved(r.box, sx, sy, dx, dy, fx, fy);
            c.layout = moved(r.layout, sx, sy, dx, dy, fx, fy);
            c.height = (int)(r.height * fy);
            if (middle_in(c.box, area)) carried.push_back(std::move(c));
        }
    }
    auto found = all_runs().find(dst);
    bool changed = found != all_runs().end() && remove_covered(found->second, area);
    if (!carried.empty()) {
        surface_runs &s = runs_for(dst);
        for (text_run &c : carried)
            s.runs.push_back(std::move(c));
        changed = true;
    }
    if (changed) runs_for(dst).serial = next_serial++;
}

} // namespace gdi

} // namespace plat

// The canvas of the GDI tests and the device they draw on (bound to the test host, with the
// build's device files, whose fonts the text calls use).
#include "canvas.h"
#include "device/device.h"
#include "test_host.h"

#include <gtest/gtest.h>

namespace {

// Prepares the device once for the whole test run and implements the Canvas that the tests draw
// on. The environment's SetUp runs before the first test, so device_init has been called by the
// time a test builds a Canvas. A Canvas keeps its bitmap selected in its DC for its whole life,
// and its reading helpers all go through at().
class DeviceFiles : public testing::Environment {
  public:
    void SetUp() override {
        plat::device_options options;
        options.files_dir = TAVORIN_DEVICE_FILES_DIR;
        plat::device_init(host_, options);
    }

  private:
    test::host host_;
};

// Registered during static initialisation, before the tests run. GoogleTest owns the environment
// from here on, so nothing here deletes it.
const testing::Environment *const device_files = testing::AddGlobalTestEnvironment(new DeviceFiles);

} // namespace

Canvas::Canvas(int w, int h, COLORREF color) : width(w), height(h) {
    dc = CreateCompatibleDC(nullptr);
    bitmap = CreateCompatibleBitmap(dc, w, h);
    previous = SelectObject(dc, bitmap);
    fill(color);
}

Canvas::~Canvas() {
    // The first bitmap goes back in so that ours is no longer selected when it is deleted.
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

void Canvas::fill(COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    RECT rc = {0, 0, width, height};
    FillRect(dc, &rc, brush);
    DeleteObject(brush);
}

RECT Canvas::ink(COLORREF background) const {
    // Starts inside out, so the first differing pixel sets all four edges. Right and bottom are
    // exclusive.
    RECT box = {width, height, 0, 0};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (at(x, y) != background) {
                if (x < box.left) box.left = x;
                if (y < box.top) box.top = y;
                if (x + 1 > box.right) box.right = x + 1;
                if (y + 1 > box.bottom) box.bottom = y + 1;
            }
    // Any hit makes right at least 1, so 0 means that nothing differed.
    if (box.right == 0) box = {0, 0, 0, 0};
    return box;
}

int Canvas::count_not(COLORREF background, const RECT &rc) const {
    int n = 0;
    for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = rc.left; x < rc.right; ++x)
            n += at(x, y) != background;
    return n;
}

std::string Canvas::picture() const {
    std::string s;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            COLORREF c = at(x, y);
            int level = (GetRValue(c) + GetGValue(c) + GetBValue(c)) / 3;
            // Maps 0..255 to ten characters: 128 gives 128 * 9 / 255 = 4, which is '=', and only
            // 255 gives '@'.
            s += " .:-=+*#%@"[level * 9 / 255];
        }
        s += '\n';
    }
    return s;
}

HFONT MakeFont(LONG height, const char *face, LONG weight) {
    LOGFONTW lf = {};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfQuality = CLEARTYPE_COMPAT_QUALITY;
    // Stops one short of the array, so the zeroed structure always supplies the terminator.
    for (int i = 0; face[i] && i < LF_FACESIZE - 1; ++i)
        lf.lfFaceName[i] = (WCHAR)face[i];
    return CreateFontIndirectW(&lf);
}

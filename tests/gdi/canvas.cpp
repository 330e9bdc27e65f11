// The canvas of the GDI tests, the device they draw on (bound to a host that does nothing,
// with the build's device files, whose fonts the text calls use), and the program symbols
// the device expects: a resource table (two small bitmaps, one of them corrupt) and an entry
// point that is never called.
#include "canvas.h"
#include "device/device.h"

#include <gtest/gtest.h>

const unsigned char kBitmap3x2[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x02, 0x08, 0x02, 0x00, 0x00, 0x00, 0x12, 0x16, 0xf1,
    0x4d, 0x00, 0x00, 0x00, 0x17, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0xf8, 0xcf, 0xc0, 0xc0,
    0x00, 0xc1, 0x5c, 0x22, 0x72, 0x1a, 0x46, 0x36, 0x6e, 0x01, 0x51, 0x00, 0x33, 0x59, 0x04, 0xc0,
    0x5c, 0x9b, 0xe1, 0x8c, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
// A PNG signature followed by nothing a decoder can use.
const unsigned char kCorrupt[] = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a,
                                  0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49};

extern const RESOURCEENTRY g_aResourceTable[] = {
    {RT_BITMAP, MAKEINTRESOURCEW(300), kBitmap3x2, sizeof kBitmap3x2},
    {RT_BITMAP, MAKEINTRESOURCEW(301), kCorrupt, sizeof kCorrupt},
    {nullptr, nullptr, nullptr, 0},
};

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
    return 0;
}

namespace {

class QuietHost : public plat::host {
  public:
    const char *name() const override { return "test"; }
    uint64_t now_ms() override { return 0; }
    int64_t local_time_s() override { return 0; }
    void wait(uint64_t) override {}
    void present(const plat::screen_rect *, int) override {}
    void vibrate(int, int) override {}
    void debug_line(const std::string &) override {}
};

class DeviceFiles : public testing::Environment {
  public:
    void SetUp() override {
        plat::device_options options;
        options.files_dir = TAVORIN_DEVICE_FILES_DIR;
        plat::device_init(host_, options);
    }

  private:
    QuietHost host_;
};

const testing::Environment *const device_files = testing::AddGlobalTestEnvironment(new DeviceFiles);

} // namespace

Canvas::Canvas(int w, int h, COLORREF color) : width(w), height(h) {
    dc = CreateCompatibleDC(nullptr);
    bitmap = CreateCompatibleBitmap(dc, w, h);
    previous = SelectObject(dc, bitmap);
    fill(color);
}

Canvas::~Canvas() {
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
    RECT box = {width, height, 0, 0};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (at(x, y) != background) {
                if (x < box.left) box.left = x;
                if (y < box.top) box.top = y;
                if (x + 1 > box.right) box.right = x + 1;
                if (y + 1 > box.bottom) box.bottom = y + 1;
            }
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
    for (int i = 0; face[i] && i < LF_FACESIZE - 1; ++i)
        lf.lfFaceName[i] = (WCHAR)face[i];
    return CreateFontIndirectW(&lf);
}

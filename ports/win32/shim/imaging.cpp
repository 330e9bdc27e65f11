// The phone's imaging factory over the desktop's Windows Imaging Component: images decoded
// from files into premultiplied 32-bit pixels, drawn blended and scaled into a rectangle of
// a device context (the source part, when named, in 0.01 mm at 96 dpi). The factory offers
// CreateImageFromFile and CreateImageFromBuffer; an image offers GetPhysicalDimension,
// GetImageInfo and Draw. Everything else returns E_NOTIMPL.
#include "shim.h"

#include <imaging.h>
#include <wincodec.h>

namespace shim {

namespace {

// Rounds to the nearest pixel, since 1270 is half of the 2540 units in an inch. This undoes the
// truncation in GetPhysicalDimension: a 100 pixel width is reported as 2645, and (2645 * 96 +
// 1270) / 2540 gives 100 again.
int himetric_to_pixels(LONG v) {
    return (int)((v * 96 + 1270) / 2540);
}

// Supplies the IUnknown part for a class implementing the single interface I. The count starts at
// 1, so whoever creates an object already owns a reference and must release it.
template <class I> class com_object : public I {
  public:
    // Release deletes through this base, so the destructor must be virtual for the derived class
    // to free its bitmap or WIC factory.
    virtual ~com_object() = default;
    ULONG STDMETHODCALLTYPE AddRef() override { return (ULONG)++refs_; }
    ULONG STDMETHODCALLTYPE Release() override {
        // The new count is copied first because refs_ no longer exists after the delete.
        ULONG n = (ULONG)--refs_;
        if (n == 0) delete this;
        return n;
    }

  protected:
    // Answers only for IUnknown and the interface the derived class passes as own, with the same
    // pointer for both. A successful answer carries a reference the caller must release; a refused
    // one sets *ppv to null.
    HRESULT query(REFIID riid, const IID &own, void **ppv) {
        if (!ppv) return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, own)) {
            *ppv = this;
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }

  private:
    long refs_ = 1;
};

// Owns the bitmap handed to it, which must hold premultiplied 32-bit pixels because Draw blends it
// that way. The object keeps no link to the decoder or the file.
class wic_image : public com_object<IImage> {
  public:
    wic_image(HBITMAP bitmap, UINT w, UINT h, bool alpha)
        : bitmap_(bitmap), width_(w), height_(h), alpha_(alpha) {}
    ~wic_image() override { DeleteObject(bitmap_); }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void **ppv) override {
        return query(riid, IID_IImage, ppv);
    }
    HRESULT STDMETHODCALLTYPE GetPhysicalDimension(SIZE *size) override {
        if (!size) return E_POINTER;
        // Integer division drops the fraction: 100 pixels give 254000 / 96 = 2645.
        size->cx = (LONG)(width_ * 2540 / 96);
        size->cy = (LONG)(height_ * 2540 / 96);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetImageInfo(ImageInfo *info) override {
        if (!info) return E_POINTER;
        *info = ImageInfo{};
        info->RawDataFormat = GUID_ContainerFormatPng;
        // Derived from the alpha found while decoding; the bitmap itself has 32 bits per pixel in
        // either case.
        info->PixelFormat = alpha_ ? PixelFormat32bppARGB : PixelFormat24bppRGB;
        info->Width = info->TileWidth = width_;
        info->Height = info->TileHeight = height_;
        info->Xdpi = info->Ydpi = 96;
        info->Flags = alpha_ ? ImageFlagsHasAlpha : 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetImageFlags(UINT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Draw(HDC hdc, const RECT *dst, const RECT *src) override {
        if (!hdc || !dst) return E_INVALIDARG;
        int sx = 0, sy = 0, sw = (int)width_, sh = (int)height_;
        if (src) {
            sx = himetric_to_pixels(src->left);
            sy = himetric_to_pixels(src->top);
            // The size is the difference of two rounded edges, not a rounded width, so parts
            // sharing an edge meet without gap or overlap. Edges 2645 and 5291 become pixels 100
            // and 200, a width of 100.
            sw = himetric_to_pixels(src->right) - sx;
            sh = himetric_to_pixels(src->bottom) - sy;
        }
        int dw = dst->right - dst->left, dh = dst->bottom - dst->top;
        // An empty or inverted rectangle counts as success with nothing drawn; AlphaBlend does not
        // mirror.
        if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return S_OK;
        HDC mem = CreateCompatibleDC(hdc);
        HGDIOBJ old = SelectObject(mem, bitmap_);
        // The constant alpha of 255 leaves the blending to each pixel's own alpha, which
        // AC_SRC_ALPHA expects to be premultiplied already.
        BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        BOOL ok = AlphaBlend(hdc, dst->left, dst->top, dw, dh, mem, sx, sy, sw, sh, blend);
        // The bitmap has to leave the memory DC before the DC goes, as DeleteObject fails on a
        // bitmap still selected.
        SelectObject(mem, old);
        DeleteDC(mem);
        return ok ? S_OK : E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE PushIntoSink(IImageSink *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetThumbnail(UINT, UINT, IImage **) override { return E_NOTIMPL; }

  private:
    HBITMAP bitmap_;
    UINT width_, height_;
    bool alpha_;
};

// Decodes a frame into a premultiplied top-down DIB section.
HRESULT image_from_decoder(IWICImagingFactory *wic, IWICBitmapDecoder *decoder, IImage **image) {
    // Each step runs only while hr is a success, so every failure falls through to the shared
    // cleanup at the end. The caller keeps its references to wic and decoder.
    IWICBitmapFrameDecode *frame = nullptr;
    IWICFormatConverter *converter = nullptr;
    // Only the first frame is used, so an animated file becomes a still image.
    HRESULT hr = decoder->GetFrame(0, &frame);
    if (SUCCEEDED(hr)) hr = wic->CreateFormatConverter(&converter);
    if (SUCCEEDED(hr))
        hr = converter->Initialize(frame, GUID_WICPixelFormat32bppPBGRA, WICBitmapDitherTypeNone,
                                   nullptr, 0, WICBitmapPaletteTypeCustom);
    UINT w = 0, h = 0;
    if (SUCCEEDED(hr)) hr = converter->GetSize(&w, &h);
    HBITMAP bitmap = nullptr;
    void *bits = nullptr;
    if (SUCCEEDED(hr)) {
        BITMAPINFO bi = {};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = (LONG)w;
        // A negative height makes the first row in memory the top one, the order in which
        // CopyPixels writes.
        bi.bmiHeader.biHeight = -(LONG)h;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        bi.bmiHeader.biCompression = BI_RGB;
        bitmap = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (!bitmap) hr = E_OUTOFMEMORY;
    }
    // Rows of 4-byte pixels need no padding, so the stride is exactly w * 4: a 10 by 5 image has a
    // stride of 40 and takes 200 bytes.
    if (SUCCEEDED(hr)) hr = converter->CopyPixels(nullptr, w * 4, w * h * 4, (BYTE *)bits);
    bool alpha = false;
    if (SUCCEEDED(hr)) {
        const BYTE *p = (const BYTE *)bits;
        // Alpha is judged by the pixels, not the file's format: an image with an alpha channel
        // that is 255 throughout counts as opaque. The fourth byte of each BGRA pixel is tested,
        // and the scan stops at the first one below 255.
        for (UINT i = 0; i < w * h && !alpha; i++)
            alpha = p[i * 4 + 3] != 255;
        *image = new wic_image(bitmap, w, h, alpha);
    } else if (bitmap) {
        // No image took the bitmap over, so it is freed here.
        DeleteObject(bitmap);
    }
    if (converter) converter->Release();
    if (frame) frame->Release();
    return hr;
}

class factory : public com_object<IImagingFactory> {
  public:
    // Takes over the caller's reference to wic without adding one; the destructor releases it.
    factory(IWICImagingFactory *wic) : wic_(wic) {}
    ~factory() override { wic_->Release(); }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void **ppv) override {
        return query(riid, IID_IImagingFactory, ppv);
    }
    HRESULT STDMETHODCALLTYPE CreateImageFromStream(IStream *, IImage **) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE CreateImageFromFile(const WCHAR *filename, IImage **image) override {
        if (!filename || !image) return E_POINTER;
        *image = nullptr;
        IWICBitmapDecoder *decoder = nullptr;
        HRESULT hr = wic_->CreateDecoderFromFilename(filename, nullptr, GENERIC_READ,
                                                     WICDecodeMetadataCacheOnDemand, &decoder);
        if (FAILED(hr)) return hr;
        hr = image_from_decoder(wic_, decoder, image);
        // The image has its own copy of the pixels by now, so the decoder is no longer needed.
        decoder->Release();
        return hr;
    }
    HRESULT STDMETHODCALLTYPE CreateImageFromBuffer(const void *buffer, UINT size,
                                                    BufferDisposalFlag, IImage **image) override {
        if (!buffer || !image) return E_POINTER;
        *image = nullptr;
        IWICStream *stream = nullptr;
        IWICBitmapDecoder *decoder = nullptr;
        HRESULT hr = wic_->CreateStream(&stream);
        // The stream reads the caller's memory in place. Decoding finishes before this method
        // returns, so the image does not depend on the buffer afterwards.
        if (SUCCEEDED(hr)) hr = stream->InitializeFromMemory((BYTE *)buffer, size);
        if (SUCCEEDED(hr))
            hr = wic_->CreateDecoderFromStream(stream, nullptr, WICDecodeMetadataCacheOnLoad,
                                               &decoder);
        if (SUCCEEDED(hr)) hr = image_from_decoder(wic_, decoder, image);
        // Either pointer is still null when an earlier step failed.
        if (decoder) decoder->Release();
        if (stream) stream->Release();
        return hr;
    }
    HRESULT STDMETHODCALLTYPE CreateNewBitmap(UINT, UINT, PixelFormat, IBitmapImage **) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE CreateBitmapFromImage(IImage *, UINT, UINT, PixelFormat,
                                                    InterpolationHint, IBitmapImage **) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE CreateBitmapFromBuffer(void *, IBitmapImage **) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE CreateImageDecoder(IStream *, DecoderInitFlag,
                                                 IImageDecoder **) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE CreateImageEncoderToStream(const CLSID *, IStream *,
                                                         IImageEncoder **) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE CreateImageEncoderToFile(const CLSID *, const WCHAR *,
                                                       IImageEncoder **) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetInstalledDecoders(UINT *, ImageCodecInfo **) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetInstalledEncoders(UINT *, ImageCodecInfo **) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE InstallImageCodec(ImageCodecInfo *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE UninstallImageCodec(const WCHAR *, UINT) override {
        return E_NOTIMPL;
    }

  private:
    IWICImagingFactory *wic_;
};

} // namespace

} // namespace shim

// The imaging factory is the shim's; every other class is the desktop's.
HRESULT ShimCoCreateInstance(REFCLSID rclsid, LPUNKNOWN pUnkOuter, DWORD dwClsContext, REFIID riid,
                             LPVOID *ppv) {
    // The call below must reach the desktop's function; with the CoCreateInstance macro of
    // shim_calls.h in force it would call itself.
    if (!IsEqualCLSID(rclsid, CLSID_ImagingFactory))
        return CoCreateInstance(rclsid, pUnkOuter, dwClsContext, riid, ppv);
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    IWICImagingFactory *wic = nullptr;
    HRESULT hr = CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                  IID_IWICImagingFactory, (LPVOID *)&wic);
    if (FAILED(hr)) return hr;
    // From here the factory owns wic, so it is not released separately.
    shim::factory *f = new shim::factory(wic);
    hr = f->QueryInterface(riid, ppv);
    // Drops the creator's reference. After a successful query the count goes from 2 to 1 and the
    // caller holds the last one; after a refused interface it goes from 1 to 0, which deletes the
    // factory and releases wic.
    f->Release();
    return hr;
}

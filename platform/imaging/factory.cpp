// The Imaging API's factory. Stands in for IImagingFactory with the two ways the device
// makes images: CreateImageFromFile (a device path, mapped to the device's files) and
// CreateImageFromBuffer (PNG bytes, copied). Both answer at once whether the data gives an
// image, within the decoder's bounds: data the decoder is sure to decode is kept and decoded
// at the image's first Draw (start-up loads every picture but draws few), anything else is
// decoded now. On any failure, a refused picture included, the image pointer is null. The
// other methods are not offered (E_NOTIMPL).
#include "imaging/com_object.h"
#include "imaging/objects.h"

#include "device/device.h"

#include <atomic>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace plat {
namespace {

constexpr HRESULT hr_file_not_found = (HRESULT)0x80070002;

std::atomic<int> live_objects{0};

HRESULT make_image(std::vector<uint8_t> data, IImage **image) {
    png_header header;
    if (png_sure_to_decode(data.data(), data.size(), &header)) {
        *image = new_deferred_png_image(header, std::move(data));
        return S_OK;
    }
    decoded_png png;
    if (!decode_png(data.data(), data.size(), &png)) return E_FAIL;
    *image = new_png_image(png);
    return S_OK;
}

class imaging_factory final : public com_object<IImagingFactory> {
  public:
    imaging_factory() : com_object(IID_IImagingFactory) {}

    HRESULT CreateImageFromFile(const WCHAR *filename, IImage **image) override {
        if (!image) return E_POINTER;
        *image = nullptr;
        if (!filename) return E_INVALIDARG;
        std::string path = device_file_path(filename);
        struct stat st;
        if (path.empty() || stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            return hr_file_not_found;
        std::vector<uint8_t> data;
        if (!read_png_file(path, &data)) return E_FAIL;
        HRESULT hr = make_image(std::move(data), image);
        if (hr == S_OK) set_image_label(*image, device_picture_label(filename));
        return hr;
    }

    HRESULT CreateImageFromBuffer(const void *buffer, UINT size, BufferDisposalFlag,
                                  IImage **image) override {
        if (!image) return E_POINTER;
        *image = nullptr;
        if (!buffer) return E_INVALIDARG;
        const uint8_t *bytes = static_cast<const uint8_t *>(buffer);
        return make_image(std::vector<uint8_t>(bytes, bytes + size), image);
    }

    HRESULT CreateImageFromStream(IStream *, IImage **image) override {
        if (image) *image = nullptr;
        return E_NOTIMPL;
    }
    HRESULT CreateNewBitmap(UINT, UINT, PixelFormat, IBitmapImage **bitmap) override {
        if (bitmap) *bitmap = nullptr;
        return E_NOTIMPL;
    }
    HRESULT CreateBitmapFromImage(IImage *, UINT, UINT, PixelFormat, InterpolationHint,
                                  IBitmapImage **bitmap) override {
        if (bitmap) *bitmap = nullptr;
        return E_NOTIMPL;
    }
    HRESULT CreateBitmapFromBuffer(void *, IBitmapImage **bitmap) override {
        if (bitmap) *bitmap = nullptr;
        return E_NOTIMPL;
    }
    HRESULT CreateImageDecoder(IStream *, DecoderInitFlag, IImageDecoder **decoder) override {
        if (decoder) *decoder = nullptr;
        return E_NOTIMPL;
    }
    HRESULT CreateImageEncoderToStream(const CLSID *, IStream *, IImageEncoder **encoder) override {
        if (encoder) *encoder = nullptr;
        return E_NOTIMPL;
    }
    HRESULT CreateImageEncoderToFile(const CLSID *, const WCHAR *,
                                     IImageEncoder **encoder) override {
        if (encoder) *encoder = nullptr;
        return E_NOTIMPL;
    }
    HRESULT GetInstalledDecoders(UINT *count, ImageCodecInfo **decoders) override {
        return E_NOTIMPL;
    }
    HRESULT GetInstalledEncoders(UINT *count, ImageCodecInfo **encoders) override {
        return E_NOTIMPL;
    }
    HRESULT InstallImageCodec(ImageCodecInfo *) override { return E_NOTIMPL; }
    HRESULT UninstallImageCodec(const WCHAR *, UINT) override { return E_NOTIMPL; }

  private:
};

} // namespace

IImagingFactory *new_imaging_factory() {
    return new imaging_factory();
}

int imaging_live_objects() {
    return live_objects.load();
}
void imaging_object_created() {
    live_objects++;
}
void imaging_object_destroyed() {
    live_objects--;
}

} // namespace plat

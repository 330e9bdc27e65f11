// The device's Imaging API: a factory that decodes image files and images that draw
// themselves scaled into a rectangle of a device context. Interfaces keep their published
// method order; methods the device does not offer return E_NOTIMPL.
#pragma once

#include <windows.h>

typedef INT PixelFormat;
// The second-lowest byte of these values is the pixel size in bits: 0x18 is 24 here and 0x20 is 32
// in the constant below.
#define PixelFormat24bppRGB 0x00021808
#define PixelFormat32bppARGB 0x0026200A

#define ImageFlagsHasAlpha 0x0002

typedef struct tagImageInfo
{
    GUID RawDataFormat;
    // Qualified: a member may not reuse the unqualified name of its own type.
    ::PixelFormat PixelFormat;
    UINT Width;
    UINT Height;
    UINT TileWidth;
    UINT TileHeight;
    double Xdpi;
    double Ydpi;
    UINT Flags;
} ImageInfo;

// Declared but not defined: the methods below take these types through pointers alone, which an
// incomplete type allows.
struct IStream;
struct IImageSink;
struct IBitmapImage;
struct IImageDecoder;
struct IImageEncoder;
struct ImageCodecInfo;
typedef void *DecoderInitFlag;
typedef void *BufferDisposalFlag;
typedef void *InterpolationHint;

// An implementation must match the order here, since a virtual call goes through a slot number:
// after the three methods of IUnknown, Draw is the seventh slot. Inserting or moving a method
// would make code built against the other order call the wrong one.
struct IImage : public IUnknown
{
    STDMETHOD(GetPhysicalDimension)(SIZE *size) = 0;
    STDMETHOD(GetImageInfo)(ImageInfo *info) = 0;
    STDMETHOD(SetImageFlags)(UINT flags) = 0;
    // Both rectangles are edges, not sizes: an image drawn 100 wide and 50 high at (10, 20) needs
    // dstRect {10, 20, 110, 70}.
    STDMETHOD(Draw)(HDC hdc, const RECT *dstRect, const RECT *srcRect) = 0;
    STDMETHOD(PushIntoSink)(IImageSink *sink) = 0;
    STDMETHOD(GetThumbnail)(UINT thumbWidth, UINT thumbHeight, IImage **thumbImage) = 0;
};

// Reached by passing CLSID_ImagingFactory and IID_IImagingFactory to CoCreateInstance once
// CoInitializeEx has succeeded. By the COM rule, an interface returned through a double pointer
// carries a reference that the caller gives back with Release.
struct IImagingFactory : public IUnknown
{
    STDMETHOD(CreateImageFromStream)(IStream *stream, IImage **image) = 0;
    STDMETHOD(CreateImageFromFile)(const WCHAR *filename, IImage **image) = 0;
    STDMETHOD(CreateImageFromBuffer)
    (const void *buffer, UINT size, BufferDisposalFlag disposalFlag, IImage **image) = 0;
    STDMETHOD(CreateNewBitmap)
    (UINT width, UINT height, PixelFormat pixelFormat, IBitmapImage **bitmap) = 0;
    STDMETHOD(CreateBitmapFromImage)
    (IImage *image, UINT width, UINT height, PixelFormat pixelFormat, InterpolationHint hints,
     IBitmapImage **bitmap) = 0;
    STDMETHOD(CreateBitmapFromBuffer)(void *bitmapData, IBitmapImage **bitmap) = 0;
    STDMETHOD(CreateImageDecoder)
    (IStream *stream, DecoderInitFlag flags, IImageDecoder **decoder) = 0;
    STDMETHOD(CreateImageEncoderToStream)
    (const CLSID *clsid, IStream *stream, IImageEncoder **encoder) = 0;
    STDMETHOD(CreateImageEncoderToFile)
    (const CLSID *clsid, const WCHAR *filename, IImageEncoder **encoder) = 0;
    STDMETHOD(GetInstalledDecoders)(UINT *count, ImageCodecInfo **decoders) = 0;
    STDMETHOD(GetInstalledEncoders)(UINT *count, ImageCodecInfo **encoders) = 0;
    STDMETHOD(InstallImageCodec)(ImageCodecInfo *codecInfo) = 0;
    STDMETHOD(UninstallImageCodec)(const WCHAR *codecName, UINT flags) = 0;
};

// {327ABDA8-072B-11D3-9D7B-0000F81EF32E}
inline const CLSID CLSID_ImagingFactory = {
    0x327ABDA8, 0x072B, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
// {327ABDA7-072B-11D3-9D7B-0000F81EF32E}
inline const IID IID_IImagingFactory = {
    0x327ABDA7, 0x072B, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
// {327ABDA9-072B-11D3-9D7B-0000F81EF32E}
inline const IID IID_IImage = {
    0x327ABDA9, 0x072B, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};

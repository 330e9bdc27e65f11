// COM and the device's Imaging API: a factory that decodes image files and images that draw
// themselves scaled into a rectangle of a device context. Interfaces keep their published
// method order; methods the device does not offer return E_NOTIMPL.
#pragma once

#include "windows.h"

typedef struct _GUID
{
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
} GUID, IID, CLSID;
typedef const GUID &REFGUID;
typedef const IID &REFIID;
typedef const CLSID &REFCLSID;

inline bool IsEqualGUID(REFGUID a, REFGUID b)
{
    const BYTE *pa = reinterpret_cast<const BYTE *>(&a);
    const BYTE *pb = reinterpret_cast<const BYTE *>(&b);
    for (size_t i = 0; i < sizeof(GUID); i++)
        if (pa[i] != pb[i]) return false;
    return true;
}

#define STDMETHOD(m) virtual HRESULT m
#define STDMETHOD_(t, m) virtual t m

#define COINIT_MULTITHREADED 0x0
#define COINIT_APARTMENTTHREADED 0x2
#define CLSCTX_INPROC_SERVER 0x1
#define REGDB_E_CLASSNOTREG ((HRESULT)0x80040154)
#define CLASS_E_NOAGGREGATION ((HRESULT)0x80040110)
#define CO_E_NOTINITIALIZED ((HRESULT)0x800401F0)

struct IUnknown
{
    STDMETHOD(QueryInterface)(REFIID riid, void **ppvObject) = 0;
    STDMETHOD_(ULONG, AddRef)() = 0;
    STDMETHOD_(ULONG, Release)() = 0;
};

HRESULT CoInitializeEx(LPVOID pvReserved, DWORD dwCoInit);
void CoUninitialize(void);
HRESULT CoCreateInstance(REFCLSID rclsid, IUnknown *pUnkOuter, DWORD dwClsContext, REFIID riid,
                         LPVOID *ppv);

typedef INT PixelFormat;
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

struct IStream;
struct IImageSink;
struct IBitmapImage;
struct IImageDecoder;
struct IImageEncoder;
struct ImageCodecInfo;
typedef void *DecoderInitFlag;
typedef void *BufferDisposalFlag;
typedef void *InterpolationHint;

struct IImage : public IUnknown
{
    STDMETHOD(GetPhysicalDimension)(SIZE *size) = 0;
    STDMETHOD(GetImageInfo)(ImageInfo *info) = 0;
    STDMETHOD(SetImageFlags)(UINT flags) = 0;
    STDMETHOD(Draw)(HDC hdc, const RECT *dstRect, const RECT *srcRect) = 0;
    STDMETHOD(PushIntoSink)(IImageSink *sink) = 0;
    STDMETHOD(GetThumbnail)(UINT thumbWidth, UINT thumbHeight, IImage **thumbImage) = 0;
};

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
extern const CLSID CLSID_ImagingFactory;
// {327ABDA7-072B-11D3-9D7B-0000F81EF32E}
extern const IID IID_IImagingFactory;
extern const IID IID_IUnknown;
extern const IID IID_IImage;

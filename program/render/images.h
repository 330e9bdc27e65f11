// The skin images: the imaging factory, the 22 image slots and the table of files they
// are loaded from.
#pragma once

#include <windows.h>
#include <imaging.h>

#define IMAGE_COUNT 22

// Slot indices. The icons of category c are IMG_ICON + c and IMG_ICON_PRESS + c.
enum
{
    IMG_ICON = 0,
    IMG_ICON_PRESS = 5,
    IMG_LIST = 10,
    IMG_LIST_FOCUS = 11,
    IMG_LIST_PRESS = 12,
    IMG_SHADOW = 13,
    IMG_LIST2 = 14,
    IMG_LIST2_FOCUS = 15,
    IMG_LIST2_PRESS = 16,
    IMG_SHADOW2 = 17,
    IMG_LIST_HOR = 18,
    IMG_LIST_HOR_FOCUS = 19,
    IMG_LIST_HOR_PRESS = 20,
    IMG_SHADOW_HOR = 21
};

// One decoded image, owned by its slot.
class CImageSlot
{
  public:
    CImageSlot();
    ~CImageSlot();
    BOOL Load(LPCWSTR pszPath);
    HRESULT Draw(HDC hdc, const RECT *prcDst, const RECT *prcSrc);
    void Release();

    ImageInfo info;
    IImage *pImage;
};

// Which file a slot holds and, for the images drawn where the table says, the rectangle.
struct ImageFile
{
    LPCWSTR pszPath;
    RECT rc;
};

extern IImagingFactory *g_pImgFactory;
extern CImageSlot g_aImage[IMAGE_COUNT];
extern const ImageFile g_aImageFile[IMAGE_COUNT];

HRESULT InitImaging();
void ShutdownImaging();
BOOL LoadAllImages();

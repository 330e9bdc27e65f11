// The imaging factory and the image slots. The skin images are decoded once, when the main
// window is created, and released when it is destroyed.
#include "render/images.h"

// Holds the decoded skin images and the COM imaging factory that produces them. InitImaging has to
// run before LoadAllImages, because loading without a factory leaves the slots empty and still
// returns TRUE; a missing image shows up only as E_FAIL from Draw. Slot i takes its file from row
// i of g_aImageFile, so slots and table share one numbering. Images should be released before
// ShutdownImaging closes COM.
IImagingFactory *g_pImgFactory = NULL;
CImageSlot g_aImage[IMAGE_COUNT];

// Row order must match the IMG_ constants. Icon tops are 52 + 42 * c, in step with the 42-pixel
// portrait rows: IMG_ICON_PRESS + 2 is row 7, with top 136. An all-zero rectangle holds no
// position.
const ImageFile g_aImageFile[IMAGE_COUNT] = {
    {TEXT("\\Windows\\unit_length.png"), {19, 52, 44, 77}},
    {TEXT("\\Windows\\unit_weight.png"), {19, 94, 44, 119}},
    {TEXT("\\Windows\\unit_area.png"), {19, 136, 44, 161}},
    {TEXT("\\Windows\\unit_volume.png"), {19, 178, 44, 203}},
    {TEXT("\\Windows\\unit_temperature.png"), {19, 220, 44, 245}},
    {TEXT("\\Windows\\unit_length_press.png"), {19, 52, 44, 77}},
    {TEXT("\\Windows\\unit_weight_press.png"), {19, 94, 44, 119}},
    {TEXT("\\Windows\\unit_area_press.png"), {19, 136, 44, 161}},
    {TEXT("\\Windows\\unit_volume_press.png"), {19, 178, 44, 203}},
    {TEXT("\\Windows\\unit_temperature_press.png"), {19, 220, 44, 245}},
    {TEXT("\\Windows\\dropdown_list.png"), {0, 0, 0, 0}},
    {TEXT("\\Windows\\dropdown_list_focus.png"), {0, 0, 0, 0}},
    {TEXT("\\Windows\\dropdown_list_press.png"), {0, 0, 0, 0}},
    {TEXT("\\Windows\\dropdown_shadow.png"), {3, 254, 235, 262}},
    {TEXT("\\Windows\\dropdown_list2.png"), {0, 0, 0, 0}},
    {TEXT("\\Windows\\dropdown_list2_focus.png"), {0, 0, 0, 0}},
    {TEXT("\\Windows\\dropdown_list2_press.png"), {0, 0, 0, 0}},
    {TEXT("\\Windows\\dropdown_shadow2.png"), {0, 0, 0, 0}},
    {TEXT("\\Windows\\dropdown_list_hor.png"), {0, 0, 0, 0}},
    {TEXT("\\Windows\\dropdown_list_hor_focus.png"), {0, 0, 0, 0}},
    {TEXT("\\Windows\\dropdown_list_hor_press.png"), {0, 0, 0, 0}},
    {TEXT("\\Windows\\dropdown_shadow_hor.png"), {8, 180, 188, 188}},
};

CImageSlot::CImageSlot()
{
    pImage = NULL;
}

CImageSlot::~CImageSlot()
{
    Release();
}

// Decodes the file into the slot. A missing factory or a file that cannot be decoded
// leaves the slot empty, and an empty slot draws nothing.
BOOL CImageSlot::Load(LPCWSTR pszPath)
{
    if (g_pImgFactory == NULL)
    {
        return TRUE;
    }
    IImage *pLoaded = NULL;
    HRESULT hr = g_pImgFactory->CreateImageFromFile(pszPath, &pLoaded);
    if (FAILED(hr) || pLoaded == NULL)
    {
        return TRUE;
    }
    pImage = pLoaded;
    pImage->GetImageInfo(&info);
    return TRUE;
}

HRESULT CImageSlot::Draw(HDC hdc, const RECT *prcDst, const RECT *prcSrc)
{
    if (pImage == NULL)
    {
        return E_FAIL;
    }
    // A null prcSrc selects the whole image, which is scaled to fill prcDst.
    return pImage->Draw(hdc, prcDst, prcSrc);
}

void CImageSlot::Release()
{
    if (pImage != NULL)
    {
        pImage->Release();
        // Clearing the pointer makes a second call harmless, such as the destructor's after an
        // explicit release.
        pImage = NULL;
    }
}

HRESULT InitImaging()
{
    CoInitializeEx(NULL, COINIT_MULTITHREADED);
    // On failure the factory pointer stays null, which Load checks for.
    return CoCreateInstance(CLSID_ImagingFactory, NULL, CLSCTX_INPROC_SERVER, IID_IImagingFactory,
                            (LPVOID *)&g_pImgFactory);
}

void ShutdownImaging()
{
    if (g_pImgFactory != NULL)
    {
        // The factory must go before CoUninitialize, while COM is still up.
        g_pImgFactory->Release();
        g_pImgFactory = NULL;
    }
    CoUninitialize();
}

BOOL LoadAllImages()
{
    BOOL bResult = TRUE;
    for (int i = 0; i < IMAGE_COUNT; i++)
    {
        bResult = g_aImage[i].Load(g_aImageFile[i].pszPath);
    }
    return bResult;
}

// COM as far as the device's programs use it. Stands in for ole32: CoInitializeEx and
// CoUninitialize counted per thread (S_OK the first time, S_FALSE when already initialised),
// and CoCreateInstance for the one class the device has, the imaging factory, in process
// and without aggregation. Also defines the interface and class identifiers of imaging.h.
#include "imaging/objects.h"

// {327ABDA8-072B-11D3-9D7B-0000F81EF32E}
const CLSID CLSID_ImagingFactory = {
    0x327ABDA8, 0x072B, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
// {327ABDA7-072B-11D3-9D7B-0000F81EF32E}
const IID IID_IImagingFactory = {
    0x327ABDA7, 0x072B, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
// {00000000-0000-0000-C000-000000000046}
const IID IID_IUnknown = {
    0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
// {327ABDA9-072B-11D3-9D7B-0000F81EF32E}
const IID IID_IImage = {
    0x327ABDA9, 0x072B, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};

namespace {
thread_local int com_initialised = 0;
}

HRESULT CoInitializeEx(LPVOID pvReserved, DWORD dwCoInit) {
    if (pvReserved) return E_INVALIDARG;
    return com_initialised++ == 0 ? S_OK : S_FALSE;
}

void CoUninitialize(void) {
    if (com_initialised > 0) com_initialised--;
}

HRESULT CoCreateInstance(REFCLSID rclsid, IUnknown *pUnkOuter, DWORD dwClsContext, REFIID riid,
                         LPVOID *ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (com_initialised == 0) return CO_E_NOTINITIALIZED;
    if (pUnkOuter) return CLASS_E_NOAGGREGATION;
    if (!IsEqualGUID(rclsid, CLSID_ImagingFactory) || !(dwClsContext & CLSCTX_INPROC_SERVER))
        return REGDB_E_CLASSNOTREG;
    IImagingFactory *factory = plat::new_imaging_factory();
    if (!factory) return E_OUTOFMEMORY;
    HRESULT hr = factory->QueryInterface(riid, ppv);
    factory->Release();
    return hr;
}

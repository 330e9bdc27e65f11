// COM as far as the device's programs use it. Stands in for ole32: CoInitializeEx and
// CoUninitialize counted per thread (S_OK the first time, S_FALSE when already initialised),
// and CoCreateInstance for the one class the device has, the imaging factory, in process
// and without aggregation. Also defines IID_IUnknown, which imaging.h's interfaces derive from.
#include "imaging/objects.h"

// {00000000-0000-0000-C000-000000000046}
const IID IID_IUnknown = {
    0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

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

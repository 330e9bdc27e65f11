// COM start-up, the factory's creation rules and reference counts.
#include "imaging/objects.h"

#include "imaging.h"

#include <gtest/gtest.h>

namespace {

// Counts the successful Init calls so that TearDown can undo each of them, even when a test stops
// early at a failed ASSERT. A test that calls CoInitializeEx directly is not counted here and has
// to balance its own calls.
class ComTest : public ::testing::Test {
  protected:
    void TearDown() override {
        // The test comes before the decrement, so a count of 1 gives one CoUninitialize and a
        // count of 0 gives none.
        while (initialised_-- > 0)
            CoUninitialize();
    }
    void Init() {
        // Accepts S_FALSE as well as S_OK, since both are successes that need a CoUninitialize. A
        // failure leaves the helper before the count goes up, so TearDown does not undo a call
        // that did not take.
        ASSERT_GE(CoInitializeEx(nullptr, COINIT_MULTITHREADED), 0);
        initialised_++;
    }
    int initialised_ = 0;
};

TEST_F(ComTest, InitialisationIsCounted) {
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    // S_FALSE reports that COM was already started, yet it still adds to the count: two calls to
    // CoUninitialize are needed before creation is refused below.
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_FALSE);
    CoUninitialize();
    // Still initialised once: the factory can be made.
    void *p = nullptr;
    EXPECT_EQ(CoCreateInstance(CLSID_ImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                               IID_IImagingFactory, &p),
              S_OK);
    static_cast<IImagingFactory *>(p)->Release();
    CoUninitialize();
    // p still holds the address of the released factory here, so finding it null afterwards proves
    // that the refused call cleared it.
    EXPECT_EQ(CoCreateInstance(CLSID_ImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                               IID_IImagingFactory, &p),
              CO_E_NOTINITIALIZED);
    EXPECT_EQ(p, nullptr);
    CoUninitialize(); // one too many is harmless
    // S_OK rather than S_FALSE shows that the count was back at zero and that the surplus call had
    // not upset it.
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    CoUninitialize();
    int reserved = 0;
    EXPECT_EQ(CoInitializeEx(&reserved, COINIT_MULTITHREADED), E_INVALIDARG);
}

TEST_F(ComTest, CreateInstanceRules) {
    Init();
    const CLSID kOtherClass = {0x12345678, 0, 0, {0, 0, 0, 0, 0, 0, 0, 1}};
    // Not a real object: this case relies on aggregation being refused without a call through the
    // pointer.
    IUnknown *outer = reinterpret_cast<IUnknown *>(0x1);
    struct Case {
        const char *what;
        const CLSID &clsid;
        IUnknown *outer;
        DWORD context;
        const IID &iid;
        HRESULT hr;
    };
    const Case kCases[] = {
        {"factory", CLSID_ImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IImagingFactory, S_OK},
        {"as IUnknown", CLSID_ImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, S_OK},
        {"unknown class", kOtherClass, nullptr, CLSCTX_INPROC_SERVER, IID_IImagingFactory,
         REGDB_E_CLASSNOTREG},
        {"not in process", CLSID_ImagingFactory, nullptr, 0x4, IID_IImagingFactory,
         REGDB_E_CLASSNOTREG},
        {"aggregation", CLSID_ImagingFactory, outer, CLSCTX_INPROC_SERVER, IID_IImagingFactory,
         CLASS_E_NOAGGREGATION},
        {"image interface", CLSID_ImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IImage,
         E_NOINTERFACE},
    };
    for (const Case &c : kCases) {
        // Starts as a non-null marker, so the null expected after a failure must have been written
        // by the call.
        void *p = reinterpret_cast<void *>(0x2);
        EXPECT_EQ(CoCreateInstance(c.clsid, c.outer, c.context, c.iid, &p), c.hr) << c.what;
        if (c.hr == S_OK) {
            ASSERT_NE(p, nullptr);
            // A result of 0 shows that creation handed over exactly one reference, whichever of
            // the two interfaces was asked for.
            EXPECT_EQ(static_cast<IUnknown *>(p)->Release(), 0u) << c.what;
        } else {
            EXPECT_EQ(p, nullptr) << c.what;
        }
    }
    EXPECT_EQ(CoCreateInstance(CLSID_ImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                               IID_IImagingFactory, nullptr),
              E_POINTER);
    // Neither the created factories nor the refused requests may leave an object behind.
    EXPECT_EQ(plat::imaging_live_objects(), 0);
}

TEST_F(ComTest, ReferenceCountsAndQueryInterface) {
    Init();
    IImagingFactory *factory = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_ImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                               IID_IImagingFactory, reinterpret_cast<void **>(&factory)),
              S_OK);
    EXPECT_EQ(plat::imaging_live_objects(), 1);
    // The references run 1 from creation, 2 here and 3 after the QueryInterface for IUnknown, then
    // 2, 1 and 0 through the three releases.
    EXPECT_EQ(factory->AddRef(), 2u);
    IUnknown *unknown = nullptr;
    EXPECT_EQ(factory->QueryInterface(IID_IUnknown, reinterpret_cast<void **>(&unknown)), S_OK);
    EXPECT_EQ(unknown, static_cast<IUnknown *>(factory));
    void *none = reinterpret_cast<void *>(0x3);
    // A refused query must not add a reference, or the releases below would each return one more
    // than expected.
    EXPECT_EQ(factory->QueryInterface(IID_IImage, &none), E_NOINTERFACE);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(factory->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
    EXPECT_EQ(unknown->Release(), 2u);
    EXPECT_EQ(factory->Release(), 1u);
    // This counts objects and not references, so it stays at 1 until the last Release.
    EXPECT_EQ(plat::imaging_live_objects(), 1);
    EXPECT_EQ(factory->Release(), 0u);
    EXPECT_EQ(plat::imaging_live_objects(), 0);
}

TEST_F(ComTest, UnsupportedFactoryMethods) {
    Init();
    IImagingFactory *factory = plat::new_imaging_factory();
    // The markers are never used as objects. They show that even an unsupported method clears its
    // output pointer.
    IImage *image = reinterpret_cast<IImage *>(0x4);
    EXPECT_EQ(factory->CreateImageFromStream(nullptr, &image), E_NOTIMPL);
    EXPECT_EQ(image, nullptr);
    IBitmapImage *bitmap = reinterpret_cast<IBitmapImage *>(0x4);
    EXPECT_EQ(factory->CreateNewBitmap(4, 4, PixelFormat32bppARGB, &bitmap), E_NOTIMPL);
    EXPECT_EQ(bitmap, nullptr);
    UINT count = 0;
    EXPECT_EQ(factory->GetInstalledDecoders(&count, nullptr), E_NOTIMPL);
    factory->Release();
}

} // namespace

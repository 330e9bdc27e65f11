// The COM plumbing every imaging object shares: QueryInterface for IUnknown and the one
// interface the object implements, a reference count that starts at one and deletes the
// object at zero, and the live-object count tests use to prove that references free.
// Internal to the imaging piece.
#pragma once

#include "imaging/objects.h"

namespace plat {

template <typename Interface> class com_object : public Interface {
  public:
    HRESULT QueryInterface(REFIID riid, void **ppvObject) override {
        if (!ppvObject) return E_POINTER;
        if (IsEqualGUID(riid, IID_IUnknown) || IsEqualGUID(riid, iid_)) {
            *ppvObject = static_cast<Interface *>(this);
            this->AddRef();
            return S_OK;
        }
        *ppvObject = nullptr;
        return E_NOINTERFACE;
    }

    ULONG AddRef() override { return ++refs_; }

    ULONG Release() override {
        ULONG left = --refs_;
        if (left == 0) delete this;
        return left;
    }

  protected:
    explicit com_object(const IID &iid) : iid_(iid) { imaging_object_created(); }
    virtual ~com_object() { imaging_object_destroyed(); }

  private:
    const IID &iid_;
    ULONG refs_ = 1;
};

} // namespace plat

// A COM callback object made from a lambda, for the web view's completion
// and event handlers (mingw-w64 has no WRL). Each handler interface has one
// Invoke; its parameters are read off the interface's own declaration.
#pragma once

#include <windows.h>
// After windows.h: IUnknown and the COM allocator.
#include <objbase.h>

#include <atomic>
#include <functional>
#include <utility>

namespace tarnwick::shell::win32 {

template <typename Interface, typename Method>
class ComHandler;

template <typename Interface, typename... Args>
class ComHandler<Interface, HRESULT (STDMETHODCALLTYPE Interface::*)(Args...)> final : public Interface {
public:
    ComHandler(const IID& iid, std::function<HRESULT(Args...)> call) : iid_(iid), call_(std::move(call)) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
        if (object == nullptr) return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, iid_)) {
            *object = static_cast<Interface*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }
    HRESULT STDMETHODCALLTYPE Invoke(Args... args) override { return call_(args...); }

private:
    const IID& iid_;
    std::function<HRESULT(Args...)> call_;
    std::atomic<ULONG> references_{1};
};

// A new handler with one reference, which the caller hands over (or releases).
template <typename Interface, typename Call>
Interface* MakeHandler(const IID& iid, Call call) {
    return new ComHandler<Interface, decltype(&Interface::Invoke)>(iid, std::move(call));
}

// Releases a COM pointer when it goes out of scope.
template <typename T>
class ComPtr {
public:
    ComPtr() = default;
    explicit ComPtr(T* adopted) : p_(adopted) {}
    ComPtr(const ComPtr& other) : p_(other.p_) {
        if (p_) p_->AddRef();
    }
    ComPtr& operator=(ComPtr other) {
        std::swap(p_, other.p_);
        return *this;
    }
    ~ComPtr() {
        if (p_) p_->Release();
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T** put() {
        *this = ComPtr();
        return &p_;
    }
    explicit operator bool() const { return p_ != nullptr; }
    // Another interface of the same object, or an empty pointer.
    template <typename U>
    ComPtr<U> as(const IID& iid) const {
        ComPtr<U> other;
        if (p_) p_->QueryInterface(iid, reinterpret_cast<void**>(other.put()));
        return other;
    }

private:
    T* p_ = nullptr;
};

// A string the callee allocated with CoTaskMemAlloc.
class CoString {
public:
    CoString() = default;
    CoString(const CoString&) = delete;
    CoString& operator=(const CoString&) = delete;
    ~CoString() { CoTaskMemFree(p_); }
    LPWSTR* put() { return &p_; }
    const wchar_t* get() const { return p_ != nullptr ? p_ : L""; }

private:
    LPWSTR p_ = nullptr;
};

}  // namespace tarnwick::shell::win32

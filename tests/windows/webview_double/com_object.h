// The double's COM objects, written against the SDK's C declarations of the
// interfaces (CINTERFACE): each object's first member is its table of
// methods, built at run time with every method the program has no business
// calling answering E_NOTIMPL (and recorded as such), and the methods of the
// contract filled in one by one. One object answers its interface and every
// interface that interface extends, as the runtime's do.
#pragma once

#ifndef CINTERFACE
#error "the double is built with CINTERFACE"
#endif

#include <windows.h>
#include <objbase.h>

#include <atomic>
#include <string>
#include <utility>
#include <vector>

namespace webview_double {

// One line of the record (UTF-8), in the order of the calls.
void record(const std::string& line);
std::string narrow(const wchar_t* text);
std::wstring widen(const std::string& text);
// A copy the caller frees with CoTaskMemFree, as the runtime's strings are.
LPWSTR coString(const std::wstring& text);

struct Object {
    const void* methods;
    std::atomic<ULONG> references{1};
    std::string name;  // kind#number, as the record names it
    std::vector<const IID*> interfaces;
    void (*destroy)(Object*);
};

// Every object still alive, for the record at the end.
void born(Object* object);
void died(Object* object);
std::vector<std::string> liveObjects();

template <typename T>
T* self(void* interfacePointer) {
    return static_cast<T*>(reinterpret_cast<Object*>(interfacePointer));
}

HRESULT queryInterface(Object* object, REFIID iid, void** out);
ULONG addRef(Object* object);
ULONG release(Object* object);

template <size_t Slot>
HRESULT STDMETHODCALLTYPE unimplemented(void* object) {
    record(reinterpret_cast<Object*>(object)->name + " method#" + std::to_string(Slot) + " E_NOTIMPL");
    return E_NOTIMPL;
}

template <size_t... Slot>
void fillUnimplemented(void** slots, std::index_sequence<Slot...>) {
    ((slots[Slot] = reinterpret_cast<void*>(&unimplemented<Slot>)), ...);
}

// A table for the C declaration Vtbl, IUnknown filled in, the rest
// answering E_NOTIMPL until set. Made once per kind and kept for the
// process's life.
template <typename Vtbl>
Vtbl* newMethods() {
    constexpr size_t count = sizeof(Vtbl) / sizeof(void*);
    auto** slots = new void*[count];
    fillUnimplemented(slots, std::make_index_sequence<count>());
    auto* methods = reinterpret_cast<Vtbl*>(slots);
    methods->QueryInterface = [](auto* me, REFIID iid, void** out) -> HRESULT {
        return queryInterface(reinterpret_cast<Object*>(me), iid, out);
    };
    methods->AddRef = [](auto* me) -> ULONG { return addRef(reinterpret_cast<Object*>(me)); };
    methods->Release = [](auto* me) -> ULONG { return release(reinterpret_cast<Object*>(me)); };
    return methods;
}

template <typename T>
void destroyAs(Object* object) {
    delete static_cast<T*>(object);
}

// A new object of type T (derived from Object, no virtual members) with one
// reference, recorded under its kind.
template <typename T, typename... Args>
T* make(const void* methods, const char* kind, std::vector<const IID*> interfaces, Args&&... args) {
    static std::atomic<int> numbers{0};
    T* object = new T{{methods, {1}, std::string(kind) + "#" + std::to_string(++numbers), std::move(interfaces),
                       &destroyAs<T>},
                      std::forward<Args>(args)...};
    born(object);
    return object;
}

// The interface pointer of an object, as the C declarations type it.
template <typename Interface>
Interface* as(Object* object) {
    return reinterpret_cast<Interface*>(object);
}

}  // namespace webview_double

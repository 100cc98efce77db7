/*
 * Counts references for the double's COM objects, answers QueryInterface from the list an object
 * carries, and converts strings between UTF-8 and UTF-16. An object enters a shared set through
 * born and leaves it through died, which release calls when the count reaches zero, just before
 * the object's destroy function runs. One mutex guards the set, and liveObjects reads from it what
 * has not been let go.
 */
#include "com_object.h"

#include <algorithm>
#include <mutex>
#include <set>

namespace webview_double {
namespace {

std::mutex& liveMutex() {
    static std::mutex mutex;
    return mutex;
}
std::set<Object*>& live() {
    static std::set<Object*> objects;
    return objects;
}

}  // namespace

std::string narrow(const wchar_t* text) {
    if (text == nullptr) return "(null)";
    // Length -1 makes the size include the terminating null: for "ab" it is 3, and out gets 2
    // characters.
    int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(size > 0 ? size - 1 : 0, '\0');
    if (size > 1) WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
    return out;
}

std::wstring widen(const std::string& text) {
    int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring out(size, L'\0');
    if (size > 0) MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), out.data(), size);
    return out;
}

LPWSTR coString(const std::wstring& text) {
    auto* copy = static_cast<LPWSTR>(CoTaskMemAlloc((text.size() + 1) * sizeof(wchar_t)));
    if (copy != nullptr) std::copy(text.c_str(), text.c_str() + text.size() + 1, copy);
    return copy;
}

void born(Object* object) {
    std::lock_guard lock(liveMutex());
    live().insert(object);
}

void died(Object* object) {
    std::lock_guard lock(liveMutex());
    live().erase(object);
}

std::vector<std::string> liveObjects() {
    std::lock_guard lock(liveMutex());
    std::vector<std::string> names;
    for (Object* object : live()) names.push_back(object->name + " references=" + std::to_string(object->references));
    return names;
}

HRESULT queryInterface(Object* object, REFIID iid, void** out) {
    if (out == nullptr) return E_POINTER;
    bool known = IsEqualIID(iid, IID_IUnknown);
    // IUnknown needs no entry in the list, as it was checked above.
    for (const IID* offered : object->interfaces) known = known || IsEqualIID(iid, *offered);
    if (!known) {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // The pointer handed out carries its own reference, which the caller releases.
    addRef(object);
    *out = object;
    return S_OK;
}

ULONG addRef(Object* object) { return ++object->references; }

ULONG release(Object* object) {
    ULONG left = --object->references;
    // The name is recorded first, because destroy frees it with the object.
    if (left == 0) {
        record("released " + object->name);
        died(object);
        object->destroy(object);
    }
    return left;
}

}  // namespace webview_double

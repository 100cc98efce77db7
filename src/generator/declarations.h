// The body every generator prints: one declaration per object type, in
// type-list order, with a fixed separator between neighbours.
#pragma once

#include <string>
#include <string_view>

#include "common/cancel.h"
#include "schema/model.h"

namespace tarnwick::generator {

// The cancel flag of the generation that runs on this thread, set by
// CancelScope for the length of one registry Generate. Every generator's
// declaration loop looks at it, so a cancelled generation of a million types
// stops within a few of them; the text written so far is then dropped. Kept
// per thread so that the generators' own signatures need not carry it.
inline const CancelFlag*& generationCancel() {
    thread_local const CancelFlag* flag = nullptr;
    return flag;
}

class CancelScope {
public:
    explicit CancelScope(const CancelFlag* flag) : outer_(generationCancel()) { generationCancel() = flag; }
    ~CancelScope() { generationCancel() = outer_; }
    CancelScope(const CancelScope&) = delete;
    CancelScope& operator=(const CancelScope&) = delete;

private:
    const CancelFlag* outer_;
};

// A starting capacity for the output text, so that appending to it rarely has
// to move what is already written.
inline size_t estimatedTextSize(const schema::TypeList& types) {
    size_t size = 64;
    for (const schema::Node* type : types) {
        size += 64 + type->Name.size() + 64 * type->Fields.size();
    }
    return size;
}

// writeDeclaration(out, type) appends one type's declaration to out.
template <typename WriteDeclaration>
std::string writeDeclarations(const schema::TypeList& types, std::string_view separator,
                              WriteDeclaration&& writeDeclaration) {
    constexpr size_t kTypesPerPoll = 1024;
    const CancelFlag* cancel = generationCancel();
    std::string out;
    out.reserve(estimatedTextSize(types));
    for (size_t i = 0; i < types.size(); ++i) {
        if (i % kTypesPerPoll == kTypesPerPoll - 1 && isCancelled(cancel)) {
            break;
        }
        if (i > 0) {
            out += separator;
        }
        writeDeclaration(out, *types[i]);
    }
    return out;
}

}  // namespace tarnwick::generator

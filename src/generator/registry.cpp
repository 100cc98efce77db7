/*
 * Holds one constant table that ties each language key to its label, file extension and generator
 * function, and answers every lookup from it. Generate collects the model's types, finds the table
 * entry by exact key, checks the namespace, then calls the entry's function pointer and wraps the
 * text with a type count and a file name. KeyFor is the lenient way in: it turns what a person
 * typed into the exact key the other lookups need.
 */
#include "generator/registry.h"

#include <algorithm>
#include <array>

#include "generator/csharp/csharp.h"
#include "generator/declarations.h"
#include "generator/golang/golang.h"
#include "generator/kotlin/kotlin.h"
#include "generator/namespace_name.h"
#include "generator/python/python.h"
#include "generator/typescript/typescript.h"

namespace tarnwick::generator {
namespace {

using GenerateFn = std::string (*)(const schema::TypeList&, const GenerateOptions&);

// The languages without a namespace, a `required` mark or an unknown type
// read no option.
template <std::string (*generate)(const schema::TypeList&)>
std::string withoutOptions(const schema::TypeList& types, const GenerateOptions&) {
    return generate(types);
}

// The views point at string literals, so copying an entry or handing out its address raises no
// lifetime question.
struct Entry {
    std::string_view key;
    std::string_view label;
    std::string_view fileExt;
    GenerateFn generate;
};

// In generation and tab order.
constexpr std::array<Entry, 5> languageInfo = {{
    {"csharp", "C#", ".cs", &csharp::Generate},
    {"typescript", "TypeScript", ".ts", &typescript::Generate},
    {"kotlin", "Kotlin", ".kt", &kotlin::Generate},
    {"python", "Python", ".py", &withoutOptions<&python::Generate>},
    {"go", "Go", ".go", &withoutOptions<&golang::Generate>},
}};

const Entry* entryFor(std::string_view key) {
    for (const Entry& entry : languageInfo) {
        if (entry.key == key) {
            return &entry;
        }
    }
    return nullptr;
}

// The file is named after the root's own type; a model without object types
// falls back to what the user typed.
std::string rootNameForFile(const schema::TypeList& types, std::string_view rootName) {
    // CollectTypes lists a type after the types it holds, so the root's own comes last.
    if (!types.empty()) {
        return types.back()->Name;
    }
    return rootName.empty() ? std::string("Root") : std::string(rootName);
}

}  // namespace

const std::vector<Language>& Languages() {
    // Built once, on the first call; later calls return a reference to the same list.
    static const std::vector<Language> keys = [] {
        std::vector<Language> list;
        for (const Entry& entry : languageInfo) {
            list.emplace_back(entry.key);
        }
        return list;
    }();
    return keys;
}

Language KeyFor(std::string_view name) {
    // Folds ASCII letters only. The four-iterator std::equal also compares lengths, so "c" does
    // not match "cs".
    auto sameLetters = [](std::string_view a, std::string_view b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
            return lower(x) == lower(y);
        });
    };
    for (const Entry& entry : languageInfo) {
        // substr(1) drops the dot and throws on an empty string, so every entry needs an
        // extension.
        if (sameLetters(name, entry.key) || sameLetters(name, entry.label) || sameLetters(name, entry.fileExt.substr(1))) {
            return Language(entry.key);
        }
    }
    return {};
}

Info InfoFor(std::string_view key) {
    const Entry* entry = entryFor(key);
    if (entry == nullptr) {
        return {};
    }
    return {Language(entry->key), std::string(entry->label), std::string(entry->fileExt)};
}

Result<Generated> Generate(std::string_view language, const schema::Node* root, std::string_view rootName,
                           const GenerateOptions& options, const CancelFlag* cancel) {
    const schema::TypeList types = schema::CollectTypes(root);
    const Entry* entry = entryFor(language);
    if (entry == nullptr) {
        return Error::refused("unsupported language: " + std::string(language));
    }
    // One name serves every language, so each refuses what one of them
    // could not compile.
    if (Result<void> valid = CheckNamespace(options.namespaceName); !valid.ok()) {
        return valid.error();
    }
    if (isCancelled(cancel)) return Error::cancellation();
    Generated generated;
    {
        CancelScope scope(cancel);
        generated.Code = entry->generate(types, options);
    }
    // The generator returns bare text and cannot report a cancellation, so the flag is read again
    // before that text becomes a result.
    if (isCancelled(cancel)) return Error::cancellation();
    // Enums and a root map count too, since CollectTypes lists them.
    generated.ModelCount = static_cast<int64_t>(types.size());
    // With no types and an empty rootName, "go" gives "Root.go".
    generated.FileName = rootNameForFile(types, rootName) + std::string(entry->fileExt);
    return generated;
}

}  // namespace tarnwick::generator

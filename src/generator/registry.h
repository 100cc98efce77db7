// The five target languages: their keys, labels, file extensions and order,
// and the one way to run a language's generator on a model.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/cancel.h"
#include "common/result.h"
#include "generator/options.h"
#include "schema/model.h"

namespace tarnwick::generator {

using Language = std::string;

struct Info {
    generator::Language Language;  // the key it is registered under
    std::string Label;             // shown to the user
    std::string FileExt;           // leading dot included
};

// The keys in generation order, which is also the order of the tabs.
const std::vector<Language>& Languages();

// The key's record, or an empty Info when the key is not registered (keys are
// case-sensitive).
Info InfoFor(std::string_view key);

// The key a person means by name: the key itself, the label or the short
// name (the file extension without its dot: "ts", "cs", "kt", "py", "go"),
// in any case, so "TypeScript", "typescript" and "TS" all give "typescript".
// Empty when the name is none of them.
Language KeyFor(std::string_view name);

struct Generated {
    std::string Code;
    int64_t ModelCount = 0;
    std::string FileName;
};

// Runs the language's generator on the object types below root. Fails with:
// refused ("unsupported language: <key>" for a key without a record, and
// CheckNamespace's refusal of the options' namespace, whatever the language);
// cancelled, once cancel is set (it stops early).
Result<Generated> Generate(std::string_view language, const schema::Node* root, std::string_view rootName,
                           const GenerateOptions& options = {}, const CancelFlag* cancel = nullptr);

}  // namespace tarnwick::generator

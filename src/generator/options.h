// Choices that change how declarations are written, not what is inferred.
// Each is off (or empty) by default, and then every generator prints exactly
// its plain text. Only the C#, Kotlin and TypeScript generators read them.
#pragma once

#include <string>

namespace tarnwick::generator {

struct GenerateOptions {
    // C#: properties that are never null or absent carry C# 11's `required`,
    // so a nullable-enabled build has no uninitialized non-nullable property.
    bool csharpRequired = false;
    // Dotted identifiers ("Acme.Models", "com.acme.models"): a file-scoped
    // namespace in C#, a package line in Kotlin. Empty prints none. The
    // registry refuses a name CheckNamespace refuses.
    std::string namespaceName;
    // TypeScript prints unknown where it would print any, which turns type
    // checking off for everything that touches the value; TypeScript and C#
    // say on the member's line why the sample gave no type.
    bool unknownType = false;
};

}  // namespace tarnwick::generator

// Choices that change how declarations are written, not what is inferred.
// Each is off (or empty) by default, and then every generator prints exactly
// its plain text. Only the C# and Kotlin generators read them.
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
};

}  // namespace tarnwick::generator

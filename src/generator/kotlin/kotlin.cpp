#include "generator/kotlin/kotlin.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "generator/annotations.h"
#include "generator/array_nesting.h"
#include "generator/declarations.h"
#include "generator/namespace_name.h"
#include "generator/union_text.h"
#include "schema/identifier.h"
#include "schema/quote.h"

namespace tarnwick::generator::kotlin {
namespace {

// Property names written between grave accents: Kotlin's hard keywords and a
// few soft ones.
bool isKotlinKeyword(std::string_view name) {
    static constexpr std::array<std::string_view, 36> kotlinKeywordList = {
        "class", "object", "interface", "fun", "val", "var", "is", "in", "as",
        "when", "if", "else", "for", "while", "do", "break", "continue",
        "return", "throw", "try", "catch", "finally", "null", "true", "false",
        "this", "super", "typeof", "package", "import", "typealias",
        "constructor", "init", "companion", "out", "by",
    };
    static const std::unordered_set<std::string_view> kotlinKeywords(kotlinKeywordList.begin(),
                                                                     kotlinKeywordList.end());
    return kotlinKeywords.count(name) != 0;
}

// The JVM counts a method's parameters in slots (a Long or a Double takes
// two) and refuses a class with a method of more than 255. A data class's
// synthetic copy$default takes the instance, every property, one Int mask per
// 32 properties and a marker: 1 + 2n + ceil(n / 32) + 1 slots when every
// property is a Long, which stays within 255 up to 124 properties.
constexpr size_t maxDataClassMembers = 124;

// The names one class has given out. Two properties whose JVM getters would
// be the same method ("url" and "Url" both give getUrl) cannot live in one
// class, so getters are tracked beside the property names; setters too in a
// class of var properties ("isActive" and "active" both give setActive).
struct TakenNames {
    bool withSetters = false;
    std::unordered_set<std::string> properties;
    std::unordered_set<std::string> getters;
    std::unordered_set<std::string> setters;
    // Per base name, the next suffix to try (0: the base itself). Names are
    // never released, so a candidate once refused stays refused and the
    // search can resume where it stopped; thousands of members sanitizing to
    // one base stay linear.
    std::unordered_map<std::string, uint64_t> nextSuffix;
};

bool isLowerAscii(char c) { return c >= 'a' && c <= 'z'; }

char toUpperAscii(char c) { return isLowerAscii(c) ? static_cast<char>(c - 'a' + 'A') : c; }

// The JVM getter name Kotlin derives for a property.
std::string getterName(std::string_view property) {
    if (property.size() >= 3 && property.substr(0, 2) == "is" && !isLowerAscii(property[2])) {
        return std::string(property);
    }
    std::string getter = "get";
    if (!property.empty()) {
        getter += toUpperAscii(property[0]);
        getter += property.substr(1);
    }
    return getter;
}

// The JVM setter name Kotlin derives for a var property: an "is" property
// drops its prefix.
std::string setterName(std::string_view property) {
    if (property.size() >= 3 && property.substr(0, 2) == "is" && !isLowerAscii(property[2])) {
        property.remove_prefix(2);
    }
    std::string setter = "set";
    if (!property.empty()) {
        setter += toUpperAscii(property[0]);
        setter += property.substr(1);
    }
    return setter;
}

std::string uniquePropertyName(const std::string& base, TakenNames& taken) {
    uint64_t& next = taken.nextSuffix[base];
    for (;;) {
        std::string candidate = next == 0 ? base : base + schema::itoa(next);
        next = next == 0 ? 2 : next + 1;
        std::string getter = getterName(candidate);
        std::string setter = taken.withSetters ? setterName(candidate) : std::string();
        if (taken.properties.count(candidate) == 0 && taken.getters.count(getter) == 0 &&
            (!taken.withSetters || taken.setters.count(setter) == 0)) {
            taken.properties.insert(candidate);
            taken.getters.insert(std::move(getter));
            if (taken.withSetters) {
                taken.setters.insert(std::move(setter));
            }
            return candidate;
        }
    }
}

std::string_view leafTypeName(const schema::Node* node) {
    switch (kindOf(node)) {
        case schema::KindBool: return "Boolean";
        case schema::KindInteger: return "Long";
        case schema::KindFloat: return "Double";
        case schema::KindString: return node->EnumValues.empty() ? std::string_view("String") : node->Name;
        case schema::KindObject: return node->Name;
        // A union's value is taken as it stands; the comment names its kinds.
        case schema::KindUnion:
        default: return "Any";
    }
}

std::string baseType(const schema::Node* node) {
    const ArrayNesting nesting = unwrapArrays(node);
    // Nothing is known of an open map's values, null included.
    const std::string_view leaf = nesting.endsInOpenMap() ? std::string_view("Any?") : leafTypeName(nesting.leaf);
    return genericListType(nesting, leaf, "Map<String, ");
}

std::string typeName(const schema::Node* node) {
    std::string text = baseType(node);
    if (isNullable(node)) {
        text += '?';
    }
    return text;
}

// The comment line naming a member's JSON name when its property has another.
void writeJsonNameComment(std::string& out, const std::string& property, const schema::Field& field) {
    if (property != field.JSONName) {
        out += "    // json: ";
        out += schema::QuoteString(field.JSONName);
        out += '\n';
    }
}

// The output names no JSON library, so nothing could read a date into a
// java.time type: dates stay strings, and the line says which ones they are.
void writeFormatComment(std::string& out, const schema::Field& field) {
    if (const std::string_view format = formatComment(leafFormat(field.Node)); !format.empty()) {
        out += " // ";
        out += format;
    }
}

void writePropertyName(std::string& out, const std::string& property) {
    if (isKotlinKeyword(property)) {
        out += '`';
        out += property;
        out += '`';
    } else {
        out += property;
    }
}

void writeDataClass(std::string& out, const schema::Node& type) {
    out += "data class ";
    out += type.Name;
    out += "(\n";
    TakenNames taken;
    const size_t count = type.Fields.size();
    for (size_t i = 0; i < count; ++i) {
        const schema::Field& field = type.Fields[i];
        const std::string property = uniquePropertyName(schema::SanitizeIdentifier(field.JSONName), taken);
        writeJsonNameComment(out, property, field);
        out += "    val ";
        writePropertyName(out, property);
        out += ": ";
        out += typeName(field.Node);
        if (isNullable(field.Node)) {
            out += " = null";
        }
        if (i + 1 < count) {
            out += ',';
        }
        out += alternativesComment(field.Node, baseType);
        writeFormatComment(out, field);
        out += '\n';
    }
    out += ")\n";
}

// What a body property starts as: nullable ones as null, the JVM's primitive
// types as zero, every other type is set before it is read (lateinit).
std::string_view initialValue(const schema::Node* node) {
    if (isNullable(node)) {
        return " = null";
    }
    switch (kindOf(node)) {
        case schema::KindBool: return " = false";
        case schema::KindInteger: return " = 0L";
        case schema::KindFloat: return " = 0.0";
        // An enum is a String.
        case schema::KindString: return node->EnumValues.empty() ? std::string_view() : std::string_view(" = \"\"");
        default: return "";
    }
}

// Too many members for a constructor the JVM accepts: a class whose
// properties are set after it is made, as JSON libraries do for a class
// without constructor parameters.
void writeWideClass(std::string& out, const schema::Node& type) {
    out += "class ";
    out += type.Name;
    out += " {\n";
    TakenNames taken;
    taken.withSetters = true;
    for (const schema::Field& field : type.Fields) {
        const std::string property = uniquePropertyName(schema::SanitizeIdentifier(field.JSONName), taken);
        writeJsonNameComment(out, property, field);
        const std::string_view initial = initialValue(field.Node);
        out += initial.empty() ? "    lateinit var " : "    var ";
        writePropertyName(out, property);
        out += ": ";
        out += typeName(field.Node);
        out += initial;
        out += alternativesComment(field.Node, baseType);
        writeFormatComment(out, field);
        out += '\n';
    }
    out += "}\n";
}

// A root whose keys are data is the map type itself, under the root's name.
void writeRootMap(std::string& out, const schema::Node& map) {
    out += "typealias ";
    out += map.Name;
    out += " = ";
    out += baseType(&map);
    out += '\n';
}

// Kotlin names no JSON library of its own, and an enum class would make any
// of them throw on a value the sample lacked. The enum is a String under its
// own name, with the values the sample held listed above it.
void writeEnum(std::string& out, const schema::Node& type) {
    out += "// One of";
    for (size_t i = 0; i < type.EnumValues.size(); ++i) {
        out += i == 0 ? " " : ", ";
        out += schema::QuoteString(type.EnumValues[i]);
    }
    out += "; any other text is kept as it is.\ntypealias ";
    out += type.Name;
    out += " = String\n";
}

void writeClass(std::string& out, const schema::Node& type) {
    if (type.Kind == schema::KindMap) {
        writeRootMap(out, type);
    } else if (!type.EnumValues.empty()) {
        writeEnum(out, type);
    } else if (type.Fields.empty()) {
        out += "class ";
        out += type.Name;
        out += '\n';
    } else if (type.Fields.size() > maxDataClassMembers) {
        writeWideClass(out, type);
    } else {
        writeDataClass(out, type);
    }
}

// A package part between grave accents when Kotlin would read it as a
// keyword, or as one of the names made of underscores alone, which it keeps.
std::string packageSegment(std::string_view segment) {
    const bool escaped = isKotlinKeyword(segment) || segment.find_first_not_of('_') == std::string_view::npos;
    std::string text;
    if (escaped) {
        text += '`';
    }
    text += segment;
    if (escaped) {
        text += '`';
    }
    return text;
}

}  // namespace

std::string Generate(const schema::TypeList& types) { return writeDeclarations(types, "\n", writeClass); }

std::string Generate(const schema::TypeList& types, const GenerateOptions& options) {
    std::string text = Generate(types);
    if (options.namespaceName.empty()) {
        return text;
    }
    std::string header = "package ";
    header += writeNamespace(options.namespaceName, packageSegment);
    header += '\n';
    if (!text.empty()) {
        header += '\n';
    }
    text.insert(0, header);
    return text;
}

}  // namespace tarnwick::generator::kotlin

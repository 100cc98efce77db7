#include "generator/csharp/csharp.h"

#include <array>
#include <string_view>
#include <unordered_set>

#include "generator/annotations.h"
#include "generator/array_nesting.h"
#include "generator/declarations.h"
#include "generator/namespace_name.h"
#include "schema/identifier.h"
#include "schema/quote.h"

namespace tarnwick::generator::csharp {
namespace {

// What the classes use decides which using lines the header needs, so the
// body is written first and these are read afterwards.
struct HeaderNeeds {
    bool system = false;  // DateTimeOffset, DateOnly
    bool lists = false;
    bool attributes = false;
};

// C# counts NEXT LINE (U+0085) as a line break, which may not stand inside a
// string literal; the JSON quoting leaves it raw. A valid UTF-8 text holds its
// two bytes only as that character, so they are swapped for the escape.
std::string quote(std::string_view jsonName) {
    static constexpr std::string_view nextLine = "\xC2\x85";
    const std::string quoted = schema::QuoteString(jsonName);
    std::string text;
    text.reserve(quoted.size());
    size_t start = 0;
    for (size_t pos = quoted.find(nextLine); pos != std::string::npos; pos = quoted.find(nextLine, start)) {
        text.append(quoted, start, pos - start);
        text += "\\u0085";
        start = pos + nextLine.size();
    }
    text.append(quoted, start);
    return text;
}

// System.Text.Json reads and writes both date types in their ISO 8601 form.
std::string_view stringType(const schema::Node* node, HeaderNeeds& needs) {
    switch (node->Format) {
        case schema::StringFormat::DateTime: needs.system = true; return "DateTimeOffset";
        case schema::StringFormat::Date: needs.system = true; return "DateOnly";
        case schema::StringFormat::None: break;
    }
    return "string";
}

std::string_view leafTypeName(const schema::Node* node, HeaderNeeds& needs) {
    switch (kindOf(node)) {
        case schema::KindBool: return "bool";
        case schema::KindInteger: return "long";
        case schema::KindFloat: return "double";
        case schema::KindString: return stringType(node, needs);
        case schema::KindObject: return node->Name;
        default: return "object";
    }
}

std::string baseType(const schema::Node* node, HeaderNeeds& needs) {
    const ArrayNesting nesting = unwrapArrays(node);
    if (!nesting.containers.empty()) {
        needs.lists = true;
    }
    // Nothing is known of an open map's values, null included.
    const std::string_view leaf = nesting.endsInOpenMap() ? std::string_view("object?") : leafTypeName(nesting.leaf, needs);
    return genericListType(nesting, leaf, "Dictionary<string, ");
}

std::string typeName(const schema::Node* node, HeaderNeeds& needs) {
    std::string text = baseType(node, needs);
    if (isNullable(node)) {
        text += '?';
    }
    return text;
}

// A root whose keys are data: a class of the root's name that is the
// dictionary itself, which System.Text.Json reads and writes as one.
void writeRootMap(std::string& out, const schema::Node& map, HeaderNeeds& needs) {
    out += "public class ";
    out += map.Name;
    out += " : ";
    out += baseType(&map, needs);
    out += " { }\n";
}

void writeClass(std::string& out, const schema::Node& type, const GenerateOptions& options, HeaderNeeds& needs) {
    if (type.Kind == schema::KindMap) {
        writeRootMap(out, type, needs);
        return;
    }
    out += "public class ";
    out += type.Name;
    out += "\n{\n";
    // A member may not share its enclosing class's name in C#.
    schema::NameSet taken;
    taken.insert(type.Name);
    for (const schema::Field& field : type.Fields) {
        const std::string property = schema::UniqueIdentifier(schema::PascalCase(field.JSONName), taken);
        const std::string typeText = typeName(field.Node, needs);
        if (property != field.JSONName) {
            out += "    [JsonPropertyName(";
            out += quote(field.JSONName);
            out += ")]\n";
            needs.attributes = true;
        }
        out += "    public ";
        // A property the sample always gave a value is one the reader must
        // find; with `required` the compiler knows it is set.
        if (options.csharpRequired && !isNullable(field.Node)) {
            out += "required ";
        }
        out += typeText;
        out += ' ';
        out += property;
        out += " { get; set; }";
        if (options.unknownType) {
            if (const std::string cause = anyCause(field.Node); !cause.empty()) {
                out += " // ";
                out += cause;
            }
        }
        out += '\n';
    }
    out += "}\n";
}

// C#'s reserved words, and the undocumented ones the compiler also keeps; a
// namespace part that is one of them is written with `@`. Contextual keywords
// (var, record, global and the like) are plain names in a namespace.
bool isCSharpKeyword(std::string_view word) {
    static constexpr std::array<std::string_view, 81> keywordList = {
        "abstract", "as", "base", "bool", "break", "byte", "case", "catch", "char", "checked", "class",
        "const", "continue", "decimal", "default", "delegate", "do", "double", "else", "enum", "event",
        "explicit", "extern", "false", "finally", "fixed", "float", "for", "foreach", "goto", "if",
        "implicit", "in", "int", "interface", "internal", "is", "lock", "long", "namespace", "new", "null",
        "object", "operator", "out", "override", "params", "private", "protected", "public", "readonly",
        "ref", "return", "sbyte", "sealed", "short", "sizeof", "stackalloc", "static", "string", "struct",
        "switch", "this", "throw", "true", "try", "typeof", "uint", "ulong", "unchecked", "unsafe",
        "ushort", "using", "virtual", "void", "volatile", "while", "__arglist", "__makeref", "__reftype",
        "__refvalue",
    };
    static const std::unordered_set<std::string_view> keywords(keywordList.begin(), keywordList.end());
    return keywords.count(word) != 0;
}

std::string namespaceSegment(std::string_view segment) {
    std::string text;
    if (isCSharpKeyword(segment)) {
        text += '@';
    }
    text += segment;
    return text;
}

std::string header(const HeaderNeeds& needs, std::string_view namespaceName) {
    std::string text = "#nullable enable\n";
    if (needs.system || needs.lists || needs.attributes) {
        text += '\n';
    }
    if (needs.system) {
        text += "using System;\n";
    }
    if (needs.lists) {
        text += "using System.Collections.Generic;\n";
    }
    if (needs.attributes) {
        text += "using System.Text.Json.Serialization;\n";
    }
    text += '\n';
    if (!namespaceName.empty()) {
        text += "namespace ";
        text += writeNamespace(namespaceName, namespaceSegment);
        text += ";\n\n";
    }
    return text;
}

}  // namespace

std::string Generate(const schema::TypeList& types) { return Generate(types, GenerateOptions{}); }

std::string Generate(const schema::TypeList& types, const GenerateOptions& options) {
    HeaderNeeds needs;
    std::string body = writeDeclarations(types, "\n", [&](std::string& out, const schema::Node& type) {
        writeClass(out, type, options, needs);
    });
    body.insert(0, header(needs, options.namespaceName));
    return body;
}

}  // namespace tarnwick::generator::csharp

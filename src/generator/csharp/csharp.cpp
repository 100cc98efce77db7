#include "generator/csharp/csharp.h"

#include <array>
#include <string_view>
#include <unordered_set>

#include "generator/annotations.h"
#include "generator/array_nesting.h"
#include "generator/declarations.h"
#include "generator/enum_cases.h"
#include "generator/namespace_name.h"
#include "generator/union_text.h"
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
    bool jsonElements = false;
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
        case schema::KindString: return node->EnumValues.empty() ? stringType(node, needs) : std::string_view(node->Name);
        case schema::KindObject: return node->Name;
        // A union's value is read as it stands; the comment names its kinds.
        case schema::KindUnion: return "JsonElement";
        default: return "object";
    }
}

std::string baseType(const schema::Node* node, HeaderNeeds& needs) {
    const ArrayNesting nesting = unwrapArrays(node);
    if (!nesting.containers.empty()) {
        needs.lists = true;
    }
    if (kindOf(nesting.leaf) == schema::KindUnion) {
        needs.jsonElements = true;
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

// A string-backed value with a static member per value the sample held. Its
// converter reads any text, so a value the sample lacked neither throws nor
// is lost when written back. Every name outside the struct is written in full:
// a generated type may well be called Type or JsonConverter.
void writeEnum(std::string& out, const schema::Node& type) {
    schema::NameSet taken;
    taken.insert(type.Name);
    const std::string value = schema::UniqueIdentifier("Value", taken);
    const std::string converter = schema::UniqueIdentifier("Converter", taken);
    // What a record struct has of its own already.
    for (const char* member : {"ToString", "Equals", "GetHashCode", "GetType", "MemberwiseClone", "ReferenceEquals",
                               "Finalize", "Deconstruct", "PrintMembers"}) {
        taken.insert(member);
    }
    const std::vector<std::string> cases = enumCaseNames(type, "", taken);
    const std::string& name = type.Name;
    out += "[System.Text.Json.Serialization.JsonConverter(typeof(" + name + "." + converter + "))]\n";
    out += "public readonly record struct " + name + "\n{\n";
    out += "    public " + name + "(string value) => " + value + " = value;\n\n";
    out += "    public string " + value + " { get; }\n\n";
    for (size_t i = 0; i < cases.size(); ++i) {
        out += "    public static readonly " + name + " " + cases[i] + " = new(" + quote(type.EnumValues[i]) + ");\n";
    }
    out += "\n    public override string ToString() => " + value + ";\n\n";
    out += "    public sealed class " + converter + " : System.Text.Json.Serialization.JsonConverter<" + name + ">\n    {\n";
    out += "        public override " + name +
           " Read(ref System.Text.Json.Utf8JsonReader reader, System.Type typeToConvert, "
           "System.Text.Json.JsonSerializerOptions options) =>\n";
    out += "            new(reader.GetString() ?? \"\");\n\n";
    out += "        public override void Write(System.Text.Json.Utf8JsonWriter writer, " + name +
           " value, System.Text.Json.JsonSerializerOptions options) =>\n";
    out += "            writer.WriteStringValue(value." + value + ");\n";
    out += "    }\n}\n";
}

void writeClass(std::string& out, const schema::Node& type, const GenerateOptions& options, HeaderNeeds& needs) {
    if (type.Kind == schema::KindMap) {
        writeRootMap(out, type, needs);
        return;
    }
    if (!type.EnumValues.empty()) {
        writeEnum(out, type);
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
        out += alternativesComment(field.Node, [](const schema::Node* alternative) {
            // The comment's names need no using line of their own.
            HeaderNeeds unused;
            return baseType(alternative, unused);
        });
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
    if (needs.system || needs.lists || needs.attributes || needs.jsonElements) {
        text += '\n';
    }
    if (needs.system) {
        text += "using System;\n";
    }
    if (needs.lists) {
        text += "using System.Collections.Generic;\n";
    }
    if (needs.jsonElements) {
        text += "using System.Text.Json;\n";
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

#include "generator/typescript/typescript.h"

#include <string_view>
#include <utility>
#include <vector>

#include "generator/annotations.h"
#include "generator/array_nesting.h"
#include "generator/declarations.h"
#include "generator/union_text.h"
#include "schema/identifier.h"
#include "schema/quote.h"

namespace tarnwick::generator::typescript {
namespace {

std::string quote(std::string_view jsonName) { return schema::QuoteString(jsonName); }

// Any name TypeScript accepts bare stays as the sample wrote it, so the
// interface matches the JSON key for key; only the rest need quoting.
std::string propertyName(std::string_view jsonName) {
    if (schema::IsValidBareIdentifier(jsonName)) {
        return std::string(jsonName);
    }
    return quote(jsonName);
}

// anyType: "any", or "unknown", which makes a reader look before using the
// value.
std::string_view leafTypeName(const schema::Node* node, std::string_view anyType) {
    switch (kindOf(node)) {
        case schema::KindBool: return "boolean";
        case schema::KindInteger:
        case schema::KindFloat: return "number";
        case schema::KindString: return node->EnumValues.empty() ? std::string_view("string") : node->Name;
        case schema::KindObject: return node->Name;
        default: return anyType;
    }
}

// A member's own nullability is its optional mark, but an element has no such
// mark: a sometimes-null element must admit null itself, or a strict compiler
// refuses the sample's [1, null] as number[]; any admits null already. Built
// inside out, one level per array or map, so the union sits exactly where the
// element is nullable. Every opening comes before the leaf, so they are
// written up front rather than inserted one by one.
bool elementAdmitsNullApart(const schema::Node* element) {
    return isNullable(element) && !printsAsAny(element);
}

// An array of a union needs its parentheses too: (number | string)[].
bool elementNeedsParentheses(const schema::Node* element) {
    return elementAdmitsNullApart(element) || kindOf(element) == schema::KindUnion;
}

struct Wrapping {
    std::string before;
    std::string after;
};

// The text of node's arrays and maps around their leaf.
Wrapping wrappingOf(const ArrayNesting& nesting) {
    Wrapping w;
    for (size_t i = 0; i < nesting.containers.size(); ++i) {
        if (nesting.isMap(i)) {
            w.before += "Record<string, ";
        } else if (elementNeedsParentheses(nesting.elementOf(i))) {
            w.before += '(';
        }
    }
    for (size_t i = nesting.containers.size(); i-- > 0;) {
        const schema::Node* element = nesting.elementOf(i);
        const bool orNull = elementAdmitsNullApart(element);
        if (nesting.isMap(i)) {
            w.after += orNull ? " | null>" : ">";
        } else if (orNull) {
            w.after += " | null)[]";
        } else {
            w.after += kindOf(element) == schema::KindUnion ? ")[]" : "[]";
        }
    }
    return w;
}

std::string_view leafText(const ArrayNesting& nesting, std::string_view anyType) {
    // Nothing is known of an open map's values: unknown makes a reader look
    // before using one, where any would let anything through.
    return nesting.endsInOpenMap() ? std::string_view("unknown") : leafTypeName(nesting.leaf, anyType);
}

std::string typeName(const schema::Node* node, std::string_view anyType) {
    if (unionLeaf(node) == nullptr) {
        const ArrayNesting nesting = unwrapArrays(node);
        Wrapping w = wrappingOf(nesting);
        w.before += leafText(nesting, anyType);
        w.before += w.after;
        return std::move(w.before);
    }
    return writeTypePieces(node, [anyType](const schema::Node* n, std::vector<TypePiece>& pieces) {
        const ArrayNesting nesting = unwrapArrays(n);
        Wrapping w = wrappingOf(nesting);
        if (kindOf(nesting.leaf) == schema::KindUnion) {
            unionPieces(nesting.leaf, std::move(w.before), " | ", std::move(w.after), pieces);
            return;
        }
        w.before += leafText(nesting, anyType);
        w.before += w.after;
        pieces.push_back(textPiece(std::move(w.before)));
    });
}

// The optional mark admits a missing member, but under strict null checks not
// a null one: a member that held null says so in its type too.
bool memberAdmitsNullApart(const schema::Node* member) {
    return member->SawNull && !printsAsAny(member);
}

// A root whose keys are data is the map type itself, under the root's name.
// A member's line ends with why its type is unknown.
void writeAnyCause(std::string& out, const schema::Node* member, bool unknownType) {
    if (!unknownType) {
        return;
    }
    if (const std::string cause = anyCause(member); !cause.empty()) {
        out += " // ";
        out += cause;
    }
}

void writeRootMap(std::string& out, const schema::Node& map, bool unknownType) {
    out += "export type ";
    out += map.Name;
    out += " = ";
    out += typeName(&map, unknownType ? "unknown" : "any");
    out += ';';
    writeAnyCause(out, &map, unknownType);
    out += '\n';
}

// The values the sample held, kept open: (string & {}) admits any other text
// while editors still offer the known ones.
void writeEnum(std::string& out, const schema::Node& type) {
    out += "export type ";
    out += type.Name;
    out += " =";
    for (const std::string& value : type.EnumValues) {
        out += ' ';
        out += quote(value);
        out += " |";
    }
    out += " (string & {});\n";
}

void writeInterface(std::string& out, const schema::Node& type, bool unknownType) {
    if (type.Kind == schema::KindMap) {
        writeRootMap(out, type, unknownType);
        return;
    }
    if (!type.EnumValues.empty()) {
        writeEnum(out, type);
        return;
    }
    const std::string_view anyType = unknownType ? "unknown" : "any";
    out += "export interface ";
    out += type.Name;
    out += " {\n";
    for (const schema::Field& field : type.Fields) {
        // Dates stay strings, which the standard JSON.parse gives; the doc
        // comment tells the reader which strings they are.
        if (const std::string_view format = formatComment(leafFormat(field.Node)); !format.empty()) {
            out += "  /** ";
            out += format;
            out += " */\n";
        }
        out += "  ";
        out += propertyName(field.JSONName);
        if (isNullable(field.Node)) {
            out += '?';
        }
        out += ": ";
        out += typeName(field.Node, anyType);
        if (memberAdmitsNullApart(field.Node)) {
            out += " | null";
        }
        out += ';';
        writeAnyCause(out, field.Node, unknownType);
        out += '\n';
    }
    out += "}\n";
}

}  // namespace

std::string Generate(const schema::TypeList& types) { return Generate(types, GenerateOptions{}); }

std::string Generate(const schema::TypeList& types, const GenerateOptions& options) {
    return writeDeclarations(types, "\n", [&](std::string& out, const schema::Node& type) {
        writeInterface(out, type, options.unknownType);
    });
}

}  // namespace tarnwick::generator::typescript

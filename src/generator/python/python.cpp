#include "generator/python/python.h"

#include <array>
#include <string_view>
#include <utility>
#include <vector>
#include <unordered_set>
#include <utility>

#include "generator/annotations.h"
#include "generator/array_nesting.h"
#include "generator/declarations.h"
#include "generator/union_text.h"
#include "schema/identifier.h"
#include "schema/quote.h"

namespace tarnwick::generator::python {
namespace {

// Words Python refuses as attribute names; case matters ("None" is one,
// "none" is not).
bool isPythonKeyword(std::string_view name) {
    static constexpr std::array<std::string_view, 35> pythonKeywordList = {
        "False", "None", "True", "and", "as", "assert", "async", "await",
        "break", "class", "continue", "def", "del", "elif", "else", "except",
        "finally", "for", "from", "global", "if", "import", "in", "is",
        "lambda", "nonlocal", "not", "or", "pass", "raise", "return", "try",
        "while", "with", "yield",
    };
    static const std::unordered_set<std::string_view> pythonKeywords(pythonKeywordList.begin(),
                                                                     pythonKeywordList.end());
    return pythonKeywords.count(name) != 0;
}

// The names the typing import must bring in. Only these three can arise, so
// flags stand for the set, in sorted order.
struct TypingNames {
    bool any = false;
    bool literal = false;
    bool optional = false;
    bool union_ = false;
};

// The date types the module imports from datetime. Their names are then
// taken in the module, so no attribute may shadow them: under get_type_hints
// a class attribute named date (a nullable member's default) would stand for
// the type in its own annotation.
struct DateNames {
    bool date = false;
    bool dateTime = false;

    bool taken(std::string_view name) const {
        return (date && name == "date") || (dateTime && name == "datetime");
    }
};

DateNames dateNamesOf(const schema::TypeList& types) {
    DateNames names;
    for (const schema::Node* type : types) {
        const auto note = [&names](const schema::Node* node) {
            const schema::StringFormat format = leafFormat(node);
            names.date = names.date || format == schema::StringFormat::Date;
            names.dateTime = names.dateTime || format == schema::StringFormat::DateTime;
        };
        if (type->Kind == schema::KindMap) {
            note(type);
        }
        for (const schema::Field& field : type->Fields) {
            note(field.Node);
        }
    }
    return names;
}

struct Candidate {
    std::string name;
    bool changed;  // the name is not the JSON name byte for byte
};

std::string quote(std::string_view jsonName) { return schema::QuoteString(jsonName); }

Candidate propertyName(std::string_view jsonName, const DateNames& dates) {
    std::string name = schema::SanitizeIdentifier(jsonName);
    // A leading double underscore is never kept: ending in one too, the name
    // would pose as one of Python's protocol hooks; otherwise Python mangles
    // it inside the class (__typename becomes _Root__typename), and the
    // dataclass could not be built with the JSON's name.
    if (name.starts_with("__")) {
        name.insert(0, "field");
    }
    if (isPythonKeyword(name) || dates.taken(name)) {
        name += '_';
    }
    const bool changed = name != jsonName;
    return {std::move(name), changed};
}

// A sometimes-null element is Optional inside its list or dict, or the
// sample's None elements would not match the annotation; Any admits None
// already. The member's own Optional is added by the caller, together with
// its default.
struct Wrapping {
    std::string before;
    size_t closingBrackets = 0;
};

Wrapping wrappingOf(const ArrayNesting& nesting, TypingNames& typing) {
    Wrapping w;
    w.closingBrackets = nesting.containers.size();
    for (size_t i = 0; i < nesting.containers.size(); ++i) {
        w.before += nesting.isMap(i) ? "dict[str, " : "list[";
        const schema::Node* element = nesting.elementOf(i);
        if (isNullable(element) && !printsAsAny(element)) {
            w.before += "Optional[";
            typing.optional = true;
            ++w.closingBrackets;
        }
    }
    return w;
}

void appendLeaf(std::string& text, const schema::Node* leaf, TypingNames& typing) {
    switch (kindOf(leaf)) {
        case schema::KindBool: text += "bool"; break;
        case schema::KindInteger: text += "int"; break;
        case schema::KindFloat: text += "float"; break;
        // fromisoformat reads both forms (a final Z from Python 3.11 on).
        case schema::KindString:
            text += !leaf->EnumValues.empty() ? std::string_view(leaf->Name)
                    : leaf->Format == schema::StringFormat::DateTime ? "datetime"
                    : leaf->Format == schema::StringFormat::Date     ? "date"
                                                                     : "str";
            break;
        case schema::KindObject: text += leaf->Name; break;
        default:
            text += "Any";
            typing.any = true;
            break;
    }
}

std::string typeName(const schema::Node* node, TypingNames& typing) {
    if (unionLeaf(node) == nullptr) {
        const ArrayNesting nesting = unwrapArrays(node);
        Wrapping w = wrappingOf(nesting, typing);
        appendLeaf(w.before, nesting.leaf, typing);
        w.before.append(w.closingBrackets, ']');
        return std::move(w.before);
    }
    typing.union_ = true;
    return writeTypePieces(node, [&typing](const schema::Node* n, std::vector<TypePiece>& pieces) {
        const ArrayNesting nesting = unwrapArrays(n);
        Wrapping w = wrappingOf(nesting, typing);
        if (kindOf(nesting.leaf) == schema::KindUnion) {
            w.before += "Union[";
            unionPieces(nesting.leaf, std::move(w.before), ", ", std::string(w.closingBrackets + 1, ']'), pieces);
            return;
        }
        appendLeaf(w.before, nesting.leaf, typing);
        w.before.append(w.closingBrackets, ']');
        pieces.push_back(textPiece(std::move(w.before)));
    });
}

// A root whose keys are data is the dict type itself, under the root's name:
// a module-level alias, read after the classes it names.
void writeRootMap(std::string& out, const schema::Node& map, TypingNames& typing) {
    out += map.Name;
    out += " = ";
    out += typeName(&map, typing);
    out += '\n';
}

// The values the sample held, as an alias the annotations name. Python does
// not check annotations when it runs, so a new value loads as any text does;
// only a type checker or a validating loader reads the set.
void writeEnum(std::string& out, const schema::Node& type, TypingNames& typing) {
    typing.literal = true;
    out += type.Name;
    out += " = Literal[";
    for (size_t i = 0; i < type.EnumValues.size(); ++i) {
        if (i > 0) out += ", ";
        out += quote(type.EnumValues[i]);
    }
    out += "]\n";
}

void writeDataclass(std::string& out, const schema::Node& type, TypingNames& typing, const DateNames& dates) {
    if (type.Kind == schema::KindMap) {
        writeRootMap(out, type, typing);
        return;
    }
    if (!type.EnumValues.empty()) {
        writeEnum(out, type, typing);
        return;
    }
    out += "@dataclass(kw_only=True)\nclass ";
    out += type.Name;
    out += ":\n";
    if (type.Fields.empty()) {
        out += "    pass\n";
        return;
    }
    schema::NameSet usedNames;
    for (const schema::Field& field : type.Fields) {
        Candidate candidate = propertyName(field.JSONName, dates);
        const std::string name = schema::UniqueIdentifier(candidate.name, usedNames);
        const bool commented = candidate.changed || name != field.JSONName;
        const std::string typeText = typeName(field.Node, typing);
        out += "    ";
        out += name;
        out += ": ";
        if (isNullable(field.Node)) {
            typing.optional = true;
            out += "Optional[";
            out += typeText;
            out += "] = None";
        } else {
            out += typeText;
        }
        if (commented) {
            out += "  # json: ";
            out += quote(field.JSONName);
        }
        out += '\n';
    }
}

std::string header(const TypingNames& typing, const DateNames& dates) {
    std::string text = "from __future__ import annotations\n\nfrom dataclasses import dataclass\n";
    if (dates.date && dates.dateTime) {
        text += "from datetime import date, datetime\n";
    } else if (dates.date) {
        text += "from datetime import date\n";
    } else if (dates.dateTime) {
        text += "from datetime import datetime\n";
    }
    std::string names;
    for (auto [used, name] : {std::pair{typing.any, "Any"}, std::pair{typing.literal, "Literal"},
                              std::pair{typing.optional, "Optional"},
                              std::pair{typing.union_, "Union"}}) {
        if (!used) continue;
        if (!names.empty()) names += ", ";
        names += name;
    }
    if (!names.empty()) {
        text += "from typing import ";
        text += names;
        text += '\n';
    }
    text += "\n\n";
    return text;
}

}  // namespace

std::string Generate(const schema::TypeList& types) {
    TypingNames typing;
    const DateNames dates = dateNamesOf(types);
    std::string body = writeDeclarations(types, "\n\n", [&](std::string& out, const schema::Node& type) {
        writeDataclass(out, type, typing, dates);
    });
    body.insert(0, header(typing, dates));
    return body;
}

}  // namespace tarnwick::generator::python

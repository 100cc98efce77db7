#include "generator/golang/golang.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "generator/annotations.h"
#include "generator/array_nesting.h"
#include "generator/declarations.h"
#include "generator/enum_cases.h"
#include "generator/union_text.h"
#include "schema/identifier.h"
#include "schema/quote.h"
#include "unicode/unicode.h"

namespace tarnwick::generator::golang {
namespace {

// Besides letters and digits, the characters a JSON tag name may hold. The
// comma, quotes, backslash and backquote are missing on purpose: a tag could
// not carry them as a name.
constexpr std::string_view tagPunctuation = "!#$%&()*+-./:;<=>?@[]^_{|}~ ";

bool isTagCharacter(char32_t cp) {
    if (unicode::isLetter(cp) || unicode::isDecimalDigit(cp)) {
        return true;
    }
    return cp < 0x80 && tagPunctuation.find(static_cast<char>(cp)) != std::string_view::npos;
}

bool isTagName(std::string_view name) {
    // To the JSON package an empty tag name means "use the field's name" and
    // "-" means "skip the field", so neither can carry itself.
    if (name.empty() || name == "-") {
        return false;
    }
    for (size_t pos = 0; pos < name.size();) {
        // An invalid byte decodes as U+FFFD, which no tag name may hold.
        const unicode::Rune rune = unicode::decode(name, pos);
        if (!isTagCharacter(rune.cp)) {
            return false;
        }
        pos += rune.length;
    }
    return true;
}

// True when some member's name cannot stand in a struct tag, so the whole type
// maps its members in generated methods instead.
bool needsExplicitNames(const schema::Node& type) {
    for (const schema::Field& field : type.Fields) {
        if (!isTagName(field.JSONName)) {
            return true;
        }
    }
    return false;
}

// True when a member's type (or a root map's values) is or holds
// json.RawMessage.
bool holdsUnion(const schema::Node& type) {
    if (type.Kind == schema::KindMap) {
        return unionLeaf(&type) != nullptr;
    }
    return std::any_of(type.Fields.begin(), type.Fields.end(),
                       [](const schema::Field& field) { return unionLeaf(field.Node) != nullptr; });
}

std::string pointerIfNullable(const schema::Node* node, std::string_view text) {
    std::string result;
    if (isNullable(node)) {
        result += '*';
    }
    result += text;
    return result;
}

// Slices, interfaces and pointers all compare with nil, so every nullable
// member can be left out when marshalled.
std::string typeName(const schema::Node* node) {
    const ArrayNesting nesting = unwrapArrays(node);
    const schema::Node* leaf = nesting.leaf;
    std::string text;
    for (size_t i = 0; i < nesting.containers.size(); ++i) {
        text += nesting.isMap(i) ? "map[string]" : "[]";
    }
    if (nesting.endsInOpenMap()) {
        // Nothing is known of an open map's values.
        text += "any";
        return text;
    }
    switch (kindOf(leaf)) {
        case schema::KindBool: text += pointerIfNullable(leaf, "bool"); break;
        case schema::KindInteger: text += pointerIfNullable(leaf, "int64"); break;
        case schema::KindFloat: text += pointerIfNullable(leaf, "float64"); break;
        // encoding/json reads and writes time.Time as RFC 3339; Go has no
        // type of a date alone, so a full date stays a string.
        case schema::KindString:
            text += pointerIfNullable(leaf, !leaf->EnumValues.empty() ? std::string_view(leaf->Name)
                                            : leaf->Format == schema::StringFormat::DateTime ? "time.Time"
                                                                                             : "string");
            break;
        case schema::KindObject: text += pointerIfNullable(leaf, leaf->Name); break;
        // A union's value is kept as it was read; the comment names its
        // kinds. Being a slice, it needs no pointer to be nil.
        case schema::KindUnion: text += "json.RawMessage"; break;
        default: text += "interface{}"; break;
    }
    return text;
}

// A nullable slice or map gets no omitempty: to the JSON package an empty one
// is empty too, so the sample's [] or {} would vanish when encoded again.
// Without it a missing member merely comes back as null.
std::string jsonTag(std::string_view jsonName, const schema::Node* node) {
    std::string text(jsonName);
    if (isNullable(node) && kindOf(node) != schema::KindArray && kindOf(node) != schema::KindMap) {
        text += ",omitempty";
    }
    return "`json:" + schema::GoQuote(text) + "`";
}

void writeJSONMethods(std::string& out, const schema::Node& type, const std::vector<std::string>& memberNames) {
    out += "\nfunc (value ";
    out += type.Name;
    out += ") MarshalJSON() ([]byte, error) {\n\tfields := map[string]interface{}{}\n";
    for (size_t i = 0; i < type.Fields.size(); ++i) {
        const schema::Field& field = type.Fields[i];
        const bool nullable = isNullable(field.Node);
        if (nullable) {
            out += "\tif value.";
            out += memberNames[i];
            out += " != nil {\n";
        }
        out += "\tfields[";
        out += schema::GoQuote(field.JSONName);
        out += "] = value.";
        out += memberNames[i];
        out += '\n';
        if (nullable) {
            out += "\t}\n";
        }
    }
    out += "\treturn json.Marshal(fields)\n}\n";

    out += "\nfunc (value *";
    out += type.Name;
    out += ") UnmarshalJSON(data []byte) error {\n"
           "\tvar fields map[string]json.RawMessage\n"
           "\tif err := json.Unmarshal(data, &fields); err != nil { return err }\n";
    for (size_t i = 0; i < type.Fields.size(); ++i) {
        out += "\tif raw, ok := fields[";
        out += schema::GoQuote(type.Fields[i].JSONName);
        out += "]; ok {\n\t\tif err := json.Unmarshal(raw, &value.";
        out += memberNames[i];
        out += "); err != nil { return err }\n\t}\n";
    }
    out += "\treturn nil\n}\n";
}

// A root whose keys are data is the map type itself, under the root's name.
void writeRootMap(std::string& out, const schema::Node& map) {
    out += "type ";
    out += map.Name;
    out += ' ';
    out += typeName(&map);
    out += '\n';
}

// A named string type is open by nature: any text unmarshals into it. Its
// constants live in the package's scope, so globalNames keeps them apart from
// the types and from each other.
void writeEnum(std::string& out, const schema::Node& type, schema::NameSet& globalNames) {
    out += "type ";
    out += type.Name;
    out += " string\n\nconst (\n";
    const std::vector<std::string> names = enumCaseNames(type, type.Name, globalNames);
    for (size_t i = 0; i < names.size(); ++i) {
        out += '\t';
        out += names[i];
        out += ' ';
        out += type.Name;
        out += " = ";
        out += schema::GoQuote(type.EnumValues[i]);
        out += '\n';
    }
    out += ")\n";
}

void writeStruct(std::string& out, const schema::Node& type, schema::NameSet& globalNames) {
    if (type.Kind == schema::KindMap) {
        writeRootMap(out, type);
        return;
    }
    if (!type.EnumValues.empty()) {
        writeEnum(out, type, globalNames);
        return;
    }
    out += "type ";
    out += type.Name;
    out += " struct {\n";
    const bool explicitNames = needsExplicitNames(type);
    schema::NameSet usedNames;
    std::vector<std::string> memberNames;
    memberNames.reserve(type.Fields.size());
    for (const schema::Field& field : type.Fields) {
        memberNames.push_back(schema::UniqueIdentifier(schema::PascalCase(field.JSONName), usedNames));
        out += '\t';
        out += memberNames.back();
        out += ' ';
        out += typeName(field.Node);
        out += ' ';
        out += explicitNames ? std::string("`json:\"-\"`") : jsonTag(field.JSONName, field.Node);
        out += alternativesComment(field.Node, [](const schema::Node* alternative) {
            return alternative->Kind == schema::KindObject ? alternative->Name : typeName(alternative);
        });
        if (leafFormat(field.Node) == schema::StringFormat::Date) {
            out += " // ";
            out += formatComment(schema::StringFormat::Date);
        }
        out += '\n';
    }
    out += "}\n";
    if (explicitNames) {
        writeJSONMethods(out, type, memberNames);
    }
}

}  // namespace

bool holdsDateTimes(const schema::Node& type) {
    if (type.Kind == schema::KindMap) {
        return leafFormat(&type) == schema::StringFormat::DateTime;
    }
    return std::any_of(type.Fields.begin(), type.Fields.end(), [](const schema::Field& field) {
        return leafFormat(field.Node) == schema::StringFormat::DateTime;
    });
}

std::string Generate(const schema::TypeList& types) {
    schema::NameSet globalNames;
    for (const schema::Node* type : types) globalNames.insert(type->Name);
    std::string body = writeDeclarations(types, "\n", [&](std::string& out, const schema::Node& type) {
        writeStruct(out, type, globalNames);
    });
    // Only the generated methods and json.RawMessage use the JSON package,
    // only date-times the time package, and Go refuses an unused import.
    const bool importsJSON = std::any_of(types.begin(), types.end(), [](const schema::Node* type) {
        return needsExplicitNames(*type) || holdsUnion(*type);
    });
    const bool importsTime =
        std::any_of(types.begin(), types.end(), [](const schema::Node* type) { return holdsDateTimes(*type); });
    std::string header = "package models\n\n";
    if (importsJSON && importsTime) {
        header += "import (\n\t\"encoding/json\"\n\t\"time\"\n)\n\n";
    } else if (importsJSON) {
        header += "import \"encoding/json\"\n\n";
    } else if (importsTime) {
        header += "import \"time\"\n\n";
    }
    body.insert(0, header);
    return body;
}

}  // namespace tarnwick::generator::golang

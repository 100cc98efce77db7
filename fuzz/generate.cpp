// Inference plus all five generators. The input's first line is the root name
// as a user would type it, the rest the sample (an input without a line feed
// is all sample, with a blank root name). Samples Infer refuses are left to
// the reading target; for the rest every generator must succeed and its text
// must hold exactly the model's declarations, in type-list order, with the
// writing options (the unknown type among them) as without them, with similar
// shapes merged, and dates detected.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "checks.h"
#include "generator/namespace_name.h"
#include "generator/registry.h"
#include "schema/model.h"
#include "unicode/unicode.h"

using namespace tarnwick;

namespace {

// How one language's text shows its declarations: a line at the left margin
// that names a type, and the lines that declare its members.
struct Layout {
    std::string_view language;
    // The type name declared by a line, or empty when the line declares none.
    std::string_view (*declared)(std::string_view line);
    bool (*isMember)(std::string_view line, bool insideType);
    // With enums: the enum type a line declares, or empty; and whether its
    // declaration goes on to a closing line ("}" or ")") whose lines are the
    // enum's own, no members.
    std::string_view (*enumDeclared)(std::string_view line);
    bool enumBlock;
};

std::string_view between(std::string_view line, std::string_view prefix, std::string_view suffix) {
    if (line.size() < prefix.size() + suffix.size() || !line.starts_with(prefix) || !line.ends_with(suffix)) return {};
    return line.substr(prefix.size(), line.size() - prefix.size() - suffix.size());
}

// The name of "<prefix>Name<separator>...".
std::string_view nameBefore(std::string_view line, std::string_view prefix, std::string_view separator) {
    if (!line.starts_with(prefix)) return {};
    const size_t at = line.find(separator, prefix.size());
    return at == std::string_view::npos ? std::string_view() : line.substr(prefix.size(), at - prefix.size());
}

const Layout layouts[] = {
    {"csharp", [](std::string_view l) { return between(l, "public class ", ""); },
     [](std::string_view l, bool) { return l.starts_with("    public "); },
     [](std::string_view l) { return between(l, "public readonly record struct ", ""); }, true},
    {"typescript", [](std::string_view l) { return between(l, "export interface ", " {"); },
     [](std::string_view l, bool) { return l.starts_with("  ") && !l.starts_with("  /**"); },
     [](std::string_view l) { return l.ends_with(" (string & {});") ? nameBefore(l, "export type ", " = ") : l.substr(0, 0); },
     false},
    {"kotlin",
     [](std::string_view l) {
         std::string_view name = between(l, "data class ", "(");
         return name.empty() ? between(l, "class ", "") : name;
     },
     [](std::string_view l, bool) { return l.starts_with("    val "); },
     [](std::string_view l) { return between(l, "typealias ", " = String"); }, false},
    {"python", [](std::string_view l) { return between(l, "class ", ":"); },
     [](std::string_view l, bool) { return l.starts_with("    ") && l != "    pass"; },
     [](std::string_view l) { return l.ends_with("]") ? nameBefore(l, "", " = Literal[") : l.substr(0, 0); }, false},
    {"go", [](std::string_view l) { return between(l, "type ", " struct {"); },
     [](std::string_view l, bool insideType) { return insideType && l.starts_with("\t"); },
     [](std::string_view l) { return between(l, "type ", " string"); }, true},
};

const Layout& layoutOf(std::string_view language) {
    for (const Layout& layout : layouts) {
        if (layout.language == language) return layout;
    }
    fuzz::fail("a registered language without a layout here", language);
}

void checkText(std::string_view language, std::string_view code) {
    fuzz::check(!code.empty() && code.back() == '\n', "generated text does not end a line", language);
    for (size_t i = 0; i < code.size();) {
        const unicode::Rune r = unicode::decode(code, i);
        fuzz::check(r.valid, "generated text is not valid UTF-8", language);
        fuzz::check(r.cp >= 0x20 || r.cp == '\n' || r.cp == '\t', "a control character in generated text", language);
        i += r.length;
    }
}

void checkDeclarations(const generator::Generated& out, std::string_view language, const schema::TypeList& types) {
    const Layout& layout = layoutOf(language);
    std::vector<std::string_view> declared;
    size_t members = 0;
    bool insideType = false;
    bool insideEnum = false;
    std::string_view code = out.Code;
    while (!code.empty()) {
        const size_t end = code.find('\n');
        const std::string_view line = code.substr(0, end);
        code.remove_prefix(end + 1);
        if (insideEnum) {
            insideEnum = line != "}" && line != ")";
            continue;
        }
        if (const std::string_view name = layout.enumDeclared(line); !name.empty()) {
            declared.push_back(name);
            insideEnum = layout.enumBlock;
            insideType = false;
            continue;
        }
        const std::string_view name = layout.declared(line);
        if (!name.empty()) {
            declared.push_back(name);
            insideType = true;
            continue;
        }
        if (line == "}" || line == ")") insideType = false;
        if (layout.isMember(line, insideType)) ++members;
    }
    size_t fields = 0;
    for (const schema::Node* type : types) fields += type->Fields.size();
    fuzz::check(declared.size() == types.size(), "declarations in the text are not one per model type",
                std::string(language) + ": " + std::to_string(declared.size()) + " for " + std::to_string(types.size()));
    for (size_t i = 0; i < types.size(); ++i) {
        fuzz::check(declared[i] == types[i]->Name, "declarations out of type-list order", types[i]->Name);
    }
    fuzz::check(members == fields, "member lines in the text are not one per member",
                std::string(language) + ": " + std::to_string(members) + " for " + std::to_string(fields));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t lineEnd = input.find('\n');
    const std::string_view rootName = lineEnd == std::string_view::npos ? std::string_view() : input.substr(0, lineEnd);
    const std::string_view sample = lineEnd == std::string_view::npos ? input : input.substr(lineEnd + 1);

    // The fourth byte of the root name, when there is one, keeps clashes as
    // unions, so that both kinds of model reach the generators. Dates change
    // only string members' types and comments, so they are always on here:
    // the declarations must not change with them.
    schema::InferOptions options;
    options.detectUnions = rootName.size() > 3 && (rootName[3] & 1) != 0;
    options.detectDates = true;
    Result<schema::Schema> model = schema::Infer(sample, rootName, options);
    if (!model.ok()) return 0;
    fuzz::checkModel(sample, model.value());
    const schema::TypeList types = schema::CollectTypes(model->Root);

    // The writing options too, with the root name as the namespace when it
    // is a valid one: the namespace line declares no type, and no member line
    // is lost to the required marks.
    generator::GenerateOptions writing;
    writing.csharpRequired = true;
    writing.unknownType = true;
    if (generator::CheckNamespace(rootName).ok()) writing.namespaceName = std::string(rootName);
    for (const generator::Language& language : generator::Languages()) {
        Result<generator::Generated> written = generator::Generate(language, model->Root, rootName, writing);
        fuzz::check(written.ok(), "a registered language failed to generate with options", language);
        checkText(language, written->Code);
        checkDeclarations(written.value(), language, types);
    }

    for (const generator::Language& language : generator::Languages()) {
        Result<generator::Generated> out = generator::Generate(language, model->Root, rootName);
        fuzz::check(out.ok(), "a registered language failed to generate", language);
        fuzz::check(out->ModelCount == static_cast<int64_t>(types.size()), "model count is not the type list's length",
                    language);
        fuzz::check(out->FileName == types.back()->Name + generator::InfoFor(language).FileExt,
                    "file name is not the root type's name and the extension", out->FileName);
        checkText(language, out->Code);
        checkDeclarations(out.value(), language, types);
    }

    // The options that keep every type a class, similar shapes merged: one
    // declaration per listed type, each under a name of its own.
    schema::InferOptions all;
    all.emptyArraysUnknown = all.mergeIdentical = all.mergeSimilar = true;
    Result<schema::Schema> merged = schema::Infer(sample, rootName, all);
    if (!merged.ok()) return 0;
    const schema::TypeList mergedTypes = schema::CollectTypes(merged->Root);
    std::unordered_set<std::string> names;
    for (const schema::Node* type : mergedTypes) {
        fuzz::check(names.insert(type->Name).second, "two merged types share a name", type->Name);
    }
    for (const generator::Language& language : generator::Languages()) {
        Result<generator::Generated> out = generator::Generate(language, merged->Root, rootName);
        fuzz::check(out.ok(), "a registered language failed to generate merged types", language);
        checkText(language, out->Code);
        checkDeclarations(out.value(), language, mergedTypes);
    }
    // With enums: each is one more declaration, and none holds a member line.
    schema::InferOptions enums;
    enums.detectEnums = true;
    Result<schema::Schema> withEnums = schema::Infer(sample, rootName, enums);
    fuzz::check(withEnums.ok(), "a sample refused only with enums");
    fuzz::checkModel(sample, withEnums.value());
    const schema::TypeList enumTypes = schema::CollectTypes(withEnums->Root);
    for (const generator::Language& language : generator::Languages()) {
        Result<generator::Generated> out = generator::Generate(language, withEnums->Root, rootName);
        fuzz::check(out.ok(), "a registered language failed to generate with enums", language);
        fuzz::check(out->ModelCount == static_cast<int64_t>(enumTypes.size()),
                    "model count is not the type list's length", language);
        checkText(language, out->Code);
        checkDeclarations(out.value(), language, enumTypes);
    }
    return 0;
}

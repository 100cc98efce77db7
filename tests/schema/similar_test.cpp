// Similar shapes declared once: which types merge (and which must not), the
// merged members, the names by role, and on random samples that the merged
// declarations still hold the sample and never make more `any`.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "schema/jsonvalue.h"
#include "schema/model.h"
#include "schema/similar.h"
#include "schema/reference_model.h"

namespace tarnwick::schema {
namespace {

using testing::describe;
using Names = std::vector<std::string>;

// Leaves the other options at their defaults, so a result set against one from {} shows what this
// single option changes.
InferOptions similar() {
    InferOptions o;
    o.mergeSimilar = true;
    return o;
}

// Names come back in CollectTypes order, so a comparison checks order and numbering as well as the
// set of names. A failed inference gives one entry that starts with "error: ", which makes the
// mismatch print its reason.
Names typeNames(std::string_view json, const InferOptions& options) {
    Result<Schema> s = Infer(json, "Root", options);
    Names names;
    if (!s) return {"error: " + s.error().text()};
    for (const Node* n : CollectTypes(s->Root)) names.push_back(n->Name);
    return names;
}

// Each type as Name{member:Type ...}, in type-list order; "?" marks a
// nullable member.
std::string declarations(std::string_view json, const InferOptions& options) {
    Result<Schema> s = Infer(json, "Root", options);
    if (!s) return "error: " + s.error().text();
    std::string out;
    for (const Node* n : CollectTypes(s->Root)) {
        out += n->Name + "{";
        for (const Field& f : n->Fields) {
            std::string type;
            const Node* leaf = f.Node;
            // Walks through arrays and maps to what they finally hold. The brackets are opened and
            // never closed, so an array of Issue reads "[Issue" and a map of Package
            // "map<Package"; the expected strings are written the same way. On a container with no
            // element type the loop breaks early and leaf stays on the container itself, so it is
            // not null below.
            for (; leaf->Kind == KindArray || leaf->Kind == KindMap; leaf = leaf->Element) {
                type += leaf->Kind == KindArray ? "[" : "map<";
                if (leaf->Element == nullptr) break;
            }
            // Indexed by the numeric value of Kind, so the order here has to follow the enum. An
            // object prints its type name instead.
            static const char* kinds[] = {"null", "bool", "int", "float", "string", "", "", "any", ""};
            type += leaf == nullptr ? "" : leaf->Kind == KindObject ? leaf->Name : kinds[leaf->Kind];
            // The mark belongs to the member's own node and not to the leaf: "[Label?" would be a
            // nullable array, and nothing is shown about nullable elements.
            out += " " + f.JSONName + ":" + type + (f.Node->Nullable ? "?" : "");
        }
        // The trailing space is part of the text, which is why the expected strings end in one
        // too.
        out += " } ";
    }
    return out;
}

// With and without site_admin the two forms share 3 of 4 members, or 0.75, which is above the 7 in
// 10 that types at one role need.
std::string user(const std::string& login, bool siteAdmin) {
    return R"({"login":")" + login + R"(","id":1,"type":"User")" + (siteAdmin ? R"(,"site_admin":false})" : "}");
}

TEST(SimilarShapes, MergeAtOneRoleAndAcrossRolesUnderTheCommonestRole) {
    struct Case {
        const char* what;
        std::string json;
        std::string plain;
        std::string merged;
    };
    // Shares are common members over all distinct ones. The two items share id, name, price and
    // sku out of 5 (0.8), so they merge: int and float join as float, and qty, which one lacked,
    // becomes nullable. In the second case sender has two uses against one for owner, so Sender
    // names the type; A and B then hold the same member and become one. In the issues case the
    // labels merge first (3 of 4), and only then do the two issues agree on labels and merge at 4
    // of 5.
    const Case cases[] = {
        {"the same resource with a member more or less, at one role and then at others of the same members",
         "[{\"user\":" + user("a", true) + ",\"assignee\":" + user("b", true) + "},{\"user\":" + user("c", false) +
             ",\"sender\":" + user("d", true) + "}]",
         "User{ login:string id:int type:string site_admin:bool? } Assignee{ login:string id:int type:string "
         "site_admin:bool } Sender{ login:string id:int type:string site_admin:bool } Root{ user:User assignee:Assignee? "
         "sender:Sender? } ",
         "User{ login:string id:int type:string site_admin:bool? } Root{ user:User assignee:User? sender:User? } "},
        {"named by the role most uses have, not the first",
         R"({"owner":{"id":1,"n":"a"},"a":{"sender":{"id":2,"n":"b"}},"b":{"sender":{"id":3,"n":"c"}}})",
         "Owner{ id:int n:string } Sender{ id:int n:string } A{ sender:Sender } Sender2{ id:int n:string } "
         "B{ sender:Sender2 } Root{ owner:Owner a:A b:B } ",
         "Sender{ id:int n:string } A{ sender:Sender } Root{ owner:Sender a:A b:A } "},
        {"members in first-seen order, the ones some lacked nullable; number kinds join",
         R"({"a":{"item":{"id":1,"name":"x","price":2,"sku":"s"}},"b":{"item":{"id":2,"price":2.5,"sku":"t","qty":3,"name":"y"}}})",
         "Item{ id:int name:string price:int sku:string } A{ item:Item } Item2{ id:int price:float sku:string "
         "qty:int name:string } B{ item:Item2 } Root{ a:A b:B } ",
         "Item{ id:int name:string price:float sku:string qty:int? } A{ item:Item } Root{ a:A b:A } "},
        {"nested merged types let their holders merge; arrays name their elements by role too",
         R"({"issues":[{"id":1,"title":"t","state":"open","labels":[{"id":1,"name":"bug","color":"f00"}]}],)"
         R"("issue":{"id":2,"title":"u","state":"closed","labels":[{"id":2,"name":"ok","color":"0f0","default":true}],)"
         R"("locked":false}})",
         "Label{ id:int name:string color:string } Issue{ id:int title:string state:string labels:[Label } "
         "Label2{ id:int name:string color:string default:bool } Issue2{ id:int title:string state:string "
         "labels:[Label2 locked:bool } Root{ issues:[Issue issue:Issue2 } ",
         "Label{ id:int name:string color:string default:bool? } Issue{ id:int title:string state:string "
         "labels:[Label locked:bool? } Root{ issues:[Issue issue:Issue } "},
        {"a null or an empty visit only makes a member nullable",
         R"({"a":{"p":{"x":1,"y":null,"z":"s"}},"b":{"p":{"x":2,"y":"t","z":"u"}}})",
         "P{ x:int y:null? z:string } A{ p:P } P2{ x:int y:string z:string } B{ p:P2 } Root{ a:A b:B } ",
         "P{ x:int y:string? z:string } A{ p:P } Root{ a:A b:A } "},
    };
    // Both forms are checked: the plain one proves that the types really were apart without the
    // option, so the merged one shows the option's own effect.
    for (const Case& c : cases) {
        EXPECT_EQ(declarations(c.json, {}), c.plain) << c.what;
        EXPECT_EQ(declarations(c.json, similar()), c.merged) << c.what;
    }
}

// Cases where one type would be wrong: the types differ in what they are, or
// merging them would need `any`.
TEST(SimilarShapes, KeepTypesApartThatOnlyLookAlike) {
    struct Case {
        const char* what;
        const char* json;
        Names names;
    };
    // For the first two cases the shares are 2 of 4+4-2=6, and 3 of 4+5-3=6, or 0.5. Where a
    // common member differs in kind, even 4 of 4 shared names do not merge. The inner comment has
    // 3 of the outer one's 4 members, enough by share alone, but one type for both would contain
    // itself. At different roles the member names must be the same, so author with 3 and owner
    // with 2 stay apart.
    const Case cases[] = {
        {"only id and name in common at one role (2 of 6)",
         R"([{"item":{"id":1,"name":"a","price":1,"sku":"s"}},{"x":{"item":{"id":2,"name":"b","email":"e","phone":"p"}}}])",
         {"Item", "Item2", "X", "Root"}},
        {"3 common of 4 and 5 members: below 7 in 10",
         R"({"a":{"user":{"id":1,"login":"l","name":"n","email":"e"}},"b":{"user":{"id":1,"login":"l","name":"n","url":"u","bio":"b"}}})",
         {"User", "A", "User2", "B", "Root"}},
        {"an address and a user with 2 of 8 members in common, at different roles",
         R"({"address":{"id":1,"name":"n","street":"s","city":"c","zip":"z"},"user":{"id":2,"name":"m","login":"l","email":"e","admin":false}})",
         {"Address", "User", "Root"}},
        {"the same members at different roles, one member of another kind",
         R"({"owner":{"id":1,"login":"l"},"sender":{"id":"u1","login":"m"}})", {"Owner", "Sender", "Root"}},
        {"at different roles, one member more", R"({"author":{"id":1,"login":"l","name":"n"},"owner":{"id":1,"login":"l"}})",
         {"Author", "Owner", "Root"}},
        {"at one role, a common member of another kind",
         R"({"a":{"user":{"id":1,"login":"l","name":"n","url":"u"}},"b":{"user":{"id":"x","login":"l","name":"n","url":"u"}}})",
         {"User", "A", "User2", "B", "Root"}},
        {"at one role, a common member that is an object in one and an array in the other",
         R"({"a":{"user":{"id":1,"login":"l","name":"n","org":{"k":1}}},"b":{"user":{"id":2,"login":"l","name":"n","org":[1]}}})",
         {"Org", "User", "A", "User2", "B", "Root"}},
        {"at one role, a common member whose object types differ",
         R"({"a":{"user":{"id":1,"login":"l","name":"n","org":{"k":1,"j":2}}},"b":{"user":{"id":2,"login":"l","name":"n","org":{"q":"s"}}}})",
         {"Org", "User", "A", "Org2", "User2", "B", "Root"}},
        {"a type that would hold itself: a comment and the comment in it",
         R"({"comment":{"id":1,"body":"b","user":"u","comment":{"id":2,"body":"c","user":"v"}}})",
         {"Comment2", "Comment", "Root"}},
        {"... which still shares the type of its exact twin",
         R"({"comment":{"id":1,"body":"b","user":"u","comment":{"id":2,"body":"c","user":"v"}},)"
         R"("reply":{"comment":{"id":3,"body":"d","user":"w"}}})",
         {"Comment2", "Comment", "Reply", "Root"}},
        {"the root's own type keeps its name", R"({"id":1,"name":"n","kind":"k","x":{"node":{"id":2,"name":"m","kind":"j"}}})",
         {"Node", "X", "Root"}},
    };
    // The order of names matters: a held type is listed before its holder, so the inner Comment2
    // stands before Comment.
    for (const Case& c : cases) EXPECT_EQ(typeNames(c.json, similar()), c.names) << c.what;
}

TEST(SimilarShapes, NumberedTwinsOnlyWhereTypesDiffer) {
    // Merged away, a type frees its name: no User2 beside a single User.
    EXPECT_EQ(typeNames(R"({"user":{"id":1,"login":"a","name":"n"},"owner":{"user":{"id":2,"login":"b","name":"m","x":1}}})",
                        similar()),
              (Names{"User", "Owner", "Root"}));
    // A map's values are named from its key in singular; a value type like
    // the ones elsewhere merges with them.
    InferOptions both = similar();
    // Needed for the version keys to be read as data. Without it, packages would be an object with
    // a member for each version.
    both.detectMaps = true;
    // The map's values and the plain package member both take the role Package, so the rule for
    // one role applies: version, resolved and integrity are 3 of 4 members. The first map value
    // has no dev, which already makes it nullable.
    EXPECT_EQ(declarations(R"({"packages":{"1.0.0":{"version":"1","resolved":"r","integrity":"i"},)"
                           R"("2.0.0":{"version":"2","resolved":"s","integrity":"j","dev":true}},)"
                           R"("package":{"version":"3","resolved":"t","integrity":"k"}})",
                           both),
              "Package{ version:string resolved:string integrity:string dev:bool? } "
              "Root{ packages:map<Package package:Package } ");
}

// What a member carries beyond its kind survives merging: a union's
// alternatives where only one of the types has the member, and a date's
// form where both have it.
TEST(SimilarShapes, MembersKeepWhatTheyCarry) {
    InferOptions rich = similar();
    rich.detectUnions = rich.detectDates = rich.detectEnums = true;
    // Under a, ports is a number and then an array, which makes a union; the user under b has no
    // ports at all. The two user types share 4 of 5 members and merge, leaving ports nullable but
    // its alternatives whole.
    const std::string json =
        R"({"a":[{"user":{"id":1,"login":"x","name":"n","ports":1,"seen":"2024-01-15"}},)"
        R"({"user":{"id":2,"login":"y","name":"m","ports":[2],"seen":"2024-01-16"}}],)"
        R"("b":{"user":{"id":3,"login":"z","name":"o","seen":"2024-02-01"}}})";
    Result<Schema> s = Infer(json, "Root", rich);
    ASSERT_TRUE(s.ok()) << s.error().text();
    const TypeList types = CollectTypes(s->Root);
    // Five types without merging: two users, their two holders and Root. Once the users are one
    // type, the holders have the same single member and become one as well.
    ASSERT_EQ(types.size(), 3u);  // User, A's element holder, Root
    const Node* user = types.front();
    EXPECT_EQ(user->Name, "User");
    // Asserted, not just expected, because the lines below index the fields by their first-seen
    // position: id, login, name, ports, seen.
    ASSERT_EQ(user->Fields.size(), 5u);
    const Node* ports = user->Fields[3].Node;
    EXPECT_EQ(ports->Kind, KindUnion);
    EXPECT_EQ(ports->Alternatives.size(), 2u);
    EXPECT_TRUE(ports->Nullable);
    EXPECT_EQ(user->Fields[4].Node->Format, StringFormat::Date);

}

// Whether the sample fits the declarations: every key a member, every absent
// or null member nullable, every value of its member's kind.
bool fits(const DecodedDocument& doc, const Node* root, std::string& why) {
    // Pairs of an index into doc.values and the node that must describe it. A work list takes the
    // place of recursion, so the order of the checks is not document order and why names whichever
    // misfit is met first. No value fits a union node unless it is null, so this suits models
    // inferred without detectUnions.
    std::vector<std::pair<uint32_t, const Node*>> todo{{doc.root, root}};
    while (!todo.empty()) {
        // Copied out, not bound by reference, since pop_back ends the life of the entry.
        auto [at, node] = todo.back();
        todo.pop_back();
        const DecodedValue& v = doc.values[at];
        // Stands before the null check, so an any accepts null whatever its Nullable says. A
        // missing element type puts no demand on the items either.
        if (node == nullptr || node->Kind == KindAny) continue;
        if (v.type == DecodedValue::Null) {
            if (!node->Nullable) return why = "null at a member that is not nullable", false;
            continue;
        }
        switch (v.type) {
            case DecodedValue::Bool:
                if (node->Kind != KindBool) return why = "bool", false;
                break;
            case DecodedValue::Number: {
                // Decided by spelling, not by value: 1.0 and 1e3 need a float, while a float
                // member also takes a plain 7.
                const bool integer = v.text.find_first_of(".eE") == std::string::npos;
                if (node->Kind != KindFloat && !(integer && node->Kind == KindInteger)) return why = "number", false;
                break;
            }
            case DecodedValue::String:
                if (node->Kind != KindString) return why = "string", false;
                break;
            case DecodedValue::Array:
                if (node->Kind != KindArray) return why = "array", false;
                for (uint32_t item : v.items) todo.emplace_back(item, node->Element);
                break;
            case DecodedValue::Object: {
                // Map keys are data, so only the values are checked.
                if (node->Kind == KindMap) {
                    for (uint32_t item : v.items) todo.emplace_back(item, node->Element);
                    break;
                }
                if (node->Kind != KindObject) return why = "object", false;
                // A merged node points through SameShapeAs to the one whose declaration stands for
                // it. The sample has to fit that last node in the chain, not the node's own
                // fields.
                const Node* type = node;
                while (type->SameShapeAs != nullptr) type = type->SameShapeAs;
                // Each key found is taken out of this table, so what is left after the loop is
                // what the object lacks, and those members must be nullable.
                std::unordered_map<std::string, const Node*> members;
                for (const Field& f : type->Fields) members.emplace(f.JSONName, f.Node);
                for (size_t i = 0; i < v.keys.size(); ++i) {
                    auto it = members.find(v.keys[i]);
                    if (it == members.end()) return why = "no member " + v.keys[i] + " in " + type->Name, false;
                    todo.emplace_back(v.items[i], it->second);
                    members.erase(it);
                }
                for (const auto& [name, member] : members) {
                    if (!member->Nullable) return why = "missing " + name + " in " + type->Name, false;
                }
                break;
            }
            // Not reached, since null is dealt with before the switch; it only completes the list
            // of cases.
            case DecodedValue::Null: break;
        }
    }
    return true;
}

// Counts per declared type, so an any inside a shape declared twice counts twice, and once after
// the two have merged.
size_t anyMembers(const Node* root) {
    size_t count = 0;
    for (const Node* type : CollectTypes(root)) {
        for (const Field& f : type->Fields) {
            const Node* leaf = f.Node;
            while (leaf != nullptr && (leaf->Kind == KindArray || leaf->Kind == KindMap)) leaf = leaf->Element;
            count += leaf != nullptr && leaf->Kind == KindAny ? 1 : 0;
        }
    }
    return count;
}

// Records at a few roles, each with members drawn from one pool per role
// (mostly of one kind per name), nested a few levels.
class RecordMaker {
public:
    // A fixed seed gives the same samples on each run of a build, so a failure can be repeated.
    explicit RecordMaker(uint32_t seed) : rng_(seed) {}
    std::string sample() {
        std::string out = "[";
        for (int i = 0, n = 1 + pick(4); i < n; ++i) out += (i ? "," : "") + record(3);
        return out + "]";
    }

private:
    int pick(int n) { return static_cast<int>(rng_() % static_cast<uint32_t>(n)); }
    std::string record(int depth) {
        static const char* names[] = {"id", "name", "login", "url", "type", "user", "owner", "items", "meta", "n"};
        std::string out = "{";
        int written = 0;
        for (int k = 0; k < 10; ++k) {
            // Leaves out about one name in four, which gives records that differ by a few members.
            // Names are taken in order and at most once, so no object has a duplicate key; the
            // comma depends on written and not on k, because the first names may be skipped.
            if (pick(4) == 0) continue;
            if (written++ > 0) out += ',';
            out += '"';
            out += names[k];
            out += "\":";
            out += value(k, depth);
        }
        return out + "}";
    }
    std::string value(int k, int depth) {
        if (pick(12) == 0) return "null";
        // From user onwards a name holds records while depth lasts. At depth 0 it falls through to
        // a plain value, which ends the recursion and also lets user be an object at one level and
        // a string at another.
        if (k >= 5 && depth > 0) {
            if (k == 7) return pick(5) == 0 ? "[]" : "[" + record(depth - 1) + "," + record(depth - 1) + "]";
            return record(depth - 1);
        }
        if (pick(15) == 0) return "true";  // now and then another kind
        // Even positions such as id give integers, odd ones such as name give strings and now and
        // then 1.5, so a name mostly keeps one kind.
        return k % 2 == 0 ? std::to_string(pick(100)) : (pick(6) == 0 ? "1.5" : "\"s\"");
    }
    std::mt19937 rng_;
};

TEST(SimilarShapes, MergedTypesStillHoldTheSampleOnRandomRecords) {
    RecordMaker maker(2101);
    // Counts the samples where merging left fewer types. Without it the test would also pass if
    // the option did nothing.
    size_t fewer = 0;
    for (int i = 0; i < 400; ++i) {
        const std::string json = maker.sample();
        Result<Schema> plain = Infer(json, "Root", {});
        Result<Schema> merged = Infer(json, "Root", similar());
        ASSERT_TRUE(plain.ok() && merged.ok()) << json;
        Result<DecodedDocument> doc = decodeJSON(json);
        std::string why;
        ASSERT_TRUE(fits(doc.value(), merged->Root, why)) << why << "\n" << json;
        const TypeList types = CollectTypes(merged->Root);
        // Merging may remove an any along with a duplicate type, but must not bring in a new one.
        ASSERT_LE(anyMembers(merged->Root), anyMembers(plain->Root)) << json;
        // Each type once, under a name of its own, after the types it holds.
        std::unordered_set<std::string> names;
        std::unordered_set<const Node*> listed;
        for (const Node* t : types) {
            ASSERT_TRUE(names.insert(t->Name).second) << t->Name << "\n" << json;
            for (const Field& f : t->Fields) {
                const Node* leaf = f.Node;
                while (leaf != nullptr && (leaf->Kind == KindArray || leaf->Kind == KindMap)) leaf = leaf->Element;
                while (leaf != nullptr && leaf->SameShapeAs != nullptr) leaf = leaf->SameShapeAs;
                if (leaf != nullptr && leaf->Kind == KindObject) {
                    ASSERT_TRUE(listed.contains(leaf)) << json;
                }
            }
            // Added only after its own fields were checked, so a type that held itself would fail
            // the order check too.
            listed.insert(t);
        }
        fewer += types.size() < CollectTypes(plain->Root).size() ? 1 : 0;
    }
    // The samples must give the merge something to do.
    EXPECT_GT(fewer, 130u);
}

TEST(SimilarShapes, DeepNestingNeedsNoCallStack) {
    // Deep enough that one stack frame per level, in inference, merging or listing, would be
    // likely to overflow the stack.
    constexpr int kDepth = 100'000;
    std::string json;
    for (int i = 0; i < kDepth; ++i) json += R"({"id":1,"name":"n","kind":"k","a":)";
    json += "1" + std::string(kDepth, '}');
    Result<Schema> s = Infer(json, "Root", similar());
    ASSERT_TRUE(s.ok()) << s.error().text();
    // No two levels merge, though all have the same four names: the innermost a is a number and
    // the others are objects, so going outwards each level holds a different type. That leaves
    // Root and 99,999 nested types.
    EXPECT_EQ(CollectTypes(s->Root).size(), static_cast<size_t>(kDepth));
}

}  // namespace
}  // namespace tarnwick::schema

// Merging folded into reading. Instead of building a node per value and then
// merging array elements pairwise, each value is merged into the node that
// accumulates its position as the value is read. Merging is associative
// (kinds form a join semilattice, nullability is an OR, members keep their
// first-seen order), so folding element by element gives the same tree as
// merging finished element nodes, with memory bounded by the model's size
// rather than the sample's.
#pragma once

#include <cstdint>
#include <cstring>
#include <deque>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "schema/enum_detection.h"
#include "schema/model.h"

namespace tarnwick::schema {

struct FoldNode;

struct FoldField {
    // The name's first sixteen bytes, zeros after a shorter one: most names
    // compare here, without a look at the kept text.
    char head[16] = {};
    std::string_view name;  // points into FoldTree::names_, which never moves
    FoldNode* node = nullptr;
    uint64_t stamp = 0;     // the object visit that last saw this member
    bool required = false;  // listed in FoldNode::required
};

// A kind as one bit of FoldNode::kinds, a union's kinds (KindNull to KindAny
// fit in a byte; unlike kindBit, integers and floats are apart).
constexpr uint8_t unionBit(Kind kind) { return static_cast<uint8_t>(1u << kind); }

struct FoldNode {
    Kind kind = KindAny;
    // With KindUnion, the kinds its values had. Its object alternative's
    // members are this node's fields, its array alternative's element this
    // node's element, so values fold into a union as into any other node.
    uint8_t kinds = 0;
    bool nullable = false;
    // A null was among the values here. Nullable also covers a member that
    // some visit lacked; a map's values keep only this part.
    bool sawNull = false;
    // KindString, only with InferOptions::detectDates: the form of every
    // value so far.
    StringFormat format = StringFormat::None;
    // KindAny: what clashed here (see KindSet in model.h).
    KindSet clash = 0;
    std::vector<FoldField> fields;
    FoldNode* element = nullptr;
    // Indices of members seen in every visit so far: only they can still
    // turn nullable by being missing, so closing a visit looks at no others.
    std::vector<uint32_t> required;
    std::unique_ptr<std::unordered_map<std::string_view, uint32_t>> index;
    // With InferOptions::detectEnums, on a string position: the values seen.
    std::unique_ptr<EnumTally> tally;
};

// Where a value lands: a slot that may still be empty. A member that earlier
// objects lacked is nullable from the moment it appears.
struct Target {
    FoldNode** slot;
    bool nullableIfNew;
};

class FoldTree {
public:
    // keepsUnions: a clash of kinds makes a union rather than any.
    // stampsAfter: where visit numbers start. Trees whose nodes end up merged
    // into one must number their visits apart: a merge tells the visits of a
    // member by these numbers.
    explicit FoldTree(bool keepsUnions = false, uint64_t stampsAfter = 0)
        : stamps_(stampsAfter), keepsUnions_(keepsUnions) {}
    FoldTree(const FoldTree&) = delete;
    FoldTree& operator=(const FoldTree&) = delete;

    bool keepsUnions() const { return keepsUnions_; }

    FoldNode* make(Kind kind, bool nullable) {
        FoldNode& n = nodes_.emplace_back();
        n.kind = kind;
        n.nullable = nullable;
        n.sawNull = kind == KindNull;
        return &n;
    }

    // Numbers the visits of objects, so that a member can tell whether the
    // current visit has already seen it.
    uint64_t nextStamp() { return ++stamps_; }

    // A scalar value (or null) merged into its slot.
    void mergeScalar(Target t, Kind kind) {
        FoldNode* n = *t.slot;
        if (n == nullptr) {
            *t.slot = make(kind, kind == KindNull || t.nullableIfNew);
            return;
        }
        joinScalar(n, kind);
    }

    // A string value of a known form merged into its slot: the position keeps
    // a form only while every string there had it.
    void mergeString(Target t, StringFormat format) {
        FoldNode* n = *t.slot;
        if (n == nullptr) {
            n = *t.slot = make(KindString, t.nullableIfNew);
            n->format = format;
            return;
        }
        const bool wasNull = n->kind == KindNull;
        joinScalar(n, KindString);
        if (wasNull) {
            n->format = format;
        } else if (n->format != format) {
            n->format = StringFormat::None;
        }
    }

    void joinScalar(FoldNode* n, Kind kind) {
        if (kind == KindNull) {
            n->nullable = true;
            n->sawNull = true;
        } else if (n->kind == kind) {
        } else if (n->kind == KindNull) {
            n->kind = kind;
        } else if ((n->kind == KindInteger && kind == KindFloat) ||
                   (n->kind == KindFloat && kind == KindInteger)) {
            n->kind = KindFloat;
        } else {
            clash(n, kind);
        }
    }

    // A value of another kind than the node's arrived (neither null nor the
    // other kind of number).
    void clash(FoldNode* n, Kind kind) {
        if (n->kind == KindAny) {
            // It holds no members, element or tally to drop: only what it
            // stands for grows. A member of mixed kinds comes here for every
            // later value.
            n->clash = kindsOf(n) | kindBit(kind);
        } else if (keepsUnions_ && kind != KindAny) {
            addAlternative(n, kind);
        } else {
            becomeAny(n, kindBit(kind));
        }
    }

    // The node keeps what it holds as one alternative and gains kind as
    // another.
    static void addAlternative(FoldNode* n, Kind kind) {
        if (n->kind != KindUnion) {
            n->kinds = unionBit(n->kind);
            n->kind = KindUnion;
        }
        n->kinds |= unionBit(kind);
    }

    // The kinds a node's values had, as a union counts them: one unless it
    // is a union.
    static uint8_t unionKindsOf(const FoldNode* n) { return n->kind == KindUnion ? n->kinds : unionBit(n->kind); }

    // The kinds a node stands for in a clash: its own (a union's all), or
    // those it already stood for as KindAny (an empty array's element when
    // none).
    static KindSet kindsOf(const FoldNode* n) {
        if (n->kind == KindUnion) {
            KindSet kinds = 0;
            for (int k = KindNull; k <= KindAny; ++k) {
                if ((n->kinds & unionBit(Kind(k))) != 0) kinds |= kindBit(Kind(k));
            }
            return kinds;
        }
        return n->kind == KindAny && n->clash != 0 ? n->clash : kindBit(n->kind);
    }

    // A clash with a value of the kinds incoming drops members and element;
    // the dropped nodes stay in the arena unreferenced.
    static void becomeAny(FoldNode* n, KindSet incoming) {
        n->clash = kindsOf(n) | incoming;
        n->kind = KindAny;
        n->kinds = 0;
        n->fields.clear();
        n->fields.shrink_to_fit();
        n->index.reset();
        n->required.clear();
        n->element = nullptr;
        n->tally.reset();
    }

    // One more string value at a string position whose values are tallied.
    static void tallyString(FoldNode* n, std::string_view raw) {
        if (!n->tally) n->tally = std::make_unique<EnumTally>();
        n->tally->add(raw);
    }

    std::string_view keepName(std::string_view name) { return names_.emplace_back(name); }

private:
    std::deque<FoldNode> nodes_;
    std::deque<std::string> names_;
    uint64_t stamps_ = 0;
    bool keepsUnions_;
};

// Whether two member names are equal. Names are short, and comparing them
// here in a few word loads costs far less than the library call that
// std::string_view's == makes once per member of every object read.
[[gnu::always_inline]] inline bool sameName(std::string_view a, std::string_view b) {
    const size_t n = a.size();
    if (n != b.size()) return false;
    const char* p = a.data();
    const char* q = b.data();
    const auto word = [](const char* at) {
        uint64_t w;
        std::memcpy(&w, at, sizeof w);
        return w;
    };
    const auto half = [](const char* at) {
        uint32_t w;
        std::memcpy(&w, at, sizeof w);
        return w;
    };
    if (n >= 8) {
        // Whole words, then the last word again (overlapping), so no load
        // reaches past either name.
        for (size_t i = 0; i + 8 < n; i += 8) {
            if (word(p + i) != word(q + i)) return false;
        }
        return word(p + n - 8) == word(q + n - 8);
    }
    if (n >= 4) return half(p) == half(q) && half(p + n - 4) == half(q + n - 4);
    // One to three bytes: the first, the middle and the last cover them all.
    return n == 0 || (p[0] == q[0] && p[n / 2] == q[n / 2] && p[n - 1] == q[n - 1]);
}

// Whether a member is named name, of which sixteen bytes may be loaded when
// nameLoadable (a name inside a larger input, say): a name of up to sixteen
// bytes then costs one load and one compare with the member's head.
[[gnu::always_inline]] inline bool isNamed(const FoldField& field, std::string_view name, bool nameLoadable) {
    const size_t n = field.name.size();
    if (n != name.size()) return false;
#ifdef __SSE2__
    if (n <= sizeof field.head && nameLoadable) {
        const __m128i head = _mm_loadu_si128(reinterpret_cast<const __m128i*>(field.head));
        const __m128i text = _mm_loadu_si128(reinterpret_cast<const __m128i*>(name.data()));
        const auto differ = ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(head, text)));
        return (differ & ((1u << n) - 1)) == 0;
    }
#else
    (void)nameLoadable;
#endif
    return sameName(field.name, name);
}

// Finds a member by name, or returns -1.
int64_t findField(FoldNode* obj, std::string_view name);
// Appends a member and returns its index.
uint32_t addField(FoldTree& tree, FoldNode* obj, std::string_view name, uint64_t stamp, bool required);
// After a visit that merged into an existing object: members it lacked
// become nullable.
void markMissingNullable(FoldNode* obj, uint64_t stamp, uint32_t requiredSeen);

// Merges the folded node b into *slot as merging the two positions' values
// would, without recursion. b's nodes are taken over, so b must not be used
// afterwards.
void mergeFolded(FoldTree& tree, FoldNode** slot, FoldNode* b);

// Copies the folded tree into the public model, without recursion. A union
// becomes a KindUnion node with one alternative per kind; its object
// alternative and the objects its array alternative ends in are merged into
// one type, which both refer to. With
// detectMaps, an object whose keys look like data (the root too, but not a
// root array's element) is exported as a map of the merge of its values
// (which takes its members' folded nodes over), and one that never held a
// member as an open map, without an element. With detectEnums, a string
// position whose tally LooksLikeEnum under its member's key carries its
// values.
Node* exportTree(FoldNode* root, NodeArena& arena, FoldTree& tree, bool detectMaps, bool detectEnums = false);

}  // namespace tarnwick::schema

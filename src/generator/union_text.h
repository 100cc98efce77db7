// Unions (InferOptions::detectUnions) as the generators write them. A union
// may hold an array of unions, as deep as the sample nests ([1, [2, [3]]]),
// so a type that spells its alternatives out is written from a stack of
// pieces rather than by recursion; the languages that print one JSON-element
// type instead name the outermost union's alternatives in a comment.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "generator/array_nesting.h"
#include "schema/model.h"

namespace tarnwick::generator {

// The union a member's type ends in, through its arrays and maps; nullptr
// when it ends in anything else.
inline const schema::Node* unionLeaf(const schema::Node* node) {
    const schema::Node* leaf = unwrapArrays(node).leaf;
    return kindOf(leaf) == schema::KindUnion ? leaf : nullptr;
}

// One part of a type's text: a node still to be written, or text as it is.
struct TypePiece {
    const schema::Node* node = nullptr;
    std::string text;
};

inline TypePiece textPiece(std::string text) { return TypePiece{nullptr, std::move(text)}; }
inline TypePiece nodePiece(const schema::Node* node) { return TypePiece{node, {}}; }

// expand(node, pieces) appends the pieces node's text is made of, in order;
// a piece that is a node is expanded in its turn.
template <typename Expand>
std::string writeTypePieces(const schema::Node* node, Expand&& expand) {
    std::string out;
    std::vector<TypePiece> stack{nodePiece(node)};
    std::vector<TypePiece> pieces;
    while (!stack.empty()) {
        TypePiece piece = std::move(stack.back());
        stack.pop_back();
        if (piece.node == nullptr) {
            out += piece.text;
            continue;
        }
        pieces.clear();
        expand(piece.node, pieces);
        for (size_t i = pieces.size(); i-- > 0;) {
            stack.push_back(std::move(pieces[i]));
        }
    }
    return out;
}

// "before", then the union's alternatives with separator between them, then
// "after", as pieces.
inline void unionPieces(const schema::Node* u, std::string before, std::string_view separator, std::string after,
                        std::vector<TypePiece>& pieces) {
    pieces.push_back(textPiece(std::move(before)));
    for (size_t i = 0; i < u->Alternatives.size(); ++i) {
        if (i > 0) {
            pieces.push_back(textPiece(std::string(separator)));
        }
        pieces.push_back(nodePiece(u->Alternatives[i]));
    }
    pieces.push_back(textPiece(std::move(after)));
}

// " // A or B": the alternatives of the union the member's type ends in, in
// the language's own type names (alternativeText), or nothing when there is
// no such union.
template <typename AlternativeText>
std::string alternativesComment(const schema::Node* member, AlternativeText&& alternativeText) {
    const schema::Node* u = unionLeaf(member);
    if (u == nullptr) {
        return {};
    }
    std::string text = " // ";
    for (size_t i = 0; i < u->Alternatives.size(); ++i) {
        if (i > 0) {
            text += " or ";
        }
        text += alternativeText(u->Alternatives[i]);
    }
    return text;
}

}  // namespace tarnwick::generator

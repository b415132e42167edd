#pragma once

// A markup is a sequence of tokens in which every tag and every character takes one position.

#include <algorithm>
#include <cstdint>
#include <string>

#include "sim/model/pool.h"
#include "sim/source.h"

namespace qzdom::sim::model {

class Element;
class Marker;
class Markup;

/// Position 0 lies before the engine's hidden root, where no pointer can go.
inline constexpr int kFirstPosition = 1;

/// A tag, or a run of text. Two runs are never neighbours once an edit is complete.
class Token : public Pooled {
public:
    TokenKind kind = TokenKind::Text;
    /// Null for a text.
    Element* element = nullptr;
    /// The innermost element that is open just before the token.
    Element* scope = nullptr;
    /// Only the markup may change its length.
    std::wstring text;

    Token* Previous() const { return previous_; }
    Token* Next() const { return next_; }
    /// The empty text that closes every markup.
    bool IsEnd() const { return !next_; }
    bool IsText() const { return kind == TokenKind::Text; }
    bool StartsElement() const { return kind == TokenKind::Enter || kind == TokenKind::NoScope; }
    int Length() const { return IsText() ? static_cast<int>(text.size()) : 1; }

private:
    friend class Marker;
    friend class Markup;

    Token* previous_ = nullptr;
    Token* next_ = nullptr;
    Marker* markers_ = nullptr;

    // The tokens also form a treap whose subtree sums give positions and source indexes in logarithmic time.
    Token* parent_ = nullptr;
    Token* left_ = nullptr;
    Token* right_ = nullptr;
    uint32_t priority_ = 0;
    int subtreeLength_ = 0;
    int subtreeElements_ = 0;

    // Good while the version is the markup's.
    mutable int position_ = 0;
    mutable int elementsBefore_ = 0;
    mutable uint64_t positionVersion_ = 0;
};

/// The gap before one character or tag. An edit invalidates it; a Marker survives.
struct Place {
    Token* token = nullptr;
    int offset = 0;

    bool operator==(const Place&) const = default;
    bool AtStart() const { return offset == 0 && !token->Previous(); }
    bool AtEnd() const { return token->IsEnd(); }
    /// The place that many positions on, which must not lie beyond the token.
    Place Forward(int count = 1) const;
    Place Backward() const;
};

class Markup {
public:
    /// An INPUT keeps its value in a markup of its own; that of a page has no such owner.
    explicit Markup(Element* field = nullptr);
    Markup(const Markup&) = delete;
    Markup& operator=(const Markup&) = delete;
    ~Markup();

    Element* Field() const { return end_->scope; }
    int EndPosition() const { return kFirstPosition + root_->subtreeLength_; }
    bool HasPosition(int position) const { return position >= kFirstPosition && position <= EndPosition(); }
    int PositionOf(Place place) const;
    /// The position is held to the markup.
    Place PlaceAt(int position) const;

    int ElementsBefore(const Token& token) const;
    Element* ElementAt(int sourceIndex) const;

    /// Cuts a run so that a token begins at the place, and gives that token.
    Token& Split(Place place);
    /// Joins a run to the run before it, if both are runs.
    void JoinWithPrevious(Token& token);
    /// Markers just before "next" end up before or after the new token, as their gravity says.
    Token& Insert(Token& next, TokenKind kind, Element* element, Element* scope, std::wstring text = {});
    /// The token's markers move to the gap that it leaves.
    void Erase(Token& token);

private:
    /// Brings the token's position and count of elements up to date.
    void Locate(const Token& token) const;
    static void Recount(Token& token);
    void RecountUpward(Token* token);
    void RotateUp(Token& token);
    Token*& LinkTo(const Token& token);
    Token& Link(Token& next, Token content);
    template <typename Move>
    static void MoveMarkers(Token& token, Move move);

    Token* end_;
    Token* root_;
    uint32_t random_ = 1;
    uint64_t version_ = 1;
    /// A reader mostly goes to a position that it has just been told. Null after an edit.
    mutable Token* lastLocated_ = nullptr;
};

enum class Gravity { Left, Right };

/// A place that follows edits.
class Marker {
public:
    Marker() = default;
    Marker(const Marker&) = delete;
    Marker& operator=(const Marker&) = delete;
    ~Marker() { Unposition(); }

    /// Null while the marker is not positioned, when it has no place and no position either.
    Markup* Container() const { return markup_; }
    Place Where() const { return place_; }
    int Position() const { return markup_->PositionOf(place_); }
    Element* Scope() const { return place_.token->scope; }

    void MoveTo(Markup& markup, Place place);
    void MoveTo(Markup& markup, int position) { MoveTo(markup, markup.PlaceAt(position)); }
    void MoveTo(const Marker& other);
    void Unposition();

    Gravity GetGravity() const { return gravity_; }
    void SetGravity(Gravity gravity) { gravity_ = gravity; }

private:
    friend class Markup;

    Markup* markup_ = nullptr;
    Place place_;
    Gravity gravity_ = Gravity::Left;
    // The markers of one token are linked, so that an edit visits only those it moves.
    Marker* previous_ = nullptr;
    Marker* next_ = nullptr;
};

/// A stretch of a markup as it is now.
struct Extent {
    Markup* markup = nullptr;
    int start = 0;
    int end = 0;
};

/// Calls visit(token, offset, length, position) for each tag and each piece of text in the extent.
template <typename Visit>
void ForEachToken(Extent extent, Visit visit) {
    Place place = extent.markup->PlaceAt(extent.start);
    for (int position = extent.start; position < extent.end && !place.AtEnd(); place = {place.token->Next(), 0}) {
        const int length = std::min(place.token->Length() - place.offset, extent.end - position);
        visit(*place.token, place.offset, length, position);
        position += length;
    }
}

}  // namespace qzdom::sim::model

/*
 * Keeps a markup as a linked list of tokens that is at the same time a treap in the same order.
 * Sums of length and element count in each subtree turn positions and source indexes into tokens
 * and back without walking the list. Every edit ends in RecountUpward, which mends the sums and
 * raises the version, so that positions cached in tokens go stale together. Markers hang in a list
 * on their token, and each edit that moves or removes text moves them along.
 */
#include "sim/model/markup.h"

#include <utility>

namespace qzdom::sim::model {

// A place at the end of a token is given as the start of the next: in a run of 3, offset 1 plus 2
// becomes offset 0 of the following token. Not for the end token, which has no next.
Place Place::Forward(int count) const {
    return offset + count < token->Length() ? Place{token, offset + count} : Place{token->Next(), 0};
}

Place Place::Backward() const {
    return offset > 0 ? Place{token, offset - 1} : Place{token->Previous(), token->Previous()->Length() - 1};
}

template <typename Move>
void Markup::MoveMarkers(Token& token, Move move) {
    for (Marker* marker = token.markers_; marker;) {
        // The next marker is read before the move, because the move takes this one out of the
        // list.
        Marker& current = *std::exchange(marker, marker->next_);
        move(current);
    }
}

// The end token is there from the start, so the root is never null. Its scope doubles as the field
// that owns the markup.
Markup::Markup(Element* field) : end_(new Token), root_(end_) {
    end_->scope = field;
}

Markup::~Markup() {
    while (end_) {
        // Markers may outlive the markup, so they are let go before their token is deleted.
        MoveMarkers(*end_, [](Marker& marker) { marker.Unposition(); });
        delete std::exchange(end_, end_->previous_);
    }
}

void Markup::Locate(const Token& token) const {
    if (token.positionVersion_ == version_) {
        return;
    }
    token.positionVersion_ = version_;
    // With a current neighbour the answer is one addition, which makes a forward walk cheap: a run
    // of 3 at position 5 puts the next token at 8.
    if (const Token* const previous = token.previous_; previous && previous->positionVersion_ == version_) {
        token.position_ = previous->position_ + previous->Length();
        token.elementsBefore_ = previous->elementsBefore_ + previous->StartsElement();
        return;
    }
    token.position_ = kFirstPosition + (token.left_ ? token.left_->subtreeLength_ : 0);
    token.elementsBefore_ = token.left_ ? token.left_->subtreeElements_ : 0;
    for (const Token* child = &token; child->parent_; child = child->parent_) {
        // Climbing out of a right child passes the parent and its left subtree, which both lie
        // before the token. Climbing out of a left child passes nothing.
        if (child == child->parent_->right_) {
            token.position_ += child->parent_->subtreeLength_ - child->subtreeLength_;
            token.elementsBefore_ += child->parent_->subtreeElements_ - child->subtreeElements_;
        }
    }
}

int Markup::PositionOf(Place place) const {
    Locate(*place.token);
    lastLocated_ = place.token;
    return place.token->position_ + place.offset;
}

Place Markup::PlaceAt(int position) const {
    if (position >= EndPosition()) {
        return {end_, 0};
    }
    if (lastLocated_ && position >= lastLocated_->position_ &&
        position < lastLocated_->position_ + lastLocated_->Length()) {
        return {lastLocated_, position - lastLocated_->position_};
    }
    int rest = std::max(position, kFirstPosition) - kFirstPosition;
    // The position is below the end, so the descent always finds a token. With 4 positions on the
    // left and a token of 3, a rest of 5 is offset 1 in that token.
    for (Token* token = root_;;) {
        const int before = token->left_ ? token->left_->subtreeLength_ : 0;
        if (rest < before) {
            token = token->left_;
        } else if (rest < before + token->Length()) {
            return {token, rest - before};
        } else {
            rest -= before + token->Length();
            token = token->right_;
        }
    }
}

int Markup::ElementsBefore(const Token& token) const {
    Locate(token);
    return token.elementsBefore_;
}

// The inverse of ElementsBefore. An index below zero or past the last element runs off the tree
// and gives null.
Element* Markup::ElementAt(int sourceIndex) const {
    for (const Token* token = root_; token;) {
        const int before = token->left_ ? token->left_->subtreeElements_ : 0;
        if (sourceIndex < before) {
            token = token->left_;
        } else if (sourceIndex == before && token->StartsElement()) {
            return token->element;
        } else {
            sourceIndex -= before + token->StartsElement();
            token = token->right_;
        }
    }
    return nullptr;
}

Token& Markup::Split(Place place) {
    Token& head = *place.token;
    if (place.offset == 0) {
        return head;
    }
    Token content;
    content.scope = head.scope;
    content.text = head.text.substr(place.offset);
    Token& tail = Link(*head.next_, std::move(content));
    head.text.resize(place.offset);
    // Needed after the resize, as Link took its sums while the head still had its full text.
    RecountUpward(&head);
    MoveMarkers(head, [&](Marker& marker) {
        // A marker right at the cut goes to the tail whatever its gravity. Cutting "hello" at 2
        // moves a marker from offset 3 to offset 1 of "llo".
        if (marker.place_.offset >= place.offset) {
            marker.MoveTo(*this, {&tail, marker.place_.offset - place.offset});
        }
    });
    return tail;
}

void Markup::JoinWithPrevious(Token& token) {
    Token* const head = token.previous_;
    // The end token is a text as well, but it must stay the last token and is never joined.
    if (!head || !head->IsText() || !token.IsText() || token.IsEnd()) {
        return;
    }
    const int shift = head->Length();
    head->text += token.text;
    RecountUpward(head);
    // Must come before Erase, which would send these markers to the token behind. The token is
    // gone after this call.
    MoveMarkers(token, [&](Marker& marker) { marker.MoveTo(*this, {head, shift + marker.place_.offset}); });
    Erase(token);
}

Token& Markup::Insert(Token& next, TokenKind kind, Element* element, Element* scope, std::wstring text) {
    Token content;
    content.kind = kind;
    content.element = element;
    content.scope = scope;
    content.text = std::move(text);
    Token& token = Link(next, std::move(content));
    MoveMarkers(next, [&](Marker& marker) {
        if (marker.place_.offset == 0 && marker.gravity_ == Gravity::Left) {
            marker.MoveTo(*this, {&token, 0});
        }
    });
    return token;
}

void Markup::Erase(Token& token) {
    MoveMarkers(token, [&](Marker& marker) { marker.MoveTo(*this, {token.next_, 0}); });
    // Turns the token down until it has at most one child, which can then take its place. Raising
    // the child of higher priority keeps the heap order.
    while (token.left_ && token.right_) {
        RotateUp(token.left_->priority_ > token.right_->priority_ ? *token.left_ : *token.right_);
    }
    Token* const child = token.left_ ? token.left_ : token.right_;
    LinkTo(token) = child;
    if (child) {
        child->parent_ = token.parent_;
    }
    // Also needed when the parent is null, since it still raises the version.
    RecountUpward(token.parent_);

    token.next_->previous_ = token.previous_;
    if (token.previous_) {
        token.previous_->next_ = token.next_;
    }
    delete &token;
}

Token& Markup::Link(Token& next, Token content) {
    Token& token = *new Token(std::move(content));
    // The state starts at 1, and these shifts never take a nonzero value to zero, so each new
    // token outranks the end token's priority of 0.
    random_ ^= random_ << 13;
    random_ ^= random_ >> 17;
    random_ ^= random_ << 5;
    token.priority_ = random_;

    // Of two neighbours, one always has a free link on the side that faces the other.
    token.parent_ = next.left_ ? next.previous_ : &next;
    (next.left_ ? next.previous_->right_ : next.left_) = &token;
    token.next_ = &next;
    token.previous_ = std::exchange(next.previous_, &token);
    if (token.previous_) {
        token.previous_->next_ = &token;
    }

    while (token.parent_ && token.parent_->priority_ < token.priority_) {
        RotateUp(token);
    }
    // The rotations recounted just the tokens they turned; the ancestors above still lack the new
    // one.
    RecountUpward(&token);
    return token;
}

Token*& Markup::LinkTo(const Token& token) {
    if (!token.parent_) {
        return root_;
    }
    return token.parent_->left_ == &token ? token.parent_->left_ : token.parent_->right_;
}

void Markup::RotateUp(Token& token) {
    Token& parent = *token.parent_;
    const bool isLeft = parent.left_ == &token;
    Token*& inner = isLeft ? token.right_ : token.left_;
    // Must run while the parent still has its old parent_, which LinkTo reads. The subtree between
    // the two changes sides, so the order of the tokens stays the same.
    LinkTo(parent) = &token;
    token.parent_ = std::exchange(parent.parent_, &token);
    (isLeft ? parent.left_ : parent.right_) = inner;
    if (inner) {
        inner->parent_ = &parent;
    }
    inner = &parent;
    // The parent is now the child, so its sums must be right before the token adds them up.
    Recount(parent);
    Recount(token);
}

void Markup::Recount(Token& token) {
    token.subtreeLength_ = token.Length();
    token.subtreeElements_ = token.StartsElement();
    for (const Token* child : {token.left_, token.right_}) {
        if (child) {
            token.subtreeLength_ += child->subtreeLength_;
            token.subtreeElements_ += child->subtreeElements_;
        }
    }
}

void Markup::RecountUpward(Token* token) {
    ++version_;
    lastLocated_ = nullptr;
    for (; token; token = token->parent_) {
        Recount(*token);
    }
}

void Marker::MoveTo(Markup& markup, Place place) {
    // Within one token the marker keeps its link and just the offset changes. An unpositioned
    // marker has a null token, so it always gets linked.
    if (place.token != place_.token) {
        Unposition();
        next_ = std::exchange(place.token->markers_, this);
        if (next_) {
            next_->previous_ = this;
        }
    }
    markup_ = &markup;
    place_ = place;
}

void Marker::MoveTo(const Marker& other) {
    if (other.markup_) {
        MoveTo(*other.markup_, other.place_);
    } else {
        Unposition();
    }
}

void Marker::Unposition() {
    // Makes a second call harmless, such as the one from the destructor.
    if (!markup_) {
        return;
    }
    (previous_ ? previous_->next_ : place_.token->markers_) = next_;
    if (next_) {
        next_->previous_ = previous_;
    }
    previous_ = next_ = nullptr;
    markup_ = nullptr;
    place_ = {};
}

}  // namespace qzdom::sim::model

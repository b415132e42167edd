/*
 * Builds and edits the element tree, which is a view onto a row of tokens in a Markup: an element
 * knows its first and last token, and a token knows its scope. Insert, Remove, Wrap and
 * SetAttribute make their edit and then report through Changed, which raises the version, drops
 * the member lists and tells the observer. Lookups by id are indexed as elements attach and
 * detach, while the lists by tag and by kind of member are built on demand and thrown away when
 * they may be stale. References to those lists are therefore good only until the next edit.
 */
#include "sim/model/tree.h"

#include <algorithm>

#include "sim/model/accessibility.h"
#include "sim/model/forms.h"

namespace qzdom::sim::model {
namespace {

/// What a search for members does with an element that it meets.
enum class Verdict { Take, Enter, Skip };

// Take lists the element and passes over its content, Enter looks inside, and Skip does neither.
// Rows and cells skip an inner TABLE, so a nested table's rows do not count for the outer one.
Verdict Judge(const Element& element, Members kind) {
    switch (kind) {
        case Members::Children:
            return Verdict::Take;
        case Members::Rows:
            return element.Is(L"TR") ? Verdict::Take : element.Is(L"TABLE") ? Verdict::Skip : Verdict::Enter;
        case Members::Cells:
            return element.Is(L"TD", L"TH") ? Verdict::Take : element.Is(L"TABLE") ? Verdict::Skip : Verdict::Enter;
        case Members::Options:
            return element.Is(L"OPTION") ? Verdict::Take : Verdict::Enter;
        case Members::Accessible:
            return IsAccessibleChild(element) ? Verdict::Take : Verdict::Enter;
    }
    return Verdict::Skip;
}

/// The engine gives a table's head rows first and its foot rows last, wherever they stand in the source.
int RowGroupOf(const Element* row) {
    const Element* const parent = row->Parent();
    return parent && parent->Is(L"THEAD") ? 0 : parent && parent->Is(L"TFOOT") ? 2 : 1;
}

Elements FindMembers(const Element& owner, Members kind) {
    Elements members;
    if (!owner.IsAttached()) {
        return members;
    }
    const int end = owner.Inner().end;
    Markup& markup = owner.Owner().Content();
    // Only start tags are judged; text and end tags just lead on to the next token.
    for (Token* token = owner.FirstToken().Next(); markup.PositionOf({token}) < end; token = token->Next()) {
        const Verdict verdict = token->StartsElement() ? Judge(*token->element, kind) : Verdict::Enter;
        if (verdict == Verdict::Take) {
            members.push_back(token->element);
        }
        if (verdict != Verdict::Enter) {
            // Jumping to the last token leaves out the content, and the loop's step goes on behind
            // the element.
            token = &token->element->LastToken();
        }
    }
    if (kind == Members::Rows) {
        // The sort is stable, so source order holds within each group.
        std::ranges::stable_sort(members, {}, RowGroupOf);
    }
    return members;
}

int StartOf(const Element* element) {
    return element->Outer().start;
}

}  // namespace

Tree::Tree(Tokens tokens, DocumentMode mode, bool scripting) : mode_(mode), scripting_(scripting) {
    Insert(markup_, kFirstPosition, std::move(tokens));
}

// The field is made and filled on the first call, and InitialValue is not asked again afterwards.
// The text goes in through the field's own Insert, so no change is reported.
Markup& Tree::FieldOf(Element& input) {
    if (!input.field_) {
        auto field = std::make_unique<Markup>(&input);
        if (std::wstring value = InitialValue(input); !value.empty()) {
            field->Insert(*field->PlaceAt(kFirstPosition).token, TokenKind::Text, nullptr, &input, std::move(value));
        }
        input.field_ = std::move(field);
    }
    return *input.field_;
}

Element* Tree::Body() {
    if (Element* const root = Root()) {
        for (Element* child : MembersOf(*root, Members::Children)) {
            if (child->Is(L"BODY", L"FRAMESET")) {
                return child;
            }
        }
    }
    return nullptr;
}

// When several elements share an id, the first in the document wins. IndexId can leave an empty
// set behind, hence the check before the minimum is dereferenced.
Element* Tree::ById(std::wstring_view id) const {
    const auto found = byId_.find(std::wstring(id));
    return found != byId_.end() && !found->second.empty() ? *std::ranges::min_element(found->second, {}, StartOf)
                                                          : nullptr;
}

// An entry lasts until Attach or Detach touches an element with that tag.
const Elements& Tree::ByTag(const std::wstring& tag) {
    if (!byTag_.contains(tag)) {
        Elements elements;
        ForEachToken({&markup_, kFirstPosition, markup_.EndPosition()}, [&](const Token& token, int, int, int) {
            if (token.StartsElement() && token.element->Tag() == tag) {
                elements.push_back(token.element);
            }
        });
        byTag_[tag] = std::move(elements);
    }
    return byTag_[tag];
}

const Elements& Tree::MembersOf(Element& element, Members kind) {
    const auto found = members_.find({&element, kind});
    return found != members_.end()
               ? found->second
               : members_.emplace(std::pair(&element, kind), FindMembers(element, kind)).first->second;
}

int Tree::IndexIn(const Elements& elements, const Element& element, Members kind) {
    // This has to match the order that FindMembers produces, row groups first, or the binary
    // search goes astray.
    const auto key = [kind](const Element* member) {
        return std::pair(kind == Members::Rows ? RowGroupOf(member) : 0, StartOf(member));
    };
    const auto found = std::ranges::lower_bound(elements, key(&element), {}, key);
    // An element that is not in the list may land on a neighbour, so the pointer itself is
    // compared.
    return found != elements.end() && *found == &element ? static_cast<int>(found - elements.begin()) : -1;
}

int Tree::Insert(Markup& markup, int position, Tokens tokens) {
    const int sizeBefore = markup.EndPosition();
    // The token that starts at the position; everything new goes in before it, in order.
    Token& next = markup.Split(markup.PlaceAt(position));
    Element* const outer = next.scope;
    Elements open;
    Elements selects;
    const auto scope = [&] { return open.empty() ? outer : open.back(); };
    const auto close = [&](Elements::iterator element) {
        (*element)->last_ = &markup.Insert(next, TokenKind::Exit, *element, scope());
        open.erase(element);
    };

    bool hasOptions = false;
    ChangeKind kind = ChangeKind::InsertText;
    for (SourceToken& token : tokens) {
        if (token.kind == TokenKind::Exit) {
            // Searched from the innermost outward, and only among elements of this insertion: an
            // end tag can't close what was open before, and is dropped.
            const auto found = std::ranges::find(open.rbegin(), open.rend(), token.tag, &Element::Tag);
            if (found != open.rend()) {
                close(std::prev(found.base()));
            }
        } else if (token.kind != TokenKind::Text) {
            Element& element = Attach(std::move(token), next, scope());
            kind = ChangeKind::InsertContent;
            hasOptions |= element.Is(L"OPTION");
            if (element.HasScope()) {
                open.push_back(&element);
            }
            if (element.Is(L"SELECT")) {
                selects.push_back(&element);
            }
        } else if (!token.text.empty()) {
            markup.JoinWithPrevious(markup.Insert(next, TokenKind::Text, nullptr, scope(), std::move(token.text)));
        }
    }
    // Whatever is still open ends before next, so the content behind the position keeps its scope.
    while (!open.empty()) {
        close(std::prev(open.end()));
    }
    // Rejoins the text that Split may have parted.
    markup.JoinWithPrevious(next);

    // A tag takes one position and text one per character, so a B around "hi" gives 4.
    const int length = markup.EndPosition() - sizeBefore;
    // A list chooses its option as the option arrives, so nobody who hears of the change sees a list without one.
    members_.clear();
    // Options added to a list that already exists affect its choice too.
    if (Element* const select = hasOptions && outer ? outer->Closest(L"SELECT") : nullptr) {
        selects.push_back(select);
    }
    for (Element* select : selects) {
        ChooseDefaultOption(*select);
    }
    Changed(markup, {kind, position, length});
    return position + length;
}

// Takes out the text and the elements that lie wholly inside; the tags of elements that reach
// beyond the extent stay. From the middle of one paragraph to the middle of the next, only text
// goes and both paragraphs remain.
void Tree::Remove(Extent extent) {
    Markup& markup = *extent.markup;
    const int sizeBefore = markup.EndPosition();
    // Splitting at both edges puts each token either wholly inside or wholly outside.
    markup.Split(markup.PlaceAt(extent.start));
    markup.Split(markup.PlaceAt(extent.end));

    std::vector<Token*> doomed;
    std::vector<Token*> kept;
    std::pmr::unordered_set<Element*> removed(Pool());
    ForEachToken(extent, [&](Token& token, int, int, int) {
        if (token.StartsElement() && token.element->Outer().end <= extent.end) {
            removed.insert(token.element);
        }
        (token.IsText() || removed.contains(token.element) ? doomed : kept).push_back(&token);
    });
    for (Token* token : kept) {
        // With overlapping elements a surviving tag may have a removed one as its scope. It moves
        // to the nearest ancestor that stays, and this happens before Detach cuts the elements off
        // from their tokens.
        while (removed.contains(token->scope)) {
            token->scope = token->scope->Parent();
            ++styleVersion_;
        }
    }
    for (Element* element : removed) {
        Detach(*element);
    }
    // From the front the markers would be handed on from token to token; from the back each moves once.
    std::for_each(doomed.rbegin(), doomed.rend(), [&](Token* token) { markup.Erase(*token); });
    markup.JoinWithPrevious(*markup.PlaceAt(extent.start).token);
    // The length is what really went, which is less than the extent when tags were kept.
    Changed(markup, {ChangeKind::RemoveContent, extent.start, sizeBefore - markup.EndPosition()});
}

// Only the first token gets the new scope, so the extent has to lie within a single text token.
// The 2 in the reported length stands for the two new tags.
Element& Tree::Wrap(Extent text, std::wstring_view tag) {
    Token& first = markup_.Split(markup_.PlaceAt(text.start));
    Token& next = markup_.Split(markup_.PlaceAt(text.end));
    Element& element = Attach(Enter(tag), first, first.scope);
    first.scope = &element;
    element.last_ = &markup_.Insert(next, TokenKind::Exit, &element, &element);
    Changed(markup_, {ChangeKind::InsertElement, text.start, text.end - text.start + 2});
    return element;
}

void Tree::SetAttribute(Element& element, const std::wstring& name, std::optional<std::wstring> value) {
    // The index is keyed by the current id, so the old entry has to go before the attribute
    // changes. Only an attached element is entered again, which keeps ById from finding detached
    // ones.
    IndexId(element, false);
    const auto found = std::ranges::find(element.attributes_, name, &Attribute::name);
    if (!value) {
        std::erase_if(element.attributes_, [&](const Attribute& attribute) { return attribute.name == name; });
    } else if (found != element.attributes_.end()) {
        found->value = std::move(*value);
    } else {
        element.attributes_.push_back({name, std::move(*value)});
    }
    ++styleVersion_;
    if (element.IsAttached()) {
        IndexId(element, true);
        Changed(markup_, {ChangeKind::Attribute, element.Outer().start, 1});
    }
}

// Checking one clears its rivals first and sets the element last, as it is among them. Unchecking
// touches nothing else. No change is reported.
void Tree::SetChecked(Element& element, bool checked) {
    Element* const select = element.Is(L"OPTION") ? element.Closest(L"SELECT") : nullptr;
    if (checked && select && !select->Has(L"multiple")) {
        for (Element* option : MembersOf(*select, Members::Options)) {
            option->checked_ = false;
        }
    } else if (checked && InputType(element) == L"radio" && !element.Get(L"name").empty()) {
        for (Element* input : ByTag(L"INPUT")) {
            // Keeps the state of inputs that have another name or are not radio buttons. The group
            // spans the whole document.
            input->checked_ &= input->Get(L"name") != element.Get(L"name") || InputType(*input) != L"radio";
        }
    }
    element.checked_ = checked;
}

Element& Tree::Attach(SourceToken source, Token& next, Element* scope) {
    // Read before the source is moved into the element.
    const TokenKind kind = source.kind;
    Element& element = elements_.emplace_back(*this, elements_.size(), std::move(source));
    // Both ends are the start tag for now; Insert and Wrap set last_ when they add the end tag,
    // and an element without a scope keeps it so.
    element.first_ = element.last_ = &markup_.Insert(next, kind, &element, scope);
    IndexId(element, true);
    byTag_.erase(element.Tag());
    return element;
}

// The element stays in elements_, so pointers to it outlive its removal from the markup.
void Tree::Detach(Element& element) {
    IndexId(element, false);
    byTag_.erase(element.Tag());
    element.first_ = element.last_ = nullptr;
    element.styleVersion_ = 0;
}

void Tree::IndexId(Element& element, bool present) {
    const std::wstring* const id = element.Find(L"id");
    if (id && present) {
        byId_[*id].insert(&element);
    } else if (id) {
        byId_[*id].erase(&element);
    }
}

/// A SELECT that takes one option keeps the last that claims to be selected, and a drop-down list always has one.
void Tree::ChooseDefaultOption(Element& select) {
    const Elements& options = MembersOf(select, Members::Options);
    if (options.empty() || select.Has(L"multiple")) {
        return;
    }
    if (const auto last = std::ranges::find_if(options.rbegin(), options.rend(), &Element::Checked);
        last != options.rend()) {
        // SetChecked clears the other options, so of two that claim to be selected the later one
        // is left.
        SetChecked(**last, true);
    } else if (IsDropDown(select)) {
        SetChecked(*options.front(), true);
    }
}

void Tree::Changed(const Markup& markup, const Change& change) {
    ++version_;
    // Cleared before the observer runs, so it sees lists that fit the new content. Changes in a
    // field or of length 0 raise the version but are not passed on.
    members_.clear();
    if (observer_ && &markup == &markup_ && change.length > 0) {
        observer_(change);
    }
}

}  // namespace qzdom::sim::model

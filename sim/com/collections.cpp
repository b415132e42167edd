/*
 * Answers length and item for element collections. Each call builds a short-lived listing, a count
 * with an accessor, from the tree as it then stands, and the shared lookup picks an element from
 * it by index, id or name. Descendants come from a range of the markup and members from the tree's
 * own lists, while GiveItem runs the same lookup over a list that the caller has.
 */
#include "sim/com/collections.h"

#include "sim/com/html_element.h"

namespace qzdom::sim::com {
namespace {

/// Elements that can be counted and indexed without being copied.
struct Listing {
    int count = 0;
    // Takes an index from 0 to count - 1; callers check the range first.
    std::function<model::Element*(int index)> at;
};

// Captures the span, not the elements, so the list behind it must outlive the listing and stay
// unchanged while it is used.
Listing ListingOf(std::span<model::Element* const> elements) {
    return {static_cast<int>(elements.size()), [elements](int index) { return elements[index]; }};
}

// With three elements, index 2 gives the last, index 3 passes on null without being an argument
// error, and -1 is E_INVALIDARG. A string gives the first element in list order whose id or name
// fits, even if others share it.
HRESULT GiveFrom(Document& document, const Listing& listing, const VARIANT& key, IDispatch** result) {
    if (const auto index = IntegerOf(key)) {
        const bool exists = *index >= 0 && *index < listing.count;
        return *index < 0 ? E_INVALIDARG : Give(HtmlElementOf(document, exists ? listing.at(*index) : nullptr), result);
    }
    if (key.vt != VT_BSTR) {
        return E_INVALIDARG;
    }
    for (int index = 0; index < listing.count; ++index) {
        model::Element* const element = listing.at(index);
        if (IsOneOf(ViewOf(key.bstrVal), element->Get(L"id"), element->Get(L"name"))) {
            return Give(HtmlElementOf(document, element), result);
        }
    }
    return S_OK;
}

class Collection : public Implements<DocumentObject, IHTMLElementCollection> {
public:
    using Implements::Implements;

    HRESULT OnGetLength(LONG* result) override { return Answer(result, List().count); }

    HRESULT OnItem(VARIANT key, VARIANT, IDispatch** result) override {
        return GiveFrom(document_, List(), key, result);
    }

private:
    virtual Listing List() = 0;
};

class Descendants : public Collection {
public:
    Descendants(Document& document, model::Element* root, std::wstring_view tag)
        : Collection(document), root_(root), tag_(ToUpperCopy(tag)) {}

    // Narrowing works only from the collection of all tags and keeps the same root. One that
    // already has a tag answers E_NOTIMPL.
    HRESULT OnTags(VARIANT tag, IDispatch** result) override {
        if (tag.vt != VT_BSTR) {
            return DISP_E_TYPEMISMATCH;
        }
        return tag_ == L"*" ? Give(MakeDescendants(document_, root_, ViewOf(tag.bstrVal)), result) : E_NOTIMPL;
    }

private:
    Listing List() override {
        model::Markup& markup = document_.tree.Content();
        const model::Extent extent =
            root_ ? root_->Inner() : model::Extent{&markup, model::kFirstPosition, markup.EndPosition()};
        if (tag_ == L"*") {
            // Element numbers run through the whole markup, so two counts bound the range: with 4
            // elements before the start and 9 before the end there are 5, and index 0 is element
            // 4.
            const int first = markup.ElementsBefore(*markup.PlaceAt(extent.start).token);
            const int end = markup.ElementsBefore(*markup.PlaceAt(extent.end).token);
            return {end - first, [&markup, first](int index) { return markup.ElementAt(first + index); }};
        }
        // The binary search relies on the tree's list being in order of start position. For
        // elements at 3, 8 and 20 and an extent from 5 to 15, only the one at 8 remains. The
        // listing is a span over that list.
        const model::Elements& all = document_.tree.ByTag(tag_);
        const auto from = [&](int position) {
            return std::ranges::lower_bound(all, position, {}, [](auto* element) { return element->Outer().start; });
        };
        return ListingOf({from(extent.start), from(extent.end)});
    }

    model::Element* const root_;
    const std::wstring tag_;
};

class MemberCollection : public Collection {
public:
    MemberCollection(Document& document, model::Element& owner, model::Members kind)
        : Collection(document), element_(owner), kind_(kind) {}

private:
    // Asks the tree again at each call, which keeps the collection live.
    Listing List() override { return ListingOf(document_.tree.MembersOf(element_, kind_)); }

    model::Element& element_;
    const model::Members kind_;
};

}  // namespace

ComPtr<IHTMLElementCollection> MakeDescendants(Document& document, model::Element* root, std::wstring_view tag) {
    return MakeRef<Descendants>(document, root, tag);
}

ComPtr<IHTMLElementCollection> MakeMembers(Document& document, model::Element& owner, model::Members kind) {
    return MakeRef<MemberCollection>(document, owner, kind);
}

HRESULT GiveItem(Document& document, const model::Elements& elements, const VARIANT& key, IDispatch** result) {
    return GiveFrom(document, ListingOf(elements), key, result);
}

}  // namespace qzdom::sim::com

#include "sim/model/element.h"

#include "sim/model/tree.h"

namespace qzdom::sim::model {

Element::Element(Tree& tree, size_t serial, SourceToken source)
    : tree_(tree),
      serial_(serial),
      tag_(std::move(source.tag)),
      info_(InfoOf(tag_, tree.Scripting())),
      opaqueText_(std::move(source.text)),
      hasScope_(source.kind == TokenKind::Enter),
      attributes_(std::move(source.attributes)),
      checked_(Has(Is(L"OPTION") ? L"selected" : L"checked")) {}

DocumentMode Element::Mode() const {
    return tree_.Mode();
}

bool Element::Scripting() const {
    return tree_.Scripting();
}

const std::wstring* Element::Find(std::wstring_view name) const {
    const auto found = std::ranges::find(attributes_, name, &Attribute::name);
    return found != attributes_.end() ? &found->value : nullptr;
}

std::wstring_view Element::Get(std::wstring_view name) const {
    const std::wstring* const value = Find(name);
    return value ? *value : std::wstring_view();
}

int Element::Number(std::wstring_view name, int whenMissing) const {
    const std::wstring_view value = Get(name);
    const size_t first = value.find_first_not_of(L" +-");
    return first != value.npos && value[first] >= L'0' && value[first] <= L'9' ? ParseLeadingInteger(value)
                                                                               : whenMissing;
}

bool Element::Contains(const Element& other) const {
    if (&tree_ != &other.tree_ || !IsAttached() || !other.IsAttached()) {
        return this == &other;
    }
    const Extent outer = Outer();
    const int start = other.Outer().start;
    return outer.start <= start && start < outer.end;
}

int Element::SourceIndex() const {
    return first_ ? tree_.Content().ElementsBefore(*first_) : -1;
}

Extent Element::Outer() const {
    Markup& markup = tree_.Content();
    if (!first_) {
        return {&markup, kFirstPosition, kFirstPosition};
    }
    return {&markup, markup.PositionOf({first_}), markup.PositionOf({last_}) + 1};
}

Extent Element::Inner() const {
    const Extent outer = Outer();
    return first_ && hasScope_ ? Extent{outer.markup, outer.start + 1, outer.end - 1}
                               : Extent{outer.markup, outer.end, outer.end};
}

const Style& Element::CurrentStyle() const {
    static const Style kRootStyle;
    const uint64_t version = tree_.StyleVersion();
    std::vector<const Element*> stale;
    for (const Element* element = this; element && element->styleVersion_ != version; element = element->Parent()) {
        stale.push_back(element);
    }
    for (; !stale.empty(); stale.pop_back()) {
        const Element& element = *stale.back();
        element.style_ = std::make_unique<Style>(element, element.Parent() ? *element.Parent()->style_ : kRootStyle);
        element.styleVersion_ = version;
    }
    return *style_;
}

}  // namespace qzdom::sim::model

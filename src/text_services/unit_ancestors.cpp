#include "text_services/unit_ancestors.h"

#include "dom/list_markers.h"
#include "platform/strings.h"

namespace qzdom {
namespace {

constexpr int32_t kLargestLetterMarker = 26;

/// Counts from 1 among the LI children of the item's parent, whatever number the list starts at.
int32_t PositionInList(IHTMLElement* item) {
    const auto siblings = ReadObjectAs<IHTMLElementCollection>(ParentOf(item), &IHTMLElement::get_children);
    const LONG count = LengthOf(siblings).value_or(0);
    const auto sourceIndex = ReadValue(item, &IHTMLElement::get_sourceIndex);
    int32_t position = 1;
    for (LONG i = 0; i < count; ++i) {
        const auto sibling = QueryAs<IHTMLElement>(ItemAt(siblings, i));
        if (ReadValue(sibling, &IHTMLElement::get_sourceIndex) == sourceIndex) {
            break;
        }
        position += EqualsIgnoreCase(TagNameOf(sibling), L"LI") ? 1 : 0;
    }
    return position;
}

/// Such as "iii. "; empty for an item without a marker.
std::wstring BuildListItemValue(IHTMLElement* element) {
    const auto item = QueryAs<IHTMLLIElement>(element);
    std::wstring type = ReadString(item, &IHTMLLIElement::get_type);
    if (type.empty()) {
        type = ReadString(CurrentStyleOf(element), &IHTMLCurrentStyle::get_listStyleType);
    }
    const LONG ownNumber = ReadValue(item, &IHTMLLIElement::get_value).value_or(0);
    int32_t number = ownNumber != 0 ? ownNumber : PositionInList(element);
    const bool outOfLetters = IsAlphabeticListType(type) && number > kLargestLetterMarker;
    return FormatListItemMarker(number, L"", !outOfLetters, type);
}

std::vector<NameAndValue> ReadAttributesToShow(IHTMLElement* element) {
    auto attributes = CQZAttributeCollection::Attach(element).ReadAll().value_or(std::vector<NameAndValue>());
    if (IsPasswordField(element)) {
        for (auto& [name, value] : attributes) {
            if (name == L"value") {
                std::ranges::fill(value, L'*');
            }
        }
    }
    return attributes;
}

bool BeginsLineAtStartOf(const NodeContent& content, const LocatedUnit& unit, IHTMLElement* element) noexcept {
    const auto start = unit.isDisplayLine ? MarkupPositionOf(unit.ends.start) : std::nullopt;
    return start && content.IsPositionAtElementStart(*start, element);
}

}  // namespace

std::vector<Ancestor> CollectAncestors(const NodeContent& content, const LocatedUnit& unit) {
    std::vector<Ancestor> ancestors;
    for (auto element = ReadObject(unit.range, &IHTMLTxtRange::parentElement); element; element = ParentOf(element)) {
        const std::wstring tag = TagNameOf(element);
        if (IsOneOfIgnoreCase(tag, L"", L"HR", L"BR") || !ContainsElement(content.Page().element, element)) {
            break;
        }
        auto attributes = ReadAttributesToShow(element);
        if (EqualsIgnoreCase(tag, L"LI") && BeginsLineAtStartOf(content, unit, element)) {
            if (std::wstring marker = BuildListItemValue(element); !marker.empty()) {
                attributes.insert(attributes.begin(), {L"value", std::move(marker)});
            }
        }
        ancestors.push_back({tag, std::move(attributes)});
        if (IsOneOfIgnoreCase(tag, L"BODY", L"HTML", L"TEXTAREA")) {
            break;
        }
    }
    return ancestors;
}

}  // namespace qzdom

#include "node/events/live_region.h"

#include "dom/attributes.h"
#include "dom/name_sources.h"
#include "node/events/element_nodes.h"
#include "node/node_queries.h"
#include "platform/strings.h"

namespace qzdom {
namespace {

struct LiveRegion {
    ComPtr<IHTMLElement> element;
    std::wstring politeness;
};

std::optional<LiveRegion> FindLiveRegionElement(IHTMLElement* changed) {
    for (ComPtr<IHTMLElement> element = changed; element; element = ParentOf(element)) {
        const Variant value = ReadAttribute(element, L"aria-live");
        if (const auto politeness = value.AsString()) {
            return LiveRegion{element, std::wstring(*politeness)};
        }
    }
    return std::nullopt;
}

std::wstring GetAttributeString(IHTMLElement* element, std::wstring_view name) {
    return CQZAttributeCollection::Attach(element).GetNamedItem(name).GetValueText();
}

bool IsAriaAtomic(IHTMLElement* element) {
    constexpr std::wstring_view kName = L"aria-atomic";
    const Variant value = ReadAttribute(element, kName);
    if (const auto text = value.AsString()) {
        return EqualsIgnoreCase(*text, L"true");
    }
    return GetAttributeString(element, kName) == L"true";
}

/// The whole value of the attribute is taken as one id.
std::wstring GetAriaLabelledByText(IHTMLElement* element) {
    const Variant id = ReadAttribute(element, L"aria-labelledby");
    return id.StringOrEmpty().empty() ? std::wstring() : GetElementTextById(DocumentOf(element), id.StringOrEmpty());
}

std::wstring GetBuiltNodeText(IQZDomNode& node) {
    node.BuildChildren();
    return ShownTextOf(node);
}

void RaiseLiveRegionEvent(const LiveRegionContext& context, const LiveRegion& region, IHTMLElement* changed) {
    IHTMLElement* const target = IsAriaAtomic(region.element) ? region.element.Get() : changed;
    const auto node = CreateElementNodeViaFactory(context.factory, target);
    std::wstring text = node ? GetBuiltNodeText(*node) : std::wstring();
    if (text.empty()) {
        return;
    }
    if (const std::wstring label = GetAriaLabelledByText(region.element); !label.empty()) {
        text.insert(0, label + L'\n');
    }
    const Bstr politeness(L"aria-live:" + region.politeness + L';');
    context.listener->OnLiveRegionChanged(node, context.window, 0, 0, politeness, Bstr(text));
}

}  // namespace

void OnLiveRegionChange(const LiveRegionContext& context, IHTMLElement* changed) {
    if (!context.factory || !context.listener) {
        return;
    }
    if (const auto region = FindLiveRegionElement(changed); region && !EqualsIgnoreCase(region->politeness, L"off")) {
        RaiseLiveRegionEvent(context, *region, changed);
    }
}

}  // namespace qzdom

#include "node/events/live_region.h"

#include "dom/attributes.h"
#include "dom/name_sources.h"
#include "dom/visibility.h"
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

/// Null when they are not in one tree.
ComPtr<IHTMLElement> CommonAncestorOrSelf(IHTMLElement* first, IHTMLElement* second) {
    std::vector<const void*> firstLine;
    for (ComPtr<IHTMLElement> element = first; element; element = ParentOf(element)) {
        firstLine.push_back(IdentityOf(element));
    }
    for (ComPtr<IHTMLElement> element = second; element; element = ParentOf(element)) {
        if (std::ranges::find(firstLine, IdentityOf(element)) != firstLine.end()) {
            return element;
        }
    }
    return nullptr;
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

void RaiseLiveRegionEvent(const LiveRegionContext& context, IHTMLElement* region, std::wstring_view politeness,
                          IHTMLElement* changed) {
    IHTMLElement* const target = IsAriaAtomic(region) ? region : changed;
    if (!IsShownThroughAncestors(target)) {
        return;
    }
    const auto node = CreateElementNodeViaFactory(context.factory, target);
    std::wstring text = node ? GetBuiltNodeText(*node) : std::wstring();
    if (text.empty()) {
        return;
    }
    if (const std::wstring label = GetAriaLabelledByText(region); !label.empty()) {
        text.insert(0, label + L'\n');
    }
    const Bstr politenessText(L"aria-live:" + std::wstring(politeness) + L';');
    context.listener->OnLiveRegionChanged(node, context.window, 0, 0, politenessText, Bstr(text));
}

}  // namespace

void LiveRegionChanges::Add(IHTMLElement* changed) {
    auto region = FindLiveRegionElement(changed);
    if (!region || EqualsIgnoreCase(region->politeness, L"off")) {
        return;
    }
    const auto known = std::ranges::find_if(
        regions_, [&](const Region& candidate) { return IsSameObject(candidate.element, region->element); });
    if (known == regions_.end()) {
        regions_.push_back({std::move(region->element), std::move(region->politeness), changed});
    } else if (auto both = CommonAncestorOrSelf(known->changed, changed)) {
        known->changed = std::move(both);
    }
}

void LiveRegionChanges::Announce(const LiveRegionContext& context) {
    for (const Region& region : std::exchange(regions_, {})) {
        if (!context.factory || !context.listener) {
            return;
        }
        RaiseLiveRegionEvent(context, region.element, region.politeness, region.changed);
    }
}

void OnLiveRegionChange(const LiveRegionContext& context, IHTMLElement* changed) {
    LiveRegionChanges changes;
    changes.Add(changed);
    changes.Announce(context);
}

}  // namespace qzdom

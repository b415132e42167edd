#include "node/events/live_region.h"

#include "dom/attributes.h"
#include "dom/name_sources.h"
#include "dom/visibility.h"
#include "node/events/element_nodes.h"
#include "node/events/refresh_target.h"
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

/// The nearest element, the changed one included, whose role is "alert" or "alertdialog".
ComPtr<IHTMLElement> FindAlert(IHTMLElement* changed) {
    for (ComPtr<IHTMLElement> element = changed; element; element = ParentOf(element)) {
        if (ReadAttribute(element, L"role").StringOrEmpty().starts_with(L"alert")) {
            return element;
        }
    }
    return nullptr;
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

/// An element's text as the page shows it now, and as the tree still shows it.
struct ElementTexts {
    ComPtr<IQZDomNode> node;
    std::wstring now;
    std::optional<std::wstring> before;  ///< Nothing when the tree has no node for the element.
};

ElementTexts ReadTexts(const LiveRegionContext& context, IHTMLElement* element) {
    ElementTexts texts{CreateElementNodeViaFactory(context.factory, element)};
    if (!texts.node) {
        return texts;
    }
    texts.now = GetBuiltNodeText(*texts.node);
    const uint32_t key = texts.node->GetElementKey();
    if (IQZDomNode* const old = key != 0 && context.tree ? context.tree->FindByElementKey(key) : nullptr) {
        texts.before = ShownTextOf(*old);
    }
    return texts;
}

/// The document's own node counts as hidden, and is not asked.
bool IsShownInTree(IQZDomNode& node) {
    for (IQZDomNode* level = &node; level->GetParent(); level = level->GetParent()) {
        if (level->IsHidden()) {
            return false;
        }
    }
    return true;
}

/// The lengths of what two texts have in common at their start, and then at their end.
std::pair<size_t, size_t> CommonEnds(std::wstring_view a, std::wstring_view b) {
    const size_t most = std::min(a.size(), b.size());
    size_t start = 0;
    while (start < most && a[start] == b[start]) {
        ++start;
    }
    size_t end = 0;
    while (end < most - start && a[a.size() - 1 - end] == b[b.size() - 1 - end]) {
        ++end;
    }
    return {start, end};
}

/// A region's text, or an element's, without white space: a joined text puts a space beside an element that gains
/// text, so only the rest tells what changed.
using CondensedText = std::wstring;

/// Whether a region's text went from before to now by the change of one element's text alone, so that announcing the
/// element tells all that changed. What the element said before is known where the tree is as old as the region's text.
bool ChangeLiesWithin(const CondensedText& before, const CondensedText& now,
                      const std::optional<CondensedText>& elementBefore, const CondensedText& elementNow) {
    if (elementNow.size() > now.size() || now.size() - elementNow.size() > before.size() ||
        (elementBefore && now.size() - elementNow.size() != before.size() - elementBefore->size())) {
        return false;
    }
    // The element starts within what is unchanged at the start, and ends within what is unchanged at the end; where
    // the text repeats itself there are several such places, of which a few are tried.
    constexpr size_t kMostPlacesTried = 64;
    const auto [start, end] = CommonEnds(before, now);
    const size_t first = now.size() - std::min(now.size(), end + elementNow.size());
    const size_t last = std::min(start, now.size() - elementNow.size());
    const std::wstring_view nowView(now);
    const std::wstring_view beforeView(before);
    for (size_t place = first; place <= last && place < first + kMostPlacesTried; ++place) {
        if (nowView.substr(place, elementNow.size()) == elementNow &&
            (!elementBefore || beforeView.substr(place, elementBefore->size()) == *elementBefore)) {
            return true;
        }
    }
    return false;
}

/// Whether the change only took text away, which is not announced.
bool OnlyRemoved(const CondensedText& before, const CondensedText& now) {
    const auto [start, end] = CommonEnds(before, now);
    return now.size() < before.size() && start + end >= now.size();
}

void Send(const LiveRegionContext& context, IHTMLElement* region, std::wstring_view politeness, IQZDomNode& node,
          std::wstring text) {
    // Text of white space alone says nothing.
    if (CopyWithoutWhitespace(text).empty()) {
        return;
    }
    if (const std::wstring label = GetAriaLabelledByText(region); !label.empty()) {
        text.insert(0, label + L'\n');
    }
    const Bstr politenessText(L"aria-live:" + std::wstring(politeness) + L';');
    context.listener->OnLiveRegionChanged(&node, context.window, 0, 0, politenessText, Bstr(text));
}

/// Without what the region's text was, the changed element is all that can be told.
void RaiseForElement(const LiveRegionContext& context, IHTMLElement* region, std::wstring_view politeness,
                     IHTMLElement* target) {
    if (!IsShownThroughAncestors(target)) {
        return;
    }
    if (const auto node = CreateElementNodeViaFactory(context.factory, target)) {
        std::wstring text = GetBuiltNodeText(*node);
        Send(context, region, politeness, *node, std::move(text));
    }
}

/// Told once it shows with text, and again when its text grows. Whether it was told.
bool AnnounceAlertElement(const LiveRegionContext& context, IHTMLElement* element) {
    constexpr int32_t kAlertKind = 1;
    if (!context.listener || !IsShownThroughAncestors(element)) {
        return false;
    }
    // What the alert holds but hides is not read: its text is the one its node shows, where it has a node.
    const auto node = CreateElementNodeViaFactory(context.factory, element);
    const std::wstring text = node ? GetBuiltNodeText(*node) : ReadString(element, &IHTMLElement::get_innerText);
    if (CopyWithoutWhitespace(text).empty()) {
        return false;
    }
    // An alert is told when it shows with text, or gets more: a change beside it, or one that only took text away,
    // does not read it again.
    const uint32_t key = node ? node->GetElementKey() : 0;
    const ComPtr<IQZDomNode> old = key != 0 && context.tree ? context.tree->FindByElementKey(key) : nullptr;
    if (old && IsShownInTree(*old)) {
        const CondensedText before = CopyWithoutWhitespace(ShownTextOf(*old));
        const CondensedText now = CopyWithoutWhitespace(text);
        if (before == now || OnlyRemoved(before, now)) {
            return false;
        }
    }
    context.listener->OnAlert(context.window, Bstr(text), kAlertKind);
    return true;
}

}  // namespace

void LiveRegionChanges::Add(IHTMLElement* changed) {
    if (auto alert = FindAlert(changed); alert && std::ranges::none_of(alerts_, [&](const ComPtr<IHTMLElement>& known) {
                                             return IsSameObject(known, alert);
                                         })) {
        alerts_.push_back(std::move(alert));
    }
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
    std::vector<ComPtr<IHTMLElement>> told;
    for (ComPtr<IHTMLElement>& alert : std::exchange(alerts_, {})) {
        if (LiesWhereTheTreeShowsContent(context.tree, alert) && AnnounceAlertElement(context, alert)) {
            told.push_back(std::move(alert));
        }
    }
    for (const Region& region : std::exchange(regions_, {})) {
        if (!context.factory || !context.listener) {
            return;
        }
        // An alert that was read holds the change already.
        const bool heard = std::ranges::any_of(told, [&](const ComPtr<IHTMLElement>& alert) {
            return IsSameObject(CommonAncestorOrSelf(alert, region.changed), alert);
        });
        if (!heard && LiesWhereTheTreeShowsContent(context.tree, region.changed)) {
            Raise(context, region);
        }
    }
}

void LiveRegionChanges::Raise(const LiveRegionContext& context, const Region& region) {
    const bool atomic = IsAriaAtomic(region.element);
    IHTMLElement* const target = atomic ? region.element.Get() : region.changed.Get();
    // Without what the region said before, the change is told only where it shows, even in an atomic region.
    const auto raiseWithoutComparing = [&] {
        if (IsShownThroughAncestors(region.changed)) {
            RaiseForElement(context, region.element, region.politeness, target);
        }
    };
    if (!context.tree) {
        raiseWithoutComparing();
        return;
    }
    ElementTexts whole = ReadTexts(context, region.element);
    const std::optional<std::wstring> seen = LastSeenText(region.element, whole.before);
    const std::optional<std::wstring> before = seen ? seen : whole.before;
    if (!before) {
        // The tree has not seen the region: nothing tells what the change added.
        raiseWithoutComparing();
        return;
    }
    RememberText(region.element, whole.before.value_or(L""), whole.now);
    const CondensedText condensedBefore = CopyWithoutWhitespace(*before);
    const CondensedText condensedNow = CopyWithoutWhitespace(whole.now);
    // A change that brought no new text, such as that of a state or a style, or a removal, is not told, however the
    // joined texts space their parts.
    if (condensedBefore == condensedNow || OnlyRemoved(condensedBefore, condensedNow) ||
        !IsShownThroughAncestors(region.element)) {
        return;
    }
    // The smallest element around the changes whose text holds all that changed.
    for (ComPtr<IHTMLElement> element = region.changed; !atomic && element && !IsSameObject(element, region.element);
         element = ParentOf(element)) {
        ElementTexts part = ReadTexts(context, element);
        // An element that the tree lacks is new, unless the tree is older than the text compared with.
        const std::optional<CondensedText> partBefore =
            seen ? std::nullopt : std::optional(CopyWithoutWhitespace(part.before.value_or(L"")));
        if (part.node && ChangeLiesWithin(condensedBefore, condensedNow, partBefore, CopyWithoutWhitespace(part.now))) {
            Send(context, region.element, region.politeness, *part.node, std::move(part.now));
            return;
        }
    }
    if (whole.node) {
        Send(context, region.element, region.politeness, *whole.node, std::move(whole.now));
    }
}

std::optional<std::wstring> LiveRegionChanges::LastSeenText(IHTMLElement* region,
                                                            const std::optional<std::wstring>& inTree) const {
    const auto found =
        std::ranges::find_if(seen_, [&](const SeenText& candidate) { return IsSameObject(candidate.region, region); });
    return found != seen_.end() && inTree == found->inTree ? std::optional(found->text) : std::nullopt;
}

void LiveRegionChanges::RememberText(IHTMLElement* region, std::wstring inTree, std::wstring text) {
    constexpr size_t kMostRegions = 8;
    std::erase_if(seen_, [&](const SeenText& candidate) { return IsSameObject(candidate.region, region); });
    seen_.insert(seen_.begin(), {region, std::move(inTree), std::move(text)});
    if (seen_.size() > kMostRegions) {
        seen_.pop_back();
    }
}

bool LiesWhereTheTreeShowsContent(IQZDomNode* tree, IHTMLElement* element) {
    for (ComPtr<IHTMLElement> holder = ParentOf(element); holder; holder = ParentOf(holder)) {
        if (IsOneOfIgnoreCase(TagNameOf(holder), L"IFRAME", L"FRAME")) {
            return false;
        }
        const uint32_t key = tree ? ElementKeyOf(holder) : 0;
        IQZDomNode* const node = key != 0 ? tree->FindByElementKey(key) : nullptr;
        if (node && !node->CanHaveChildren()) {
            return false;
        }
    }
    return true;
}

bool IsInAlert(IHTMLElement* element) {
    return FindAlert(element) != nullptr;
}

bool IsInLiveRegion(IHTMLElement* element) {
    const auto region = FindLiveRegionElement(element);
    return region && !EqualsIgnoreCase(region->politeness, L"off");
}

void OnLiveRegionChange(const LiveRegionContext& context, IHTMLElement* changed) {
    LiveRegionChanges changes;
    changes.Add(changed);
    changes.Announce(context);
}

}  // namespace qzdom

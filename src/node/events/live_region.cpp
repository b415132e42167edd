#include "node/events/live_region.h"

#include "dom/attributes.h"
#include "dom/elements.h"
#include "dom/name_sources.h"
#include "dom/visibility.h"
#include "node/events/element_nodes.h"
#include "node/events/refresh_target.h"
#include "node/node.h"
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

/// A node made to read a change, with all that it holds, hears no more of the page: the host may edit the page while it
/// hears of the change, and the tree's own nodes tell of that edit.
void StopHearingThePage(IQZDomNode& reader) noexcept {
    if (IsOwnNode(&reader)) {
        static_cast<CQZDomNode&>(reader).StopHearingThePage();
    }
    for (uint64_t index = 0; IQZDomNode* const child = reader.GetChild(index); ++index) {
        StopHearingThePage(*child);
    }
}

std::wstring GetBuiltNodeText(IQZDomNode& node) {
    node.BuildChildren();
    StopHearingThePage(node);
    return ShownTextOf(node);
}

/// What the tree shows of a node. A node can be hidden itself and still show what it holds, as the document's own node
/// does, which stands for its BODY, and as a region without a name does: such a node says nothing of its own, and what
/// it shows is what its children show.
std::wstring TreeTextOf(IQZDomNode& node) {
    if (!node.IsHiddenOrSuppressed() || !node.GetChild(0)) {
        return ShownTextOf(node);
    }
    std::wstring text;
    for (uint64_t index = 0; IQZDomNode* const child = node.GetChild(index); ++index) {
        const std::wstring part = TreeTextOf(*child);
        if (!text.empty() && !part.empty() && !IsWhitespace(text.back()) && !IsWhitespace(part.front())) {
            text += L' ';
        }
        text += part;
    }
    return text;
}

/// Where the shown text of each run of the node starts and ends in its joined text without white space. The runs are
/// found in order; one that the joined text does not hold there marks nothing.
std::vector<size_t> RunEdgesOf(IQZDomNode& node, std::wstring_view condensed) {
    std::vector<size_t> edges;
    size_t at = 0;
    const auto visit = [&](const auto& self, IQZDomNode& level) -> void {
        if (level.GetChild(0)) {
            for (uint64_t index = 0; IQZDomNode* const child = level.GetChild(index); ++index) {
                self(self, *child);
            }
            return;
        }
        const std::wstring run = CopyWithoutWhitespace(ShownTextOf(level));
        const size_t found = run.empty() ? std::wstring_view::npos : condensed.find(run, at);
        if (found != std::wstring_view::npos) {
            at = found + run.size();
            edges.insert(edges.end(), {found, at});
        }
    };
    visit(visit, node);
    return edges;
}

/// What the tree shows of a node, with where its runs start and end.
LiveRegionChanges::TreeText ReadTreeText(uint32_t key, IQZDomNode* node) {
    if (!node) {
        return {key, std::nullopt};
    }
    std::wstring text = TreeTextOf(*node);
    std::vector<size_t> edges = RunEdgesOf(*node, CopyWithoutWhitespace(text));
    return {key, std::move(text), std::move(edges)};
}

bool ShowsNoText(IQZDomNode& node) {
    return CopyWithoutWhitespace(TreeTextOf(node)).empty();
}

/// Whether what the node shows is heard, in the tree, as the name of a choice around it instead.
bool IsSpokenForByAChoice(IQZDomNode& node) {
    return FindUpward(node.GetParent(), [](IQZDomNode& above) {
               return NameReadInPlaceOfContent(above, false, true).has_value();
           }) != nullptr;
}

/// The node that the host's refresh will build anew for a change at the node: the topmost one above it, or itself,
/// that the sinks marked; the node itself where none is.
IQZDomNode& RefreshedWith(IQZDomNode& node) noexcept {
    IQZDomNode* target = &node;
    for (IQZDomNode* ancestor = &node; ancestor; ancestor = ancestor->GetParent()) {
        // The root is not dirty while it has a request of its own.
        const bool isRoot = ancestor->GetParent() == nullptr;
        if (ancestor->GetRefreshRequest() != 0 && (isRoot || ancestor->IsDirty())) {
            target = ancestor;
        }
    }
    return *target;
}

/// The element keys of the topmost marked nodes below the node.
void CollectMarkedBelow(IQZDomNode& node, std::vector<uint32_t>& marked) {
    for (uint64_t index = 0; IQZDomNode* const child = node.GetChild(index); ++index) {
        if (child->GetRefreshRequest() != 0) {
            marked.push_back(child->GetElementKey());
        } else {
            CollectMarkedBelow(*child, marked);
        }
    }
}

/// The node of the element, or where the tree has none, that of its nearest ancestor that has one.
ComPtr<IQZDomNode> NearestNodeAround(IQZDomNode& tree, IHTMLElement* element) {
    for (ComPtr<IHTMLElement> holder = element; holder; holder = ParentOf(holder)) {
        if (const uint32_t key = ElementKeyOf(holder); key != 0) {
            if (IQZDomNode* const node = tree.FindByElementKey(key)) {
                return node;
            }
        }
    }
    return nullptr;
}

/// The child of the root's own element that holds the element, null where the element is not inside one.
ComPtr<IHTMLElement> ChildOfRootHolding(IQZDomNode& root, IHTMLElement* element) {
    const uint32_t rootKey = root.GetElementKey();
    for (ComPtr<IHTMLElement> holder = element; holder && rootKey != 0;) {
        auto parent = ParentOf(holder);
        if (parent && ElementKeyOf(parent) == rootKey) {
            return holder;
        }
        holder = std::move(parent);
    }
    return nullptr;
}

/// Whether a node of the subtree owns others through "aria-owns", which may lie anywhere on the page.
bool HoldsOwner(IQZDomNode& node) noexcept {
    if (HasAny(node.GetAriaRelationFlags(), AriaRelationFlags::Owns)) {
        return true;
    }
    for (uint64_t index = 0; IQZDomNode* const child = node.GetChild(index); ++index) {
        if (HoldsOwner(*child)) {
            return true;
        }
    }
    return false;
}

/// Whether the root's walk of one part could read it otherwise than the walk of the whole page: where tags nested
/// wrongly before it leave an element open that takes in what follows, or where the tree already holds the part
/// somewhere else than among the root's children.
bool PartMayStandElsewhere(IQZDomNode& root, IHTMLElement* part) noexcept {
    for (uint64_t index = 0; IQZDomNode* const child = root.GetChild(index); ++index) {
        if (IsOwnNode(child) && static_cast<CQZDomNode*>(child)->RefreshReachesParent()) {
            return true;
        }
    }
    IQZDomNode* const node = root.FindByElementKey(ElementKeyOf(part));
    return node && node->GetParent() != &root;
}

/// A copy of a node to be built anew, which reads what its parents hide, and the one part of the page that it holds
/// where it holds only that. A copy of the root, which stands for the whole page, holds only what the root's walk makes
/// of the root's child that holds the element: that is all the element can show, and a page that adds to its BODY at
/// each message of a chat is not built again at each. Where that child gives the element no node, as where wrongly
/// nested tags give its content to nodes after it, where it may stand elsewhere, or where the page holds an owner,
/// whose claims reach the rest of the page, the whole page is copied; a part's copy has its children built already.
struct CopyToReadResult {
    ComPtr<IQZDomNode> copy;
    ComPtr<IHTMLElement> part;
};

CopyToReadResult CopyToRead(IQZDomNode& original, IHTMLElement* element) {
    // An owner anywhere in the tree may have taken what the part holds, or may take it.
    if (!original.GetParent() && IsOwnNode(&original) && !HoldsOwner(original)) {
        if (auto part = ChildOfRootHolding(original, element); part && !PartMayStandElsewhere(original, part.Get())) {
            auto copy = static_cast<CQZDomNode&>(original).CopyWithOnePart(part.Get());
            if (copy && copy->FindByElementKey(ElementKeyOf(element)) && !HoldsOwner(*copy)) {
                return {std::move(copy), std::move(part)};
            }
        }
    }
    return {ComPtr<IQZDomNode>::Adopt(original.Clone()), nullptr};
}

/// What the tree showed of the one part of the page that a copy of the root holds: that of the part's node, nothing
/// known where the tree has none for it.
LiveRegionChanges::TreeText ShownOfPart(IQZDomNode& root, IHTMLElement* part) {
    const uint32_t key = ElementKeyOf(part);
    return key != 0 ? ReadTreeText(key, root.FindByElementKey(key)) : LiveRegionChanges::TreeText{};
}

/// What the tree showed of a few elements before a change, and what it will show once the host has refreshed what the
/// sinks marked, so that a region's text before and after is read the same way: as the tree joins the texts of its
/// nodes, without what an ancestor hides, and with what wrongly nested tags give to other nodes. The host's tree is
/// left as the sinks left it: what it will show is read from copies that stand beside it, each built by its own walk
/// of what the refresh will build anew, so that they read what their parents hide. Without a tree, nothing is known
/// before and nothing is found after.
class TreeReading {
public:
    TreeReading(IQZDomNode* tree, std::vector<LiveRegionChanges::TreeText> before) noexcept
        : root_(tree ? tree->GetRoot() : nullptr), before_(std::move(before)) {}

    /// What the tree showed of the element, nothing where it had no node for it. A node that the tree hides, through
    /// itself or what holds it, shows no text.
    std::optional<std::wstring> Before(IHTMLElement* element) const {
        const auto* const known = Known(element);
        return known ? known->text : std::nullopt;
    }

    /// Where the runs of what the tree showed of the element started and ended.
    std::vector<size_t> RunEdgesBefore(IHTMLElement* element) const {
        const auto* const known = Known(element);
        return known ? known->runEdges : std::vector<size_t>();
    }

    /// Whether what the tree showed of the element was taken from what was told, since the tree still showed what came
    /// before it.
    bool WasTold(IHTMLElement* element) const {
        const auto* const known = Known(element);
        return known && known->told;
    }

    /// The element's node as the tree will show it after the host's refresh, null where it will have none. A copy is
    /// built for the node of the element, or where the tree has none, for that of its nearest ancestor that has one;
    /// where the sinks marked a node above, as a change inside wrongly nested tags does, the copy is of that node.
    /// Held, since reading a node may call the browser, whose events reach a host that may refresh the tree.
    ComPtr<IQZDomNode> NodeNow(IHTMLElement* element) {
        const uint32_t key = ElementKeyOf(element);
        if (!root_ || key == 0) {
            return nullptr;
        }
        if (const Copy* const copy = CopyHolding(key)) {
            return copy->node->FindByElementKey(key);
        }
        const ComPtr<IQZDomNode> anchor = NearestNodeAround(*root_, element);
        if (!anchor) {
            return nullptr;
        }
        // Where the refresh of a node would go on to its parent, the parent's walk decides what the node shows, so the
        // copy is of the parent.
        ComPtr<IQZDomNode> copy;
        LiveRegionChanges::TreeText shownBefore;
        bool partial = false;
        for (IQZDomNode* original = &RefreshedWith(*anchor); original; original = original->GetParent()) {
            CopyToReadResult read = CopyToRead(*original, element);
            copy = std::move(read.copy);
            partial = read.part != nullptr;
            shownBefore =
                partial ? ShownOfPart(*original, read.part.Get()) : ReadTreeText(original->GetElementKey(), original);
            // A copy of the root has no parent to take the factory's options from.
            if (copy && !copy->GetParent()) {
                copy->SetFactory(original->GetFactory());
            }
            if (!copy || (!partial && FAILED(copy->BuildChildren()))) {
                return nullptr;
            }
            if (!IsOwnNode(copy.Get()) || !static_cast<CQZDomNode*>(copy.Get())->RefreshReachesParent()) {
                break;
            }
        }
        if (!copy) {
            return nullptr;
        }
        StopHearingThePage(*copy);
        copies_.push_back({copy, std::move(shownBefore), partial});
        return copy->FindByElementKey(key);
    }

    /// What the tree showed, and will show after the host's refresh, of all that the refresh builds anew around the
    /// element's node; nothing where no copy was made for it.
    std::optional<std::pair<LiveRegionChanges::TreeText, std::wstring>> RebuiltTexts(IHTMLElement* element) const {
        const Copy* const copy = CopyHolding(ElementKeyOf(element));
        if (!copy || !copy->shownBefore.text) {
            return std::nullopt;
        }
        return std::pair(copy->shownBefore, TreeTextOf(*copy->node));
    }

    IQZDomNode* Tree() const noexcept { return root_.Get(); }

private:
    ComPtr<IQZDomNode> root_;
    std::vector<LiveRegionChanges::TreeText> before_;
    struct Copy {
        ComPtr<IQZDomNode> node;
        /// What the tree showed of the node that the copy is made of, or of the one part of the page that it holds.
        LiveRegionChanges::TreeText shownBefore;
        /// Whether the copy of the root holds only one part of the page, which it has walked already.
        bool partial = false;
    };

    const LiveRegionChanges::TreeText* Known(IHTMLElement* element) const {
        const uint32_t key = ElementKeyOf(element);
        const auto found = std::ranges::find_if(before_, [&](const auto& known) { return known.key == key; });
        return found != before_.end() ? &*found : nullptr;
    }

    /// A copy of part of the page shows only that part as its own.
    const Copy* CopyHolding(uint32_t key) const noexcept {
        const auto found = std::ranges::find_if(copies_, [&](const Copy& copy) {
            IQZDomNode* const node = key != 0 ? copy.node->FindByElementKey(key) : nullptr;
            return node && !(copy.partial && node == copy.node);
        });
        return found != copies_.end() ? &*found : nullptr;
    }

    /// Released with the reading, which takes their sinks with them.
    std::vector<Copy> copies_;
};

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
/// element tells all that changed.
bool ChangeLiesWithin(const CondensedText& before, const CondensedText& now, const CondensedText& elementBefore,
                      const CondensedText& elementNow) {
    if (elementNow.size() > now.size() || elementBefore.size() > before.size() ||
        now.size() - elementNow.size() != before.size() - elementBefore.size()) {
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
            beforeView.substr(place, elementBefore.size()) == elementBefore) {
            return true;
        }
    }
    return false;
}

/// Where the words of a text start and end, by the places of its text without white space: at both ends, and wherever
/// white space stood between two characters.
std::vector<bool> WordEdges(std::wstring_view text) {
    std::vector<bool> edges{true};
    bool spaceBefore = false;
    for (const wchar_t c : text) {
        if (IsWhitespace(c)) {
            spaceBefore = true;
            continue;
        }
        edges.push_back(false);
        if (spaceBefore) {
            edges[edges.size() - 2] = true;
        }
        spaceBefore = false;
    }
    edges.back() = true;
    return edges;
}

/// Whether the change only took whole words or runs away, which is not announced. A replacement may keep the old
/// text's start and end, as "Items: 12" does when it becomes "Items: 2": what it took then begins or ends inside a word
/// and inside a run.
bool OnlyRemoved(std::wstring_view before, const std::vector<size_t>& runEdges, const CondensedText& condensedBefore,
                 const CondensedText& now) {
    if (now.size() >= condensedBefore.size()) {
        return false;
    }
    const size_t removed = condensedBefore.size() - now.size();
    size_t start = 0;
    while (start < now.size() && condensedBefore[start] == now[start]) {
        ++start;
    }
    size_t end = 0;
    while (end < now.size() && condensedBefore[condensedBefore.size() - 1 - end] == now[now.size() - 1 - end]) {
        ++end;
    }
    // What was taken may lie anywhere between what both texts share at their start and at their end.
    std::vector<bool> edges = WordEdges(before);
    for (const size_t edge : runEdges) {
        if (edge < edges.size()) {
            edges[edge] = true;
        }
    }
    for (size_t place = now.size() - std::min(end, now.size()); place <= start; ++place) {
        if (edges[place] && edges[place + removed]) {
            return true;
        }
    }
    return false;
}

/// Whether all that the host's refresh builds anew around the element shows no text that the tree did not show: where
/// tags are nested wrongly, a removal can hand a region content that the page held all along, which is no news. Where
/// what the element showed was taken from what was told, the tree lags behind it and cannot tell.
bool ShowsNothingNew(const TreeReading& reading, IHTMLElement* element) {
    const auto texts = reading.WasTold(element) ? std::nullopt : reading.RebuiltTexts(element);
    if (!texts) {
        return false;
    }
    const std::wstring& shownBefore = texts->first.text.value();
    const CondensedText before = CopyWithoutWhitespace(shownBefore);
    const CondensedText now = CopyWithoutWhitespace(texts->second);
    return before == now || OnlyRemoved(shownBefore, texts->first.runEdges, before, now);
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
bool AnnounceAlertElement(const LiveRegionContext& context, TreeReading& reading, IHTMLElement* element) {
    constexpr int32_t kAlertKind = 1;
    if (!context.listener || !IsShownThroughAncestors(element)) {
        return false;
    }
    // What the alert holds but hides is not read: its text is the one its node shows.
    const ComPtr<IQZDomNode> inTree = reading.NodeNow(element);
    if (inTree && !context.treeFollowsEveryChange && ShowsNoText(*inTree)) {
        return false;
    }
    const bool readInTree = inTree && context.treeFollowsEveryChange;
    const auto built = readInTree ? nullptr : CreateElementNodeViaFactory(context.factory, element);
    const std::wstring text = readInTree ? TreeTextOf(*inTree)
                              : built    ? GetBuiltNodeText(*built)
                                         : ReadString(element, &IHTMLElement::get_innerText);
    if (CopyWithoutWhitespace(text).empty()) {
        return false;
    }
    // An alert is told when it shows with text, or gets more: a change beside it, or one that only took text away,
    // does not read it again.
    if (const std::optional<std::wstring> before =
            context.treeFollowsEveryChange ? reading.Before(element) : std::nullopt) {
        const CondensedText condensedBefore = CopyWithoutWhitespace(*before);
        const CondensedText now = CopyWithoutWhitespace(text);
        if (condensedBefore == now || OnlyRemoved(*before, reading.RunEdgesBefore(element), condensedBefore, now)) {
            return false;
        }
    }
    context.listener->OnAlert(context.window, Bstr(text), kAlertKind);
    return true;
}

/// Reads the change as the tree shows the region before and after it, and tells the smallest element around the change
/// whose text holds all that changed, or the whole region where it is atomic.
void RaiseLiveRegion(const LiveRegionContext& context, TreeReading& reading, IHTMLElement* region,
                     std::wstring_view politeness, IHTMLElement* changed) {
    const bool atomic = IsAriaAtomic(region);
    IHTMLElement* const target = atomic ? region : changed;
    const ComPtr<IQZDomNode> regionNow = reading.NodeNow(region);
    const std::optional<std::wstring> before = context.treeFollowsEveryChange ? reading.Before(region) : std::nullopt;
    if (!context.treeFollowsEveryChange) {
        // The element built on its own does not know what hides it in the tree, such as an ARIA tree around it.
        const ComPtr<IQZDomNode> targetNow = regionNow ? reading.NodeNow(target) : nullptr;
        if (!(regionNow && ShowsNoText(*regionNow)) &&
            !(targetNow && (ShowsNoText(*targetNow) || IsSpokenForByAChoice(*targetNow))) &&
            IsShownThroughAncestors(changed)) {
            RaiseForElement(context, region, politeness, target);
        }
        return;
    }
    if (!regionNow || !before) {
        // Nothing tells what the change added, so the changed element is told where it shows, even in an atomic region.
        const ComPtr<IQZDomNode> targetNow = regionNow ? reading.NodeNow(target) : nullptr;
        if (targetNow || regionNow) {
            IQZDomNode& told = targetNow ? *targetNow : *regionNow;
            Send(context, region, politeness, told, TreeTextOf(told));
        } else if (IsShownThroughAncestors(changed)) {
            RaiseForElement(context, region, politeness, target);
        }
        return;
    }
    std::wstring now = TreeTextOf(*regionNow);
    const CondensedText condensedBefore = CopyWithoutWhitespace(*before);
    const CondensedText condensedNow = CopyWithoutWhitespace(now);
    // A change that brought no new text, such as that of a state or a style, or a removal, is not told, however the
    // joined texts space their parts.
    if (condensedBefore == condensedNow ||
        OnlyRemoved(*before, reading.RunEdgesBefore(region), condensedBefore, condensedNow) ||
        ShowsNothingNew(reading, region)) {
        return;
    }
    for (ComPtr<IHTMLElement> element = changed; !atomic && element && !IsSameObject(element, region);
         element = ParentOf(element)) {
        // An element that the tree gives no node of its own, such as a bold run, is read apart from the tree; the
        // region's texts then tell whether what it shows is what changed.
        const ComPtr<IQZDomNode> inTree = reading.NodeNow(element);
        const ComPtr<IQZDomNode> part = inTree ? inTree : CreateElementNodeViaFactory(context.factory, element);
        if (!part) {
            continue;
        }
        std::wstring partNow = inTree ? TreeTextOf(*part) : GetBuiltNodeText(*part);
        // An element that the tree lacked is new.
        const CondensedText partBefore = CopyWithoutWhitespace(reading.Before(element).value_or(L""));
        if (ChangeLiesWithin(condensedBefore, condensedNow, partBefore, CopyWithoutWhitespace(partNow))) {
            Send(context, region, politeness, *part, std::move(partNow));
            return;
        }
    }
    Send(context, region, politeness, *regionNow, std::move(now));
}

/// The outermost alerts and the outermost live regions that an element holds, in the page's order, without the alerts
/// where the element lies in one already, nor the regions where it lies in a region. A region switched off is none.
/// With `firstOnly`, the search ends at the first found.
LiveRegionChanges::Inside AlertsAndRegionsInside(IHTMLElement* element, bool skipAlerts, bool skipRegions,
                                                 bool firstOnly = false) {
    LiveRegionChanges::Inside inside;
    const auto all = QueryAs<IHTMLElementCollection>(ReadObject(element, &IHTMLElement::get_all));
    const LONG count = all ? LengthOf(all).value_or(0) : 0;
    const auto within = [](const std::vector<ComPtr<IHTMLElement>>& outer, IHTMLElement* held) {
        return std::ranges::any_of(outer, [&](const ComPtr<IHTMLElement>& one) { return ContainsElement(one, held); });
    };
    for (LONG index = 0; index < count; ++index) {
        const auto held = QueryAs<IHTMLElement>(ItemAt(all, index));
        if (!held) {
            continue;
        }
        if (!skipAlerts && ReadAttribute(held, L"role").StringOrEmpty().starts_with(L"alert") &&
            !within(inside.alerts, held)) {
            inside.alerts.push_back(held);
        }
        const Variant live = ReadAttribute(held, L"aria-live");
        if (const auto politeness = live.AsString();
            politeness && !skipRegions && !EqualsIgnoreCase(*politeness, L"off") && !within(inside.regions, held)) {
            inside.regions.push_back(held);
        }
        if (firstOnly && !(inside.alerts.empty() && inside.regions.empty())) {
            break;
        }
    }
    return inside;
}

}  // namespace

void LiveRegionChanges::Add(IHTMLElement* changed, IQZDomNode* given, bool mayBeNew) {
    // The browser is asked below, and its events reach a host that may let go of the tree.
    const ComPtr<IQZDomNode> tree = given ? given->GetRoot() : nullptr;
    auto alert = FindAlert(changed);
    const bool inAlert = alert != nullptr;
    if (alert) {
        AddAlert(tree, std::move(alert));
    }
    auto region = FindLiveRegionElement(changed);
    const bool inRegion = region && !EqualsIgnoreCase(region->politeness, L"off");
    if (inRegion) {
        AddRegion(tree, std::move(region->element), std::move(region->politeness), changed);
    }
    // A script adds a block that holds the alert or the region more often than the alert itself: an element that the
    // tree has no node for came with all that it holds. What lies inside an alert or a region is part of it: the region
    // tells the new block whole, and with it an alert that the block holds, which is not told again.
    if (!mayBeNew || (tree && tree->FindByElementKey(ElementKeyOf(changed)))) {
        return;
    }
    const Inside inside = AlertsAndRegionsInside(changed, inAlert || inRegion, region.has_value());
    for (const ComPtr<IHTMLElement>& held : inside.alerts) {
        AddAlert(tree, held);
    }
    for (const ComPtr<IHTMLElement>& held : inside.regions) {
        AddRegion(tree, held, std::wstring(ReadAttribute(held, L"aria-live").StringOrEmpty()), held);
    }
}

void LiveRegionChanges::AddAlert(IQZDomNode* tree, ComPtr<IHTMLElement> alert) {
    if (std::ranges::none_of(alerts_, [&](const ComPtr<IHTMLElement>& known) { return IsSameObject(known, alert); })) {
        Remember(tree, alert);
        alerts_.push_back(std::move(alert));
    }
}

void LiveRegionChanges::AddRegion(IQZDomNode* tree, ComPtr<IHTMLElement> region, std::wstring politeness,
                                  IHTMLElement* changed) {
    for (ComPtr<IHTMLElement> element = changed; element; element = ParentOf(element)) {
        Remember(tree, element);
        if (IsSameObject(element, region)) {
            break;
        }
    }
    const auto known = std::ranges::find_if(
        regions_, [&](const Region& candidate) { return IsSameObject(candidate.element, region); });
    if (known == regions_.end()) {
        regions_.push_back({std::move(region), std::move(politeness), changed});
    } else if (auto both = CommonAncestorOrSelf(known->changed, changed)) {
        known->changed = std::move(both);
    }
}

void LiveRegionChanges::Remember(IQZDomNode* tree, IHTMLElement* element) {
    const uint32_t key = ElementKeyOf(element);
    if (!tree || key == 0 || std::ranges::any_of(before_, [&](const TreeText& known) { return known.key == key; })) {
        return;
    }
    // Until the host refreshes what the sinks marked for the changes already told, the tree shows what came before
    // them, and what was read for them is the later text.
    const auto told = std::ranges::find_if(told_, [&](const Told& known) { return known.read.key == key; });
    if (told != told_.end() && !told->marks.empty() && std::ranges::all_of(told->marks, [&](uint32_t mark) {
            IQZDomNode* const marked = tree->FindByElementKey(mark);
            return marked && marked->GetRefreshRequest() != 0;
        })) {
        before_.push_back(told->read);
        before_.back().told = true;
        return;
    }
    const ComPtr<IQZDomNode> node = tree->FindByElementKey(key);
    before_.push_back(ReadTreeText(key, node.Get()));
}

void LiveRegionChanges::RememberAsTold(IQZDomNode* tree, IHTMLElement* element, TreeText read) {
    constexpr size_t kMostRemembered = 32;
    std::erase_if(told_, [&](const Told& known) { return known.read.key == read.key; });
    if (told_.size() >= kMostRemembered) {
        told_.erase(told_.begin());
    }
    // The marks that the tree's refresh will clear, after which the tree shows what was read.
    std::vector<uint32_t> marks;
    if (const ComPtr<IQZDomNode> anchor = tree ? NearestNodeAround(*tree, element) : nullptr) {
        if (IQZDomNode& refreshed = RefreshedWith(*anchor); refreshed.GetRefreshRequest() != 0) {
            marks.push_back(refreshed.GetElementKey());
        } else {
            CollectMarkedBelow(*anchor, marks);
        }
    }
    told_.push_back({std::move(read), std::move(marks)});
}

void LiveRegionChanges::Announce(const LiveRegionContext& context) {
    const std::vector<ComPtr<IHTMLElement>> alerts = std::exchange(alerts_, {});
    const std::vector<Region> regions = std::exchange(regions_, {});
    if (alerts.empty() && regions.empty()) {
        before_.clear();
        return;
    }
    TreeReading reading(context.tree, std::exchange(before_, {}));
    const auto readNow = [&](IHTMLElement* element) {
        // An element that the tree will show no node for is remembered too, as one that shows nothing of its own.
        if (const uint32_t key = ElementKeyOf(element); key != 0) {
            const ComPtr<IQZDomNode> node = reading.NodeNow(element);
            RememberAsTold(reading.Tree(), element, ReadTreeText(key, node.Get()));
        }
    };
    for (const ComPtr<IHTMLElement>& alert : alerts) {
        readNow(alert);
    }
    for (const Region& region : regions) {
        for (ComPtr<IHTMLElement> element = region.changed; element; element = ParentOf(element)) {
            readNow(element);
            if (IsSameObject(element, region.element)) {
                break;
            }
        }
    }

    IQZNodeFactory* const lagging = context.treeFollowsEveryChange ? nullptr : context.factory.Get();
    std::vector<ComPtr<IHTMLElement>> told;
    for (const ComPtr<IHTMLElement>& alert : alerts) {
        if (LiesWhereTheTreeShowsContent(reading.Tree(), alert, lagging) &&
            AnnounceAlertElement(context, reading, alert)) {
            told.push_back(alert);
        }
    }
    for (const Region& region : regions) {
        if (!context.factory || !context.listener) {
            return;
        }
        // An alert that was read holds the change already.
        const bool heard = std::ranges::any_of(told, [&](const ComPtr<IHTMLElement>& alert) {
            return IsSameObject(CommonAncestorOrSelf(alert, region.changed), alert);
        });
        if (!heard && LiesWhereTheTreeShowsContent(reading.Tree(), region.changed, lagging)) {
            RaiseLiveRegion(context, reading, region.element, region.politeness, region.changed);
        }
    }
}

bool LiesWhereTheTreeShowsContent(IQZDomNode* tree, IHTMLElement* element, IQZNodeFactory* lagging) {
    for (ComPtr<IHTMLElement> holder = ParentOf(element); holder; holder = ParentOf(holder)) {
        if (IsOneOfIgnoreCase(TagNameOf(holder), L"IFRAME", L"FRAME")) {
            return false;
        }
        const uint32_t key = tree && !lagging ? ElementKeyOf(holder) : 0;
        const ComPtr<IQZDomNode> node = lagging    ? CreateElementNodeViaFactory(lagging, holder)
                                        : key != 0 ? ComPtr<IQZDomNode>(tree->FindByElementKey(key))
                                                   : nullptr;
        if (node && !node->CanHaveChildren()) {
            return false;
        }
    }
    return true;
}

bool IsInAlert(IHTMLElement* element) {
    return FindAlert(element) != nullptr;
}

bool HoldsAlertOrLiveRegion(IHTMLElement* element) {
    const LiveRegionChanges::Inside inside = AlertsAndRegionsInside(element, false, false, true);
    return !inside.alerts.empty() || !inside.regions.empty();
}

bool IsInLiveRegion(IHTMLElement* element) {
    const auto region = FindLiveRegionElement(element);
    return region && !EqualsIgnoreCase(region->politeness, L"off");
}

}  // namespace qzdom

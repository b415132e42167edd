#include "ie_node/node_predicates.h"

#include "dom/frames.h"
#include "node/node_queries.h"
#include "platform/strings.h"

namespace qzdom {
namespace {

/// Whether the node is being built, by its own walk or by one of a node around it.
bool IsBeingWalked(IQZDomNode& node) noexcept {
    for (IQZDomNode* ancestor = &node; ancestor; ancestor = ancestor->GetParent()) {
        if (const CQZDomNodeIE* const content = CQZDomNodeIE::From(ancestor); content && content->IsWalking()) {
            return true;
        }
    }
    return false;
}

/// Whether the way up from the node to the link around it, the link left out, passes a node that stands beside the
/// tree. The link is then the tree's own, which a copy must not change.
bool ReachesLinkFromBesideTree(IQZDomNode& node) noexcept {
    for (IQZDomNode* inner = &node; inner; inner = inner->GetParent()) {
        if (inner != &node && inner->GetRole(true) == RoleCode::Link) {
            return false;
        }
        if (IsOwnNode(inner) && static_cast<CQZDomNode*>(inner)->StandsBesideTree()) {
            return true;
        }
    }
    return false;
}

bool ParentHasCategory(IQZDomNode& node, CategoryFlags categories) noexcept {
    IQZDomNode* const parent = node.GetParent();
    return parent && HasAny(parent->GetCategoryFlags(), categories);
}

std::wstring_view WithoutOuterWhitespace(std::wstring_view text) noexcept {
    while (!text.empty() && IsWhitespace(text.back())) {
        text.remove_suffix(1);
    }
    return {std::ranges::find_if_not(text, IsWhitespace), text.end()};
}

}  // namespace

HiddenState GetParentHiddenState(IQZDomNode& node) noexcept {
    const CQZDomNodeIE* const parent = CQZDomNodeIE::From(node.GetParent());
    return parent ? parent->GetHiddenState() : HiddenState::Shown;
}

bool IsParentHidden(IQZDomNode& node) noexcept {
    return GetParentHiddenState(node) != HiddenState::Shown;
}

bool IsParentControl(IQZDomNode& node) noexcept {
    return ParentHasCategory(node, CategoryFlags::Control);
}

bool IsParentControlOrItemContainer(IQZDomNode& node) noexcept {
    return ParentHasCategory(node, CategoryFlags::Control | CategoryFlags::ItemContainer);
}

bool HasNonContainerLeaf(IQZDomNode& node) noexcept {
    for (uint64_t index = 0; IQZDomNode* const child = node.GetChild(index); ++index) {
        if (HasNonContainerLeaf(*child)) {
            return true;
        }
    }
    return node.GetChildCount() == 0 && !node.IsContainer();
}

/// Whether a frame inside the node shows a document. That document is heard only through its own node, so a node that
/// gave up its children for its name would never learn that the document got content.
bool HoldsFrameDocument(IQZDomNode& node) noexcept {
    for (uint64_t index = 0; IQZDomNode* const child = node.GetChild(index); ++index) {
        if (IsFrameTag(node.GetTagName()) || HoldsFrameDocument(*child)) {
            return true;
        }
    }
    return false;
}

bool IsChoiceWithoutContent(IQZDomNode& node) noexcept {
    return node.IsContainer() &&
           IsOneOf(node.GetRole(true), RoleCode::Button, RoleCode::RadioButton, RoleCode::CheckBox,
                   RoleCode::Reserved22) &&
           !HasNonContainerLeaf(node) && !HoldsFrameDocument(node);
}

bool HasLinkDescendant(IQZDomNode& node) {
    auto criteria = CriteriaForBaseRole(RoleCode::Link);
    return FindFirstDescendant(node, criteria) != nullptr;
}

bool HasImageDescendant(IQZDomNode& node) {
    auto criteria = CriteriaForBaseRole(RoleCode::Image);
    return FindFirstDescendant(node, criteria) != nullptr;
}

bool IsGroupedListView(CQZDomNodeIE& node) {
    if (!Contains(node.GetAttributeValue(L"class"), L"win-listview win-groups")) {
        return false;
    }
    std::wstring role;
    ThrowIfOutOfMemory(node.GetAriaRole(role));
    return role == L"listbox";
}

CQZDomNodeIE& DocumentAround(CQZDomNodeIE& node) noexcept {
    CQZDomNodeIE* document = &node;
    while (document->Kind() != IeNodeKind::Document && CQZDomNodeIE::From(document->GetParent())) {
        document = CQZDomNodeIE::From(document->GetParent());
    }
    return *document;
}

CQZDomNodeIE* FindAriaAncestorOrSelf(IQZDomNode& node) noexcept {
    CQZDomNodeIE* candidate = CQZDomNodeIE::From(&node);
    while (candidate && !candidate->UsesAria()) {
        candidate = CQZDomNodeIE::From(candidate->GetParent());
    }
    return candidate;
}

bool IsAfterInSourceOrder(IQZDomNode& node, IQZDomNode& other) noexcept {
    uint32_t index = 0;
    uint32_t otherIndex = 0;
    return SUCCEEDED(node.GetSourceIndex(&index)) && SUCCEEDED(other.GetSourceIndex(&otherIndex)) &&
           static_cast<int32_t>(index) > static_cast<int32_t>(otherIndex);
}

void AppendPlaceholder(CQZDomNodeIE& node, std::wstring_view text) {
    node.AdoptChild(MakeRef<CQZDomNode>(RoleCode::Text, kPlaceholderTag, text));
}

void SoftenBreakFlags(IQZDomNode& node) noexcept {
    constexpr RoleFlags kHardBefore = RoleFlags::BreakBefore | RoleFlags::BlankLineBefore;
    constexpr RoleFlags kHardAfter = RoleFlags::BreakAfter | RoleFlags::BlankLineAfter;
    const RoleFlags flags = node.GetRoleFlags();
    node.SetRoleFlags(Without(flags, kHardBefore | kHardAfter) |
                      (HasAny(flags, kHardBefore) ? RoleFlags::SoftBreakBefore : RoleFlags::None) |
                      (HasAny(flags, kHardAfter) ? RoleFlags::SoftBreakAfter : RoleFlags::None));
    // Read again alone, it would have its hard breaks back.
    if (CQZDomNodeIE* const content = CQZDomNodeIE::From(&node)) {
        content->RefreshThroughParent();
    }
    SoftenChildBreakFlags(node);
}

void SoftenChildBreakFlags(IQZDomNode& node) noexcept {
    for (uint64_t index = 0; IQZDomNode* const child = node.GetChild(index); ++index) {
        SoftenBreakFlags(*child);
    }
}

void InvalidateEnclosingLink(IQZDomNode& node) noexcept {
    if (!ParentHasCategory(node, CategoryFlags::Link) || ReachesLinkFromBesideTree(node)) {
        return;
    }
    IQZDomNode* link = node.GetParent();
    for (; link; link = link->GetParent()) {
        link->ClearCategoryFlags(CategoryFlags::Link, false);
        if (link->GetRole(true) == RoleCode::Link) {
            link->SetRoleAndTag(RoleCode::None, L"QZ:INVALID A");
            break;
        }
    }
    // A walk below the link, as a refresh makes, found it invalid only now: what the link's own walk made after this
    // point has the category still.
    if (link && !IsBeingWalked(*link)) {
        link->SetRefreshRequest(1);
    }
    // What the link's walk made before this point took the category from a parent that has lost it now: read again
    // alone, it would differ from what that walk gives. So it is read again with the whole link.
    for (IQZDomNode* ancestor = link ? node.GetParent() : nullptr; ancestor; ancestor = ancestor->GetParent()) {
        for (uint64_t index = 0; IQZDomNode* const child = ancestor->GetChild(index); ++index) {
            if (CQZDomNodeIE* const content = CQZDomNodeIE::From(child)) {
                content->RefreshThroughParent();
            }
        }
        CQZDomNodeIE* const content = CQZDomNodeIE::From(ancestor);
        if (ancestor == link || !content) {
            return;
        }
        content->RefreshThroughParent();
    }
}

void RefreshContainersThrough(IQZDomNode& node, const IQZDomNode* ancestor) noexcept {
    for (auto* container = CQZDomNodeIE::From(node.GetParent()); container && container != ancestor;
         container = CQZDomNodeIE::From(container->GetParent())) {
        container->RefreshThroughParent();
    }
}

void RefreshDescendantsThrough(IQZDomNode& node) noexcept {
    for (uint64_t index = 0; IQZDomNode* const child = node.GetChild(index); ++index) {
        if (CQZDomNodeIE* const content = CQZDomNodeIE::From(child)) {
            content->RefreshThroughParent();
        }
        RefreshDescendantsThrough(*child);
    }
}

void HideSubtree(IQZDomNode& node) noexcept {
    node.SetHidden(true, true);
    RefreshDescendantsThrough(node);
}

bool IsValueWidgetRole(RoleCode role) noexcept {
    return IsOneOf(role, RoleCode::ComboBox, RoleCode::Slider, RoleCode::ProgressBar);
}

bool IsSpanListCellOrHeadingTag(std::wstring_view tag) noexcept {
    return IsOneOfIgnoreCase(tag, L"SPAN", L"LI", L"TD", L"TH") || IsHeadingTag(tag);
}

bool EqualsIgnoringOuterWhitespace(std::wstring_view a, std::wstring_view b) noexcept {
    return WithoutOuterWhitespace(a) == WithoutOuterWhitespace(b);
}

bool ContainsWholeWord(std::wstring_view text, std::wstring_view word, std::wstring_view delimiters) noexcept {
    const size_t start = text.find(word);
    if (word.empty() || start == std::wstring_view::npos) {
        return false;
    }
    const size_t end = start + word.size();
    const auto isDelimiter = [&](size_t index) {
        return delimiters.empty() || Contains(delimiters, text.substr(index, 1));
    };
    return (start == 0 || isDelimiter(start - 1)) && (end == text.size() || isDelimiter(end));
}

}  // namespace qzdom

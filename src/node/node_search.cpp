#include "node/node.h"
#include "node/node_queries.h"
#include "node/role_table.h"
#include "platform/numbers.h"
#include "platform/strings.h"

namespace qzdom {
namespace {

using Test = NodeSearchFlags;

constexpr uint32_t kNoOffset = UINT32_MAX;

bool Asks(const NodeSearchCriteria& criteria, Test tests) noexcept {
    return HasAny(criteria.flags, tests);
}

bool IsRoleInRange(RoleCode role, RoleCode first, RoleCode last) noexcept {
    return last == RoleCode::None ? role == first : role >= first && role <= last;
}

bool IsBaseRoleInRange(RoleCode role, RoleCode first, RoleCode last) noexcept {
    return IsRoleInRange(GetBaseRoleCode(role, true), GetBaseRoleCode(first, true), GetBaseRoleCode(last, true));
}

bool HasCategories(CategoryFlags categories, const NodeSearchCriteria& criteria) noexcept {
    if (Asks(criteria, Test::AllCategories)) {
        return HasAll(categories, criteria.categories);
    }
    return !Asks(criteria, Test::NoCategories) || !HasAny(categories, criteria.categories);
}

/// Of the same length as the text, so that positions carry over.
std::wstring ToInvariantLower(std::wstring_view text) {
    std::wstring lower(text);
    const int length = ClampTo<int>(text.size());
    LCMapStringW(LOCALE_INVARIANT, LCMAP_LOWERCASE, text.data(), length, lower.data(), length);
    return lower;
}

/// The first answer of the node's children to a search.
template <typename Search>
IQZDomNode* FindInChildren(IQZDomNode& parent, Search search) noexcept {
    for (uint64_t index = 0; IQZDomNode* const child = parent.GetChild(index); ++index) {
        if (IQZDomNode* found = search(*child)) {
            return found;
        }
    }
    return nullptr;
}

struct SubtreeSearch {
    NodeSearchCriteria& criteria;
    NodeList* out;
    uint32_t limit;
    bool descendIntoMatches;
    uint32_t found = 0;

    bool IsSkipped(RoleCode role) const noexcept {
        return (Asks(criteria, Test::SkipStartRole) && role == criteria.role) ||
               (Asks(criteria, Test::SkipRoleSubtrees) && role != RoleCode::None &&
                IsOneOf(role, criteria.skippedRoles[0], criteria.skippedRoles[1]));
    }

    void Visit(IQZDomNode& node) {
        if (found == limit || IsSkipped(node.GetRole(true))) {
            return;
        }
        if (node.MatchesCriteria(&criteria, nullptr)) {
            if (out) {
                out->push_back(&node);
            }
            ++found;
            if (!descendIntoMatches) {
                return;
            }
        }
        VisitChildren(node);
    }

    void VisitChildren(IQZDomNode& node) {
        for (uint64_t index = 0; found < limit && index < node.GetChildCount(); ++index) {
            Visit(*node.GetChild(index));
        }
    }
};

}  // namespace

BOOL CQZDomNode::MatchesCriteria(NodeSearchCriteria* criteria, uint32_t* offset) noexcept try {
    uint32_t unwanted = 0;
    uint32_t& matchOffset = offset ? *offset : unwanted;
    matchOffset = kNoOffset;
    if (!criteria || excluded_ || (IsHiddenOrSuppressed() && !Asks(*criteria, Test::IncludeHidden))) {
        return FALSE;
    }
    if (!MatchesKind(*criteria) || !MatchesPlace(*criteria) || !MatchesHooks(*criteria, &matchOffset) ||
        !MatchesWords(*criteria, &matchOffset)) {
        return FALSE;
    }
    if (matchOffset == kNoOffset) {
        matchOffset = static_cast<uint32_t>(startOffset_);
    }
    return TRUE;
}
QZ_CATCH_RETURN(FALSE)

bool CQZDomNode::MatchesKind(const NodeSearchCriteria& criteria) {
    if (Asks(criteria, Test::NonEmptyText) && (endOffset_ == startOffset_ || IsBlankString(ShownTextOf(*this)))) {
        return false;
    }
    if (BOOL answer = FALSE;
        Asks(criteria, Test::ColorHighlightable) && (FAILED(IsColorHighlightable(&answer)) || !answer)) {
        return false;
    }
    if ((Asks(criteria, Test::BaseRole) && !IsBaseRoleInRange(role_, criteria.role, criteria.roleMaximum)) ||
        (Asks(criteria, Test::Role) && !IsRoleInRange(role_, criteria.role, criteria.roleMaximum)) ||
        (Asks(criteria, Test::ControlState) && ToNumber(controlState_) != criteria.state)) {
        return false;
    }
    if (uint32_t state = 0;
        Asks(criteria, Test::MsaaState) && (FAILED(GetMsaaState(&state)) || !(state & criteria.state))) {
        return false;
    }
    if (ControlState state{}; Asks(criteria, Test::Available) && SUCCEEDED(GetControlState(&state)) &&
                              HasAny(state, ControlState::Unavailable)) {
        return false;
    }
    return HasCategories(categoryFlags_, criteria);
}

bool CQZDomNode::MatchesPlace(const NodeSearchCriteria& criteria) {
    // A point or an offset belongs to the node that presents it, not to those around that node.
    const bool onlyEncloses = IsContainer() && !children_.empty();
    if (Asks(criteria, Test::Point | Test::PointX | Test::PointY)) {
        const bool testY = !Asks(criteria, Test::PointX);
        const bool testX = !testY || !Asks(criteria, Test::PointY);
        if (onlyEncloses || !HitTest(criteria.point, testX, testY)) {
            return false;
        }
    }
    if (RECT rect{};
        Asks(criteria, Test::Rect) && (FAILED(GetBoundingRect(&rect)) || !EqualRect(&rect, &criteria.rect))) {
        return false;
    }
    if (Asks(criteria, Test::Offset) && (onlyEncloses || !ContainsOffset(criteria.offset))) {
        return false;
    }
    return !Asks(criteria, Test::ChildCount) || std::ssize(children_) == criteria.childCount;
}

bool CQZDomNode::MatchesHooks(const NodeSearchCriteria& criteria, uint32_t* offset) {
    const auto terminated = [](const auto& field) { return std::wstring(FieldText(field)); };
    return (!Asks(criteria, Test::CustomValue) || MatchesCustomValue(criteria.customValue, offset)) &&
           (!Asks(criteria, Test::CustomPair) ||
            MatchesCustomPair(criteria.customFirst, criteria.customSecond, offset)) &&
           (!Asks(criteria, Test::CustomString) ||
            MatchesCustomString(terminated(criteria.customString).c_str(), offset)) &&
           (!Asks(criteria, Test::CustomNumber) || MatchesCustomNumber(criteria.customNumber, offset)) &&
           (!Asks(criteria, Test::CustomText) || MatchesCustomText(terminated(criteria.customText).c_str(), offset));
}

bool CQZDomNode::MatchesWords(const NodeSearchCriteria& criteria, uint32_t* offset) {
    if ((Asks(criteria, Test::Text) && !FindInOwnText(FieldText(criteria.text), offset, criteria.caseSensitive)) ||
        (Asks(criteria, Test::Name | Test::HasName) && name_.empty()) ||
        (Asks(criteria, Test::Name) && name_ != FieldText(criteria.name)) ||
        (Asks(criteria, Test::Value) && (value_.empty() || value_ != FieldText(criteria.value))) ||
        (Asks(criteria, Test::Tag) && (tag_.empty() || !EqualsIgnoreCase(tag_, FieldText(criteria.tag)))) ||
        (Asks(criteria, Test::CustomChar) && !MatchesCustomChar(criteria.customChar, offset))) {
        return false;
    }
    if (!Asks(criteria, Test::Attribute | Test::HasAttributeValue)) {
        return true;
    }
    const std::wstring* const value = FindAttribute(FieldText(criteria.attributeName));
    return value &&
           (!Asks(criteria, Test::Attribute) || EqualsIgnoreCase(*value, FieldText(criteria.attributeValue))) &&
           (!Asks(criteria, Test::HasAttributeValue) || !value->empty());
}

bool CQZDomNode::FindInOwnText(std::wstring_view needle, uint32_t* position, bool caseSensitive) const {
    if (needle.empty() || text_.size() < needle.size()) {
        return false;
    }
    const size_t index = caseSensitive ? text_.find(needle) : ToInvariantLower(text_).find(ToInvariantLower(needle));
    if (index == std::wstring::npos) {
        return false;
    }
    *position = static_cast<uint32_t>(index) + static_cast<uint32_t>(startOffset_);
    return true;
}

BOOL CQZDomNode::FindText(const wchar_t* needle, uint32_t* position, BOOL caseSensitive) noexcept try {
    return position && FindInOwnText(ViewOrEmpty(needle), position, caseSensitive);
}
QZ_CATCH_RETURN(FALSE)

HRESULT CQZDomNode::SearchSubtree(NodeSearchCriteria* criteria, uint32_t max, uint32_t* count, NodeList* out,
                                  BOOL descendIntoMatches, IQZDomNode* node, IQZDomNode* root) noexcept try {
    QZ_RETURN_IF_FAILED(Answer(count, 0));
    if (!criteria || !IsOwnNode(node) || (root && !IsOwnNode(root))) {
        return E_INVALIDARG;
    }
    SubtreeSearch search{*criteria, out, out ? max : kUnlimitedMatches, descendIntoMatches != FALSE};
    if (node != root) {
        search.Visit(*node);
    } else {
        if (Asks(*criteria, Test::SkipStartRole)) {
            criteria->role = root->GetRole(true);
        }
        search.VisitChildren(*root);
    }
    return Answer(count, search.found);
}
QZ_CATCH_RETURN(E_OUTOFMEMORY)

HRESULT CQZDomNode::FindDescendants(NodeSearchCriteria* criteria, uint32_t max, uint32_t* count, NodeList* out,
                                    BOOL descendIntoMatches) noexcept {
    return SearchSubtree(criteria, max, count, out, descendIntoMatches, this, this);
}

IQZDomNode* CQZDomNode::FindAncestorOrSelf(NodeSearchCriteria* criteria, uint32_t* offset) noexcept {
    return FindUpward(this, [&](IQZDomNode& node) { return node.MatchesCriteria(criteria, offset); });
}

IQZDomNode* CQZDomNode::FindAncestorOrSelfWithInterface(REFIID iid) noexcept {
    return FindUpward(this, [&](IQZDomNode& node) { return QueryAs<IUnknown>(&node, iid) != nullptr; });
}

IQZDomNode* CQZDomNode::FindAncestorOrSelfByHook(uint64_t first, uint64_t second, uint64_t third) noexcept {
    return FindUpward(this, [&](IQZDomNode& node) { return node.MatchesAncestorHook(first, second, third); });
}

IQZDomNode* CQZDomNode::FindByElementKey(uint32_t key) noexcept {
    if (key == 0 || !digest_.MayHoldKey(key)) {
        return nullptr;
    }
    if (key == GetElementKey()) {
        return this;
    }
    return FindInChildren(*this, [&](IQZDomNode& child) { return child.FindByElementKey(key); });
}

IQZDomNode* CQZDomNode::FindByUserData(uint64_t data) noexcept {
    if (data == userData_) {
        return this;
    }
    return FindInChildren(*this, [&](IQZDomNode& child) { return child.FindByUserData(data); });
}

IQZDomNode* CQZDomNode::FindByAccessibleIds(HWND window, int32_t objectId, int32_t childId) noexcept {
    if (window == window_ && objectId == objectId_ && childId == childId_) {
        return this;
    }
    return FindInChildren(*this,
                          [&](IQZDomNode& child) { return child.FindByAccessibleIds(window, objectId, childId); });
}

IQZDomNode* CQZDomNode::FindFocusedNode() noexcept {
    if (IQZDomNode* focused = FindInChildren(*this, [](IQZDomNode& child) { return child.FindFocusedNode(); })) {
        return focused;
    }
    return IsFocused() ? this : nullptr;
}

uint32_t CQZDomNode::CountDescendantsWithRole(RoleCode role) noexcept {
    auto criteria = CriteriaForBaseRole(role);
    uint32_t count = 0;
    FindDescendants(&criteria, kUnlimitedMatches, &count, nullptr, TRUE);
    return count;
}

IQZDomNode* CQZDomNode::GetParagraph() noexcept {
    return FindAncestorOrSelfByBaseRole(*this, RoleCode::Paragraph);
}

BOOL CQZDomNode::IsInSameParagraph(IQZDomNode* other, BOOL* bothInParagraph) noexcept {
    if (!bothInParagraph) {
        return FALSE;
    }
    IQZDomNode* const own = GetParagraph();
    IQZDomNode* const others = IsOwnNode(other) ? other->GetParagraph() : nullptr;
    *bothInParagraph = own && others;
    return *bothInParagraph && own->GetElementKey() == others->GetElementKey();
}

}  // namespace qzdom

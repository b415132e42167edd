// What ties an IE node to nodes elsewhere in the tree: ID references and labels.

#include "ie_node/ie_node.h"
#include "platform/strings.h"

namespace qzdom {

HRESULT CQZDomNodeIE::GetRelatedNodes(AriaRelationFlags relation, NodeList& related) noexcept try {
    if (!HasAny(ariaRelations_, relation)) {
        return S_FALSE;
    }
    const std::wstring& ids = IdRefsOf(relation);
    return ids.empty() ? E_FAIL : FindNodesByIdRefs(ids, related);
}
QZ_CATCH_RETURN(E_OUTOFMEMORY)

const std::wstring& CQZDomNodeIE::IdRefsOf(AriaRelationFlags relation) {
    const wchar_t* const name = RelationName(relation);
    if (!name) {
        return EmptyText();
    }
    // The attribute collection gives the relation's own spelling, a parsed start tag the lower case.
    const std::wstring attribute = std::wstring(L"aria-") + name;
    const std::wstring* const ids = FindAttribute(attribute);
    return ids ? *ids : GetAttributeValue(ToLowerCopy(attribute).c_str());
}

HRESULT CQZDomNodeIE::FindNodesByIdRefs(std::wstring_view ids, NodeList& found) {
    found.clear();
    for (const std::wstring_view id : SplitAtWhitespace(ids)) {
        if (IQZDomNode* const node = ids_.Find(id)) {
            found.push_back(node);
        }
    }
    return found.empty() ? S_FALSE : S_OK;
}

bool CQZDomNodeIE::AddExternalLabel(const std::wstring& label) {
    std::wstring& labels = EditAttributes()[kExternalLabelAttribute];
    labels.append(labels.empty() ? L"" : L"\n").append(label);

    if (tag_ != L"INPUT" || !IsOneOf(role_, RoleCode::RadioButton, RoleCode::CheckBox, RoleCode::Button)) {
        return false;
    }
    if (IsHiddenOrSuppressed() || IsExcluded() || text_ == kNoBreakSpace || text_.size() < label.size()) {
        text_ = label;
    } else if (std::wstring_view(text_) != label) {
        text_.append(L" ").append(label);
    }
    return true;
}

}  // namespace qzdom

#include "ie_node/tree_passes.h"

#include "ie_node/aria_owns.h"
#include "ie_node/aria_tree.h"
#include "ie_node/names.h"
#include "ie_node/node_predicates.h"
#include "node/node_queries.h"
#include "platform/numbers.h"
#include "platform/strings.h"

namespace qzdom {
namespace {

const std::wstring& RadioGroupOf(IQZDomNode& radio) noexcept {
    const std::wstring& group = radio.GetAttributeValue(L"radiogroup");
    return group.empty() ? radio.GetAttributeValue(L"name") : group;
}

/// A group is a run of buttons with one name.
void NumberRadioGroups(std::span<const ComPtr<CQZDomNodeIE>> radios) noexcept {
    while (!radios.empty()) {
        const std::wstring& group = RadioGroupOf(*radios.front());
        const auto end = std::ranges::find_if(radios, [&](IQZDomNode* radio) { return RadioGroupOf(*radio) != group; });
        const auto size = ClampTo<int32_t>(end - radios.begin());
        for (int32_t index = 0; index < size; ++index) {
            radios[index]->SetPositionInSet(index + 1, size);
        }
        radios = radios.subspan(size);
    }
}

IQZDomNode* FindActiveDescendant(CQZDomNodeIE& owner) {
    const std::wstring& id = owner.IdRefsOf(AriaRelationFlags::ActiveDescendant);
    NodeSearchCriteria criteria{.flags = NodeSearchFlags::Attribute, .attributeName = L"id"};
    SetFieldText(criteria.attributeValue, id);
    return !id.empty() && id.size() <= kMaxIdLength ? FindFirstDescendant(owner, criteria) : nullptr;
}

void HideSiblingsOf(IQZDomNode& node) noexcept {
    for (uint64_t index = 0; IQZDomNode* const sibling = node.GetParent()->GetChild(index); ++index) {
        if (sibling != &node) {
            sibling->SetHidden(true, true);
        }
    }
}

void ApplyActiveDescendants(std::span<const ComPtr<CQZDomNodeIE>> owners) {
    for (CQZDomNodeIE* owner : owners) {
        if (IQZDomNode* const active = FindActiveDescendant(*owner)) {
            active->SetAttribute(L"selected", L"true");
            if (IsOneOf(owner->GetRole(true), RoleCode::ListBox, RoleCode::Tree)) {
                HideSiblingsOf(*active);
            }
        }
    }
}

bool ContainsControl(IQZDomNode& node) {
    NodeSearchCriteria criteria{.flags = NodeSearchFlags::AllCategories, .categories = CategoryFlags::Control};
    return FindFirstDescendant(node, criteria) != nullptr;
}

void AssociateLabel(CQZDomNodeIE& label, CQZDomNodeIE& control) {
    if (HasAny(control.GetCategoryFlags(), CategoryFlags::StaticText) || !IsAfterInSourceOrder(label, control) ||
        ContainsControl(label)) {
        return;
    }
    const std::wstring text = GetNameFromContent(label);
    if (text.empty() || !control.AddExternalLabel(text)) {
        return;
    }
    // Pages hide a check box and draw their own on its label, which is then all that is left to read.
    if (!control.IsHidden() && !HasLinkDescendant(label)) {
        label.SetHidden(true, true);
        // Rebuilt without the label, a container of the control would give one that has no text.
        RefreshContainersThrough(control, FindCommonAncestor(control, label));
    }
}

void AssociateLabels(const WalkFindings& findings) {
    for (CQZDomNodeIE* label : findings.labels) {
        const auto target = findings.labelTargets.find(ToLowerCopy(label->GetAttributeValue(L"for")));
        if (target != findings.labelTargets.end()) {
            AssociateLabel(*label, *target->second);
        }
    }
}

}  // namespace

void RunTreePasses(const WalkFindings& findings) {
    NumberRadioGroups(findings.radioButtons);
    ApplyActiveDescendants(findings.activeDescendantOwners);
    ApplyAriaOwns(findings.ariaOwners);
    for (CQZDomNodeIE* tree : findings.ariaTrees) {
        FlattenAriaTree(*tree);
    }
    AssociateLabels(findings);
}

}  // namespace qzdom

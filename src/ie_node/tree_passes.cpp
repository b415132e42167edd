#include "ie_node/tree_passes.h"

#include <algorithm>
#include <climits>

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

/// As the walk finds them. The two tags of an ABBR that old document modes give as elements without content, the
/// start that holds what follows it and the end that shows nothing, are no more buttons of a group than the ABBR of
/// other modes, whatever role they claim.
bool IsRadioButton(CQZDomNodeIE& node) noexcept {
    return node.Kind() == IeNodeKind::NoScopeElement && node.GetRole(true) == RoleCode::RadioButton &&
           !IsOneOf(node.GetTagName(), L"ABBR", L"/ABBR");
}

/// Meets the radio buttons of a document in order, but not those of the documents inside it, which have walks of their
/// own, until the visit says that it has met enough.
template <typename Visit>
bool VisitRadioButtons(IQZDomNode& node, const Visit& visit) {
    for (uint64_t index = 0; IQZDomNode* const child = node.GetChild(index); ++index) {
        CQZDomNodeIE* const content = CQZDomNodeIE::From(child);
        if (content && content->Kind() == IeNodeKind::Document) {
            continue;
        }
        if ((content && IsRadioButton(*content) && visit(*content)) || VisitRadioButtons(*child, visit)) {
            return true;
        }
    }
    return false;
}

void CollectRadioButtons(IQZDomNode& node, WalkFindings::Nodes& radios) {
    VisitRadioButtons(node, [&](CQZDomNodeIE& radio) {
        radios.emplace_back(&radio);
        return false;
    });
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

void HideSiblingsOf(IQZDomNode& node) noexcept {
    for (uint64_t index = 0; IQZDomNode* const sibling = node.GetParent()->GetChild(index); ++index) {
        if (sibling != &node) {
            HideSubtree(*sibling);
        }
    }
}

/// Rebuilt alone, a node would lose what a pass gave it from elsewhere, or get back what the pass took away.
void RefreshWithinAncestor(IQZDomNode& node, const IQZDomNode* ancestor) noexcept {
    if (&node == ancestor) {
        return;
    }
    if (CQZDomNodeIE* const content = CQZDomNodeIE::From(&node)) {
        content->RefreshThroughParent();
    }
    RefreshContainersThrough(node, ancestor);
}

void ApplyActiveDescendants(std::span<const ComPtr<CQZDomNodeIE>> owners) {
    for (CQZDomNodeIE* owner : owners) {
        if (IQZDomNode* const active = FindActiveDescendant(*owner)) {
            for (uint64_t index = 0; IQZDomNode* const sibling = active->GetParent()->GetChild(index); ++index) {
                RefreshWithinAncestor(*sibling, owner);
            }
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
    // Whatever the label says, and even with no text yet, what it gives the control is worked out again with both. The
    // control keeps its label over a refresh of its own.
    const IQZDomNode* const both = FindCommonAncestor(control, label);
    RefreshWithinAncestor(label, both);
    RefreshContainersThrough(control, both);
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
        HideSubtree(label);
    }
}

bool IsLabelTarget(CQZDomNodeIE& node) {
    return node.Kind() == IeNodeKind::NoScopeElement && node.GetTagName() == L"INPUT" &&
           IsOneOf(node.GetRole(false), RoleCode::ComboBox, RoleCode::ListBox, RoleCode::Edit, RoleCode::RadioButton,
                   RoleCode::CheckBox);
}

/// The control that the label names, as the browser finds it: the page's first element with that ID, which is
/// labelled only if it is a control. A later control with the same ID takes no label, whichever part of the page a
/// walk passed.
CQZDomNodeIE* LabelTarget(IQZDomNode& label) {
    CQZDomNodeIE* const content = CQZDomNodeIE::From(&label);
    CQZDomNodeIE* const control = content ? content->Ids().Find(label.GetAttributeValue(L"for")) : nullptr;
    return control && IsLabelTarget(*control) ? control : nullptr;
}

/// A label whose control lies outside the walked node is given to it after a refresh, with the labels that the walk
/// did not pass.
void AssociateLabels(const WalkFindings& findings, IQZDomNode& walked) {
    for (CQZDomNodeIE* label : findings.labels) {
        if (CQZDomNodeIE* const control = LabelTarget(*label); control && control->IsSelfOrAncestor(&walked)) {
            AssociateLabel(*label, *control);
        }
    }
}

}  // namespace

IQZDomNode* FindActiveDescendant(CQZDomNodeIE& owner) {
    const std::wstring& id = owner.IdRefsOf(AriaRelationFlags::ActiveDescendant);
    NodeSearchCriteria criteria{.flags = NodeSearchFlags::Attribute, .attributeName = L"id"};
    SetFieldText(criteria.attributeValue, id);
    return !id.empty() && id.size() <= kMaxIdLength ? FindFirstDescendant(owner, criteria) : nullptr;
}

void RunTreePasses(const WalkFindings& findings, IQZDomNode& walked) {
    NumberRadioGroups(findings.radioButtons);
    ApplyActiveDescendants(findings.activeDescendantOwners);
    ApplyAriaOwns(findings.ariaOwners, walked);
    for (CQZDomNodeIE* tree : findings.ariaTrees) {
        FlattenAriaTree(*tree);
    }
    AssociateLabels(findings, walked);
}

void CollectLabels(IQZDomNode& node, NodeList& labels) {
    for (uint64_t index = 0; IQZDomNode* const child = node.GetChild(index); ++index) {
        if (child->GetTagName() == L"LABEL" && !child->GetAttributeValue(L"for").empty()) {
            labels.push_back(child);
        }
        CollectLabels(*child, labels);
    }
}

void GiveLabelsToControlsElsewhere(CQZDomNodeIE& node) {
    if (node.Kind() == IeNodeKind::Document) {
        return;
    }
    NodeList labels;
    CollectLabels(node, labels);
    for (IQZDomNode* label : labels) {
        CQZDomNodeIE* const control = LabelTarget(*label);
        if (control && !control->IsSelfOrAncestor(&node)) {
            AssociateLabel(*CQZDomNodeIE::From(label), *control);
        }
    }
}

bool HoldsRadioButtons(CQZDomNodeIE& node) {
    return IsRadioButton(node) || VisitRadioButtons(node, [](CQZDomNodeIE&) { return true; });
}

void RenumberRadioGroupsAround(CQZDomNodeIE& node) {
    CQZDomNodeIE& document = DocumentAround(node);
    WalkFindings::Nodes radios;
    CollectRadioButtons(document, radios);
    // A walk meets the buttons in the order of the page, before any has moved to an owner elsewhere. The nodes that no
    // refresh reached hold the places that their elements had when they were made.
    std::vector<std::pair<LONG, CQZDomNodeIE*>> order;
    order.reserve(radios.size());
    for (const auto& radio : radios) {
        order.emplace_back(ReadValue(radio->Element(), &IHTMLElement::get_sourceIndex).value_or(LONG_MAX), radio.Get());
    }
    std::ranges::stable_sort(order, {}, &std::pair<LONG, CQZDomNodeIE*>::first);
    WalkFindings::Nodes inPageOrder;
    inPageOrder.reserve(order.size());
    for (const auto& [place, radio] : order) {
        inPageOrder.emplace_back(radio);
    }
    NumberRadioGroups(inPageOrder);
}

}  // namespace qzdom

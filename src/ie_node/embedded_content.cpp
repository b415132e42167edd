// Elements that stand for a document or a map which lives elsewhere, and so get it as their child.

#include "dom/frames.h"
#include "dom/image_maps.h"
#include "ie_node/ie_node.h"
#include "ie_node/node_predicates.h"
#include "ie_node/text_node_creation.h"
#include "node/node_queries.h"
#include "platform/strings.h"

namespace qzdom {
namespace {

// WrapImageMap both writes this tag and looks for it among the ancestors.
constexpr wchar_t kMapHolderTag[] = L"QZ:MAPHOLDER";

bool IsViewLinkTag(IQZDomNode& node) noexcept {
    return SameText(node.GetTagName(), L"VIEWLINK");
}

/// A document that the node is already within would hold itself without end.
bool CanEmbed(CQZDomNodeIE& node, IHTMLDocument2* document) noexcept {
    // The node itself counts whatever its kind, since it names the document it lies in; further up
    // only document nodes count. If A frames B and B frames A again, the climb from the inner
    // frame meets A's node and the embedding is refused.
    const auto isWithinDocument = [&](IQZDomNode& ancestor) {
        CQZDomNodeIE* const content = CQZDomNodeIE::From(&ancestor);
        const bool namesDocument = content && (content == &node || content->Kind() == IeNodeKind::Document);
        return namesDocument && IsSameObject(content->Document(), document);
    };
    return document && !FindUpward(&node, isWithinDocument);
}

bool IsInDesignMode(IQZDomNode& document) noexcept {
    return HasAny(document.GetAttributeFlags(), AttributeFlags::DesignMode);
}

// The attributes are those of the document's node, which must exist by now. The result may be
// empty.
std::wstring TitleOfFrameDocument(CQZDomNodeIE& document) {
    for (const wchar_t* source : {L"title", L"name"}) {
        if (const std::wstring& title = document.GetAttributeValue(source); !title.empty()) {
            return title;
        }
    }
    return ReadString(document.Document(), &IHTMLDocument2::get_title);
}

// A failed call or a role that is not a number counts as no pane.
bool HasPaneRole(IAccessible* accessible) noexcept {
    Variant role;
    return SUCCEEDED(accessible->get_accRole(Variant::FromI4(CHILDID_SELF), role.Put())) &&
           role.AsI4() == ROLE_SYSTEM_PANE;
}

constexpr CategoryFlags kEditorCategories =
    CategoryFlags::MultiLineText | CategoryFlags::EditableText | CategoryFlags::Control;

}  // namespace

// Failures other than lack of memory are dropped here, so an element whose document cannot be
// attached stays in the tree without it.
void CQZDomNodeIE::AttachEmbeddedContent() {
    if (SameText(tag_, L"IMG")) {
        WrapImageMap();
    } else if (IsFrameTag(tag_)) {
        // Visibility is settled first, so that no document is attached to a hidden frame.
        if (!IsFrameVisible()) {
            SetHidden(true, false);
        }
        if (!IsHidden() && !IsExcluded()) {
            ThrowIfOutOfMemory(AttachFrameDocument());
        }
    } else if (IsViewLinkTag(*this)) {
        ThrowIfOutOfMemory(AttachPaneDocument());
    } else if (IsHtmlObject()) {
        ThrowIfOutOfMemory(AttachObjectDocument());
    }
}

void CQZDomNodeIE::WrapImageMap() {
    // An image to which ARIA gave another role keeps that role and gets no map.
    if (usesAria_ && role_ != RoleCode::Image) {
        return;
    }
    const auto map = FindMapOutsideBody(document_, QueryAs<IHTMLImgElement>(element_));
    // Maps that hold images which use maps would otherwise multiply each other, or never end.
    const auto isMapHolder = [](IQZDomNode& ancestor) { return ancestor.GetTagName() == kMapHolderTag; };
    if (!map || FindUpward(parent_, isMapHolder)) {
        return;
    }
    // The tag must change before the map's children are built: images inside the map find it when
    // they climb, and so do not wrap maps of their own.
    tag_ = kMapHolderTag;
    kind_ = IeNodeKind::ScopedElement;
    roleFlags_ |= RoleFlags::Container;
    role_ = RoleCode::None;
    const auto mapNode = MakeRef<CQZDomNodeIE>(map, this, IeNodeKind::ScopedElement, markupPosition_);
    AdoptChild(mapNode);
    mapNode->SetDirty(true);
    ThrowIfOutOfMemory(mapNode->BuildChildren());
}

bool CQZDomNodeIE::IsHtmlObject() noexcept {
    // The engine is asked for an editing control only when there is no "data" attribute.
    return SameText(tag_, L"OBJECT") && (HasAttribute(L"data") || GetDhtmlEditDocument(element_));
}

ComPtr<CQZDomNodeIE> CQZDomNodeIE::AddDocumentNode(HWND window, IHTMLDocument2* document) {
    auto node = CreateHtmlDocumentNode(window, 0, 0, document, factory_, listener_);
    // It is made before it knows its place, and it is read again as it was made: by the element that shows it.
    node->RefreshThroughParent();
    // Callers build the children after this, so that CanEmbed, asked for a frame deeper down, can
    // climb through this node to the documents around it.
    AdoptChild(node);
    return node;
}

HRESULT CQZDomNodeIE::AttachObjectDocument() {
    const auto inner = GetObjectDocument(element_);
    if (!inner || !CanEmbed(*this, inner->document)) {
        return E_FAIL;
    }
    // A title already on the object wins, then the document's own title, then the text for
    // "untitled".
    if (GetAttributeValue(L"title").empty()) {
        std::wstring title = ReadString(inner->document, &IHTMLDocument2::get_title);
        if (title.empty()) {
            title = L"untitled";
            LookupString(title);
        }
        StoreAttribute(L"title", std::move(title));
    }
    const auto node = AddDocumentNode(inner->window, inner->document);
    if (inner->isEditingControl) {
        node->SetCategoryFlags(node->GetCategoryFlags() | kEditorCategories);
    }
    const HRESULT result = node->BuildChildren();
    if (inner->isEditingControl || IsInDesignMode(*node)) {
        // The placeholder follows whatever was built, even when the document has content;
        // PresentDesignModeAsEdit adds one only to an empty document.
        AppendPlaceholder(*node, kNoBreakSpace);
        node->SetRoleAndTag(RoleCode::MultiLineEdit, nullptr);
    }
    return result;
}

HRESULT CQZDomNodeIE::AttachFrameDocument() {
    const auto document = GetFrameDocument(element_);
    if (!CanEmbed(*this, document)) {
        return E_FAIL;
    }
    const HWND ownWindow = GetOleWindowHandle(document);
    // A document that reports no window of its own takes the window of the frame's node.
    const auto node = AddDocumentNode(ownWindow ? ownWindow : window_, document);
    // A title found here replaces the frame element's own; an empty one leaves that as it was.
    if (std::wstring title = TitleOfFrameDocument(*node); !title.empty()) {
        StoreAttribute(L"title", std::move(title));
    }
    // Its content is built as it is read again later, inside the edit that the document becomes.
    if (IsInDesignMode(*node)) {
        node->SetCategoryFlags(node->GetCategoryFlags() | kEditorCategories);
    }
    const HRESULT result = node->BuildChildren();
    // This comes after the build, because it judges by the children whether a placeholder is
    // needed.
    node->PresentDesignModeAsEdit();
    return result;
}

void CQZDomNodeIE::PresentDesignModeAsEdit() {
    if (IsInDesignMode(*this)) {
        if (children_.empty()) {
            AppendPlaceholder(*this, kNoBreakSpace);
        }
        SetRoleAndTag(RoleCode::MultiLineEdit, nullptr);
    }
}

HRESULT CQZDomNodeIE::AttachPaneDocument() {
    const auto pane = AccessibleOf(element_);
    if (!pane) {
        return E_FAIL;
    }
    // An element that is no pane is not a failure: it gets no document and the result is S_OK.
    if (!HasPaneRole(pane)) {
        return S_OK;
    }
    const auto document = GetPaneDocument(pane);
    if (!CanEmbed(*this, document)) {
        return E_FAIL;
    }
    const auto node = AddDocumentNode(window_, document);
    const HRESULT result = node->BuildChildren();
    // Either the node's flag or the document itself may report design mode. The mark then goes on
    // this element and on its parent, if it has one.
    if (IsInDesignMode(*node) || IsDesignModeOn(document)) {
        node->SetRoleAndTag(RoleCode::MultiLineEdit, nullptr);
        StoreAttribute(L"qz:design_mode", L"1");
        if (parent_) {
            parent_->SetAttribute(L"qz:design_mode", L"1");
        }
    }
    return result;
}

}  // namespace qzdom

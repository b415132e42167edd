#include "text_services/text_node.h"

#include "diagnostics/trace.h"
#include "ie_node/text_node_creation.h"

namespace qzdom {

ComPtr<CQZDomNodeIE> CreateEditableElementNode(IHTMLElement* element, IQZDomNode* parent, IeNodeKind kind,
                                               int32_t markupPosition) {
    return MakeRef<CQZDomNodeIEText>(element, parent, kind, markupPosition);
}

ComPtr<CQZDomNodeIE> CreateHtmlDocumentNode(HWND window, int32_t objectId, int32_t childId, IHTMLDocument2* document,
                                            IQZNodeFactory* factory, IQZDomEventListener* listener) {
    return MakeRef<CQZDomNodeIEText>(window, objectId, childId, document, factory, listener);
}

CQZDomNodeIEText::CQZDomNodeIEText(HWND window, int32_t objectId, int32_t childId, IHTMLDocument2* document,
                                   IQZNodeFactory* factory, IQZDomEventListener* listener)
    : CQZDomNodeIE(window, objectId, childId, document, factory, listener) {
    ContinueConstruction([this] {
        isEditControl_ = IsBodyInDesignMode();
        displayServices_ = QueryAs<IDisplayServices>(document_);
    });
    cache_.SetTree(this);
}

CQZDomNodeIEText::CQZDomNodeIEText(IHTMLElement* element, IQZDomNode* parent, IeNodeKind kind, int32_t markupPosition)
    : CQZDomNodeIE(element, parent, kind, markupPosition) {
    ContinueConstruction([this] {
        isEditControl_ = IsBodyInDesignMode() || role_ == RoleCode::ReadOnlyEdit || IsContentEditable(element_);
        displayServices_ = QueryAs<IDisplayServices>(document_);
    });
    cache_.SetTree(this);
}

CQZDomNodeIEText::~CQZDomNodeIEText() {
    // Releasing the cache calls the engine, from which no event may come back to what is left of the node.
    DetachSinks();
}

bool CQZDomNodeIEText::IsBodyInDesignMode() const {
    return tag_ == L"BODY" && IsDesignModeOn(document_);
}

NodeContent CQZDomNodeIEText::Content() noexcept {
    GetDisplayServices();
    return {OnPage(), displayServices_};
}

IUnknown* CQZDomNodeIEText::FindInterface(REFIID iid) noexcept {
    struct Offer {
        REFIID iid;
        IUnknown* part;
        bool offered;
    };
    const Offer offers[] = {
        {__uuidof(IQZNodeSelection), static_cast<IQZNodeSelection*>(this), true},
        {__uuidof(IQZTextProofing), static_cast<IQZTextProofing*>(this), true},
        {__uuidof(IQZTextDocument), static_cast<IQZTextDocument*>(this), isEditControl_},
        {__uuidof(IUnknown), static_cast<IQZTextDocument*>(this), true},
        {__uuidof(IQZTextTable), static_cast<IQZTextTable*>(this), isEditControl_},
        {kAlternateTextTableIid, static_cast<IQZTextTable*>(this), isEditControl_},
        {__uuidof(IQZTextGeometry), static_cast<IQZTextGeometry*>(this), true},
        {__uuidof(IQZTextSearch), static_cast<IQZTextSearch*>(this), true},
        {__uuidof(IQZTextEdit), static_cast<IQZTextEdit*>(this), isEditControl_},
    };
    const auto found = std::ranges::find_if(offers, [&](const Offer& offer) { return offer.iid == iid; });
    return found != std::end(offers) && found->offered ? found->part : nullptr;
}

HRESULT CQZDomNodeIEText::QueryInterface(REFIID iid, void** object) noexcept {
    QZ_RETURN_IF_FAILED(Answer(object, nullptr));
    if (AnswerOwnNodeId(iid, object)) {
        return S_OK;
    }
    *object = ComPtr(FindInterface(iid)).Detach();
    return *object ? S_OK : E_FAIL;
}

HRESULT CQZDomNodeIEText::IsReadOnly(uint16_t* readOnly) noexcept {
    return Answer(readOnly, role_ == RoleCode::ReadOnlyEdit ? 1 : 0);
}

HRESULT CQZDomNodeIEText::OffsetOperationA(int32_t, void*, void*, void*, void*) noexcept {
    QZ_TRACE_ENTRY();
    return E_NOTIMPL;
}

HRESULT CQZDomNodeIEText::OffsetOperationB(int32_t, void*) noexcept {
    QZ_TRACE_ENTRY();
    return E_NOTIMPL;
}

HRESULT CQZDomNodeIEText::ReservedDocumentOperation20() noexcept {
    QZ_TRACE_ENTRY();
    return E_NOTIMPL;
}

}  // namespace qzdom

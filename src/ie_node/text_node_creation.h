#pragma once

// Documents and edit fields are CQZDomNodeIEText nodes. That class builds on the IE node, which yet has to create
// them, so these functions are defined with it in text_services/. Both throw std::bad_alloc.

#include "ie_node/ie_node.h"

namespace qzdom {

ComPtr<CQZDomNodeIE> CreateEditableElementNode(IHTMLElement* element, IQZDomNode* parent, IeNodeKind kind,
                                               int32_t markupPosition);

ComPtr<CQZDomNodeIE> CreateHtmlDocumentNode(HWND window, int32_t objectId, int32_t childId, IHTMLDocument2* document,
                                            IQZNodeFactory* factory, IQZDomEventListener* listener);

}  // namespace qzdom

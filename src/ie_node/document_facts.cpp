// What a document's node says about the page as a whole.

#include "dom/document_metadata.h"
#include "ie_node/ie_node.h"

namespace qzdom {

void CQZDomNodeIE::ReadDocumentMetadata() {
    const DocumentElementInfo info = GetDocumentElementInfo(document_);
    StoreAttribute(L"rss", HasRssFeedLink(info) ? L"true" : L"false");
    if (std::wstring language = GetContentLanguage(info); !language.empty()) {
        language_ = std::move(language);
    }
    if (std::wstring refresh = GetMetaRefresh(info); !refresh.empty()) {
        StoreAttribute(L"refresh", std::move(refresh));
    }
}

void CQZDomNodeIE::MarkRssFeedDocument() {
    // The browser writes this element into the page on which it shows a feed.
    if (tag_ == L"DIV" && ReadString(element_, &IHTMLElement::get_className) == L"feedContentDelimiter") {
        GetRoot()->SetAttribute(L"DocType", L"RssFeed");
    }
}

}  // namespace qzdom

#include "dom/document_metadata.h"

#include "platform/strings.h"

namespace qzdom {

DocumentElementInfo GetDocumentElementInfo(IUnknown* document) {
    const auto element = ReadObject(QueryAs<IHTMLDocument3>(document), &IHTMLDocument3::get_documentElement);
    return {element, ReadString(element, &IHTMLElement::get_lang)};
}

bool HasRssFeedLink(const DocumentElementInfo& info) {
    CQZLinkIterator links(info);
    for (const NameAndValue* link = links.First(); link; link = links.Next()) {
        if (EqualsIgnoreCase(link->name, L"alternate") && EqualsIgnoreCase(link->value, L"application/rss+xml")) {
            return true;
        }
    }
    return false;
}

std::wstring GetMetaRefresh(const DocumentElementInfo& info) {
    CQZMetaIterator metas(info);
    for (const NameAndValue* meta = metas.First(); meta; meta = metas.Next()) {
        if (EqualsIgnoreCase(meta->name, L"refresh") && !meta->value.empty()) {
            return meta->value;
        }
    }
    return {};
}

std::wstring GetContentLanguage(const DocumentElementInfo& info) {
    CQZMetaIterator metas(info);
    for (const NameAndValue* meta = metas.First(); meta; meta = metas.Next()) {
        if (EqualsIgnoreCase(meta->name, L"Content-Language")) {
            return meta->value;
        }
    }
    // Markup in place of a language is a template that the server did not fill in.
    return info.GetLanguage().starts_with(L'<') ? std::wstring() : info.GetLanguage();
}

std::wstring GetDocumentUrl(IHTMLElement* element) {
    return ReadString(DocumentOf(element), &IHTMLDocument2::get_URL);
}

}  // namespace qzdom

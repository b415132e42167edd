#pragma once

// What a page says about itself in its HTML, LINK and META elements. A failing call gives the empty answer.

#include "dom/attributes.h"

namespace qzdom {

struct DocumentElementInfo {
    ComPtr<IHTMLElement> element;  ///< Null when the document has none.
    std::wstring language;

    const std::wstring& GetLanguage() const noexcept { return language; }
};

DocumentElementInfo GetDocumentElementInfo(IUnknown* document);

/// Steps through the elements of one tag, reading two properties of each that offers the interface.
template <typename Interface>
class ElementRecordIterator {
public:
    /// The record stays valid until the next step. Null after the last.
    const NameAndValue* First() { return SeekFrom(0) ? &record_ : nullptr; }
    const NameAndValue* Next() { return current_ >= 0 && SeekFrom(current_ + 1) ? &record_ : nullptr; }

    /// Moves to the first such element at or after the index.
    bool SeekFrom(LONG index) {
        for (; index >= 0 && index < length_; ++index) {
            const auto item = ItemAt(items_, index);
            if (!item) {
                return false;
            }
            if (const auto element = QueryAs<Interface>(item)) {
                record_ = {ReadString(element, readName_), ReadString(element, readValue_)};
                current_ = index;
                return true;
            }
        }
        return false;
    }

protected:
    ElementRecordIterator(const DocumentElementInfo& info, std::wstring_view tag, Getter<Interface, BSTR> readName,
                          Getter<Interface, BSTR> readValue)
        : items_(GetElementsByTagName(info.element, tag)),
          length_(LengthOf(items_).value_or(0)),
          readName_(readName),
          readValue_(readValue) {}

private:
    ComPtr<IHTMLElementCollection> items_;
    LONG length_;
    LONG current_ = -1;
    Getter<Interface, BSTR> readName_;
    Getter<Interface, BSTR> readValue_;
    NameAndValue record_;
};

/// Gives the "rel" of each LINK as the name and its "type" as the value.
class CQZLinkIterator : public ElementRecordIterator<IHTMLLinkElement> {
public:
    explicit CQZLinkIterator(const DocumentElementInfo& info)
        : ElementRecordIterator(info, L"LINK", &IHTMLLinkElement::get_rel, &IHTMLLinkElement::get_type) {}
};

/// Gives the "http-equiv" of each META as the name and its "content" as the value.
class CQZMetaIterator : public ElementRecordIterator<IHTMLMetaElement> {
public:
    explicit CQZMetaIterator(const DocumentElementInfo& info)
        : ElementRecordIterator(info, L"META", &IHTMLMetaElement::get_httpEquiv, &IHTMLMetaElement::get_content) {}
};

bool HasRssFeedLink(const DocumentElementInfo& info);

/// The content of the first refresh META that has any; else empty.
std::wstring GetMetaRefresh(const DocumentElementInfo& info);

/// The content of the first Content-Language META, even an empty one; without one, the HTML element's language.
std::wstring GetContentLanguage(const DocumentElementInfo& info);

/// The address of the element's document.
std::wstring GetDocumentUrl(IHTMLElement* element);

}  // namespace qzdom

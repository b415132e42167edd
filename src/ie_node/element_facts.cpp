/*
 * Reads facts of one element on first request and keeps them in optionals. A fact that was set
 * beforehand, by the constructor or a Know method, is returned without asking the engine.
 */
#include "ie_node/element_facts.h"

#include "dom/attributes.h"
#include "platform/strings.h"

namespace qzdom {

const std::wstring& ElementFacts::Tag() {
    if (!tag_) {
        // A failed read is kept as an empty tag, so it is not tried again.
        tag_ = ToUpperCopy(TryReadBstr(element_.Get(), &IHTMLElement::get_tagName).value_or(Bstr()).View());
    }
    return *tag_;
}

std::optional<LONG> ElementFacts::SourceIndex() noexcept {
    // The outer optional says whether the index was asked for, the inner one whether the engine
    // gave it.
    if (!sourceIndex_) {
        sourceIndex_ = ReadValue(element_, &IHTMLElement::get_sourceIndex);
    }
    return *sourceIndex_;
}

bool ElementFacts::IsContentEditable() noexcept {
    if (!isContentEditable_) {
        // The qualifier is needed because the member of the same name hides the free function.
        isContentEditable_ = qzdom::IsContentEditable(element_);
    }
    return *isContentEditable_;
}

ComPtr<IHTMLElement2> ElementFacts::AsElement2() noexcept {
    if (!element2_) {
        element2_ = QueryAs<IHTMLElement2>(element_);
    }
    return *element2_;
}

const void* ElementFacts::Identity() noexcept {
    if (!identity_) {
        identity_ = IdentityOf(element_);
    }
    return *identity_;
}

bool ElementFacts::HasHref() {
    if (!hasHref_) {
        hasHref_ = HasAttributeText(element_, L"href");
    }
    return *hasHref_;
}

bool ElementFacts::SaysTextEdit() {
    if (!saysTextEdit_) {
        saysTextEdit_ = EqualsIgnoreCase(ReadAttribute(element_.Get(), L"isTextEdit").StringOrEmpty(), L"TRUE");
    }
    return *saysTextEdit_;
}

}  // namespace qzdom

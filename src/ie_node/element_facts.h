#pragma once

// What one build has read of an element, so that its later steps need not ask the engine again.

#include <optional>
#include <string>

#include "dom/elements.h"

namespace qzdom {

/// Each fact is read when it is first asked for. An instance lives no longer than the walk or the construction that
/// made it, so that no fact outlives a change of the page.
class ElementFacts {
public:
    explicit ElementFacts(IHTMLElement* element) noexcept : element_(element) {}
    /// For an element whose source index is known already.
    ElementFacts(IHTMLElement* element, LONG sourceIndex) noexcept : element_(element), sourceIndex_(sourceIndex) {}

    IHTMLElement* Element() const noexcept { return element_.Get(); }
    /// In upper case; empty when the engine fails.
    const std::wstring& Tag();
    std::optional<LONG> SourceIndex() noexcept;
    bool IsContentEditable() noexcept;
    ComPtr<IHTMLElement2> AsElement2() noexcept;
    /// The element's COM identity, which stays while these facts hold the element.
    const void* Identity() noexcept;
    /// Whether the element has a link's target, written or given by a script.
    bool HasHref();
    /// For an element whose copied attributes show a target. The engine gives that as a non-empty address.
    void KnowHasHref() noexcept { hasHref_ = true; }
    /// Whether the element's "isTextEdit" reads as the string "TRUE", in any case.
    bool SaysTextEdit();
    /// For an element whose copy of all its written attributes holds no "isTextEdit". The engine then gives no string
    /// for it: nothing in a standards mode, the property's boolean in a legacy one.
    void KnowNoTextEdit() noexcept { saysTextEdit_ = false; }

private:
    ComPtr<IHTMLElement> element_;
    std::optional<std::wstring> tag_;
    std::optional<std::optional<LONG>> sourceIndex_;
    std::optional<bool> isContentEditable_;
    std::optional<ComPtr<IHTMLElement2>> element2_;
    std::optional<const void*> identity_;
    std::optional<bool> hasHref_;
    std::optional<bool> saysTextEdit_;
};

}  // namespace qzdom

#pragma once

// The road from a window to its text: the accessible client object, that object's content, the content's
// UI Automation element, and the element's text pattern.

#include "platform/com.h"
#include "platform/uia_text_pattern.h"

namespace qzdom {

/// Null when the window has none.
ComPtr<IAccessible> GetClientAccessible(HWND window) noexcept;

/// The child of a client object that holds what the window shows. Null for a null client.
ComPtr<IAccessible> GetContentAccessible(IAccessible* client) noexcept;

/// The UI Automation side of an accessible object, or null.
ComPtr<IRawElementProviderSimple> GetRawElementProvider(IAccessible* accessible) noexcept;

/// The text pattern of an accessible object's UI Automation side, or null.
ComPtr<ITextProvider> GetTextProviderOf(IAccessible* accessible) noexcept;

/// A UI Automation element. Constructing one fills the identifier tables.
class CQZUiaProvider {
public:
    explicit CQZUiaProvider(ComPtr<IRawElementProviderSimple> element) noexcept;

    /// Null when the element has no text pattern, or the system has no UI Automation.
    ComPtr<ITextProvider> GetTextProvider() const noexcept;

private:
    ComPtr<IRawElementProviderSimple> element_;
};

}  // namespace qzdom

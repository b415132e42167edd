#pragma once

// The documents that elements show inside themselves. A null element or a failing call gives the empty answer.

#include "dom/elements.h"

namespace qzdom {

/// Whether the tag is exactly "FRAME" or "IFRAME".
bool IsFrameTag(std::wstring_view tag) noexcept;

/// The document of a FRAME or IFRAME, also when it belongs to another domain.
ComPtr<IHTMLDocument2> GetFrameDocument(IHTMLElement* frame) noexcept;

/// The active element of a frame's document, followed through the frames within. Null when one of them has none.
ComPtr<IHTMLElement> GetActiveElementInFrame(IHTMLElement* frame);

/// Whether this is an IFRAME that shows a page of an installed app.
bool IsAppxDocument(IHTMLElement* element);

/// The document of an OBJECT that holds the DHTML editing control.
ComPtr<IHTMLDocument2> GetDhtmlEditDocument(IHTMLElement* object) noexcept;

struct ObjectDocument {
    ComPtr<IHTMLDocument2> document;
    HWND window = nullptr;
    bool isEditingControl = false;
};

/// The document in an OBJECT's window, or else that of its editing control. An OBJECT without a window of its own
/// names the window around it, and so gives the document that it is part of.
std::optional<ObjectDocument> GetObjectDocument(IHTMLElement* object) noexcept;

/// The document behind the first child of a VIEWLINK's accessible object.
ComPtr<IHTMLDocument2> GetPaneDocument(IAccessible* pane) noexcept;

}  // namespace qzdom

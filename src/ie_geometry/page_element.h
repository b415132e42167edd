#pragma once

#include "platform/com.h"

#include <mshtml.h>

namespace qzdom {

/// An element with what it takes to measure it and act on it. Everything is lent, and anything may be null.
struct PageElement {
    IHTMLElement* element;
    IHTMLDocument2* document;
    IMarkupServices2* markupServices;
    HWND window;
};

}  // namespace qzdom

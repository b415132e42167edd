#pragma once

#include <gmock/gmock.h>

#include "platform/com.h"
#include "tests/support/browser_test.h"

namespace qzdom::test {

inline ComPtr<IMarkupPointer2> PointerAt(const sim::Page& page, int position) {
    const auto pointer =
        ReadObjectAs<IMarkupPointer2>(QueryAs<IMarkupServices>(page.Com()), &IMarkupServices::CreateMarkupPointer);
    EXPECT_EQ(pointer->MoveToMarkupPosition(nullptr, position), S_OK);
    return pointer;
}

inline LONG PositionOf(IMarkupPointer2* pointer) {
    return ReadValue(pointer, &IMarkupPointer2::GetMarkupPosition).value_or(-2);
}

inline std::wstring IdOf(IHTMLElement* element) {
    return ReadString(element, &IHTMLElement::get_id);
}

/// Left, top, right and bottom.
inline std::array<LONG, 4> EdgesOf(IHTMLRect* rect) {
    const auto edge = [&](auto getter) { return ReadValue(rect, getter).value_or(LONG_MIN); };
    return {edge(&IHTMLRect::get_left), edge(&IHTMLRect::get_top), edge(&IHTMLRect::get_right),
            edge(&IHTMLRect::get_bottom)};
}

/// The tokens of the BODY as a pointer meets them: "<P>|ab|<BR/>|</P>".
inline std::wstring Walk(const sim::Page& page) {
    const sim::Span body = page.Body().Content();
    const auto pointer = PointerAt(page, body.start);
    std::wstring tokens;
    while (PositionOf(pointer) < body.end) {
        MARKUP_CONTEXT_TYPE context = CONTEXT_TYPE_None;
        ComPtr<IHTMLElement> element;
        wchar_t text[100];
        LONG count = std::size(text);
        pointer->Right(TRUE, &context, element.Put(), &count, text);
        const std::wstring tag = ReadString(element, &IHTMLElement::get_tagName);
        tokens += tokens.empty() ? L"" : L"|";
        if (context == CONTEXT_TYPE_Text) {
            tokens.append(text, count);
        } else {
            tokens += (context == CONTEXT_TYPE_ExitScope ? L"</" : L"<") + tag +
                      (context == CONTEXT_TYPE_NoScope ? L"/>" : L">");
        }
    }
    return tokens;
}

}  // namespace qzdom::test

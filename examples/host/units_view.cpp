// Reads a page from its first unit to its last, as a screen reader does.

#include "text_document.h"
#include "views.h"

namespace qzdom::example {
namespace {

std::wstring ReadUnit(IQZTextDocument& document, uint32_t offset, TextUnitCode code) {
    BSTR text = nullptr;
    TextOutputType type{};
    uint32_t start = 0;
    uint32_t end = 0;
    Check(document.GetMarkedUpTextAt(offset, code, TextUnitMode::Whole, FALSE, &text, nullptr, &type, &start, &end,
                                     nullptr),
          L"GetMarkedUpTextAt");
    return TakeString(text);
}

}  // namespace

void PrintUnits(const ShownPage& page, TextUnitCode code) {
    const auto document = OpenTextDocument(page.Root());
    uint32_t offset = 0;
    POINT point{};
    HRESULT moved = document->MoveByUnit(0, code, TextDirection::First, &offset, &point);
    while (moved == S_OK) {
        PrintLine(JsonString(ReadUnit(*document, offset, code)));
        const uint32_t stop = offset;
        moved = document->MoveByUnit(static_cast<int32_t>(stop), code, TextDirection::Next, &offset, &point);
        if (moved == S_OK && offset <= stop) {
            throw Failure{L"a move to the next unit went back, from offset " + std::to_wstring(stop)};
        }
    }
}

}  // namespace qzdom::example

// Reads a page from its start to its end, one unit at a time.

#include <algorithm>
#include <cwctype>

#include "text_document.h"
#include "views.h"

namespace qzdom::example {
namespace {

struct Unit {
    std::wstring text;
    uint32_t start = 0;
    uint32_t end = 0;
};

Unit ReadRestOfUnit(IQZTextDocument& document, uint32_t offset, TextUnitCode code) {
    Unit unit;
    BSTR text = nullptr;
    TextOutputType type{};
    Check(document.GetMarkedUpTextAt(offset, code, TextUnitMode::FromOffset, FALSE, &text, nullptr, &type, &unit.start,
                                     &unit.end, nullptr),
          L"GetMarkedUpTextAt");
    unit.text = TakeString(text);
    return unit;
}

}  // namespace

void PrintUnits(const ShownPage& page, TextUnitCode code) {
    const auto document = OpenTextDocument(page.Root());
    uint32_t offset = 0;
    POINT point{};
    HRESULT moved = document->MoveByUnit(0, code, TextDirection::Current, &offset, &point);
    while (moved == S_OK) {
        // Tags take offsets too, so a unit can be without any text.
        const Unit unit = ReadRestOfUnit(*document, offset, code);
        if (!std::ranges::all_of(unit.text, std::iswspace)) {
            PrintLine(JsonString(unit.text));
        }
        moved = document->MoveByUnit(offset, code, TextDirection::Next, &offset, &point);
        // A very long paragraph is given as pieces of some lines each, which overlap.
        offset = std::max(offset, unit.end);
    }
}

}  // namespace qzdom::example

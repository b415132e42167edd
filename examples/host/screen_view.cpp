// The screen model's lines as plain text.

#include <climits>

#include "screen_access.h"
#include "views.h"

namespace qzdom::example {
namespace {

/// Without the carriage return that ends every line.
std::wstring TextOfLine(IQZScreenModel& model, int32_t y) {
    BSTR text = nullptr;
    BSTR runStrings = nullptr;
    uint32_t length = 0;
    uint32_t runCount = 0;
    CharRecord* chars = nullptr;
    RECT* runRects = nullptr;
    uint32_t* runFlags = nullptr;
    // The strings and arrays that GetLine hands out belong to the caller. The BSTRs go back
    // through SysFreeString, the arrays through CoTaskMemFree.
    Check(model.GetLine(y, &text, &length, &chars, &runStrings, &runCount, &runRects, &runFlags), L"GetLine");
    SysFreeString(runStrings);
    CoTaskMemFree(chars);
    CoTaskMemFree(runRects);
    CoTaskMemFree(runFlags);
    // For "ab" and its carriage return, length is 3 and two characters are kept.
    return TakeString(text).substr(0, length - 1);
}

}  // namespace

void PrintScreen(const ShownPage& page) {
    const auto model = CreateScreenModel(page.Dll(), page.Window());
    // Starting from the least value also reaches lines at negative coordinates. Each call replaces
    // y with the next line's, and any result but S_OK ends the loop.
    for (int32_t y = INT_MIN; model->GetNextLine(y, &y) == S_OK;) {
        PrintLine(TextOfLine(*model, y));
    }
}

}  // namespace qzdom::example

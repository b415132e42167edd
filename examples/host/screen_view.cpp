// The screen model's lines as plain text.

#include <climits>

#include "views.h"

namespace qzdom::example {
namespace {

Owned<IQZScreenModel> CreateModel(const ShownPage& page) {
    IQZScreenModel* created = nullptr;
    Check(page.Dll().Export<GetScreenModelFunction>("GetScreenModel")(page.Window(), &created), L"GetScreenModel");
    Owned<IQZScreenModel> model(created);

    // Without bounds, the model would also hold the graphics that are scrolled out of sight.
    RECT bounds{};
    GetWindowRect(page.Window(), &bounds);
    Check(model->SetBounds(&bounds), L"SetBounds");
    return model;
}

/// Without the carriage return that ends every line.
std::wstring TextOfLine(IQZScreenModel& model, int32_t y) {
    BSTR text = nullptr;
    BSTR runStrings = nullptr;
    uint32_t length = 0;
    uint32_t runCount = 0;
    CharRecord* chars = nullptr;
    RECT* runRects = nullptr;
    uint32_t* runFlags = nullptr;
    Check(model.GetLine(y, &text, &length, &chars, &runStrings, &runCount, &runRects, &runFlags), L"GetLine");
    SysFreeString(runStrings);
    CoTaskMemFree(chars);
    CoTaskMemFree(runRects);
    CoTaskMemFree(runFlags);
    return TakeString(text).substr(0, length - 1);
}

}  // namespace

void PrintScreen(const ShownPage& page) {
    const auto model = CreateModel(page);
    for (int32_t y = INT_MIN; model->GetNextLine(y, &y) == S_OK;) {
        PrintLine(TextOfLine(*model, y));
    }
}

}  // namespace qzdom::example

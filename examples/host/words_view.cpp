#include "text_document.h"
#include "views.h"

namespace qzdom::example {

void PrintWords(const ShownPage& page) {
    const auto search = Query<IQZTextSearch>(*OpenTextDocument(page.Root()));
    BSTR markup = nullptr;
    // E_FAIL is the answer for a page without words.
    if (const HRESULT result = search->GetWordList(TextUnitCode::Document, 0, &markup); result != E_FAIL) {
        Check(result, L"GetWordList");
        PrintLine(TakeString(markup));
    }
}

}  // namespace qzdom::example

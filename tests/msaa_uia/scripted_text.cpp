#include "tests/msaa_uia/scripted_text.h"

#include <algorithm>

#include "platform/safe_array.h"
#include "sim/uia_lookup.h"

namespace qzdom::test {
namespace {

class ScriptedRange final : public ScriptedObject<ITextRangeProvider> {
public:
    ScriptedRange(ComPtr<ScriptedText> owner, size_t run, int start, int end)
        : owner_(std::move(owner)), run_(run), start_(start), end_(end) {}

    STDMETHODIMP Clone(ITextRangeProvider** clone) override try {
        CopyOut(MakeRef<ScriptedRange>(owner_, run_, start_, end_), clone);
        return S_OK;
    }
    QZ_CATCH_RETURN(E_OUTOFMEMORY)

    STDMETHODIMP GetText(int, BSTR* text) override {
        if (owner_->onGetText) {
            owner_->onGetText();
        }
        QZ_RETURN_IF_FAILED(Run().textResult);
        std::wstring units;
        for (const wchar_t character : Run().text.substr(start_, end_ - start_)) {
            units += character == L'*' ? Run().star : std::wstring{character};
        }
        return Answer(text, Bstr(units).Detach());
    }

    /// A rectangle for the cells of the range in each row. A row ends after `wrap` characters and at a line feed,
    /// which has no cell.
    STDMETHODIMP GetBoundingRectangles(SAFEARRAY** rectangles) override try {
        std::vector<double> rows;
        int row = 0, column = 0, firstColumn = 0, cells = 0;
        const auto endRow = [&] {
            if (cells > 0) {
                rows.insert(rows.end(),
                            {Run().left + 10 * firstColumn, Run().top + 20 * row, 10.0 * cells - Run().kerning, 20});
            }
            cells = 0;
        };
        for (int i = 0; i < end_; ++i) {
            const bool isBreak = Run().text[i] == L'\n';
            if (i >= start_ && !isBreak && cells++ == 0) {
                firstColumn = column;
            }
            if (isBreak || ++column == Run().wrap) {
                endRow();
                ++row;
                column = 0;
            }
        }
        endRow();
        const bool scripted = Run().numbers && end_ - start_ == Length();
        const auto numbers = scripted ? std::span<const double>(*Run().numbers) : std::span<const double>(rows);
        SafeArray array(SafeArrayCreateVector(VT_R8, 0, static_cast<ULONG>(numbers.size())));
        std::ranges::copy(numbers, array.Elements<double>(VT_R8).begin());
        return Answer(rectangles, array.Detach());
    }
    QZ_CATCH_RETURN(E_OUTOFMEMORY)

    STDMETHODIMP GetAttributeValue(int id, VARIANT* value) override {
        EXPECT_TRUE(id == sim::kForegroundColorAttributeId || id == sim::kBackgroundColorAttributeId);
        *value =
            Variant::FromI4(id == sim::kForegroundColorAttributeId ? 0x100 + start_ : kScriptedBackground).Detach();
        if (Run().colorless) {
            value->vt = VT_UNKNOWN;
            CopyOut(this, &value->punkVal);
        }
        return S_OK;
    }

    STDMETHODIMP Move(UiaTextUnit unit, int count, int* moved) override {
        EXPECT_EQ(unit, UiaTextUnit::Character);
        *moved = std::min(count, Run().reachable.value_or(Length()) - 1 - start_);
        start_ += *moved;
        end_ = start_ + 1;
        return S_OK;
    }

    STDMETHODIMP MoveEndpointByUnit(UiaEndpoint endpoint, UiaTextUnit unit, int count, int* moved) override {
        EXPECT_TRUE(endpoint == UiaEndpoint::End && unit == UiaTextUnit::Character);
        *moved = Run().reachable == 0 ? 0 : std::max(count, -end_);
        end_ += *moved;
        return S_OK;
    }

    STDMETHODIMP ExpandToEnclosingUnit(UiaTextUnit unit) override {
        if (unit == UiaTextUnit::Character) {
            end_ = start_ + 1;
            return Run().reachable == 0 ? E_FAIL : S_OK;
        }
        EXPECT_EQ(unit, UiaTextUnit::Word);
        end_ = static_cast<int>(std::min(Run().text.find_first_of(L" \n", start_), Run().text.size()));
        start_ = static_cast<int>(Run().text.find_last_of(L" \n", start_) + 1);
        return S_OK;
    }

    STDMETHODIMP Compare(ITextRangeProvider*, BOOL*) override { return E_NOTIMPL; }
    STDMETHODIMP CompareEndpoints(UiaEndpoint, ITextRangeProvider*, UiaEndpoint, int*) override { return E_NOTIMPL; }
    STDMETHODIMP FindAttribute(int, VARIANT, BOOL, ITextRangeProvider**) override { return E_NOTIMPL; }
    STDMETHODIMP FindText(BSTR, BOOL, BOOL, ITextRangeProvider**) override { return E_NOTIMPL; }
    STDMETHODIMP GetEnclosingElement(IRawElementProviderSimple**) override { return E_NOTIMPL; }
    STDMETHODIMP MoveEndpointByRange(UiaEndpoint, ITextRangeProvider*, UiaEndpoint) override { return E_NOTIMPL; }
    STDMETHODIMP Select() override { return E_NOTIMPL; }
    STDMETHODIMP AddToSelection() override { return E_NOTIMPL; }
    STDMETHODIMP RemoveFromSelection() override { return E_NOTIMPL; }
    STDMETHODIMP ScrollIntoView(BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP GetChildren(SAFEARRAY**) override { return E_NOTIMPL; }

private:
    const TextRun& Run() const { return owner_->runs.at(run_); }
    int Length() const { return static_cast<int>(Run().text.size()); }

    ComPtr<ScriptedText> owner_;
    size_t run_;
    int start_;
    int end_;
};

}  // namespace

HRESULT ScriptedText::GetPatternProvider(PATTERNID id, IUnknown** pattern) {
    CopyOut(id == sim::kTextPatternId ? static_cast<ITextProvider*>(this) : nullptr, pattern);
    return S_OK;
}

HRESULT ScriptedText::GetVisibleRanges(SAFEARRAY** ranges) {
    ++layouts;
    if (onGetVisibleRanges) {
        onGetVisibleRanges();
    }
    SafeArray array(SafeArrayCreateVector(VT_UNKNOWN, 0, static_cast<ULONG>(runs.size())));
    const auto elements = array.Elements<IUnknown*>(VT_UNKNOWN);
    for (size_t i = 0; i < runs.size(); ++i) {
        CopyOut(MakeRef<ScriptedRange>(this, i, 0, static_cast<int>(runs[i].text.size())), &elements[i]);
    }
    return Answer(ranges, array.Detach());
}

ScriptedText* AddTextPattern(ScriptedAccessible& accessible, std::vector<TextRun> runs) {
    const auto text = MakeRef<ScriptedText>();
    text->runs = std::move(runs);
    accessible.automation = text;
    return text;
}

TextWindowTest::TextWindowTest() {
    sim::EnsureUiaLookup();
}

}  // namespace qzdom::test

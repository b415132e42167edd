#pragma once

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/scripted_accessible.h"

namespace qzdom::test {

/// One visible range: rows of cells 10 pixels wide and 20 high; a line feed ends a row and has no cell. Character i
/// has the foreground colour 0x100 + i.
struct TextRun {
    std::wstring text;
    double left = 0;
    double top = 0;
    /// The characters of a row; the range has a rectangle for each row.
    int wrap = INT_MAX;
    /// The rectangles of the whole range, in place of the row's.
    std::optional<std::vector<double>> numbers;
    /// How much narrower than its cell each character is.
    double kerning = 0;
    /// The number of characters that a range can reach, if not all.
    std::optional<int> reachable;
    /// Gives an object for each colour, as for an attribute that is not supported.
    bool colorless = false;
    HRESULT textResult = S_OK;
    /// What the provider gives for each "*" of the text, which it still counts as one character.
    std::wstring star = L"*";
};

inline constexpr uint32_t kScriptedBackground = 0xEEEEEE;

class ScriptedText : public ScriptedObject<IAccessibleEx, IRawElementProviderSimple, ITextProvider> {
public:
    std::vector<TextRun> runs;
    /// Runs at the start of each call named, for a test to interfere.
    std::function<void()> onGetVisibleRanges;
    std::function<void()> onGetText;
    int layouts = 0;

    STDMETHODIMP GetPatternProvider(PATTERNID id, IUnknown** pattern) override;
    STDMETHODIMP GetVisibleRanges(SAFEARRAY** ranges) override;

    STDMETHODIMP GetObjectForChild(LONG, IAccessibleEx**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIAccessiblePair(IAccessible**, LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP GetRuntimeId(SAFEARRAY**) override { return E_NOTIMPL; }
    STDMETHODIMP ConvertReturnedElement(IRawElementProviderSimple*, IAccessibleEx**) override { return E_NOTIMPL; }
    STDMETHODIMP get_ProviderOptions(ProviderOptions*) override { return E_NOTIMPL; }
    STDMETHODIMP GetPropertyValue(PROPERTYID, VARIANT*) override { return E_NOTIMPL; }
    STDMETHODIMP get_HostRawElementProvider(IRawElementProviderSimple**) override { return E_NOTIMPL; }
    STDMETHODIMP GetSelection(SAFEARRAY**) override { return E_NOTIMPL; }
    STDMETHODIMP RangeFromChild(IRawElementProviderSimple*, ITextRangeProvider**) override { return E_NOTIMPL; }
    STDMETHODIMP RangeFromPoint(UiaScreenPoint, ITextRangeProvider**) override { return E_NOTIMPL; }
    STDMETHODIMP get_DocumentRange(ITextRangeProvider**) override { return E_NOTIMPL; }
    STDMETHODIMP get_SupportedTextSelection(int*) override { return E_NOTIMPL; }
};

/// Gives an accessible object a text pattern, which is lent.
ScriptedText* AddTextPattern(ScriptedAccessible& accessible, std::vector<TextRun> runs = {});

/// Checks that a test leaves no scripted object alive.
class ScriptedTest : public testing::Test {
protected:
    ~ScriptedTest() override { EXPECT_EQ(liveScriptedObjects, 0); }
};

/// A window whose content has a text pattern.
class TextWindowTest : public ScriptedTest {
protected:
    TextWindowTest();

    ScriptedWindow window_;
    ScriptedAccessible* content_ = window_.client->Add({ROLE_SYSTEM_PANE});
    ScriptedText* text_ = AddTextPattern(*content_);
};

}  // namespace qzdom::test

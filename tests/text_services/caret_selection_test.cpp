/*
 * Checks how a text node reports and sets the caret and the selection, with plain offsets and with
 * offsets in a VARIANT. Each test puts the caret or selection into the page, asks the node through
 * its document interface, and compares the answer as text. Outputs start with values that no
 * correct answer has, so a call that forgets to write one is noticed. Failures are covered as
 * closely as successes, since each call has its own values to leave behind.
 */
#include "tests/text_services/text_node_fixture.h"

namespace qzdom::test {
namespace {

class CaretAndSelection : public TextNodeTest {
protected:
    // Gives the words the offsets 0 to 5, 6 to 10 and 11 to 16.
    CaretAndSelection() { Edit("alpha beta gamma"); }

    // Puts the name of an error in front but still shows the outputs, as a failing call has to set
    // them too.
    std::wstring Start() const {
        uint32_t offset = 99;
        POINT point{};
        const HRESULT result = document->GetSelectionStart(&offset, &point);
        return (result == S_OK ? L"" : NameOf(result) + L" ") + PlaceText(offset, point);
    }

    std::wstring Offsets() const {
        uint32_t start = 99;
        uint32_t end = 99;
        uint16_t flag = 99;
        const HRESULT result = document->GetSelectionOffsets(&start, &end, &flag);
        EXPECT_EQ(flag, 0);
        // Read as signed, so that 0xFFFFFFFF shows as -1 and a place before the node as a negative
        // number.
        return (result == S_OK ? L"" : NameOf(result) + L" ") + std::to_wstring(static_cast<int32_t>(start)) + L".." +
               std::to_wstring(static_cast<int32_t>(end));
    }
};

TEST_F(CaretAndSelection, WithoutASelectionTheCaretStandsIn) {
    SetCaret(5);
    EXPECT_EQ(Offsets(), L"5..5");
    EXPECT_EQ(Start(), L"5 (142,109)");

    // The point may be left out, the offset may not.
    uint32_t offset = 0;
    EXPECT_EQ(document->GetSelectionStart(&offset, nullptr), S_OK);
    EXPECT_EQ(offset, 5u);

    POINT point{};
    EXPECT_EQ(document->GetCaretPoint(&point.x, &point.y), S_OK);
    EXPECT_EQ(PlaceText(5, point), L"5 (142,109)");
    // The corner is at (100,100): the caret's distance of (42,9) doubles to (84,18), which gives
    // (184,118).
    browser->SetZoom(200);
    EXPECT_EQ(Start(), L"5 (184,118)") << "zoomed from the window's corner";

    // Starts out filled, to show that the failing call clears it.
    RECT rect{1, 2, 3, 4};
    EXPECT_EQ(document->GetSelectionRect(&rect), E_FAIL);
    EXPECT_EQ(ToText(rect), "(0,0,0,0)");

    // Neither VARIANT_TRUE, which is -1, nor VARIANT_FALSE, so the first call has to write it.
    VARIANT_BOOL visible = 1;
    for (const bool shown : {true, false}) {
        Page().ShowCaret(shown);
        EXPECT_EQ(document->IsCaretVisible(&visible), S_OK);
        EXPECT_EQ(visible, shown ? VARIANT_TRUE : VARIANT_FALSE);
    }
}

// The point lies 3 pixels in from the right and bottom edges: 180 - 3 = 177 and 116 - 3 = 113.
TEST_F(CaretAndSelection, ASelectionHasItsPointInsideItsBottomRightCorner) {
    ASSERT_EQ(document->SetSelection(6, 10), S_OK);
    EXPECT_EQ(Page().SelectedText(), L"beta");
    EXPECT_EQ(Offsets(), L"6..10");
    EXPECT_EQ(Start(), L"6 (177,113)");
    RECT rect{};
    EXPECT_EQ(document->GetSelectionRect(&rect), S_OK);
    EXPECT_EQ(ToText(rect), "(148,100,180,116)");

    // The end lies past the 16 characters. The call is refused as a whole and the old selection
    // stays.
    EXPECT_EQ(document->SetSelection(6, 1000), E_INVALIDARG);
    EXPECT_EQ(Page().SelectedText(), L"beta");
}

// Offsets count from the start of the field's content, which is at 7 in the page because the DIV's
// opening tag takes up a position after "before". The selection from 0 to 6 thus becomes -7 to -1,
// and the same numbers must be accepted on the way back.
TEST_F(CaretAndSelection, ASelectionBeforeTheNodeCanBeHandedBack) {
    View("before<div id=rich contenteditable>inside</div>");
    TakeField(L"rich");
    Select(0, 6);
    EXPECT_EQ(Offsets(), L"-7..-1");
    SetCaret(8);
    EXPECT_EQ(document->SetSelection(-7, -1), S_OK);
    EXPECT_EQ(Page().SelectedText(), L"before");
}

TEST_F(CaretAndSelection, AFailureLeavesItsOwnValues) {
    sim::FailMethod("IDisplayServices::GetCaret", E_NOTIMPL);
    EXPECT_EQ(Start(), L"E_NOTIMPL 0 (-1,-1)");
    EXPECT_EQ(Offsets(), L"E_FAIL -1..-1");
    POINT point{7, 7};
    EXPECT_EQ(document->GetCaretPoint(&point.x, &point.y), E_NOTIMPL);
    EXPECT_EQ(PlaceText(0, point), L"0 (0,0)");

    // The caret still cannot be read here, so E_INVALIDARG also shows that the pointers are
    // checked first.
    EXPECT_EQ(document->IsCaretVisible(nullptr), E_INVALIDARG);
    EXPECT_EQ(document->GetSelectionRect(nullptr), E_INVALIDARG);
    EXPECT_EQ(document->GetCaretPoint(&point.x, nullptr), E_INVALIDARG);
    EXPECT_EQ(document->GetSelectionOffsets(nullptr, nullptr, nullptr), E_INVALIDARG);
    EXPECT_EQ(document->GetSelectionStart(nullptr, &point), E_INVALIDARG);
}

// VT_I4 is a plain offset, while VT_NULL adds its number to the selection's place. A count of 5
// from 7 to 9 lands in "gamma" at 11. A count of -20 would fall before the text and gives 6, the
// same as a count of 0, and INT_MAX fails because the sum does not fit.
TEST_F(CaretAndSelection, AVariantOffsetIsAbsoluteOrCountsFromTheSelection) {
    Select(7, 9);
    const struct {
        VARTYPE type;
        LONG value;
        std::wstring wordStart;
    } kCases[] = {
        {VT_I4, 2, L"0"},     {VT_NULL, 0, L"6"},          {VT_NULL, 5, L"11"},           {VT_NULL, -4, L"0"},
        {VT_NULL, -20, L"6"}, {VT_I2, 2, L"E_INVALIDARG"}, {VT_BSTR, 0, L"E_INVALIDARG"}, {VT_NULL, INT_MAX, L"E_FAIL"},
    };
    for (const auto& [type, value, wordStart] : kCases) {
        const VARIANT offset = OffsetVariant(type, value);
        VARIANT moved = OffsetVariant(VT_EMPTY, 0);
        POINT point{};
        const HRESULT result =
            document->MoveByUnitVar(&offset, TextUnitCode::Word, TextDirection::Current, &moved, &point);
        EXPECT_EQ(result == S_OK ? std::to_wstring(moved.lVal) : NameOf(result), wordStart) << type << ", " << value;
        // On failure the output keeps the type that it came with.
        EXPECT_EQ(moved.vt, result == S_OK ? VT_I4 : VT_EMPTY);
    }
}

TEST_F(CaretAndSelection, TheVariantFormsPassTheirOffsetsOn) {
    const VARIANT six = OffsetVariant(VT_I4, 6);
    const VARIANT ten = OffsetVariant(VT_I4, 10);
    const VARIANT relative = OffsetVariant(VT_NULL, 0);
    EXPECT_EQ(document->SetSelectionVar(&six, &relative), E_INVALIDARG);
    EXPECT_EQ(document->SetSelectionVar(nullptr, &ten), E_INVALIDARG);
    ASSERT_EQ(document->SetSelectionVar(&six, &ten), S_OK);

    // Both outputs arrive with another type, so the call has to write the type as well as the
    // number.
    VARIANT start = OffsetVariant(VT_BSTR, 1);
    VARIANT end = start;
    uint16_t flag = 0;
    ASSERT_EQ(document->GetSelectionOffsetsVar(&start, &end, &flag), S_OK);
    EXPECT_EQ(std::tuple(start.vt, start.wReserved1, start.lVal, end.vt, end.lVal), std::tuple(VT_I4, 0, 6, VT_I4, 10));

    POINT point{};
    // Unlike GetSelectionStart, this form insists on the point.
    EXPECT_EQ(document->GetSelectionStartVar(&end, nullptr), E_INVALIDARG);
    ASSERT_EQ(document->GetSelectionStartVar(&end, &point), S_OK);
    EXPECT_EQ(PlaceText(end.lVal, point), L"6 (177,113)");

    // A complete set of pointers gets E_NOTIMPL and a missing one E_INVALIDARG, so the arguments
    // are checked even where nothing is done with them.
    EXPECT_EQ(document->OffsetOperationAVar(&six, &flag, &flag, &flag, &flag), E_NOTIMPL);
    EXPECT_EQ(document->OffsetOperationAVar(&six, &flag, &flag, &flag, nullptr), E_INVALIDARG);
    EXPECT_EQ(document->OffsetOperationBVar(&relative, &flag), E_NOTIMPL);
    EXPECT_EQ(document->OffsetOperationBVar(nullptr, &flag), E_INVALIDARG);
}

}  // namespace
}  // namespace qzdom::test

/*
 * Checks a text node through its COM interfaces: which ones it offers, which slot each operation
 * sits in, where offsets count from, and how calls end when the engine, the element or memory
 * fails. TextNodeObject adds two helpers to the fixture: one turns the offered interfaces into a
 * string, the other sweeps over many operations. A test that uses a node opens a page with Edit or
 * View, may then swap the node with TakeField, and calls through it. The sweeps ignore the
 * answers, so such a test passes if the calls return.
 */
#include "text_services/text_node.h"

#include <cstring>

#include "tests/support/failing_allocation.h"
#include "tests/text_services/text_node_fixture.h"

namespace qzdom::test {
namespace {

IID Iid(const wchar_t* text) {
    IID iid{};
    EXPECT_EQ(IIDFromString(text, &iid), S_OK);
    return iid;
}

/// The slot of a virtual function, which this compiler keeps in a pointer to it as 1 plus a byte offset.
template <typename Member>
size_t SlotOf(Member member) {
    // Copied as bytes because a pointer to a member cannot be cast to an integer. Only its first
    // word is taken, whatever its full size.
    size_t value = 0;
    std::memcpy(&value, &member, sizeof(value));
    // With pointers of 8 bytes, slot 3 is kept as 25, and (25 - 1) / 8 gives 3.
    return (value - 1) / sizeof(void*);
}

class TextNodeObject : public TextNodeTest {
protected:
    // Asks the node for each interface in turn and joins the names of those it gives. The order of
    // this table is therefore the order in the strings that the tests compare, and "table" stands
    // twice because two ids share that name.
    std::string Offered() const {
        const std::pair<const char*, const wchar_t*> kInterfaces[] = {
            {"unknown ", L"{00000000-0000-0000-C000-000000000046}"},
            {"selection ", L"{8A3C80EE-59C4-4708-B23A-850BB2CBAC84}"},
            {"user-value ", L"{AB4A7A2B-1FD9-4E40-8B78-5F697D496B89}"},
            {"geometry ", L"{B3EB7D73-1277-492C-9575-56684DF0B417}"},
            {"search ", L"{755B20BC-882A-4925-BB19-991AB99B00B5}"},
            {"proofing ", L"{76AB4034-86DA-4082-94DB-C6D8A8904039}"},
            {"document ", L"{4ABFEC53-087E-49A8-B408-6F3C45935D6C}"},
            {"table ", L"{AA3B85E9-1513-41A9-ABB9-4959E3B22850}"},
            {"table ", L"{D2184F8C-0234-4DE0-92C2-85217DC83EB8}"},
            {"edit ", L"{640F5B76-9194-42A8-A8EC-9752B62E7B19}"},
        };
        std::string offered;
        for (const auto& [name, iid] : kInterfaces) {
            ComPtr<IUnknown> part;
            const HRESULT result = node->QueryInterface(Iid(iid), part.PutVoid());
            // A refusal must be E_FAIL together with a null pointer, not one without the other.
            EXPECT_EQ(result, part ? S_OK : E_FAIL) << name;
            // COM identity: whichever interface was asked for, asking it for IUnknown must lead to
            // the same object.
            EXPECT_TRUE(!part || IsSameObject(part, As<IUnknown>())) << name;
            offered += part ? name : "";
        }
        return offered;
    }

    /// Every operation that talks to the engine, whatever it answers.
    void UseEverything() const {
        // The table and document pointers are used unchecked from here on, so the node must be one
        // that was editable when it was made.
        const auto table = As<IQZTextTable>();
        // The offset of "cell" in kEverything. If that markup changes, this number must change
        // with it; the test with failing calls asserts the value.
        const uint32_t inCell = 21;
        Bstr text;
        Bstr plain;
        TextOutputType type{};
        uint32_t first = 0;
        uint32_t second = 0;
        int32_t number = 0;
        uint16_t flag = 0;
        VARIANT_BOOL ok{};
        POINT point{};
        RECT rect{};
        FontStyle style{};
        CellRange range{};
        for (const auto unit : {TextUnitCode::Character, TextUnitCode::Word, TextUnitCode::Line, TextUnitCode::TableRow,
                                TextUnitCode::Selection}) {
            const VARIANT offset = OffsetVariant(VT_NULL, 1);
            VARIANT start{};
            VARIANT end{};
            document->GetMarkedUpTextAtVar(&offset, unit, TextUnitMode::Whole, TRUE, text.Put(), plain.Put(), &type,
                                           &start, &end, &number, &number);
            document->MoveByUnit(2, unit, TextDirection::Next, &first, &point);
            As<IQZTextGeometry>()->GetUnitRect(inCell, unit, 0, &rect, &ok);
        }
        // The results land in shared variables, since no value is looked at.
        document->IsCaretVisible(&ok);
        document->GetCaretPoint(&point.x, &point.y);
        document->GetSelectionOffsets(&first, &second, &flag);
        document->GetFontAtOffset(0, text.Put(), &number, &style, &number);
        table->GetColumnCount(inCell, &first, &ok);
        table->GetSummary(inCell, text.Put(), &ok);
        table->GetCaption(inCell, text.Put(), &ok);
        table->GetNestingLevel(inCell, &first, &ok);
        table->GetTableCount(&first);
        table->GetRowHeader(inCell, VARIANT_TRUE, text.Put(), &ok);
        table->GetRowText(inCell, L",", L"column %1, row %2", L"blank", 0, 0, text.Put(), &ok);
        table->GetCellRange(inCell, 0, 0, &range, &ok);
        table->GetCaretCellText(0, 0, text.Put());
        As<IQZTextSearch>()->FindTextOffset(sought_, 0, FindTextFlags::Forward | FindTextFlags::WrapAround, &first);
        // Comes last so that the calls above see the caret or selection that the test set. It
        // selects the same 2 to 4 that the tests select, so a repeated sweep starts from the same
        // state.
        document->SetSelection(2, 4);
    }

    // Has a list item, a header cell and a data cell, so the calls for words, rows and headers
    // each have something to find.
    static constexpr char kEverything[] = "<ol><li>one two</li></ol><table><tr><th>head<td>cell</table>";

private:
    // Allocated with the test object, before a test makes allocations fail, so the string searched
    // for is there in each sweep.
    const Bstr sought_{L"one"};
};

// What a node offers is settled when it is made. Turning on design mode later adds nothing to the
// document's node.
TEST_F(TextNodeObject, OffersTheEditInterfacesOnlyIfItWasEditableWhenMade) {
    const std::string always = "unknown selection geometry search proofing ";
    const std::string all = always + "document table table edit ";

    Edit("<p>text");
    EXPECT_EQ(Offered(), all);
    EXPECT_EQ(node->QueryInterface(__uuidof(IUnknown), nullptr), E_INVALIDARG);

    View("<div id=rich contenteditable>a</div><input id=fixed readonly value=b><input id=box type=checkbox>");
    EXPECT_EQ(Offered(), always);
    Page().SetDesignMode(true);
    EXPECT_EQ(Offered(), always);
    // Made while design mode is on, yet a checkbox holds no text to edit and so gets the short
    // list.
    TakeField(L"box");
    EXPECT_EQ(Offered(), always);

    // A read-only input still offers the edit interfaces; IsReadOnly is what tells it from the
    // editable DIV.
    for (const auto& [id, expected] : {std::pair(L"rich", 0), std::pair(L"fixed", 1)}) {
        TakeField(id);
        ASSERT_EQ(Offered(), all);
        // Neither expected answer is 7, so a call that wrote nothing would show.
        uint16_t readOnly = 7;
        EXPECT_EQ(document->IsReadOnly(&readOnly), S_OK);
        EXPECT_EQ(readOnly, expected);
    }
}

// Callers reach these operations by their place in the table of virtual functions, so inserting or
// reordering one would send them to the wrong function. Slots 0 to 2 belong to IUnknown, which is
// why no number is below 3.
TEST(TextInterfaces, KeepEachOperationInItsSlot) {
    using D = IQZTextDocument;
    using T = IQZTextTable;
    // Each member pointer has its own type, so they come as a parameter pack and leave as a vector
    // of slot numbers.
    const auto slots = [](auto... members) { return std::vector{SlotOf(members)...}; };
    using testing::ElementsAreArray;

    // The gaps, such as 7 and 9 to 13, are slots that this list leaves unchecked.
    EXPECT_THAT(
        slots(&D::GetContentLength, &D::IsCaretVisible, &D::GetSelectionRect, &D::GetCaretPoint,
              &D::ConfigureTextUnitEngine, &D::GetSelectionOffsetsVar, &D::SetSelectionVar, &D::GetMarkedUpTextAtVar,
              &D::GetMarkedUpTextRangeVar, &D::GetSelectionStartVar, &D::MoveByUnitVar, &D::GetFontAtOffsetVar,
              &D::OffsetOperationAVar, &D::OffsetOperationBVar, &D::IsReadOnly, &D::GetSelectionOffsets,
              &D::SetSelection, &D::GetMarkedUpTextAt, &D::GetMarkedUpTextRange, &D::GetSelectionStart, &D::MoveByUnit,
              &D::GetFontAtOffset, &D::OffsetOperationA, &D::OffsetOperationB),
        ElementsAreArray({3, 4, 5, 6, 8, 14, 15, 16, 17, 18, 19, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33}));
    EXPECT_THAT(slots(&T::GetRowCount, &T::GetColumnCount, &T::GetCellsInRow, &T::GetSummary, &T::GetCaption,
                      &T::GetCellPosition, &T::GetCellSpans, &T::GetColumnHeader, &T::GetRowHeader, &T::GetNestingLevel,
                      &T::GetTableCount, &T::GetRowText, &T::GetColumnText, &T::GetCellRange, &T::GetCaretCellText,
                      &T::GetCaretCellSpans),
                ElementsAreArray({4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 19, 20, 21, 22, 24, 25}));
    // Four interfaces in one list, so the numbers start again with each: 4 for the geometry, then
    // 3 and 4 for the search.
    EXPECT_THAT(slots(&IQZTextGeometry::GetUnitRect, &IQZTextSearch::GetWordList, &IQZTextSearch::FindTextOffset,
                      &IQZTextEdit::ReplaceText, &IQZTextProofing::GetIssueCount, &IQZTextProofing::GetIssue,
                      &IQZTextProofing::FindNextIssue),
                ElementsAreArray({4, 3, 4, 3, 3, 4, 5}));
}

TEST_F(TextNodeObject, AddsLittleToEveryInputOfAPage) {
    EXPECT_LE(sizeof(CQZDomNodeIEText) - sizeof(CQZDomNodeIE), 208u);
}

// The text before the field grows after the node is taken, so a start position remembered from
// then would be too low. Each pass adds 9 characters, and the offsets must stay as they were.
TEST_F(TextNodeObject, CountsOffsetsFromWhereAFieldsContentStartsNow) {
    View(
        "<p id=before>x</p><div id=rich contenteditable>one two</div><input id=line value='one two'>"
        "<textarea id=area>one two</textarea>");
    for (const wchar_t* id : {L"rich", L"line", L"area"}) {
        SCOPED_TRACE(testing::Message() << id);
        TakeField(id);
        EXPECT_EQ(Read(0, TextUnitCode::Word), L"0-3 one");
        browser->ById(L"before").Append("more text");
        EXPECT_EQ(Read(1, TextUnitCode::Word), L"0-3 one");
        EXPECT_EQ(Read(1, TextUnitCode::Document), L"0-7 one two");
        EXPECT_EQ(document->SetSelection(4, 7), S_OK);
        EXPECT_EQ(Page().SelectedText(), L"two");
    }
}

TEST_F(TextNodeObject, SurvivesEachFailingCallOfTheEngine) {
    Edit(kEverything);
    ASSERT_EQ(OffsetOf(L"cell"), 21);
    // One sweep runs with a selection and one with a caret, as operations may take different paths
    // for the two. Each is set inside the callback, so every run sets it anew.
    sim::WithEachCallFailing([&] {
        Select(2, 4);
        UseEverything();
    });
    sim::WithEachCallFailing([&] {
        SetCaret(9);
        UseEverything();
    });
}

TEST_F(TextNodeObject, SurvivesItsElementBeingRemoved) {
    View("<div id=rich contenteditable>" + std::string(kEverything) + "</div>");
    TakeField(L"rich");
    // The node is still held while its element is gone. Calls must return, and even offset 0 is
    // then refused as an invalid argument.
    browser->ById(L"rich").Remove();
    UseEverything();
    EXPECT_EQ(Read(0, TextUnitCode::Word), L"E_INVALIDARG");
}

TEST_F(TextNodeObject, LetsNoExceptionOutWhenMemoryRunsOut) {
    Edit(kEverything);
    Select(2, 4);
    // One sweep without failures comes first, so that whatever the calls build once and keep
    // exists before allocations begin to fail.
    UseEverything();
    WithEachAllocationFailing([&] { UseEverything(); });
}

}  // namespace
}  // namespace qzdom::test

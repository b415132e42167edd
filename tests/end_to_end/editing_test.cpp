#include "tests/end_to_end/library_test.h"

namespace qzdom::test {
namespace {

using testing::ElementsAre;

/// What a screen reader does for someone who works on a document, through the public interfaces alone.
class Editing : public LibraryTest {
protected:
    template <typename Interface>
    ComPtr<Interface> Text() const {
        ComPtr<Interface> part;
        EXPECT_EQ(root_->QueryInterface(__uuidof(Interface), part.PutVoid()), S_OK);
        return part;
    }

    uint32_t Caret() const {
        uint32_t offset = 0;
        EXPECT_EQ(Text<IQZTextDocument>()->GetSelectionStart(&offset, nullptr), S_OK);
        return offset;
    }

    void PutCaretAt(uint32_t offset) const { EXPECT_EQ(Text<IQZTextDocument>()->SetSelection(offset, offset), S_OK); }

    std::wstring Say(TextUnitCode unit) const {
        Bstr text;
        TextOutputType type{};
        uint32_t start = 0;
        uint32_t end = 0;
        EXPECT_EQ(Text<IQZTextDocument>()->GetMarkedUpTextAt(Caret(), unit, TextUnitMode::Whole, FALSE, text.Put(),
                                                             nullptr, &type, &start, &end, nullptr),
                  S_OK);
        return std::wstring(text.View());
    }

    /// Says the unit at the caret, then moves to each next one and says it.
    std::vector<std::wstring> ReadOn(TextUnitCode unit, size_t count) const {
        std::vector<std::wstring> said{Say(unit)};
        uint32_t offset = 0;
        POINT point{};
        while (said.size() < count &&
               Text<IQZTextDocument>()->MoveByUnit(Caret(), unit, TextDirection::Next, &offset, &point) == S_OK) {
            PutCaretAt(offset);
            said.push_back(Say(unit));
        }
        return said;
    }

    uint32_t Find(std::wstring_view word, FindTextFlags flags = FindTextFlags::FromStart) const {
        uint32_t offset = 0;
        EXPECT_EQ(Text<IQZTextSearch>()->FindTextOffset(Bstr(word), 0, flags, &offset), S_OK);
        return offset;
    }

    /// Goes to a cell of the caret's table, and says it after its headers.
    std::wstring GoToCell(int32_t column, int32_t row) const {
        const auto table = Text<IQZTextTable>();
        CellRange range{};
        VARIANT_BOOL ok{};
        EXPECT_EQ(table->GetCellRange(Caret(), column, row, &range, &ok), S_OK);
        PutCaretAt(range.start);
        Bstr left;
        Bstr above;
        EXPECT_EQ(table->GetRowHeader(Caret(), VARIANT_FALSE, left.Put(), &ok), S_OK);
        EXPECT_EQ(table->GetColumnHeader(Caret(), VARIANT_TRUE, VARIANT_FALSE, above.Put(), &ok), S_OK);
        return std::wstring(left.View()) + L", " + std::wstring(above.View()) + L": " + Say(TextUnitCode::TableCell);
    }
};

TEST_F(Editing, AUserReadsCorrectsAndProofreadsADocument) {
    // 30 columns.
    const sim::Browser& browser = Show(
        "<p>Dear Ada, the <b>beans</b> are up. The peas are late.</p>\n"
        "<p id=second>Bring teh trowel (the small one.</p>\n"
        "<table><tr><th>Plant<th>Sown<th>Up<tr><th>Bean<td>May<td>June<tr><th>Pea<td>March<td>not yet</table>",
        {.designMode = true, .windowRect = {100, 100, 340, 580}});
    const auto document = Text<IQZTextDocument>();
    ASSERT_TRUE(document);
    ASSERT_EQ(document->ConfigureTextUnitEngine(VARIANT_FALSE, VARIANT_FALSE, {}, {}, {}, {}, {}, {}, {}), S_OK);

    const uint32_t top = Find(L"Dear");
    PutCaretAt(top);
    EXPECT_THAT(ReadOn(TextUnitCode::Word, 5), ElementsAre(L"Dear", L"Ada,", L"the", L"beans", L"are"));
    PutCaretAt(top);
    EXPECT_THAT(ReadOn(TextUnitCode::Line, 3),
                ElementsAre(L"Dear Ada, the beans are up. ", L"The peas are late.", L"Bring teh trowel (the small "));
    PutCaretAt(top);
    EXPECT_THAT(ReadOn(TextUnitCode::Sentence, 3), ElementsAre(L"Dear Ada, the beans are up.", L"The peas are late.",
                                                               L"Bring teh trowel (the small one."));
    PutCaretAt(top);
    EXPECT_THAT(ReadOn(TextUnitCode::Paragraph, 2),
                ElementsAre(L"Dear Ada, the beans are up. The peas are late.", L"Bring teh trowel (the small one."));

    PutCaretAt(Find(L"Plant"));
    EXPECT_EQ(GoToCell(1, 1), L"Bean, Sown: May");
    EXPECT_EQ(GoToCell(2, 1), L"Bean, Up: June");
    EXPECT_EQ(GoToCell(2, 2), L"Pea, Up: not yet");

    const uint32_t slip = Find(L"teh", FindTextFlags::Forward | FindTextFlags::WrapAround);
    ASSERT_EQ(document->SetSelection(slip, slip + 3), S_OK);
    ASSERT_EQ(Text<IQZTextEdit>()->ReplaceText(0, 0, Bstr(L"your")), S_OK);
    EXPECT_EQ(browser.ById(L"second").Text(), L"Bring your trowel (the small one.");
    EXPECT_EQ(Caret(), slip + 4);

    Variant position;
    TextIssueKind kind{};
    wchar_t character = 0;
    VARIANT_BOOL found{};
    ASSERT_EQ(Text<IQZTextProofing>()->FindNextIssue(ProofDirectionFlags::Next, ProofCheckFlags::Pairs,
                                                     ProofPairFlags::Parentheses, nullptr, position.Put(), &kind,
                                                     &character, &found),
              S_OK);
    EXPECT_EQ(std::tuple(found, kind, character), std::tuple(VARIANT_TRUE, TextIssueKind::UnclosedOpener, L'('));
    EXPECT_EQ(Say(TextUnitCode::Word), L"(the");
}

}  // namespace
}  // namespace qzdom::test

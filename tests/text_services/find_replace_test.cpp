/*
 * Checks searching for a text and replacing text in an editable node. A search starts from the
 * selection or from an end of the node, depending on its flags, and answers an offset without
 * moving the selection. A replacement goes to the selection if there is one and to the given
 * offsets otherwise. The last test makes the engine's calls fail, to show that text outside the
 * replaced range survives.
 */
#include "tests/text_services/text_node_fixture.h"

namespace qzdom::test {
namespace {

using enum FindTextFlags;

class FindAndReplace : public TextNodeTest {
protected:
    std::wstring Find(std::wstring_view text, FindTextFlags flags) const {
        uint32_t offset = 99;
        const HRESULT result = As<IQZTextSearch>()->FindTextOffset(Bstr(text), 0, flags, &offset);
        // Read as signed, so that an offset before the node would show as a negative number.
        return result == S_OK ? std::to_wstring(static_cast<int32_t>(offset)) : NameOf(result);
    }

    HRESULT Replace(uint32_t start, uint32_t end, std::wstring_view text) const {
        return As<IQZTextEdit>()->ReplaceText(start, end, Bstr(text));
    }
};

// The words start at 0, 4, 9, 13, 17 and 21. From 0 the forward search passes over the word at the
// caret, "scat" because it is not a whole word and "Cat" because of its case, and so answers 17.
// WrapAround needs a direction beside it: alone it fails from the last "cat". Backward, the match
// at 17 is answered as 17 - 3 = 14, and "dog" at 13 as 10.
TEST_F(FindAndReplace, FindsWholeWordsFromAnEndOrFromTheSelection) {
    Edit("cat scat Cat dog cat end");
    const struct {
        sim::Span selected;
        std::wstring text;
        FindTextFlags flags;
        std::wstring expected;
    } kCases[] = {
        {{10, 10}, L"cat", FromStart, L"0"},
        {{0, 0}, L"cat", Forward, L"17"},
        {{0, 3}, L"cat", None, L"17"},
        {{0, 3}, L"cat", Forward | IgnoreCase, L"9"},
        {{17, 20}, L"cat", Forward, L"E_FAIL"},
        {{17, 20}, L"cat", Forward | WrapAround, L"0"},
        {{17, 20}, L"cat", WrapAround, L"E_FAIL"},
        {{0, 0}, L"cow", Forward | WrapAround, L"E_FAIL"},
        {{0, 0}, L"", Forward, L"E_INVALIDARG"},
        // A backward search answers the offset less the text's length.
        {{0, 0}, L"cat", FromEnd, L"14"},
        {{17, 20}, L"cat", Backward | IgnoreCase, L"6"},
        {{5, 5}, L"dog", Backward, L"E_FAIL"},
        {{5, 5}, L"dog", Backward | WrapAround, L"10"},
    };
    for (const auto& [selected, text, flags, expected] : kCases) {
        Select(selected.start, selected.end);
        const sim::Span before = Page().Selection();
        EXPECT_EQ(Find(text, flags), expected) << text << " from " << selected.start << ", " << ToNumber(flags);
        EXPECT_EQ(Page().Selection(), before);
    }
}

// Inside the field "cat" is at 8, which backward gives 8 - 3 = 5. The same word stands on both
// sides of the field, so a search that left it would answer something else.
TEST_F(FindAndReplace, TheEndsOfAFieldAreItsOwn) {
    View("cat<div id=rich contenteditable>the old cat sat</div>cat");
    TakeField(L"rich");
    EXPECT_EQ(Find(L"cat", FromStart), L"8");
    EXPECT_EQ(Find(L"cat", FromEnd), L"5");
}

// The offsets name "one", but the selected "two" is what goes. The caret ends up behind the new
// text.
TEST_F(FindAndReplace, ReplacesTheSelectionWhateverTheOffsets) {
    Edit("one two three");
    Select(4, 7);
    EXPECT_EQ(Replace(0, 3, L"2"), S_OK);
    EXPECT_EQ(browser->Body().Text(), L"one 2 three");
    const int afterNewText = Page().Find(L"2").end;
    EXPECT_EQ(Page().Selection(), (sim::Span{afterNewText, afterNewText}));
}

// Equal offsets insert. An end past the text counts as the start, so nothing is deleted, while a
// start past the text fails.
TEST_F(FindAndReplace, WithoutASelectionReplacesBetweenTheOffsets) {
    const struct {
        uint32_t start;
        uint32_t end;
        HRESULT result;
        std::wstring text;
    } kCases[] = {
        {4, 7, S_OK, L"one X three"},       {4, 4, S_OK, L"one Xtwo three"},
        {4, 500, S_OK, L"one Xtwo three"},  {4, UINT32_MAX, S_OK, L"one Xtwo three"},
        {500, 7, E_FAIL, L"one two three"},
    };
    for (const auto& [start, end, result, text] : kCases) {
        Edit("one two three");
        // The caret stands before every edit, so its position must come out unchanged.
        SetCaret(1);
        const sim::Span before = Page().Selection();
        EXPECT_EQ(Replace(start, end, L"X"), result);
        EXPECT_EQ(browser->Body().Text(), text);
        EXPECT_EQ(Page().Selection(), before);
    }
    EXPECT_EQ(As<IQZTextEdit>()->ReplaceText(0, 3, nullptr), E_INVALIDARG);
}

TEST_F(FindAndReplace, AFailingEngineNeverCostsOtherText) {
    // This node watches nothing, so setting the text again makes no calls.
    browser = &Open("", {.designMode = true});
    node = CreateEditableElementNode(browser->Body().Com(), nullptr, IeNodeKind::Document, kNoMarkupPosition);
    // Fetched outside the loop, so that the calls made to fail are those of the edit itself.
    const auto edit = As<IQZTextEdit>();
    sim::WithEachCallFailing([&] {
        browser->Body().SetText(L"one two three");
        edit->ReplaceText(4, 7, Bstr(L"X"));
        // With each X taken out, two results are left: "two" is gone, which leaves two spaces, or
        // it is still there. Whether the X arrived is left open.
        std::wstring rest = browser->Body().Text();
        std::erase(rest, L'X');
        EXPECT_THAT(rest, testing::AnyOf(L"one  three", L"one two three"));
    });
}

}  // namespace
}  // namespace qzdom::test

/*
 * Checks what a text node tells about fonts, through its interface and through the class behind
 * it. The style bits, size and name at an offset come from the computed style of the text there,
 * and the same facts feed the style runs and the attributes for each character. Offsets count tags
 * as well as characters, so many of them fall between texts. The last test counts engine calls, to
 * keep the walk over such gaps from growing out of proportion.
 */
#include "platform/crc32.h"
#include "tests/support/repeat.h"
#include "tests/text_services/text_node_fixture.h"
#include "text_services/text_node.h"

namespace qzdom::test {
namespace {

class Fonts : public TextNodeTest {
protected:
    /// The name, the points and the style bits.
    using Font = std::tuple<std::wstring, int32_t, uint32_t>;

    // The outputs start with values that must be overwritten. A failing call has to leave an empty
    // name and zeros, which is why they are returned in that case too.
    Font FontAt(int32_t offset, HRESULT expected = S_OK) const {
        Bstr name;
        int32_t points = 99;
        FontStyle style = FontStyle::Graphic;
        int32_t reserved = 99;
        EXPECT_EQ(document->GetFontAtOffset(offset, name.Put(), &points, &style, &reserved), expected);
        EXPECT_EQ(reserved, 0);
        return {std::wstring(name.View()), points, ToNumber(style)};
    }

    // The cast is unchecked, so the node has to be a text node. It opens up methods that the
    // interface does not have.
    CQZDomNodeIEText& Text() const { return static_cast<CQZDomNodeIEText&>(*CQZDomNodeIE::From(node)); }
};

// The "a" is at 0, two tags follow, and the "b" is at 3. Offset 1 therefore already answers for
// the bold italic "b", and offset 4, behind it, for the "c" in Arial, whose 12.5 points read as
// 12.
TEST_F(Fonts, AreThoseOfTheFirstTextAtOrAfterTheOffset) {
    Edit(
        "a<b><i>b</i></b><span style='font-family:Arial; "
        "font-size:12.5pt'><u><sup>c</sup></u></span><s><sub>d</sub></s>");
    EXPECT_EQ(FontAt(0), Font(L"Times New Roman", 12, 0x1));
    EXPECT_EQ(FontAt(1), Font(L"Times New Roman", 12, 0x7));
    EXPECT_EQ(FontAt(4), Font(L"Arial", 12, 0x809));
    EXPECT_EQ(std::get<2>(FontAt(OffsetOf(L"d"))), 0x1011u);
    EXPECT_EQ(document->GetFontAtOffset(0, nullptr, nullptr, nullptr, nullptr), S_OK);

    SetCaret(3);
    EXPECT_EQ(FontAt(kSelectionOffset), Font(L"Times New Roman", 12, 0x7));

    // One further than the caret at 3 is 4, and so Arial again. This form needs the last pointer,
    // which the plain one lets a caller leave out.
    const VARIANT further = OffsetVariant(VT_NULL, 1);
    Bstr name;
    int32_t number = 0;
    FontStyle style{};
    EXPECT_EQ(document->GetFontAtOffsetVar(&further, name.Put(), &number, &style, nullptr), E_INVALIDARG);
    EXPECT_EQ(document->GetFontAtOffsetVar(&further, name.Put(), &number, &style, &number), S_OK);
    EXPECT_EQ(name.View(), L"Arial");
}

// No text follows within the field at 1. Reading on would reach the italic text outside, which has
// 0x5 in place of 0x3.
TEST_F(Fonts, AtTheEndOfAFieldAreStillTheFields) {
    View("<div id=rich contenteditable style='font-weight:bold'>a</div><i>outside</i>");
    TakeField(L"rich");
    EXPECT_EQ(std::get<2>(FontAt(1)), 0x3u);
}

TEST_F(Fonts, WhatCannotBeReadIsLeftOut) {
    Edit("<b>a</b>");
    EXPECT_EQ(FontAt(-2, E_INVALIDARG), Font());
    // A missing name or size costs just that part, but without a computed style the call fails
    // with the engine's own error.
    sim::FailMethod("IHTMLComputedStyle::get_fontName");
    sim::FailMethod("IHTMLComputedStyle::get_fontSize");
    EXPECT_EQ(FontAt(1), Font(L"", 0, 0x3));
    sim::FailMethod("IDisplayServices::GetComputedStyle", E_UNEXPECTED);
    EXPECT_EQ(FontAt(1, E_UNEXPECTED), Font());
}

TEST_F(Fonts, ReachTheUnitEngineAndTheAnalyzer) {
    Edit("<body lang=enu>plain <b style='font-family:Arial; font-size:20pt; color:#ff0000'>big bold</b> end");
    EXPECT_EQ(Read(9, TextUnitCode::StyleRun), L"6-15 big bold");

    // A kind without an answer returns false and leaves the value as it was.
    constexpr uint64_t kUntouched = 99;
    const std::pair<uint32_t, uint64_t> kAnswers[] = {
        {1, 0x3}, {2, 20}, {3, 20}, {4, 20}, {5, kUntouched}, {10, kUntouched}, {11, Crc32(L"Arial")}, {12, 1033}};
    for (const auto& [kind, expected] : kAnswers) {
        uint64_t value = kUntouched;
        EXPECT_EQ(Text().GetCharAttribute(9, TextAttributeKind{kind}, &value), expected != kUntouched) << kind;
        EXPECT_EQ(value, expected) << kind;
    }

    TextRunAttributes run;
    Text().FillRunAttributes(9, run);
    EXPECT_EQ(std::tuple(run.styleBits, run.fontNameHash, run.points, run.language),
              std::tuple(0x3, Crc32(L"Arial"), 20, 1033));
    // The red byte is the lowest, so #ff0000 becomes 0x0000FF.
    EXPECT_EQ(std::pair(run.textColor, run.backgroundColor), std::pair(0x0000FFu, 0xFFFFFFu));

    // The colours are written together or not at all: the run keeps the red of the previous call,
    // although its style bits are now those of the plain text.
    sim::FailMethod("IHTMLComputedStyle::get_backgroundColor");
    Text().FillRunAttributes(0, run);
    EXPECT_EQ(std::pair(run.styleBits, run.textColor), std::pair(uint16_t{0x1}, 0x0000FFu));
}

TEST_F(Fonts, CostOneWalkOverALongRunOfTags) {
    const auto costOfReading = [&](int paragraphs) {
        Edit("<i>a</i>" + Repeat("<p></p>", paragraphs) + "<b>b</b>");
        // Taken after the page is set, so that only the reading counts.
        const size_t before = sim::CallCount();
        const int32_t bold = OffsetOf(L"b");
        // The offset lies in the middle of the empty paragraphs. The "a" ends at 2, and from there
        // the run reaches to the end of the "b".
        EXPECT_THAT(Read(paragraphs, TextUnitCode::StyleRun), testing::StartsWith(L"2-" + std::to_wstring(bold + 1)));
        for (const auto direction : {ProofDirectionFlags::First, ProofDirectionFlags::Last}) {
            Variant position;
            TextIssueKind kind{};
            wchar_t character = 0;
            VARIANT_BOOL found{};
            EXPECT_EQ(As<IQZTextProofing>()->FindNextIssue(direction, ProofCheckFlags::DoubleSpace, {}, nullptr,
                                                           position.Put(), &kind, &character, &found),
                      S_OK);
        }
        return sim::CallCount() - before;
    };
    // Ten times the paragraphs may cost up to twelve times the calls. A new walk for each tag
    // would cost about a hundred times as many.
    EXPECT_LT(costOfReading(2000), 12 * costOfReading(200));
}

}  // namespace
}  // namespace qzdom::test

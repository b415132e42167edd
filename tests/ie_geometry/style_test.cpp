#include "tests/ie_geometry/page_test.h"

namespace qzdom {
namespace {

using StyleTest = test::PageTest;
using enum FontStyle;

constexpr FontStyle kEveryStyle = ~None;

FontStyle FontStyleOf(IQZDomNode& node, FontStyle mask, HRESULT expected = S_OK) {
    FontStyle style{};
    EXPECT_EQ(node.GetFontStyle(0, mask, &style), expected);
    return style;
}

uint32_t Read(IQZDomNode& node, HRESULT (IQZDomNode::*getter)(uint64_t, uint32_t*) noexcept, HRESULT expected = S_OK) {
    uint32_t value = 77;
    EXPECT_EQ((node.*getter)(0, &value), expected);
    return value;
}

TEST_F(StyleTest, ARunHasTheFontAndColorsOfItsParent) {
    Build("<p style='color:#102030;background-color:#800000;font-family:Arial;font-size:12.5pt'>text");
    CQZDomNodeIE& run = TextRun(L"text");
    EXPECT_EQ(Read(run, &IQZDomNode::GetTextColor), 0x102030u);
    EXPECT_EQ(Read(run, &IQZDomNode::GetBackgroundColor), 0x800000u);
    EXPECT_EQ(Read(run, &IQZDomNode::GetFontSize), 12u);
    std::wstring name;
    EXPECT_EQ(run.GetFontName(0, name), S_OK);
    EXPECT_EQ(name, L"Arial");

    const size_t calls = sim::CallCount();
    EXPECT_EQ(Read(*run.GetParent(), &IQZDomNode::GetTextColor), 0x102030u);
    EXPECT_EQ(sim::CallCount(), calls) << "a value is read once";
    EXPECT_EQ(run.GetTextColor(0, nullptr), E_INVALIDARG);
}

TEST_F(StyleTest, FontStyleFollowsTheFirstMaskOnly) {
    Build("<b><i><u>a</u>b<img id=i alt=x></i></b><s>c</s><sub>d</sub><sup>e</sup>");
    EXPECT_EQ(FontStyleOf(TextRun(L"a"), kEveryStyle), StyleRead | Bold | Italic | Underline);
    EXPECT_EQ(FontStyleOf(TextRun(L"c"), kEveryStyle), StyleRead | StrikeOut);
    EXPECT_EQ(FontStyleOf(TextRun(L"d"), kEveryStyle), StyleRead | Subscript);
    EXPECT_EQ(FontStyleOf(TextRun(L"e"), kEveryStyle), StyleRead | Superscript);
    EXPECT_EQ(FontStyleOf(Node(L"i"), None), Graphic);
    EXPECT_EQ(FontStyleOf(TextRun(L"b"), Bold), StyleRead | Bold);
    EXPECT_EQ(FontStyleOf(TextRun(L"b"), Italic), StyleRead | Bold);
}

TEST_F(StyleTest, WithoutAComputedStyleOnlyAGraphicAnswers) {
    Build("<p id=p><b>text</b><img id=i alt=x>");
    sim::FailMethod("IDisplayServices::GetComputedStyle", E_ACCESSDENIED);
    EXPECT_EQ(FontStyleOf(Node(L"i"), kEveryStyle), Graphic);
    EXPECT_EQ(FontStyleOf(TextRun(L"text"), kEveryStyle, E_ACCESSDENIED), None);
    EXPECT_EQ(Read(Node(L"p"), &IQZDomNode::GetFontSize, E_ACCESSDENIED), 77u);
    sim::ResetCalls();
    EXPECT_EQ(FontStyleOf(TextRun(L"text"), kEveryStyle), StyleRead | Bold);
}

TEST_F(StyleTest, AClickMakesTheNodeReadItsValuesAgain) {
    Build("<a id=a href=x>text</a>");
    EXPECT_EQ(Read(Node(L"a"), &IQZDomNode::GetTextColor), 0x0000FFu);
    Node(L"a").DoDefaultAction();
    sim::FailMethod("IHTMLComputedStyle::get_textColor", S_FALSE);
    EXPECT_EQ(Read(Node(L"a"), &IQZDomNode::GetTextColor, S_FALSE), 77u);
}

TEST_F(StyleTest, AlignmentComesFromTheCurrentStyle) {
    Build("<p id=p>text");
    const std::pair<const wchar_t*, TextAlignment> cases[] = {
        {L"left", TextAlignment::Left},       {L"right", TextAlignment::Right},   {L"CENTER", TextAlignment::Center},
        {L"justify", TextAlignment::Justify}, {L"start", TextAlignment::Unknown},
    };
    for (const auto& [keyword, expected] : cases) {
        Element(L"p").SetStyle(L"text-align", keyword);
        auto alignment = TextAlignment::Left;
        EXPECT_EQ(TextRun(L"text").GetTextAlignment(&alignment), S_OK);
        EXPECT_EQ(alignment, expected) << keyword;
    }
}

}  // namespace
}  // namespace qzdom

// A node outlives whatever the browser and the host do in the middle of its operations.

#include "tests/ie_geometry/page_test.h"

namespace qzdom {
namespace {

constexpr char kPage[] =
    "<div role=group><a id=a href=x tabindex=1>link</a></div><table><tr><td background=x>cell</table>";

using Operation = void (*)(IQZDomNode& run);

/// Those in which the page's handlers run.
constexpr Operation kActions[] = {
    [](IQZDomNode& run) { run.DoDefaultAction(); },
    [](IQZDomNode& run) { run.SetFocus(); },
    [](IQZDomNode& run) { run.RemoveFromTabOrder(); },
    [](IQZDomNode& run) { run.HighlightNode(Variant::FromI4(1), Variant::FromI4(2)); },
    [](IQZDomNode& run) { run.UnhighlightNode(); },
    [](IQZDomNode& run) { run.SelectMarkupRange(1, 9999); },
    [](IQZDomNode& run) { run.CopyCharRange(1, 9999); },
    [](IQZDomNode& run) { run.ScrollToCharRange(ScrollMode::PageDownThenTop, 0, 1); },
};

void AskEverything(IQZDomNode& node) {
    RECT rect{};
    POINT point{};
    FontStyle style{};
    uint32_t number = 0;
    std::wstring name;
    node.GetBoundingRect(&rect);
    node.GetCharRangeRect(0, 2, &rect);
    node.GetClickPoint(1, &point);
    node.GetCharOffsetAtPoint({110, 108});
    node.GetCharOffsetAtPoint({110, 400});
    node.GetRoot()->MarkupPositionToTextOffset(node.CharOffsetToMarkupPosition(1));
    node.GetRoot()->FindFocusedNode();
    node.GetFontStyle(0, ~FontStyle::None, &style);
    node.GetTextColor(0, &number);
    node.GetFontName(0, name);
    node.SaveOriginalColors();
    node.HighlightCharRange(-1, 2, 1, 2, FALSE, TRUE);
    node.HighlightCharRange(-1, 1, 1, 3, TRUE, FALSE);
    node.ReapplyHighlights();
}

using SurvivalTest = test::PageTest;

bool RaisesEvents(std::string_view method) {
    const auto isPart = [&](std::string_view part) { return method.find(part) != method.npos; };
    return std::ranges::any_of(
        std::array{"::click", "::Invoke", "::accSelect", "::put_", "::select", "::Exec", "::scroll"}, isPart);
}

TEST_F(SurvivalTest, TheHostReleasesTheTreeInsideAnAction) {
    for (const wchar_t* text : {L"link", L"cell"}) {
        for (const Operation action : kActions) {
            Build(kPage);
            IQZDomNode& run = TextRun(text);
            run.SaveOriginalColors();
            // A highlight shows for as long as its node lives.
            run.HighlightCharRange(-1, -1, 1, 2, FALSE, TRUE);
            // So that taking the highlight off changes the page.
            run.HighlightNode(Variant::FromI4(1), Variant::FromI4(2));
            sim::ObserveCalls([&](std::string_view method) {
                if (RaisesEvents(method)) {
                    root_.Reset();
                    EXPECT_EQ(Page().Highlights().size(), 1u) << method;
                }
            });
            action(run);
            sim::ResetCalls();
            EXPECT_TRUE(Page().Highlights().empty());
        }
    }
}

TEST_F(SurvivalTest, AnyOneCallToTheBrowserFails) {
    Build(kPage);
    sim::WithEachCallFailing([&] {
        // A fresh node has cached nothing.
        const auto run = ComPtr<IQZDomNode>::Adopt(TextRun(L"link").Clone());
        AskEverything(*run);
        for (const Operation action : kActions) {
            action(*run);
        }
    });
    EXPECT_TRUE(Page().Highlights().empty());
}

}  // namespace
}  // namespace qzdom

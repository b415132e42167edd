#include "dom/selection.h"

#include "tests/ie_geometry/page_test.h"
#include "tests/support/repeat.h"

namespace qzdom {
namespace {

class SelectionTest : public test::PageTest {
protected:
    /// The window is 480 pixels high. The paragraph has two lines, at 800 and 816.
    void LoadLongPage() {
        const std::string lines = test::Repeat("<p>line</p>", 50);
        Build(lines + "<p id=p>" + std::string(80, 'x') + " target</p>" + lines);
    }

    std::wstring SelectedText() {
        Bstr text;
        EXPECT_EQ(QueryAs<IQZNodeSelection>(static_cast<IQZDomNode*>(root_.Get()))->GetSelectedText(text.Put()), S_OK);
        return std::wstring(text.View());
    }
};

TEST_F(SelectionTest, TheModeDecidesWhereARangeOrItsElementIsScrolledTo) {
    LoadLongPage();
    IQZDomNode& run = *Node(L"p").GetChild(0);
    const struct {
        ScrollMode mode;
        LONG range;
        LONG element;
    } cases[] = {
        {ScrollMode::Bottom, 352, 352},        {ScrollMode::Top, 816, 800}, {ScrollMode::PageDownThenTop, 816, 800},
        {ScrollMode::RangeToBottom, 352, 800}, {ScrollMode{9}, 816, 800},
    };
    for (const auto& [mode, range, element] : cases) {
        Page().ScrollTo(0, 0);
        EXPECT_EQ(run.ScrollToCharRange(mode, 81, 87), S_OK);
        EXPECT_EQ(Page().Scroll().y, range) << ToNumber(mode);
        Page().ScrollTo(0, 0);
        EXPECT_EQ(run.ScrollToCharRange(mode, 81, -1), S_OK);
        EXPECT_EQ(Page().Scroll().y, element) << ToNumber(mode);
    }
    EXPECT_EQ(run.ScrollToCharRange(ScrollMode::Top, 0, INT32_MAX), E_FAIL);

    Page().ScrollTo(0, 0);
    run.SetHiddenByStyle(true);
    EXPECT_EQ(run.ScrollToCharRange(ScrollMode::Top, -1, -1), S_OK);
    EXPECT_EQ(Page().Scroll().y, 0);

    run.SetHiddenByStyle(false);
    sim::FailMethod("IHTMLTxtRange::scrollIntoView");
    EXPECT_EQ(run.ScrollToCharRange(ScrollMode::PageDownThenTop, 0, 1), E_FAIL);
    EXPECT_GT(Page().Scroll().y, 0) << "the window has scrolled first";
}

TEST_F(SelectionTest, ASelectionOutOfViewIsScrolledToTheEndAtWhichItGrows) {
    LoadLongPage();
    const sim::Span shown = Page().Find(L"line", 3);
    const sim::Span below = Page().Find(L"target");
    EXPECT_TRUE(root_->SelectMarkupRange(shown.start, shown.end));
    EXPECT_EQ(Page().Scroll().y, 0);
    EXPECT_TRUE(root_->SelectMarkupRange(below.start, below.end));
    EXPECT_EQ(SelectedText(), L"target");
    EXPECT_EQ(Page().Scroll().y, 352);
    EXPECT_TRUE(root_->SelectMarkupRange(shown.end, shown.start));
    EXPECT_EQ(Page().Selection(), shown);
    EXPECT_EQ(Page().Scroll().y, 48);

    EXPECT_FALSE(root_->SelectMarkupRange(shown.start, shown.start));
    EXPECT_EQ(SelectedText(), L"");
}

TEST_F(SelectionTest, UnderZoomASelectionIsInViewOnlyWhereTheWindowShowsIt) {
    for (const bool zoomsRangeRects : {true, false}) {
        const std::string lines = test::Repeat("<p>line</p>", 50);
        Build(lines, {.zoomsRangeRects = zoomsRangeRects});
        browser_->SetZoom(200);
        // 160 and 320 pixels down the page, 320 and 640 in the window's 480.
        for (const auto& [line, scrolls] : {std::pair{10, false}, {20, true}}) {
            Page().ScrollTo(0, 0);
            EXPECT_TRUE(root_->SelectMarkupRange(Page().Find(L"line", line).start, Page().Find(L"line", line).end));
            EXPECT_EQ(Page().Scroll().y > 0, scrolls) << line << (zoomsRangeRects ? " device" : " css");
        }
    }
}

TEST_F(SelectionTest, PositionsThatThePageLacksStandForTheEndsOfTheElement) {
    Build("before<p id=p>one two</p>after");
    const int two = Page().Find(L"two").start;
    EXPECT_TRUE(Node(L"p").SelectMarkupRange(-5, two));
    EXPECT_EQ(SelectedText(), L"one ");
    EXPECT_TRUE(Node(L"p").SelectMarkupRange(two, 9999));
    EXPECT_EQ(SelectedText(), L"two");
    const auto ends = GetSelectionMarkupRange(Page().Body().Com());
    ASSERT_TRUE(ends);
    EXPECT_EQ(ends->start, two);
    EXPECT_EQ(ends->end, two + 3);
}

TEST_F(SelectionTest, CopiesTheUsersSelectionBeforeTheRangeAskedFor) {
    Build("one two three<img id=i>");
    const sim::Span two = Page().Find(L"two");
    EXPECT_TRUE(root_->CopyCharRange(two.start, two.end));
    EXPECT_EQ(browser_->Clipboard(), L"two");
    EXPECT_EQ(Page().Selection(), two);

    Page().Select(Page().Find(L"three"));
    EXPECT_TRUE(root_->CopyCharRange(two.start, two.end));
    EXPECT_EQ(browser_->Clipboard(), L"three");

    Page().Select(Page().Find(L"one"));
    sim::WithholdInterface(__uuidof(IOleCommandTarget));
    EXPECT_TRUE(root_->CopyCharRange(two.start, two.end));
    EXPECT_EQ(browser_->Clipboard(), L"one");

    Page().SelectControl(Element(L"i"));
    EXPECT_FALSE(root_->CopyCharRange(two.start, two.end));
    Bstr text;
    EXPECT_EQ(root_->GetSelectedText(text.Put()), E_FAIL);
    EXPECT_EQ(root_->GetSelectedText(nullptr), E_INVALIDARG);
}

}  // namespace
}  // namespace qzdom

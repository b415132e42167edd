#include "platform/owners.h"
#include "tests/end_to_end/library_test.h"
#include "tests/support/rect_text.h"

namespace qzdom::test {
namespace {

using testing::ElementsAre;

/// The window's corner is at (100, 100), and a cell is 8 by 16. The browser gives each unbroken stretch of visible
/// text as one range, or each line of it apart.
class ScreenText : public LibraryTest {
protected:
    template <typename Check>
    void ForEachRangeSplit(Check check) {
        for (const bool byLine : {false, true}) {
            SCOPED_TRACE(byLine ? "ranges by line" : "ranges by stretch");
            byLine_ = byLine;
            check();
        }
    }

    sim::Browser& Watch(const sim::Source& source, sim::Options options = {}) {
        options.visibleRangesByLine = byLine_;
        sim::Browser& browser = Open(source, std::move(options));
        EXPECT_EQ(Export<GetScreenModelFunction>("GetScreenModel")(browser.Window(), model_.Put()), S_OK);
        atPoint_ = Export<GetUiaIETextFunction>("GetUiaIEText")(browser.Window());
        return browser;
    }

    /// Empty when there is no line. The records go to chars_.
    std::wstring LineAt(int32_t y) {
        Bstr text, runStrings;
        uint32_t length = 0, runCount = 0;
        CharRecord* chars = nullptr;
        RECT* runRects = nullptr;
        uint32_t* runFlags = nullptr;
        model_->GetLine(y, text.Put(), &length, &chars, runStrings.Put(), &runCount, &runRects, &runFlags);
        chars_.reset(chars);
        CoTaskMemFree(runRects);
        CoTaskMemFree(runFlags);
        return std::wstring(text.View());
    }

    std::vector<std::wstring> Lines() {
        std::vector<std::wstring> lines;
        for (int32_t y = INT_MIN; model_->GetNextLine(y, &y) == S_OK;) {
            lines.push_back(LineAt(y));
        }
        return lines;
    }

    std::string Read(decltype(&IQZUiaIEText::GetWordAtPoint) operation, int32_t x, int32_t y) const {
        Bstr text;
        RECT rect{};
        if (FAILED((atPoint_.Get()->*operation)(x, y, text.Put(), &rect))) {
            return "nothing";
        }
        return std::string(text.View().begin(), text.View().end()) + ToText(rect);
    }

    bool byLine_ = false;
    ComPtr<IQZScreenModel> model_;
    ComPtr<IQZUiaIEText> atPoint_;
    TaskMemory<CharRecord> chars_;
};

TEST_F(ScreenText, HoldsTextFieldsGraphicsAndFrames) {
    ForEachRangeSplit([&] {
        Watch(
            "<p>Name <input size=5 value=Ada><a href=x><img alt=Go></a></p>"
            "<p style='display:none'>hidden</p>"
            "<iframe srcdoc='<p>in a<p>frame' height=32></iframe>"
            "<p>one two three",
            {.windowRect = {100, 100, 196, 300}});
        EXPECT_THAT(Lines(), ElementsAre(L"Name Ada  Go\r", L"in a\r", L"frame\r", L"one two \r", L"three\r"));
    });
}

// An image's location is where it would be, also where its frame or the window no longer shows it.
TEST_F(ScreenText, ReadsOnlyTheGraphicsThatAreInView) {
    ForEachRangeSplit([&] {
        const sim::Browser& browser = Watch(
            "<p><img alt=top></p><iframe srcdoc='<p>in<p>frame<p><img alt=clipped>' height=32></iframe>"
            "<p>it shows <img alt=unseen style='visibility:hidden'> nothing<p>end",
            {.windowRect = {100, 100, 740, 164}});
        EXPECT_THAT(Lines(), ElementsAre(L"top\r", L"in\r", L"frame\r", L"it shows    nothing\r"));

        browser.TopPage().ScrollTo(0, 16);
        NotifyWinEvent(EVENT_SYSTEM_SCROLLINGEND, browser.Window(), OBJID_VSCROLL, CHILDID_SELF);
        sim::PumpMessages();
        EXPECT_THAT(Lines(), ElementsAre(L"in\r", L"frame\r", L"it shows    nothing\r", L"end\r"));
    });
}

TEST_F(ScreenText, ReadsAPictureTallerOrShorterThanItsTextWithinItsLine) {
    ForEachRangeSplit([&] {
        Watch("<p>Before <img alt=pic height=32 width=24> after<p>Small <img alt=tiny height=8 width=16> image");
        EXPECT_THAT(Lines(), ElementsAre(L"Before pic after\r", L"Small tiny image\r"));
    });
}

TEST_F(ScreenText, ReadsEachLineOfWrappedTextWholeAndAtAnyPoint) {
    ForEachRangeSplit([&] {
        Watch("<p>one two three four<p>five", {.windowRect = {100, 100, 164, 300}});
        EXPECT_THAT(Lines(), ElementsAre(L"one two \r", L"three \r", L"four\r", L"five\r"));
        EXPECT_EQ(Read(&IQZUiaIEText::GetRangeTextAtPoint, 147, 131), "three (100,116,148,132)");
        EXPECT_EQ(Read(&IQZUiaIEText::GetWordAtPoint, 131, 147), "four(100,132,132,148)");
        EXPECT_EQ(Read(&IQZUiaIEText::GetRangeTextAtPoint, 100, 148), "five(100,148,132,164)");
    });
}

TEST_F(ScreenText, GivesEachCharacterItsZoomedPlaceAndItsColors) {
    ForEachRangeSplit([&] {
        Watch("a<b style='color:#ff0000; background-color:#00ff00'>b</b>").SetZoom(200);
        ASSERT_EQ(LineAt(131), L"ab\r");
        const auto fields = [&](size_t i) {
            return std::tuple(chars_[i].x, chars_[i].y, chars_[i].foreground, chars_[i].background);
        };
        EXPECT_EQ(fields(0), std::tuple(108, 124, RGB(0, 0, 0), RGB(255, 255, 255)));
        EXPECT_EQ(fields(1), std::tuple(124, 124, RGB(255, 0, 0), RGB(0, 255, 0)));
    });
}

TEST_F(ScreenText, FollowsAScrollOnceItsEndIsAnnounced) {
    ForEachRangeSplit([&] {
        const sim::Browser& browser = Watch("<p>one<p>two<p>three", {.windowRect = {100, 100, 740, 132}});
        EXPECT_THAT(Lines(), ElementsAre(L"one\r", L"two\r"));

        browser.TopPage().ScrollTo(0, 16);
        EXPECT_EQ(LineAt(100), L"one\r");
        NotifyWinEvent(EVENT_SYSTEM_SCROLLINGEND, browser.Window(), OBJID_VSCROLL, CHILDID_SELF);
        sim::PumpMessages();
        EXPECT_THAT(Lines(), ElementsAre(L"two\r", L"three\r"));
    });
}

TEST_F(ScreenText, FindsTheRangeAndTheWordAtAPoint) {
    ForEachRangeSplit([&] {
        const sim::Browser& browser = Watch("<p>first<p id=p>one t<b>w</b>o three");
        EXPECT_EQ(Read(&IQZUiaIEText::GetRangeTextAtPoint, 141, 120), "one two three(100,116,204,132)");
        EXPECT_EQ(Read(&IQZUiaIEText::GetWordAtPoint, 141, 120), "two (132,116,164,132)");
        EXPECT_EQ(Read(&IQZUiaIEText::GetWordAtPoint, 141, 100), "nothing");

        browser.ById(L"p").SetText(L"changed");
        EXPECT_EQ(Read(&IQZUiaIEText::GetWordAtPoint, 141, 120), "changed(100,116,156,132)");
    });
}

// The frame is 320 by 160 and starts on the second row, as on the screen model's lines.
TEST_F(ScreenText, FindsTheTextAtAPointInAFrame) {
    ForEachRangeSplit([&] {
        sim::Browser& browser =
            Watch("<p>top</p><iframe srcdoc='<p>in a frame<iframe srcdoc=\"deeper\"></iframe>'></iframe><p>after");
        EXPECT_THAT(Lines(), ElementsAre(L"top\r", L"in a frame\r", L"deeper\r", L"after\r"));
        EXPECT_EQ(Read(&IQZUiaIEText::GetWordAtPoint, 150, 120), "frame(140,116,180,132)");
        EXPECT_EQ(Read(&IQZUiaIEText::GetRangeTextAtPoint, 100, 131), "in a frame(100,116,180,132)");
        EXPECT_EQ(Read(&IQZUiaIEText::GetWordAtPoint, 120, 140), "deeper(100,132,148,148)");
        EXPECT_EQ(Read(&IQZUiaIEText::GetWordAtPoint, 190, 120), "nothing");
        EXPECT_EQ(Read(&IQZUiaIEText::GetWordAtPoint, 110, 280), "after(100,276,140,292)");

        browser.SetZoom(200);
        EXPECT_EQ(Read(&IQZUiaIEText::GetWordAtPoint, 200, 140), "frame(180,132,260,164)");
        EXPECT_EQ(Read(&IQZUiaIEText::GetWordAtPoint, 120, 170), "deeper(100,164,196,196)");
        EXPECT_EQ(Read(&IQZUiaIEText::GetWordAtPoint, 110, 460), "after(100,452,180,484)");
    });
}

TEST_F(ScreenText, SurvivesEachFailingCallOfTheBrowser) {
    ForEachRangeSplit([&] {
        const sim::Browser& browser = Watch("<p>ab c<img alt=d>");
        sim::WithEachCallFailing([&] {
            NotifyWinEvent(EVENT_OBJECT_REORDER, browser.Window(), OBJID_CLIENT, CHILDID_SELF);
            sim::PumpMessages();
            LineAt(100);
            EXPECT_THAT(Read(&IQZUiaIEText::GetWordAtPoint, 125, 100),
                        testing::AnyOf("c(124,100,132,116)", "c(0,0,0,0)", "nothing"));
        });
        EXPECT_EQ(LineAt(100), L"ab cd\r");
    });
}

}  // namespace
}  // namespace qzdom::test

#include <algorithm>
#include <cstdlib>
#include <cwctype>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>

#include "platform/bstr.h"
#include "platform/owners.h"
#include "platform/strings.h"
#include "tests/end_to_end/library_test.h"
#include "tests/end_to_end/programs.h"
#include "tests/support/rect_text.h"
#include "tests/support/utf8.h"

namespace qzdom::test {
namespace {

bool IsTarget(const sim::Element& element) {
    const std::wstring tag = element.Tag();
    if (tag == L"A") {
        return element.Attribute(L"href").has_value();
    }
    return (tag.size() == 2 && tag[0] == L'H' && tag[1] >= L'1' && tag[1] <= L'6') || tag == L"INPUT" ||
           tag == L"SELECT" || tag == L"TEXTAREA" || tag == L"BUTTON";
}

bool Holds(const RECT& outer, POINT point) {
    return point.x >= outer.left && point.x < outer.right && point.y >= outer.top && point.y < outer.bottom;
}

POINT Centre(const RECT& rect) {
    return {rect.left + (rect.right - rect.left) / 2, rect.top + (rect.bottom - rect.top) / 2};
}

void MapNodes(IQZDomNode& node, std::map<std::wstring, IQZDomNode*>& nodes) {
    if (const std::wstring& id = node.GetAttributeValue(L"id"); !id.empty()) {
        nodes.emplace(id, &node);
    }
    for (uint64_t index = 0; IQZDomNode* const child = node.GetChild(index); ++index) {
        MapNodes(*child, nodes);
    }
}

/// The runs of text under a node that show something, with the markup position where each begins, in page order.
void CollectTextRuns(IQZDomNode& node, std::vector<std::pair<int32_t, IQZDomNode*>>& runs) {
    if (node.GetChildCount() == 0) {
        std::wstring text;
        if (!node.IsHidden() && SUCCEEDED(node.GetText(text, false, false, false)) && !text.empty()) {
            runs.emplace_back(node.CharOffsetToMarkupPosition(0), &node);
        }
        return;
    }
    for (uint64_t index = 0; IQZDomNode* const child = node.GetChild(index); ++index) {
        CollectTextRuns(*child, runs);
    }
}

IQZDomNode* FirstTextRun(IQZDomNode& node) {
    if (node.GetChildCount() == 0) {
        std::wstring text;
        return SUCCEEDED(node.GetText(text, false, false, false)) && !text.empty() ? &node : nullptr;
    }
    for (uint64_t index = 0; IQZDomNode* const child = node.GetChild(index); ++index) {
        if (IQZDomNode* const run = FirstTextRun(*child)) {
            return run;
        }
    }
    return nullptr;
}

void ClickAt(POINT point) {
    SetCursorPos(point.x, point.y);
    INPUT inputs[] = {{.type = INPUT_MOUSE, .mi = {.dwFlags = MOUSEEVENTF_LEFTDOWN}},
                      {.type = INPUT_MOUSE, .mi = {.dwFlags = MOUSEEVENTF_LEFTUP}}};
    SendInput(std::size(inputs), inputs, sizeof(INPUT));
}

struct Holder {
    const char* name;
    const char* source;
};

/// The page is shown in the frame "f" of each of these; "mid" is the page of a frame that holds another.
constexpr Holder kHolders[] = {
    {"an iframe",
     "<p>above <a id=before href=b.html>before</a></p><p><iframe id=f src=doc width=560 height=320></iframe></p>"
     "<p><a id=after href=a.html>after</a></p>"},
    {"a frame", "<frameset rows='48,*'><frame src=top><frame id=f src=doc></frameset>"},
    {"an iframe in an iframe", "<p>top <a href=t.html>t</a><p>. <iframe id=g src=mid width=600 height=400></iframe>"},
};
constexpr char kMiddle[] = "<p>middle <a href=m.html>m</a><p><iframe id=f src=doc width=480 height=300></iframe>";

/// A host's clicks and reading at points over a page shown inside a frame: every link, heading and form control is
/// clicked with the mouse at the middle of its rectangle, and by its default action, and the browser must get that
/// element or one inside it; the word at a sample of drawn characters must cover that character, and the screen
/// model's line there must hold it.
class ClickWalk : public LibraryTest {
protected:
    struct Counts {
        size_t clicks = 0;
        size_t points = 0;
        size_t offsets = 0;
    };

    /// The frames around the page, outermost first: the one with the id "f", inside the one with the id "g" if any.
    static std::vector<sim::Element> FramesOf(const sim::Browser& browser) {
        for (const sim::Element& element : browser.TopPage().Elements()) {
            if (element.Attribute(L"id") == L"f") {
                return {element};
            }
            if (element.Attribute(L"id") == L"g") {
                return {element, element.InnerPage().ById(L"f")};
            }
        }
        throw std::invalid_argument("the holder has no frame f");
    }

    /// Shows the page in the frame of the holder, whose frame has the id "f", and gives every element of the page an
    /// id of its own, so that the browser's record of a click names the element.
    sim::Browser& ShowInside(const sim::Source& holder, const sim::Source& page, bool zoomsRangeRects = true,
                             bool visibleRangesByLine = false) {
        sim::Browser& browser = Open(holder, {.pages = {{L"doc", page}, {L"top", "<p>top"}, {L"mid", kMiddle}},
                                              .zoomsRangeRects = zoomsRangeRects,
                                              .visibleRangesByLine = visibleRangesByLine});
        int count = 0;
        for (const sim::Element& element : FramesOf(browser).back().InnerPage().Elements()) {
            element.SetAttribute(L"id", L"q" + std::to_wstring(count++));
        }
        browser.Show();
        root_ = BuildTree(browser);
        atPoint_ = Export<GetUiaIETextFunction>("GetUiaIEText")(browser.Window());
        EXPECT_EQ(Export<GetScreenModelFunction>("GetScreenModel")(browser.Window(), model_.Put()), S_OK);
        return browser;
    }

    /// What landed elsewhere, one finding a line, over the zooms and the scroll positions given, each scrolled across
    /// by half as much as down.
    std::string Faults(sim::Browser& browser, std::initializer_list<LONG> scrolls, Counts& counts) {
        std::ostringstream faults;
        const sim::Page page = FramesOf(browser).back().InnerPage();
        for (const int zoom : {100, 125, 150, 175, 200}) {
            for (const LONG scroll : scrolls) {
                browser.SetZoom(zoom);
                page.ScrollTo(scroll / 2, scroll);
                // The pages around the frame scroll too, by an odd number of pixels, so that under zoom the frame
                // lies between two device pixels.
                const std::vector<sim::Element> frames = FramesOf(browser);
                if (scroll) {
                    browser.TopPage().ScrollTo(3, 7);
                }
                if (frames.size() > 1 && scroll) {
                    frames.front().InnerPage().ScrollTo(5, 3);
                }
                // As the engine does after a scroll or a change of zoom: the screen model lays itself out again.
                NotifyWinEvent(EVENT_OBJECT_REORDER, browser.Window(), OBJID_CLIENT, CHILDID_SELF);
                sim::PumpMessages();
                const std::string setting = std::to_string(zoom) + "% at " + std::to_string(page.Scroll().x) + "," +
                                            std::to_string(page.Scroll().y) + " in a page at " +
                                            std::to_string(browser.TopPage().Scroll().x) + "," +
                                            std::to_string(browser.TopPage().Scroll().y) + ": ";
                std::map<std::wstring, IQZDomNode*> nodes;
                MapNodes(*root_, nodes);
                RECT view{};
                GetWindowRect(browser.Window(), &view);
                for (const sim::Element& frame : frames) {
                    const RECT box = frame.ScreenRect();
                    IntersectRect(&view, &view, &box);
                }
                InflateRect(&view, -2, -2);
                ClickAll(browser, page, nodes, view, setting, faults, counts);
                ReadAtPoints(page, view, setting, faults, counts);
                OffsetsAtPoints(page, view, setting, faults, counts);
            }
        }
        return faults.str();
    }

private:
    void ClickAll(sim::Browser& browser, const sim::Page& page, const std::map<std::wstring, IQZDomNode*>& nodes,
                  const RECT& view, const std::string& setting, std::ostringstream& faults, Counts& counts) {
        std::map<std::wstring, sim::Span> spans;
        for (const sim::Element& element : page.Elements()) {
            spans.emplace(*element.Attribute(L"id"), element.Outer());
        }
        // A default action may click through the element's own method, its accessible object or the mouse.
        const auto landed = [&](const std::wstring& id) {
            const std::wstring& action = browser.Actions().empty() ? L"" : browser.Actions().back();
            const size_t mark = action.find(L'#');
            if (mark == std::wstring::npos ||
                !IsOneOf(std::wstring_view(action).substr(0, mark), L"click ", L"mouse click ", L"default action ")) {
                return false;
            }
            const auto got = spans.find(action.substr(mark + 1));
            const sim::Span target = spans.at(id);
            return got != spans.end() && got->second.start >= target.start && got->second.end <= target.end;
        };
        for (const sim::Element& element : page.Elements()) {
            if (!IsTarget(element)) {
                continue;
            }
            const std::wstring id = *element.Attribute(L"id");
            const auto found = nodes.find(id);
            if (found == nodes.end()) {
                continue;
            }
            IQZDomNode& node = *found->second;
            RECT rect{};
            if (node.GetBoundingRect(&rect) != S_OK || IsRectEmpty(&rect)) {
                continue;
            }
            if (const RECT shown = element.ScreenRect(); !EqualRect(&rect, &shown)) {
                faults << setting << "rectangle of " << Utf8(element.Tag()) << " #" << Utf8(id) << " " << ToText(rect)
                       << " where the page shows " << ToText(shown) << "\n";
            }
            IQZDomNode* const run = FirstTextRun(node);
            const sim::Span first{element.Content().start, element.Content().start + 1};
            std::wstring text;
            RECT character{};
            if (run && run->GetCharRangeRect(0, 1, &character) != S_OK) {
                SetRectEmpty(&character);
            }
            const std::wstring shown = page.TextOf(first);
            if (!IsRectEmpty(&character) && shown.size() == 1 && SUCCEEDED(run->GetText(text, false, false, false)) &&
                text.starts_with(shown)) {
                if (const RECT cell = page.ScreenRect(first); !EqualRect(&character, &cell)) {
                    faults << setting << "first character of " << Utf8(element.Tag()) << " #" << Utf8(id) << " "
                           << ToText(character) << " where the page shows " << ToText(cell) << "\n";
                }
            }
            // A link that wraps has a rectangle whose middle may be another element's: take its first character.
            POINT point = Centre(rect);
            if (run && element.Tag() == L"A" && !IsRectEmpty(&character)) {
                point = Centre(character);
            }
            if (Holds(view, point)) {
                ++counts.clicks;
                ClickAt(point);
                sim::PumpMessages();
            }
            if (Holds(view, point) && !landed(id)) {
                faults << setting << "click at " << ToText(point) << " on " << Utf8(element.Tag()) << " #" << Utf8(id)
                       << " " << ToText(rect) << " gave "
                       << Utf8(browser.Actions().empty() ? L"nothing" : browser.Actions().back()) << "\n";
            }
            if (element.Tag() == L"A") {
                // The default action scrolls the link into view, and the pages around it with it; what follows is
                // clicked and read where the setting placed them.
                std::vector<std::pair<sim::Page, POINT>> scrolls{{browser.TopPage(), browser.TopPage().Scroll()}};
                for (const sim::Element& frame : FramesOf(browser)) {
                    scrolls.emplace_back(frame.InnerPage(), frame.InnerPage().Scroll());
                }
                DefaultAction(browser, node, id, rect, setting, landed, faults);
                for (const auto& [scrolled, scroll] : scrolls) {
                    scrolled.ScrollTo(scroll.x, scroll.y);
                }
                NotifyWinEvent(EVENT_OBJECT_REORDER, browser.Window(), OBJID_CLIENT, CHILDID_SELF);
                sim::PumpMessages();
            }
        }
    }

    /// The host's default action on a link, wherever it is: out of view too, it must click that link.
    template <typename Landed>
    static void DefaultAction(sim::Browser& browser, IQZDomNode& node, const std::wstring& id, const RECT& rect,
                              const std::string& setting, const Landed& landed, std::ostringstream& faults) {
        const HRESULT result = node.DoDefaultActionEx(VARIANT_TRUE);
        sim::PumpMessages();
        if (result != S_OK) {
            faults << setting << "default action of #" << Utf8(id) << " failed\n";
        } else if (!landed(id)) {
            faults << setting << "default action of #" << Utf8(id) << " " << ToText(rect) << " gave "
                   << Utf8(browser.Actions().empty() ? L"nothing" : browser.Actions().back()) << "\n";
        }
    }

    /// Whether a position lies inside an element that the page shows as one box, not as text: a list box shows its
    /// option as a control, and a diagram, an object or a frame its own drawing, where no character has a cell.
    static std::function<bool(int)> InsideBoxes(const sim::Page& page) {
        std::vector<sim::Span> boxes;
        for (const sim::Element& element : page.Elements()) {
            if (IsOneOf(std::wstring_view(element.Tag()), L"SELECT", L"SVG", L"OBJECT", L"EMBED", L"VIDEO", L"AUDIO",
                        L"CANVAS", L"IFRAME", L"FRAME")) {
                boxes.push_back(element.Outer());
            }
        }
        return [boxes](int position) {
            return std::ranges::any_of(boxes,
                                       [&](sim::Span span) { return span.start <= position && position < span.end; });
        };
    }

    void ReadAtPoints(const sim::Page& page, const RECT& view, const std::string& setting, std::ostringstream& faults,
                      Counts& counts) {
        const sim::Span body = page.Body().Content();
        const auto boxed = InsideBoxes(page);
        for (int position = body.start; position < body.end; position += 37) {
            const std::wstring character = page.TextOf({position, position + 1});
            if (character.size() != 1 || std::iswspace(character[0]) || !std::iswalnum(character[0]) ||
                boxed(position)) {
                continue;
            }
            const RECT cell = page.ScreenRect({position, position + 1});
            const POINT point = Centre(cell);
            if (IsRectEmpty(&cell) || !Holds(view, point)) {
                continue;
            }
            ++counts.points;
            Bstr text;
            RECT rect{};
            const HRESULT result = atPoint_->GetWordAtPoint(point.x, point.y, text.Put(), &rect);
            RECT both{};
            IntersectRect(&both, &rect, &cell);
            if (FAILED(result) || !EqualRect(&both, &cell) || text.View().find(character) == std::wstring_view::npos) {
                faults << setting << "word at " << ToText(point) << " on '" << Utf8(character) << "' " << ToText(cell)
                       << " read '" << Utf8(text.View()) << "' " << ToText(rect) << "\n";
            }
            if (const wchar_t modelled = ModelCharacterIn(cell); modelled != character[0]) {
                faults << setting << "screen line at " << ToText(point) << " holds '"
                       << Utf8(std::wstring_view(&modelled, modelled ? 1 : 0)) << "' where the page shows '"
                       << Utf8(character) << "' " << ToText(cell) << "\n";
            }
        }
    }

    /// A host that reads the text under the mouse asks the run of text there for the character at the point: that
    /// character must be drawn where the point is. The point lies in the right half of a sample of drawn characters, so
    /// that the caret position nearest to it is the one after the character.
    void OffsetsAtPoints(const sim::Page& page, const RECT& view, const std::string& setting,
                         std::ostringstream& faults, Counts& counts) {
        std::vector<std::pair<int32_t, IQZDomNode*>> runs;
        CollectTextRuns(*root_, runs);
        std::ranges::stable_sort(runs, {}, &std::pair<int32_t, IQZDomNode*>::first);
        const auto listed = InsideBoxes(page);
        const sim::Span body = page.Body().Content();
        for (int position = body.start; position < body.end; position += 41) {
            const std::wstring character = page.TextOf({position, position + 1});
            const RECT cell = page.ScreenRect({position, position + 1});
            const POINT point{cell.left + (cell.right - cell.left) * 3 / 4, cell.top + (cell.bottom - cell.top) / 2};
            const auto after = std::ranges::upper_bound(runs, position, {}, &std::pair<int32_t, IQZDomNode*>::first);
            if (character.size() != 1 || !std::iswalnum(character[0]) || IsRectEmpty(&cell) || !Holds(view, point) ||
                after == runs.begin() || listed(position)) {
                continue;
            }
            ++counts.offsets;
            IQZDomNode& run = *std::prev(after)->second;
            const int32_t offset = run.GetCharOffsetAtPoint(point);
            RECT drawn{};
            if (offset < 0 || run.GetCharRangeRect(offset, offset + 1, &drawn) != S_OK || !Holds(drawn, point)) {
                faults << setting << "the character at " << ToText(point) << " on '" << Utf8(character) << "' "
                       << ToText(cell) << " is offset " << offset << " of its run, drawn at " << ToText(drawn) << "\n";
            }
        }
    }

    /// The character that the screen model's line at the cell's middle holds within the cell; 0 for none.
    wchar_t ModelCharacterIn(const RECT& cell) {
        const POINT middle = Centre(cell);
        Bstr text, runStrings;
        uint32_t length = 0, runCount = 0;
        CharRecord* chars = nullptr;
        RECT* runRects = nullptr;
        uint32_t* runFlags = nullptr;
        model_->GetLine(middle.y, text.Put(), &length, &chars, runStrings.Put(), &runCount, &runRects, &runFlags);
        const TaskMemory<CharRecord> owned(chars);
        CoTaskMemFree(runRects);
        CoTaskMemFree(runFlags);
        for (uint32_t index = 0; index < length && index < text.View().size(); ++index) {
            if (chars[index].x >= cell.left && chars[index].x < cell.right) {
                return text.View()[index];
            }
        }
        return 0;
    }

    ComPtr<IQZUiaIEText> atPoint_;
    ComPtr<IQZScreenModel> model_;
};

TEST_F(ClickWalk, ClicksAndReadsAHandWrittenPageInFramesAtEveryZoom) {
    const std::string page =
        "<h1>Title <a href=#t>#</a></h1><p>Some text with <a href=\"javascript:void(0)\">a link</a> and <a "
        "href=y.html>a much longer "
        "link that wraps onto the next line of the frame</a>.</p><h2>Form</h2><form><label>Name <input></label> "
        "<select><option>One</select> <textarea>note</textarea> <button>Send</button></form>"
        "<table><tr><td>cell</td><td><a href=z.html>in a cell</a></td></tr></table>"
        "<ul><li><a href=1.html>one</a><li><a href=\"javascript:void(0)\">two</a></ul>"
        "<pre>" +
        std::string(70, 'c') +
        " <a href=\"javascript:void(0)\">far</a> <a href=x.html>away</a>\ncode line\n  <a "
        "href=\"javascript:void(0)\">code link</a></pre><p>" +
        std::string(200, 'w') +
        "</p><h3>Lower</h3><p><a href=\"javascript:void(0)\">last</a> <a href=\"javascript:void(0)\">more</a></p>";
    for (const Holder& holder : kHolders) {
        Counts counts;
        EXPECT_EQ(Faults(ShowInside(holder.source, page), {0, 120}, counts), "") << holder.name;
        EXPECT_GT(counts.clicks, 20u);
        EXPECT_GT(counts.points, 10u);
        EXPECT_GT(counts.offsets, 10u);
    }
}

/// Clicks and reads over every page of a folder of real pages, which takes long: scripts/click-pages runs it.
TEST_F(ClickWalk, DISABLED_ClicksAndReadsTheRealPagesOfAFolder) {
    size_t pages = 0;
    size_t faulty = 0;
    Counts counts;
    for (const auto& path : PagesOfFolderIn("QZDOM_CLICK_PAGES")) {
        const std::string content = ContentOf(path);
        for (const Holder& holder : kHolders) {
            for (const bool zoomsRangeRects : {true, false}) {
                sim::Browser& browser = ShowInside(holder.source, content, zoomsRangeRects, !zoomsRangeRects);
                const std::string faults = Faults(browser, {0, 800, 6000}, counts);
                if (!faults.empty()) {
                    ++faulty;
                    std::cout << path.string() << " in " << holder.name
                              << (zoomsRangeRects ? "" : ", range rectangles in CSS pixels") << "\n"
                              << faults;
                }
                root_.Reset();
            }
        }
        ++pages;
    }
    std::cout << pages << " pages, " << counts.clicks << " clicks, " << counts.points << " points, " << counts.offsets
              << " characters under the mouse, " << faulty << " showings with faults\n";
    EXPECT_EQ(faulty, 0u);
}

}  // namespace
}  // namespace qzdom::test

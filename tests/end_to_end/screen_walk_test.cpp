#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <sstream>

#include "platform/bstr.h"
#include "platform/owners.h"
#include "tests/end_to_end/library_test.h"
#include "tests/end_to_end/programs.h"
#include "tests/support/rect_text.h"
#include "tests/support/utf8.h"

namespace qzdom::test {
namespace {

/// A character that the page draws, in the cell where it draws it.
struct Drawn {
    RECT cell;
    wchar_t character;
    bool whole;  ///< Inside the view as a whole, not cut by its edge.
};

/// Elements that show what no character of the page holds: a graphic's name, a field's value.
bool ShowsMoreThanItsText(const std::wstring& tag) {
    constexpr std::wstring_view kTags[] = {L"IMG",    L"INPUT", L"BUTTON", L"SELECT", L"TEXTAREA",
                                           L"OBJECT", L"EMBED", L"AREA",   L"APPLET", L"SVG"};
    std::wstring upper = tag;
    std::ranges::transform(upper, upper.begin(), ::towupper);
    return std::ranges::find(kTags, upper) != std::end(kTags);
}

/// A drawing places its characters as a graphic does, and a list box shows its option as a control, which the screen
/// model reads as no text: neither puts them in cells of the page's text.
bool ShowsNoTextOfItsOwn(const sim::Element& element) {
    std::wstring tag = element.Tag();
    std::ranges::transform(tag, tag.begin(), ::towupper);
    return tag == L"SVG" || tag == L"SELECT";
}

/// A block's rectangle holds all that it shows, where an inline element's may not.
bool IsBlock(const sim::Element& element) {
    constexpr std::wstring_view kTags[] = {L"P",  L"DIV", L"SECTION", L"TABLE", L"UL",         L"OL", L"DL", L"PRE",
                                           L"H1", L"H2",  L"H3",      L"H4",    L"BLOCKQUOTE", L"LI", L"TR"};
    return std::ranges::find(kTags, element.Tag()) != std::end(kTags);
}

/// What the page shows in view: its characters by display line, top down and left to right, and where it shows
/// graphics and fields. Frames are looked into, each within the part of the view that it holds.
struct Shown {
    std::map<LONG, std::vector<Drawn>> lines;  ///< By the top of the cells.
    std::vector<RECT> others;

    void Gather(const sim::Page& page, const RECT& view) {
        const sim::Span body = page.Body().Outer();
        const std::vector<sim::Element> elements = page.Elements();
        auto next = elements.begin();
        for (int position = body.start; position < body.end; ++position) {
            // An element out of view shows none of its characters: a long page is passed over a block at a time.
            for (; next != elements.end() && next->Outer().start <= position; ++next) {
                RECT box = next->ScreenRect();
                RECT both{};
                const bool outOfView = !IsRectEmpty(&box) && !IntersectRect(&both, &box, &view) && IsBlock(*next);
                if (next->Outer().start == position && (outOfView || ShowsNoTextOfItsOwn(*next))) {
                    position = next->Outer().end;
                }
            }
            if (position >= body.end) {
                break;
            }
            const std::wstring character = page.TextOf({position, position + 1});
            if (character.size() != 1 || std::iswspace(character[0]) || character[0] == L'\xFFFC') {
                continue;
            }
            const RECT cell = page.ScreenRect({position, position + 1});
            RECT both{};
            if (IsRectEmpty(&cell) || !IntersectRect(&both, &cell, &view)) {
                continue;
            }
            lines[cell.top].push_back({cell, character[0], EqualRect(&both, &cell) != FALSE});
        }
        for (auto& [top, line] : lines) {
            std::ranges::stable_sort(line, [](const Drawn& a, const Drawn& b) { return a.cell.left < b.cell.left; });
        }
        for (const sim::Element& element : elements) {
            const std::wstring tag = element.Tag();
            RECT box = element.ScreenRect();
            RECT inView{};
            if (tag == L"IFRAME" || tag == L"FRAME") {
                if (IntersectRect(&inView, &box, &view)) {
                    Gather(element.InnerPage(), inView);
                }
            } else if (ShowsMoreThanItsText(tag) && IntersectRect(&inView, &box, &view)) {
                others.push_back(box);
            }
        }
    }

    /// The character drawn at a point, or null.
    const Drawn* At(POINT point) const {
        auto line = lines.upper_bound(point.y);
        while (line != lines.begin()) {
            --line;
            for (const Drawn& drawn : line->second) {
                if (PtInRect(&drawn.cell, point)) {
                    return &drawn;
                }
            }
            if (line->first + 64 < point.y) {
                break;
            }
        }
        return nullptr;
    }

    bool ShowsOtherAt(POINT point) const {
        return std::ranges::any_of(others, [&](const RECT& box) { return PtInRect(&box, point) != FALSE; });
    }
};

bool Touch(const RECT& left, const RECT& right) {
    return right.left <= left.right && left.top < right.bottom && right.top < left.bottom;
}

struct Holder {
    const char* name;
    const char* source;  ///< Empty for the page in the top window.
};

constexpr Holder kHolders[] = {
    {"the window", ""},
    {"an iframe",
     "<p>above <a href=b.html>before</a></p><p><iframe id=f src=doc width=560 height=320></iframe></p><p>after</p>"},
    {"a frame", "<frameset rows='48,*'><frame src=top><frame id=f src=doc></frameset>"},
};

/// A host's screen model over a page: every character that the page shows must be on the line that shows it once, in
/// the order of the line, with a space where the page leaves room between words, and a point on each line must find
/// the text that the page shows around it.
class ScreenWalk : public LibraryTest {
protected:
    struct Counts {
        size_t lines = 0;
        size_t characters = 0;
        size_t points = 0;
    };

    sim::Browser& ShowIn(const Holder& holder, const sim::Source& page, bool byLine) {
        sim::Browser& browser =
            *holder.source
                ? Open(holder.source,
                       {.pages = {{L"doc", page}}, .zoomsRangeRects = !byLine, .visibleRangesByLine = byLine})
                : Open(page, {.zoomsRangeRects = !byLine, .visibleRangesByLine = byLine});
        EXPECT_EQ(Export<GetScreenModelFunction>("GetScreenModel")(browser.Window(), model_.Put()), S_OK);
        atPoint_ = Export<GetUiaIETextFunction>("GetUiaIEText")(browser.Window());
        return browser;
    }

    /// What the model shows otherwise than the page, one finding a line, over the zooms and scroll positions given.
    std::string Faults(sim::Browser& browser, const Holder& holder, std::initializer_list<LONG> scrolls,
                       Counts& counts) {
        std::ostringstream faults;
        const sim::Page page = *holder.source ? browser.TopPage().ById(L"f").InnerPage() : browser.TopPage();
        for (const int zoom : {100, 125, 150, 175, 200}) {
            for (const LONG scroll : scrolls) {
                browser.SetZoom(zoom);
                page.ScrollTo(scroll / 4, scroll);
                // As the engine does after a scroll or a change of zoom.
                NotifyWinEvent(EVENT_OBJECT_REORDER, browser.Window(), OBJID_CLIENT, CHILDID_SELF);
                sim::PumpMessages();
                const std::string setting = std::to_string(zoom) + "% at " + std::to_string(page.Scroll().x) + "," +
                                            std::to_string(page.Scroll().y) + ": ";
                RECT view{};
                GetWindowRect(browser.Window(), &view);
                Shown shown;
                shown.Gather(browser.TopPage(), view);
                ReadLines(shown, setting, faults, counts);
                ReadAtPoints(shown, setting, faults, counts);
            }
        }
        return faults.str();
    }

private:
    struct Line {
        std::wstring text;
        std::vector<CharRecord> chars;
    };

    Line LineAt(int32_t y) const {
        Bstr text, runStrings;
        uint32_t length = 0, runCount = 0;
        CharRecord* chars = nullptr;
        RECT* runRects = nullptr;
        uint32_t* runFlags = nullptr;
        model_->GetLine(y, text.Put(), &length, &chars, runStrings.Put(), &runCount, &runRects, &runFlags);
        const TaskMemory<CharRecord> owned(chars);
        CoTaskMemFree(runRects);
        CoTaskMemFree(runFlags);
        Line line{std::wstring(text.View()), {}};
        line.chars.assign(chars, chars + std::min<size_t>(length, line.text.size()));
        line.text.resize(line.chars.size());
        return line;
    }

    void ReadLines(const Shown& shown, const std::string& setting, std::ostringstream& faults, Counts& counts) const {
        std::map<const Drawn*, size_t> read;
        for (int32_t y = INT_MIN; model_->GetNextLine(y, &y) == S_OK;) {
            const Line line = LineAt(y);
            ++counts.lines;
            const Drawn* previous = nullptr;
            size_t previousIndex = 0;
            for (size_t i = 0; i < line.chars.size(); ++i) {
                const wchar_t character = line.text[i];
                if (std::iswspace(character)) {
                    continue;
                }
                const POINT point{line.chars[i].x, line.chars[i].y};
                const Drawn* const drawn = shown.At(point);
                if (!drawn) {
                    if (!shown.ShowsOtherAt(point)) {
                        faults << setting << "line at " << y << " has '" << Utf8(std::wstring(1, character)) << "' at "
                               << ToText(point) << ", where the page shows nothing: '" << Utf8(line.text) << "'\n";
                    }
                    continue;
                }
                if (drawn->character != character) {
                    faults << setting << "line at " << y << " has '" << Utf8(std::wstring(1, character))
                           << "' where the page shows '" << Utf8(std::wstring(1, drawn->character)) << "' "
                           << ToText(drawn->cell) << "\n";
                }
                ++read[drawn];
                if (previous && drawn->cell.left < previous->cell.left) {
                    faults << setting << "line at " << y << " reads " << ToText(drawn->cell) << " after "
                           << ToText(previous->cell) << ": '" << Utf8(line.text) << "'\n";
                }
                const bool spaced = std::any_of(line.text.begin() + static_cast<ptrdiff_t>(previousIndex) + 1,
                                                line.text.begin() + static_cast<ptrdiff_t>(i), ::iswspace);
                if (previous && !Touch(previous->cell, drawn->cell) && !spaced) {
                    faults << setting << "line at " << y << " runs " << ToText(previous->cell) << " into "
                           << ToText(drawn->cell) << ": '" << Utf8(line.text) << "'\n";
                }
                previous = drawn;
                previousIndex = i;
            }
        }
        for (const auto& [top, line] : shown.lines) {
            for (const Drawn& drawn : line) {
                counts.characters += drawn.whole ? 1 : 0;
                const auto found = read.find(&drawn);
                const size_t times = found == read.end() ? 0 : found->second;
                if ((drawn.whole && times != 1) || times > 1) {
                    faults << setting << "'" << Utf8(std::wstring(1, drawn.character)) << "' " << ToText(drawn.cell)
                           << " is read " << times << " times\n";
                }
            }
        }
    }

    /// At the first whole character of each display line: the range there holds the characters that the page shows
    /// within the range's rectangle, and nothing else.
    void ReadAtPoints(const Shown& shown, const std::string& setting, std::ostringstream& faults,
                      Counts& counts) const {
        for (const auto& [top, line] : shown.lines) {
            const auto first = std::ranges::find_if(line, &Drawn::whole);
            if (first == line.end()) {
                continue;
            }
            ++counts.points;
            const POINT point{first->cell.left + (first->cell.right - first->cell.left) / 2,
                              first->cell.top + (first->cell.bottom - first->cell.top) / 2};
            Bstr text;
            RECT rect{};
            if (FAILED(atPoint_->GetRangeTextAtPoint(point.x, point.y, text.Put(), &rect))) {
                faults << setting << "no text at " << ToText(point) << " on '"
                       << Utf8(std::wstring(1, first->character)) << "'\n";
                continue;
            }
            std::wstring said;
            std::ranges::copy_if(text.View(), std::back_inserter(said), [](wchar_t c) { return !std::iswspace(c); });
            std::wstring within;
            for (const auto& [otherTop, other] : shown.lines) {
                for (const Drawn& drawn : other) {
                    RECT both{};
                    if (IntersectRect(&both, &drawn.cell, &rect) && EqualRect(&both, &drawn.cell)) {
                        within += drawn.character;
                    }
                }
            }
            if (said != within || !PtInRect(&rect, point)) {
                faults << setting << "text at " << ToText(point) << " is '" << Utf8(text.View()) << "' " << ToText(rect)
                       << " where the page shows '" << Utf8(within) << "' there\n";
            }
        }
    }

    ComPtr<IQZScreenModel> model_;
    ComPtr<IQZUiaIEText> atPoint_;
};

TEST_F(ScreenWalk, ReadsEveryCharacterThatAHandWrittenPageShowsOnItsLineOnce) {
    const std::string page =
        "<h1>Title</h1><p>Some <b>bold</b> and <i>slanted</i> words in a paragraph that is long enough to wrap "
        "onto more than one line of the window at every zoom that a reader uses.</p>"
        "<table><tr><th>Name<th>Size<tr><td>one<td>1<tr><td>two words<td>22</table>"
        "<ul><li>first<li>second <a href=x.html>link</a></ul><pre>code  line\n  indented</pre><p>" +
        std::string(150, 'w') +
        "</p><p>A <img alt=picture src=p.png> among words, a <input value=field> and a <button>button</button>."
        "</p><table><tr><td>a cell whose text wraps onto a second line beside another<td>beside</table>"
        "<p>A <a href=y.html>link whose words run on past the end of the line</a> and on<p>last words</p>";
    for (const Holder& holder : kHolders) {
        for (const bool byLine : {false, true}) {
            Counts counts;
            sim::Browser& browser = ShowIn(holder, page, byLine);
            EXPECT_EQ(Faults(browser, holder, {0, 40}, counts), "") << holder.name << (byLine ? " by line" : "");
            EXPECT_GT(counts.characters, 200u);
            EXPECT_GT(counts.points, 10u);
        }
    }
}

/// The same over every page of a folder of real pages, which takes long: scripts/screen-pages runs it.
TEST_F(ScreenWalk, DISABLED_ReadsEveryCharacterOfTheRealPagesOfAFolder) {
    size_t pages = 0;
    size_t faulty = 0;
    Counts counts;
    for (const auto& path : PagesOfFolderIn("QZDOM_SCREEN_PAGES")) {
        const std::string content = ContentOf(path);
        for (const Holder& holder : kHolders) {
            for (const bool byLine : {false, true}) {
                sim::Browser& browser = ShowIn(holder, content, byLine);
                const std::string faults = Faults(browser, holder, {0, 2000}, counts);
                if (!faults.empty()) {
                    ++faulty;
                    std::cout << path.string() << " in " << holder.name << (byLine ? ", ranges by line" : "") << "\n"
                              << faults;
                }
            }
        }
        ++pages;
    }
    std::cout << pages << " pages, " << counts.lines << " lines, " << counts.characters << " characters, "
              << counts.points << " points, " << faulty << " showings with faults\n";
    EXPECT_EQ(faulty, 0u);
}

}  // namespace
}  // namespace qzdom::test

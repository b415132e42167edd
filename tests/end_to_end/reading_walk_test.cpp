#include <cstdlib>
#include <cwctype>
#include <filesystem>
#include <iostream>

#include "platform/bstr.h"
#include "platform/com.h"
#include "platform/strings.h"
#include "platform/variant.h"
#include "tests/end_to_end/library_test.h"
#include "tests/end_to_end/programs.h"
#include "tests/end_to_end/reading_walk.h"
#include "tests/support/rect_text.h"
#include "tests/support/repeat.h"
#include "tests/support/utf8.h"

namespace qzdom::test {
namespace {

/// A screen reader reads a whole page by each unit, in both directions, through the public interfaces alone.
class ReadingWalk : public LibraryTest {
protected:
    ComPtr<IQZTextDocument> OpenDocument(const sim::Source& page, sim::DocumentMode mode = sim::DocumentMode::Standards,
                                         bool scripting = true, bool findsUndisplayedText = false) {
        // Tall enough to show every line at once: the first and last display lines are the window's.
        Show(page, {.mode = mode,
                    .scripting = scripting,
                    .designMode = true,
                    .findsUndisplayedText = findsUndisplayedText,
                    .windowRect = {0, 0, 800, 760}});
        ComPtr<IQZTextDocument> document;
        EXPECT_EQ(root_->QueryInterface(__uuidof(IQZTextDocument), document.PutVoid()), S_OK);
        EXPECT_EQ(document->ConfigureTextUnitEngine(VARIANT_FALSE, VARIANT_FALSE, {}, {}, {}, {}, {}, {}, {}), S_OK);
        return document;
    }

    std::vector<std::wstring> Read(const sim::Source& page, TextUnitCode unit,
                                   sim::DocumentMode mode = sim::DocumentMode::Standards) {
        std::vector<std::wstring> texts;
        for (const Stop& stop : WalkByUnit(*OpenDocument(page, mode), unit).forward) {
            texts.push_back(stop.text);
        }
        return texts;
    }
};

TEST_F(ReadingWalk, HearsEveryUnitOfHandWrittenPagesOnce) {
    const sim::Source pages[] = {
        "<h1>Title</h1>\n  <p>She <b>stopped.</b> They <a href=a.html>left</a>. An <img src=cat.png alt=cat> image, "
        "<i>more</i>!</p>\n  <p>Ask e.g. Mr. Doe. Ok.</p><h2>Next</h2><p>Last words&#8201;&#8212;&#8201;really.</p>",
        "<table><caption>Plants</caption><tr><th>Name<th>Sown</tr><tr><td>cell</td><td>other</td></tr></table>"
        "<ul><li>one</li><li>two<ul><li>inner</li><li>deeper</li></ul></li></ul><dl><dt>term<dd>meaning</dl>"
        "<p>She said so.<br>A line<br>more</p>",
        "<form><label>Name <input value=Ada></label> <select><option>One<option>Two</select> <textarea>Note</textarea> "
        "<button>Send</button></form><p>After the form.</p>",
        "<p dir=rtl>\u0643\u064A\u0641 \u062D\u0627\u0644\u0643\u061F \u0623\u0646\u0627 \u0628\u062E\u064A\u0631.</p>"
        "<p>\u4ECA\u65E5\u306F\u6674\u308C\u3002\u660E\u65E5\u306F\u96E8\u3002</p>",
        // Zero-width spaces where a translation left them between words, and where a long name may wrap.
        "<p>Os filtros podem ser usados &#8203;&#8203; para processar.</p><p>long&#8203;name &#xFEFF;end.</p>",
    };
    for (const sim::Source& page : pages) {
        for (const auto mode : {sim::DocumentMode::Standards, sim::DocumentMode::Legacy}) {
            EXPECT_EQ(ReadingFaults(*OpenDocument(page, mode)), "");
        }
    }
}

TEST_F(ReadingWalk, HearsPassagesBeyondTheScanLimitsInTheSameBlocksBothWays) {
    const std::string lines = Repeat("a line of words without an end<br>", 300);
    const sim::Source pages[] = {
        "<p>Intro.</p><div>" + lines + "</div><p>Done. Really done.</p>",
        "<p>Intro.</p><ul>" + Repeat("<li><a href=x.html>entry</a></li>", 500) + "</ul><p>Done.</p>",
    };
    for (const sim::Source& page : pages) {
        const auto document = OpenDocument(page);
        for (const TextUnitCode unit : {TextUnitCode::Word, TextUnitCode::Sentence, TextUnitCode::Paragraph}) {
            EXPECT_EQ(WalkByUnit(*document, unit).faults, "");
        }
    }
}

TEST_F(ReadingWalk, MeetsTheSameUnitsBothWaysWhereASentenceEndsJustInsideTheScanLimit) {
    // A list of reports laid out as plain text, without a full stop until its last line, which grows until the list
    // is too long for a sentence. Collapsed, its white space takes fewer positions in the old document mode.
    std::string reports = "<h1>News</h1><div><p><br>\n";
    for (int number = 0; number < 15; ++number) {
        reports += std::to_string(150100 + number * 731) +
                   "  the tool reads the wrong size <br>\n        when the buffer is shared<br>\n";
    }
    for (size_t longer = 0; longer < 60; ++longer) {
        const std::string page = reports + "and the " + std::string(longer, 'l') + "ast one is done. <br>\n</p></div>";
        for (const auto mode : {sim::DocumentMode::Standards, sim::DocumentMode::Legacy}) {
            EXPECT_EQ(WalkByUnit(*OpenDocument(page, mode), TextUnitCode::Sentence).faults, "") << longer;
        }
    }
}

TEST_F(ReadingWalk, BreaksWordsAtCellsItemsAndBlocks) {
    const sim::Source page =
        "<table><tr><td>cell</td><td>other</td></tr></table><ul><li>one</li><li>two</li></ul><h1>Head</h1><p>She "
        "<b>stopped.</b> They left.</p>";
    const std::vector<std::wstring> words{L"cell", L"other",    L"one",  L"two",  L"Head",
                                          L"She",  L"stopped.", L"They", L"left."};
    EXPECT_EQ(Read(page, TextUnitCode::Word), words);
    const std::vector<std::wstring> sentences{L"She stopped.", L"They left."};
    EXPECT_THAT(Read(page, TextUnitCode::Sentence), testing::IsSupersetOf(sentences));

    ComPtr<IQZTextSearch> search;
    ASSERT_EQ(root_->QueryInterface(__uuidof(IQZTextSearch), search.PutVoid()), S_OK);
    Bstr list;
    EXPECT_EQ(search->GetWordList(TextUnitCode::Document, 0, list.Put()), S_OK);
    EXPECT_EQ(list.View(),
              L"<QZ:WORDS><QZ:WORD>Head</QZ:WORD><QZ:WORD>She</QZ:WORD><QZ:WORD>They</QZ:WORD><QZ:WORD>cell</QZ:WORD>"
              L"<QZ:WORD>left</QZ:WORD><QZ:WORD>one</QZ:WORD><QZ:WORD>other</QZ:WORD><QZ:WORD>stopped</QZ:WORD>"
              L"<QZ:WORD>two</QZ:WORD></QZ:WORDS>");
}

/// The text of each stop with its runs of white space as single spaces, and none at either end.
std::vector<std::wstring> Spoken(const std::vector<std::wstring>& texts) {
    std::vector<std::wstring> spoken;
    for (const std::wstring& text : texts) {
        std::wstring one;
        for (const wchar_t c : text) {
            if (!std::iswspace(c)) {
                one += c;
            } else if (!one.empty() && one.back() != L' ') {
                one += L' ';
            }
        }
        spoken.push_back(one.substr(0, one.find_last_not_of(L' ') + 1));
    }
    return spoken;
}

TEST_F(ReadingWalk, KeepsTheWordsOfAControlApartFromTheWordsBesideIt) {
    // Code samples put a copy button right after the code, and forms put fields between words.
    const sim::Source page =
        "<pre><code>family: IPv6</code><button>copy</button></pre><p>Pick<select><option>one<option>two</select>or"
        "<textarea>note</textarea>then<input value=typed>go. Next</p>";
    const auto document = OpenDocument(page);
    EXPECT_EQ(ReadingFaults(*document), "");
    const std::vector<std::wstring> words{L"family:", L"IPv6", L"copy", L"Pick", L"one", L"two",
                                          L"or",      L"note", L"then", L"go.",  L"Next"};
    EXPECT_EQ(Read(page, TextUnitCode::Word), words);
    // The controls break no sentence or paragraph; the text area stands on a line of its own.
    const std::vector<std::wstring> sentences{L"family: IPv6copy", L"Pickonetwoor note thengo.", L"Next"};
    EXPECT_EQ(Spoken(Read(page, TextUnitCode::Sentence)), sentences);
}

TEST_F(ReadingWalk, HearsTheLineFeedsOfPrettyPrintedSourcesAsTheSpacesThatThePageShows) {
    const sim::Source page =
        "<pre>x = 1\ny = 2\n    deeper\n\nlast</pre>\n"
        "<div>\n  <p>Read the\n     <a href=\"g.html\">guide</a>\n     first. It is\n\n     short.</p>\n"
        "  <p>Comments start with the hash character,\n<code><span>#</span></code>, and extend to the end.</p>\n"
        "</div>\n";
    const auto document = OpenDocument(page);
    EXPECT_EQ(ReadingFaults(*document), "");
    const std::vector<std::wstring> paragraphs{L"x = 1 y = 2", L"deeper", L"last",
                                               L"Read the guide first. It is short.",
                                               L"Comments start with the hash character, #, and extend to the end."};
    EXPECT_EQ(Spoken(Read(page, TextUnitCode::Paragraph)), paragraphs);
    const std::vector<std::wstring> sentences{
        L"x = 1 y = 2",  L"deeper",
        L"last",         L"Read the guide first.",
        L"It is short.", L"Comments start with the hash character, #, and extend to the end."};
    EXPECT_EQ(Spoken(Read(page, TextUnitCode::Sentence)), sentences);
}

TEST_F(ReadingWalk, HearsALineBreakAndTheSourcesLineFeedAfterItAsOneBreakInEitherDocumentMode) {
    // Pages laid out as plain text put each line in the source after a BR, indented or not.
    const sim::Source page =
        "<p><br>\nThis release supports X86,<br>\n  PPC32 and more.<br>\n<br>\n* Fix one.<br>\n* Fix two.<br>\n"
        "Read on<br>\n\n<br>\nthen stop.</p>";
    const std::vector<std::wstring> paragraphs{L"This release supports X86, PPC32 and more.", L"* Fix one.",
                                               L"* Fix two. Read on", L"then stop."};
    const std::vector<std::wstring> sentences{L"This release supports X86, PPC32 and more.", L"* Fix one.",
                                              L"* Fix two.", L"Read on", L"then stop."};
    for (const auto mode : {sim::DocumentMode::Standards, sim::DocumentMode::Legacy}) {
        EXPECT_EQ(ReadingFaults(*OpenDocument(page, mode)), "");
        EXPECT_EQ(Spoken(Read(page, TextUnitCode::Paragraph, mode)), paragraphs);
        EXPECT_EQ(Spoken(Read(page, TextUnitCode::Sentence, mode)), sentences);
    }
}

TEST_F(ReadingWalk, HearsEachBlockThatThePageShowsAsAParagraphAndASentenceOfItsOwn) {
    const sim::Source page =
        "<h1>Introduction</h1><p>The first words</p><pre>code line one\ncode line two</pre><ul><li>item one<ul>"
        "<li>nested</li></ul></li><li>item two</li></ul><div>A div</div><table><tr><td>cell one</td><td>cell two"
        "</td></tr></table><dl><dt>term<dd>meaning</dl><p>A line<br>goes on. Last</p>";
    EXPECT_EQ(ReadingFaults(*OpenDocument(page)), "");
    const std::vector<std::wstring> blocks{L"Introduction", L"The first words", L"code line one code line two",
                                           L"item one",     L"nested",          L"item two",
                                           L"A div",        L"cell one",        L"cell two",
                                           L"term",         L"meaning"};
    std::vector<std::wstring> paragraphs = blocks;
    paragraphs.push_back(L"A line goes on. Last");
    EXPECT_EQ(Spoken(Read(page, TextUnitCode::Paragraph)), paragraphs);
    std::vector<std::wstring> sentences = blocks;
    sentences.insert(sentences.end(), {L"A line goes on.", L"Last"});
    EXPECT_EQ(Spoken(Read(page, TextUnitCode::Sentence)), sentences);
}

/// The pages of the frames that hold the page "doc", in a frame whose id is "f".
constexpr const char* kFrameHolders[] = {
    "<p>above</p><p><iframe id=f src=doc width=560 height=320></iframe></p><p>after</p>",
    "<frameset rows='48,*'><frame src=top><frame id=f src=doc></frameset>",
};

/// Reads a page in design mode inside a frame, at several zooms and scroll positions, and checks that the rectangle of
/// each unit of a walk holds the characters that the page shows at its ends.
class FrameReading : public LibraryTest {
protected:
    struct Counts {
        size_t units = 0;
        size_t showings = 0;
    };

    std::string Faults(const char* holder, const sim::Source& page, bool zoomsRangeRects, uint32_t stride,
                       Counts& counts) {
        sim::Browser& browser =
            Open(holder, {.pages = {{L"doc", page}, {L"top", "<p>top"}}, .zoomsRangeRects = zoomsRangeRects});
        const sim::Element frame = browser.ById(L"f");
        const sim::Page inner = frame.InnerPage();
        inner.SetDesignMode(true);
        root_ = BuildTree(browser);
        const ComPtr<IQZTextDocument> document = FindDocument(*root_);
        if (!document) {
            return "no text document in the frame\n";
        }
        document->ConfigureTextUnitEngine(VARIANT_FALSE, VARIANT_FALSE, {}, {}, {}, {}, {}, {}, {});
        ComPtr<IQZTextGeometry> geometry;
        document->QueryInterface(__uuidof(IQZTextGeometry), geometry.PutVoid());
        std::string faults;
        for (const TextUnitCode unit : {TextUnitCode::Word, TextUnitCode::Sentence, TextUnitCode::Line}) {
            // The walk by display lines needs the whole page in the window, so the line stops are those at the top.
            const std::vector<Stop> stops = WalkByUnit(*document, unit).forward;
            for (const int zoom : {100, 125, 150, 175, 200}) {
                for (const LONG scroll : {0, 120, 1500}) {
                    browser.SetZoom(zoom);
                    inner.ScrollTo(0, scroll);
                    ++counts.showings;
                    const std::string setting = std::to_string(zoom) + "% at " + std::to_string(inner.Scroll().y) +
                                                (zoomsRangeRects ? "" : " in CSS pixels") + ": ";
                    RECT view = frame.ScreenRect();
                    InflateRect(&view, -2, -2);
                    for (size_t index = 0; index < stops.size(); index += stride) {
                        faults += UnitFault(*geometry, inner, view, unit, stops[index], counts);
                    }
                    if (!faults.empty()) {
                        return setting + faults;
                    }
                }
            }
        }
        return faults;
    }

private:
    static ComPtr<IQZTextDocument> FindDocument(IQZDomNode& node) {
        ComPtr<IQZTextDocument> document;
        if (node.QueryInterface(__uuidof(IQZTextDocument), document.PutVoid()) == S_OK) {
            return document;
        }
        for (uint64_t index = 0; IQZDomNode* const child = node.GetChild(index); ++index) {
            if (auto found = FindDocument(*child)) {
                return found;
            }
        }
        return nullptr;
    }

    /// What is wrong with the rectangle of one stop; empty when it holds the middles of the cells of the stop's first
    /// and last characters that the page shows in view, a word on one line covers its characters and at most a space
    /// after them, exactly as high as its line, and a line begins at the top of its characters, so that a host that
    /// clicks or draws at an edge stays off the lines above and below and the words beside.
    static std::string UnitFault(IQZTextGeometry& geometry, const sim::Page& page, const RECT& view, TextUnitCode unit,
                                 const Stop& stop, Counts& counts) {
        const int origin = page.Body().Content().start;
        std::vector<int> shown;
        for (uint32_t offset = stop.start; offset < stop.end; ++offset) {
            const std::wstring character =
                page.TextOf({origin + static_cast<int>(offset), origin + static_cast<int>(offset) + 1});
            if (character.size() == 1 && !std::iswspace(character[0]) && character[0] != L'\u00A0') {
                shown.push_back(origin + static_cast<int>(offset));
            }
        }
        if (shown.empty()) {
            return "";
        }
        RECT rect{};
        VARIANT_BOOL valid = VARIANT_FALSE;
        const HRESULT result = geometry.GetUnitRect(stop.offset, unit, 0, &rect, &valid);
        std::string fault;
        const RECT first = page.ScreenRect({shown.front(), shown.front() + 1});
        const RECT last = page.ScreenRect({shown.back(), shown.back() + 1});
        // A word may end with the space after it, but it begins at its first character.
        const LONG space = first.right - first.left;
        if (unit == TextUnitCode::Word && result == S_OK && first.top == last.top &&
            PtInRect(&view, {first.left, first.top}) &&
            (rect.top != first.top || rect.bottom != first.bottom || rect.left != first.left ||
             rect.right < last.right || rect.right > last.right + space)) {
            fault = "the word at " + std::to_string(stop.offset) + " \"" + Utf8(stop.text.substr(0, 40)) +
                    "\" is measured at " + ToText(rect) + " on the line " + ToText(first) + "\n";
        }
        // What a line shows is aligned at its top, which its rectangle shares.
        if (unit == TextUnitCode::Line && result == S_OK && PtInRect(&view, {first.left, first.top}) &&
            (rect.top != first.top || rect.bottom < first.bottom)) {
            fault = "the line at " + std::to_string(stop.offset) + " \"" + Utf8(stop.text.substr(0, 40)) +
                    "\" is measured at " + ToText(rect) + " where its first character is " + ToText(first) + "\n";
        }
        for (const int position : {shown.front(), shown.back()}) {
            const RECT cell = page.ScreenRect({position, position + 1});
            const POINT middle{cell.left + (cell.right - cell.left) / 2, cell.top + (cell.bottom - cell.top) / 2};
            if (IsRectEmpty(&cell) || !PtInRect(&view, middle)) {
                continue;
            }
            ++counts.units;
            if (result != S_OK || !PtInRect(&rect, middle)) {
                fault = "the stop at " + std::to_string(stop.offset) + " \"" + Utf8(stop.text.substr(0, 40)) +
                        "\" is measured at " + (result == S_OK ? ToText(rect) : "nothing") + " where the page shows '" +
                        Utf8(page.TextOf({position, position + 1})) + "' at " + ToText(cell) + "\n";
            }
        }
        return fault;
    }
};

TEST_F(FrameReading, MeasuresEachUnitWhereThePageShowsItInFramesAtEveryZoom) {
    const sim::Source page =
        "<h1>Title</h1><p>Some text with <a href=a.html>a link</a> and a much longer sentence that wraps onto the "
        "next line of the frame. Then more.</p><ul><li>one<li>two</ul><table><tr><td>cell<td>other</table>"
        "<pre>code line\n  indented</pre>" +
        Repeat("<p>A paragraph further down the page.</p>", 12);
    for (const char* holder : kFrameHolders) {
        for (const bool zoomsRangeRects : {true, false}) {
            Counts counts;
            EXPECT_EQ(Faults(holder, page, zoomsRangeRects, 1, counts), "") << holder;
            EXPECT_GT(counts.units, 100u);
            root_.Reset();
        }
    }
}

/// Measures the units of every page of a folder in frames, which takes long: scripts/walk-pages --frames runs it.
TEST_F(FrameReading, DISABLED_MeasuresEachUnitOfTheRealPagesOfAFolderInFrames) {
    const char* strideText = std::getenv("QZDOM_WALK_STRIDE");
    const uint32_t stride = strideText && *strideText ? std::max(1ul, std::strtoul(strideText, nullptr, 10)) : 1;
    size_t pages = 0;
    size_t faulty = 0;
    Counts counts;
    for (const auto& path : PagesOfFolderIn("QZDOM_WALK_PAGES")) {
        const std::string content = ContentOf(path);
        for (const char* holder : kFrameHolders) {
            for (const bool zoomsRangeRects : {true, false}) {
                const std::string faults = Faults(holder, content, zoomsRangeRects, stride, counts);
                if (!faults.empty()) {
                    ++faulty;
                    std::cout << path.string() << " in " << holder << "\n" << faults;
                }
                root_.Reset();
            }
        }
        ++pages;
    }
    std::cout << pages << " pages, " << counts.showings << " showings, " << counts.units << " characters measured, "
              << faulty << " showings with faults\n";
    EXPECT_EQ(faulty, 0u);
}

/// Whether the page's element says aria-hidden. The node's attributes need not: in the old document mode an element
/// gives no list of its attributes, and the node copies only a few of them.
bool SaysAriaHidden(IQZDomNode& node) {
    ComPtr<IUnknown> native;
    const auto element = SUCCEEDED(node.GetNativeObject(native.Put())) ? QueryAs<IHTMLElement>(native) : nullptr;
    Variant value;
    return element && SUCCEEDED(element->getAttribute(Bstr(L"aria-hidden"), 0, value.Put())) &&
           value.StringOrEmpty() == L"true";
}

/// Whether a node is a button whose content holds no text, as one that shows only an icon: the tree gives it the name
/// that an attribute says, which the content does not hold.
bool IsButtonWithoutText(IQZDomNode& node) {
    ComPtr<IUnknown> native;
    const auto element = node.GetTagName() == L"BUTTON" && SUCCEEDED(node.GetNativeObject(native.Put()))
                             ? QueryAs<IHTMLElement>(native)
                             : nullptr;
    Bstr text;
    return element && SUCCEEDED(element->get_innerText(text.Put())) &&
           std::ranges::all_of(text.View(), [](wchar_t c) { return std::iswspace(c) || c == L'\u00A0'; });
}

/// The texts of the tree's nodes in order, as the page's content holds them: a field's value, a rule's hyphens and
/// the numbers and bullets that the tree adds are not in the content, and the options of a list are, shown or not, as
/// is what the page shows but hides from the tree with aria-hidden.
void CollectTreeText(IQZDomNode& node, bool inContent, std::wstring& text) {
    const std::wstring& tag = node.GetTagName();
    if (tag == L"INPUT" || tag == L"HR" || node.IsPlaceholder() || IsButtonWithoutText(node)) {
        return;
    }
    inContent = inContent || tag == L"SELECT" || SaysAriaHidden(node);
    if (node.GetChildCount() == 0 && (!node.IsHidden() || inContent)) {
        std::wstring own;
        if (SUCCEEDED(node.GetText(own, true, false, true))) {
            text += own;
        }
    }
    for (uint64_t index = 0; IQZDomNode* const child = node.GetChild(index); ++index) {
        CollectTreeText(*child, inContent, text);
    }
}

/// Where the words of a walk part from the texts of the tree; empty when they agree.
std::string TreeFaults(IQZDomNode& root, const std::vector<Stop>& wordStops) {
    std::wstring tree;
    CollectTreeText(root, false, tree);
    std::wstring words;
    for (const Stop& stop : wordStops) {
        words += stop.text;
    }
    const auto bare = [](std::wstring text) {
        std::erase_if(text, IsSpace);
        return text;
    };
    const std::wstring said = bare(tree);
    const std::wstring heard = bare(words);
    const auto [inTree, inWords] = std::ranges::mismatch(said, heard);
    if (inTree == said.end() && inWords == heard.end()) {
        return "";
    }
    const size_t at = inTree - said.begin();
    const size_t from = at < 20 ? 0 : at - 20;
    return "the tree says \"" + Utf8(std::wstring_view(said).substr(from, 60)) + "\" where the words say \"" +
           Utf8(std::wstring_view(heard).substr(from, 60)) + "\"\n";
}

TEST_F(ReadingWalk, HearsByWordWhatTheTreeSays) {
    const sim::Source page =
        "<h1>Title <a href=#x>#</a></h1><p>See <a href=a.html>the guide</a> and <img src=c.png alt=cat> here.</p>"
        "<ul><li>one<li>two</ul><ol><li>first</ol><form><label>Name <input value=Ada></label><select><option>One"
        "<option selected>Two</select><button>Go</button><button aria-label=\"Show more\"><svg><circle r=9></svg>"
        "</button></form><hr><table><tr><th>H<td>c</table><p>a&nbsp;b <code>x"
        "</code>.</p><p>a b <span style=display:none>gone</span> x.<span hidden>Lost. </span>On<b hidden>ly</b>ce "
        "<span style=visibility:hidden>unseen <b style=visibility:visible>seen</b></span>.</p><div hidden>Away</div>"
        "<ol><li><a href=b.html><strong aria-hidden=true>1.</strong> Start</a></ol>";
    for (const auto mode : {sim::DocumentMode::Standards, sim::DocumentMode::Legacy}) {
        const auto document = OpenDocument(page, mode);
        EXPECT_EQ(TreeFaults(*root_, WalkByUnit(*document, TextUnitCode::Word).forward), "");
    }
}

TEST_F(ReadingWalk, HearsWhatANoscriptHoldsOnlyWhereScriptsDoNotRun) {
    const sim::Source page = "<p>Search here.</p><noscript><p>Turn on <b>scripts</b>.</p></noscript><p>Results.</p>";
    for (const bool scripting : {true, false}) {
        const auto document = OpenDocument(page, sim::DocumentMode::Standards, scripting);
        std::wstring heard;
        for (const Stop& stop : WalkByUnit(*document, TextUnitCode::Sentence).forward) {
            heard += stop.text + L"|";
        }
        EXPECT_EQ(heard, scripting ? L"Search here.|Results.|" : L"Search here.|Turn on scripts.|Results.|");
        EXPECT_EQ(ReadingFaults(*document), "") << scripting;
        EXPECT_EQ(TreeFaults(*root_, WalkByUnit(*document, TextUnitCode::Word).forward), "") << scripting;
    }
}

/// The nodes that a host jumps to through the tree, by tag: headings, links, tables and form fields.
bool IsJumpTarget(IQZDomNode& node) {
    const std::wstring& tag = node.GetTagName();
    return (tag.size() == 2 && tag[0] == L'H' && tag[1] >= L'1' && tag[1] <= L'6') ||
           (tag == L"A" && !node.GetAttributeValue(L"href").empty()) ||
           IsOneOf(std::wstring_view(tag), L"TABLE", L"INPUT", L"SELECT", L"TEXTAREA", L"BUTTON");
}

struct Jump {
    uint32_t offset = 0;
    /// The first word of what the node says, empty for one whose text the page does not hold.
    std::wstring word;
};

/// The first text that the page's content holds under a node, as its shown runs of text have it; a name that the page
/// gives a control, an icon or an empty link in an attribute is not there to be read.
std::wstring FirstContentText(IQZDomNode& node) {
    if (node.IsPlaceholder() || IsButtonWithoutText(node)) {
        return L"";
    }
    if (node.GetChildCount() == 0) {
        std::wstring text;
        return !node.IsHidden() && SUCCEEDED(node.GetText(text, false, false, false)) ? text : L"";
    }
    for (uint64_t index = 0; IQZDomNode* const child = node.GetChild(index); ++index) {
        if (std::wstring text = FirstContentText(*child); text.find_first_not_of(L" \t\r\n\u00A0") != text.npos) {
            return text;
        }
    }
    return L"";
}

void CollectJumps(IQZDomNode& node, int32_t base, std::vector<Jump>& jumps) {
    if (IsJumpTarget(node) && !node.IsHidden()) {
        const int32_t position = node.CharOffsetToMarkupPosition(0);
        std::wstring text;
        if (node.GetTagName() != L"INPUT" && node.GetTagName() != L"SELECT") {
            text = FirstContentText(node);
            const size_t start = text.find_first_not_of(L" \t\r\n\u00A0");
            text = start == std::wstring::npos
                       ? L""
                       : text.substr(start, text.find_first_of(L" \t\r\n\u00A0", start) - start);
        }
        if (position >= base) {
            jumps.push_back({static_cast<uint32_t>(position - base), text});
        }
    }
    for (uint64_t index = 0; IQZDomNode* const child = node.GetChild(index); ++index) {
        CollectJumps(*child, base, jumps);
    }
}

/// The text of the unit at an offset, as a host reads it.
std::wstring TextAt(IQZTextDocument& document, TextUnitCode unit, uint32_t offset) {
    Bstr text;
    TextOutputType type{};
    uint32_t start = 0;
    uint32_t end = 0;
    document.GetMarkedUpTextAt(offset, unit, TextUnitMode::Whole, FALSE, text.Put(), nullptr, &type, &start, &end,
                               nullptr);
    return std::wstring(text.View());
}

/// What goes wrong when a host jumps through the tree to a heading, link, table or field, and reads from where the
/// node begins by word and by line: the moves must meet the walk's stops, and what is read right there, at the node's
/// start tag, must be (for a word) or hold (for a line) the node's own first word, not the text around the node or
/// nothing.
std::string JumpFaults(IQZTextDocument& document, IQZDomNode& root, std::wstring* words = nullptr) {
    std::vector<Jump> jumps;
    CollectJumps(root, root.CharOffsetToMarkupPosition(0), jumps);
    std::ranges::sort(jumps, {}, &Jump::offset);
    std::vector<uint32_t> offsets;
    for (const Jump& jump : jumps) {
        if (offsets.empty() || offsets.back() != jump.offset) {
            offsets.push_back(jump.offset);
        }
        if (words) {
            *words += jump.word + L"|";
        }
    }
    // A word of the units may hold punctuation beside the node's word, or end at punctuation inside it.
    const auto bare = [](std::wstring_view text) {
        while (!text.empty() &&
               (std::iswspace(text.front()) || std::iswpunct(text.front()) || text.front() == L'\u00A0')) {
            text.remove_prefix(1);
        }
        while (!text.empty() &&
               (std::iswspace(text.back()) || std::iswpunct(text.back()) || text.back() == L'\u00A0')) {
            text.remove_suffix(1);
        }
        return text;
    };
    std::string faults;
    for (const TextUnitCode unit : {TextUnitCode::Word, TextUnitCode::Line}) {
        faults += PointFaultsAt(document, unit, WalkByUnit(document, unit).forward, offsets);
        const auto says = [&](std::wstring_view heard, const std::wstring& word) {
            const std::wstring_view said = bare(heard);
            const std::wstring_view own = bare(word);
            // Operators are words of their own, and a word of punctuation takes the punctuation around it, as an
            // opening parenthesis before a prompt does.
            const size_t first = heard.find_first_not_of(L" \t\r\n\u00A0");
            const bool operatorFirst =
                first != std::wstring_view::npos && said.empty() &&
                (word.starts_with(heard.substr(first, heard.find_last_not_of(L" ") + 1 - first)) ||
                 (own.empty() && heard.find(word) != std::wstring_view::npos));
            return unit == TextUnitCode::Word
                       ? operatorFirst || (!said.empty() && (own.starts_with(said) || said.find(own) != said.npos))
                       : heard.find(word) != std::wstring_view::npos;
        };
        for (const Jump& jump : jumps) {
            const std::wstring heard = TextAt(document, unit, jump.offset);
            if (!jump.word.empty() && !says(heard, jump.word)) {
                faults += std::string(unit == TextUnitCode::Word ? "word" : "line") + ": a jump to \"" +
                          Utf8(jump.word) + "\" at " + std::to_string(jump.offset) + " reads \"" +
                          Utf8(std::wstring_view(heard).substr(0, 80)) + "\"\n";
            }
        }
    }
    return faults;
}

TEST_F(ReadingWalk, HearsFromEachNodeThatAHostJumpsToWhatTheNodeSays) {
    const sim::Source page =
        "<p>Intro text.</p><h2>First heading</h2><p>See <a href=a.html>the guide</a> and <a href=b.html>more</a>.</p>"
        "<table><tr><th>Name<th>Size</tr><tr><td>cell<td><a href=c.html>in cell</a></table>"
        "<p>Before a table whose first cell is blank<table>\n<tr><th></th><th>Plain cells</th></tr></table>"
        "<p>Before a table whose first cells are white space<table><tr><th> </th><th>&nbsp;</th>"
        "<th>Spaced cells</th></tr></table><div class=note><table>\n<tr>\n<td rowspan=2>\n<img alt=[Note] src=n.png>"
        "\n</td>\n<th>Note</th></tr><tr><td><p>A note.</p></td></tr></table></div>"
        "<form><label>Name <input value=Ada></label> <select><option>One</select> <textarea>Note</textarea> "
        "<button>Send now</button><button aria-label=\"Show more\"><svg><circle r=9></svg></button></form>"
        "<ul><li><a href=d.html>item link</a><li>two</ul>"
        "<pre>  mu<a href=e.html>(L)</a>ti-bookmarks: OFF  <a href=f.html>(E)</a>ditor</pre>"
        "<h3>Last <i>words</i></h3><p>End.</p>";
    for (const auto mode : {sim::DocumentMode::Standards, sim::DocumentMode::Legacy}) {
        const auto document = OpenDocument(page, mode);
        std::wstring words;
        EXPECT_EQ(JumpFaults(*document, *root_, &words), "");
        EXPECT_EQ(words, L"First|the|more|Name|in|Plain|Spaced|Note||Note|Send||item|(L)|(E)|Last|");
    }
}

TEST_F(ReadingWalk, HearsALinkWhoseSourceBeginsWithALineFeedWhereTheLineAboveWraps) {
    // Links after words of many lengths, so that the page wraps some line at a link's first space.
    std::string page;
    for (size_t length = 80; length < 110; ++length) {
        page += "<p>" + std::string(length, 'w') + " <a href=a.html>\n      Linked</a> here</p>";
    }
    for (const auto mode : {sim::DocumentMode::Standards, sim::DocumentMode::Legacy}) {
        EXPECT_EQ(JumpFaults(*OpenDocument(sim::Source(page), mode), *root_), "");
    }
}

/// Every unit's text at every stop, and its marked-up text, in both directions.
std::wstring EverythingRead(IQZTextDocument& document) {
    std::wstring heard;
    for (const TextUnitCode unit :
         {TextUnitCode::Word, TextUnitCode::Sentence, TextUnitCode::Paragraph, TextUnitCode::Line}) {
        const Walk walk = WalkByUnit(document, unit);
        for (const auto* stops : {&walk.forward, &walk.backward}) {
            for (const Stop& stop : *stops) {
                Bstr markup;
                TextOutputType type{};
                uint32_t start = 0;
                uint32_t end = 0;
                document.GetMarkedUpTextAt(stop.offset, unit, TextUnitMode::Whole, TRUE, markup.Put(), nullptr, &type,
                                           &start, &end, nullptr);
                heard += stop.text + L"|" + std::wstring(markup.View()) + L"|";
            }
        }
    }
    return heard;
}

TEST_F(ReadingWalk, PassesOverWhatThePageHidesInSilence) {
    struct Case {
        const char* name;
        sim::Source page;
        sim::DocumentMode mode;
        std::vector<std::wstring> words;
        std::vector<std::wstring> sentences;
        std::vector<std::wstring> paragraphs;
    };
    constexpr auto kNew = sim::DocumentMode::Standards;
    constexpr auto kOld = sim::DocumentMode::Legacy;
    // Every hidden text holds "gone", which nothing may read.
    const Case cases[] = {
        {"mid-word",
         "<p>On<b hidden>gone</b>ce more.</p>",
         kNew,
         {L"Once", L"more."},
         {L"Once more."},
         {L"Once more."}},
        {"between words",
         "<p>a b <span style=display:none>gone</span> x.</p>",
         kNew,
         {L"a", L"b", L"x."},
         {L"a b x."},
         {L"a b x."}},
        {"block",
         "<p>Before.</p><div style=display:none><p>The gone one.</p></div><p>After.</p>",
         kNew,
         {L"Before.", L"After."},
         {L"Before.", L"After."},
         {L"Before.", L"After."}},
        {"block that takes room",
         "<p>Before.</p><p style=visibility:hidden>Still gone.</p><p>After.</p>",
         kNew,
         {L"Before.", L"After."},
         {L"Before.", L"After."},
         {L"Before.", L"After."}},
        {"sentence end",
         "<p>One<span hidden>. gone</span> three. Four.</p>",
         kNew,
         {L"One", L"three.", L"Four."},
         {L"One three.", L"Four."},
         {L"One three. Four."}},
        {"shown inside hidden",
         "<p>See <span style=visibility:hidden>gone <b style=visibility:visible>this</b> gone</span> here.</p>",
         kNew,
         {L"See", L"this", L"here."},
         {L"See this here."},
         {L"See this here."}},
        {"hidden at the start",
         "<p><span hidden>gone </span>Shown text.</p>",
         kNew,
         {L"Shown", L"text."},
         {L"Shown text."},
         {L"Shown text."}},
        {"hidden at the end",
         "<p>Last words.</p><p style=display:none>gone tail</p>",
         kNew,
         {L"Last", L"words."},
         {L"Last words."},
         {L"Last words."}},
        {"old mode",
         "<p>a b <span style=display:none>gone</span> x.</p><p>Y<b style=display:none>gone</b>es.</p>",
         kOld,
         {L"a", L"b", L"x.", L"Yes."},
         {L"a b x.", L"Yes."},
         {L"a b x.", L"Yes."}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const auto document = OpenDocument(test.page, test.mode);
        EXPECT_EQ(ReadingFaults(*document), "");
        EXPECT_EQ(EverythingRead(*document).find(L"gone"), std::wstring::npos);
        EXPECT_EQ(Spoken(Read(test.page, TextUnitCode::Word, test.mode)), test.words);
        EXPECT_EQ(Spoken(Read(test.page, TextUnitCode::Sentence, test.mode)), test.sentences);
        EXPECT_EQ(Spoken(Read(test.page, TextUnitCode::Paragraph, test.mode)), test.paragraphs);
        // An engine that searches undisplayed text too cannot find a word that such text parts, so only the hidden
        // word is sought then: it must never be found.
        for (const bool findsUndisplayed : {false, true}) {
            const auto searched = OpenDocument(test.page, test.mode, true, findsUndisplayed);
            const auto words = WalkByUnit(*searched, TextUnitCode::Word).forward;
            auto sought = findsUndisplayed ? std::vector<std::wstring>{} : FrequentWords(words, 3);
            sought.push_back(L"gone");
            EXPECT_EQ(FindFaults(*searched, words, sought), "") << findsUndisplayed;
        }
    }
}

TEST_F(ReadingWalk, FollowsWhatThePageHidesOnceTheTreeIsRefreshed) {
    sim::Browser& browser =
        Show("<p>a b <span id=s>now</span> x.</p>", {.designMode = true, .windowRect = {0, 0, 800, 760}});
    ComPtr<IQZTextDocument> document;
    ASSERT_EQ(root_->QueryInterface(__uuidof(IQZTextDocument), document.PutVoid()), S_OK);
    ASSERT_EQ(document->ConfigureTextUnitEngine(VARIANT_FALSE, VARIANT_FALSE, {}, {}, {}, {}, {}, {}, {}), S_OK);
    const auto words = [&] {
        std::vector<std::wstring> texts;
        for (const Stop& stop : WalkByUnit(*document, TextUnitCode::Word).forward) {
            texts.push_back(stop.text);
        }
        return Spoken(texts);
    };
    const std::vector<std::wstring> shown = {L"a", L"b", L"now", L"x."};
    EXPECT_EQ(words(), shown);
    browser.ById(L"s").SetStyle(L"display", L"none");
    RefreshTree();
    EXPECT_EQ(words(), (std::vector<std::wstring>{L"a", L"b", L"x."}));
    browser.ById(L"s").SetStyle(L"display", L"inline");
    RefreshTree();
    EXPECT_EQ(words(), shown);
}

TEST_F(ReadingWalk, LeavesHiddenTextOutOfTheWordListAndTheProofreading) {
    OpenDocument("<p>Fine  text<span hidden> (gone  open</span>.</p>");
    ComPtr<IQZTextSearch> search;
    ComPtr<IQZTextProofing> proofing;
    ASSERT_EQ(root_->QueryInterface(__uuidof(IQZTextSearch), search.PutVoid()), S_OK);
    ASSERT_EQ(root_->QueryInterface(__uuidof(IQZTextProofing), proofing.PutVoid()), S_OK);
    Bstr list;
    EXPECT_EQ(search->GetWordList(TextUnitCode::Document, 0, list.Put()), S_OK);
    EXPECT_EQ(list.View(), L"<QZ:WORDS><QZ:WORD>Fine</QZ:WORD><QZ:WORD>text</QZ:WORD></QZ:WORDS>");
    // The shown double space is found; the hidden one and the hidden parenthesis that nothing closes are not.
    uint32_t count = 0;
    EXPECT_EQ(proofing->GetIssueCount(TextUnitCode::Document, ProofCheckFlags::Pairs | ProofCheckFlags::DoubleSpace,
                                      ProofPairFlags::Parentheses, &count),
              S_OK);
    EXPECT_EQ(count, 1u);
}

/// Walks every page of a folder of real pages, which takes long: scripts/walk-pages runs it.
TEST_F(ReadingWalk, DISABLED_HearsEveryUnitOfTheRealPagesOfAFolder) {
    // Pages without a full document type are shown in the old document mode.
    const char* legacy = std::getenv("QZDOM_WALK_LEGACY");
    const auto mode = legacy && *legacy ? sim::DocumentMode::Legacy : sim::DocumentMode::Standards;
    // Moves and reads from points inside and between each stride-th stop; 0 leaves them out.
    const char* strideText = std::getenv("QZDOM_WALK_STRIDE");
    const uint32_t stride =
        strideText && *strideText ? static_cast<uint32_t>(std::strtoul(strideText, nullptr, 10)) : 0;
    size_t pages = 0;
    size_t faultyPages = 0;
    std::map<std::string, size_t> stops;
    std::map<std::string, size_t> faults;
    for (const auto& path : PagesOfFolderIn("QZDOM_WALK_PAGES")) {
        const auto document = OpenDocument(ContentOf(path), mode);
        bool faulty = false;
        for (const auto& [unit, name] :
             {std::pair(TextUnitCode::Word, "word"), std::pair(TextUnitCode::Sentence, "sentence"),
              std::pair(TextUnitCode::Paragraph, "paragraph"), std::pair(TextUnitCode::Line, "line")}) {
            const Walk walk = WalkByUnit(*document, unit);
            stops[name] += walk.forward.size();
            const std::string found =
                walk.faults + (stride ? PointFaults(*document, unit, walk.forward, stride) : "") +
                (unit == TextUnitCode::Word ? TreeFaults(*root_, walk.forward) +
                                                  FindFaults(*document, walk.forward, FrequentWords(walk.forward, 3))
                                            : "");
            if (!found.empty()) {
                faulty = true;
                faults[name] += std::ranges::count(found, '\n');
                std::cout << path.string() << "\n" << found;
            }
        }
        if (const std::string found = stride ? JumpFaults(*document, *root_) : ""; !found.empty()) {
            faulty = true;
            faults["jump"] += std::ranges::count(found, '\n');
            std::cout << path.string() << "\n" << found;
        }
        ++pages;
        faultyPages += faulty ? 1 : 0;
        root_.Reset();
    }
    std::cout << pages << " pages, " << faultyPages << " with faults";
    if (stride) {
        std::cout << ", " << faults["jump"] << " faults in jumps to nodes";
    }
    std::cout << "\n";
    for (const auto& [name, count] : stops) {
        std::cout << name << ": " << count << " stops, " << faults[name] << " faults\n";
    }
    EXPECT_EQ(faultyPages, 0u);
}

}  // namespace
}  // namespace qzdom::test

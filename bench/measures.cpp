/*
 * Builds trees and asks questions of the DLL over simulated pages, and times just the part that a
 * measure is about. The trial functions open a page once and return a closure that can be run
 * again and again; what the closure captures keeps the page open between runs. Setup and clean-up
 * stay outside SecondsFor where they would blur the figure. Answers are compared with what the
 * generated page must give, so that a quick but wrong answer ends in a Failure instead of a good
 * time.
 */
#include "measures.h"

#include <algorithm>
#include <climits>

#include "dll_heap.h"
#include "examples/host/screen_access.h"
#include "examples/host/text_document.h"
#include "pages.h"

namespace qzdom::bench {
namespace {

using example::Check;
using example::Owned;
using example::Query;

// Takes every event and does nothing with it, so that building with a listener costs only the
// DLL's side of the work.
class IdleListener final : public IQZDomEventListener {
public:
    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    void OnFocusChanged(IQZDomNode*, HWND, int32_t, int32_t) override {}
    void OnDocumentClosed(HWND) override {}
    void OnValueChanged(IQZDomNode*, HWND, int32_t, int32_t) override {}
    void OnNameChanged(IQZDomNode*, HWND, int32_t, int32_t) override {}
    void OnStateChanged(IQZDomNode*, HWND, int32_t, int32_t) override {}
    void OnDescriptionChanged(IQZDomNode*, HWND, int32_t, int32_t) override {}
    void OnDocumentLoaded(HWND, int32_t, int32_t, BSTR) override {}
    void OnNewDocument(HWND) override {}
    void OnNewPage(HWND) override {}
    void OnContentChanged(HWND) override {}
    void OnSamePageNavigation(HWND) override {}
    void OnNodeChanged(IQZDomNode*) override {}
    void OnMouseEnter(HWND, POINT, IQZDomNode*) override {}
    void OnMouseLeave(HWND, POINT, IQZDomNode*) override {}
    void OnLiveRegionChanged(IQZDomNode*, HWND, int32_t, int32_t, BSTR, BSTR) override {}
    void OnFrameLoaded(IQZDomNode*, HWND) override {}
    void OnMouseButton(HWND, POINT, IQZDomNode*, BOOL, int32_t) override {}
    void OnAlert(HWND, BSTR, int32_t) override {}
    void OnTextSelectionChanged(HWND, int32_t, int32_t) override {}
};

// One static object serves all trees. Its reference count is fixed, so releasing a tree cannot
// destroy it.
IdleListener listener;

void Expect(bool holds, const wchar_t* complaint) {
    if (!holds) {
        throw example::Failure{complaint};
    }
}

Owned<IQZDomNode> BuildTree(const Library& dll, const sim::Browser& browser) {
    return dll.BuildTree(browser.Window(), &listener);
}

size_t CountNodes(IQZDomNode& node) {
    size_t count = 1;
    // Counts the node itself and then each subtree, so a leaf gives 1. The recursion goes as deep
    // as the tree.
    for (uint64_t index = 0; index < node.GetChildCount(); ++index) {
        count += CountNodes(*node.GetChild(index));
    }
    return count;
}

/// The text of a BSTR that the caller owned, which is freed.
std::wstring TakeText(BSTR& text) {
    // A null BSTR stands for an empty string. Clearing the pointer afterwards lets the caller pass
    // the same variable to the next call.
    std::wstring taken = text ? text : L"";
    SysFreeString(text);
    text = nullptr;
    return taken;
}

std::shared_ptr<sim::Browser> OpenInDesignMode(const std::string& html) {
    return std::make_shared<sim::Browser>(html, sim::Options{.designMode = true});
}

}  // namespace

double TimeBuild(const Library& dll, const sim::Browser& browser) {
    // Declared outside the timed work, so that releasing the tree falls after the clock has
    // stopped.
    Owned<IQZDomNode> root;
    return SecondsFor([&] { root = BuildTree(dll, browser); });
}

TreeSize MeasureTree(const Library& dll, const sim::Browser& browser) {
    Owned<IQZDomNode> root;
    // The root outlives the work, so the tree's blocks are still held when they are summed. The
    // nodes are counted afterwards, and whatever that allocates is left out.
    const size_t bytes = DllHeapGrowth([&] { root = BuildTree(dll, browser); });
    return {CountNodes(*root), bytes};
}

CallTally CountBuildCalls(const Library& dll, const sim::Browser& browser) {
    Owned<IQZDomNode> root;
    return CountCalls([&] { root = BuildTree(dll, browser); });
}

Comparison CompareChangeWithBuild(const Library& dll, int elements) {
    constexpr int kPlaces = 10;
    const sim::Browser browser(ProsePage(elements));
    const auto root = BuildTree(dll, browser);
    // Divides the page into ten equal stretches. With 1,250 paragraphs in each, the links changed
    // are 625, 1,875 and so on up to 11,875, the middle of each stretch.
    const int paragraphsPerPlace = elements / kElementsPerParagraph / kPlaces;
    std::wstring text;
    int changes = 0;
    const auto changeOneLink = [&](int paragraph) {
        const sim::Element link = browser.ById(L"link" + std::to_wstring(paragraph));
        // The running number makes each text new, also when the trial is repeated, so no change
        // sets a text that is already there. Finding the link and making the text stay untimed.
        text = L"change " + std::to_wstring(++changes);
        return SecondsFor([&] {
            link.SetText(text);
            root->Refresh();
            root->RefreshDirty();
        });
    };
    const auto changeEachPlace = [&] {
        double seconds = 0;
        for (int place = 0; place < kPlaces; ++place) {
            seconds += changeOneLink(place * paragraphsPerPlace + paragraphsPerPlace / 2);
        }
        // The mean of one change, to be set against one whole build.
        return seconds / kPlaces;
    };
    // The base builds over a browser of its own, so the changes made here do not touch its page.
    const Comparison comparison = Compare(changeEachPlace, BuildTrial(dll, ProsePage(elements)));

    std::wstring shown;
    root->GetText(shown, /*includeHidden=*/true, /*recurse=*/true, /*includeHiddenLinkText=*/false);
    // Only the last text set is looked for. Without this check, a refresh that did nothing would
    // look very fast.
    Expect(shown.find(text) != std::wstring::npos, L"a change did not reach the tree");
    return comparison;
}

Trial BuildTrial(const Library& dll, const std::string& html) {
    // The closure shares ownership of the page but only refers to the DLL, which must outlive the
    // trial.
    return [&dll, browser = std::make_shared<sim::Browser>(html)] { return TimeBuild(dll, *browser); };
}

Trial WordMoveTrial(const Library& dll, const std::string& html) {
    // Must stay below the number of words in the second half of the shortest text: a page of 1,000
    // words leaves about 500 ahead of the middle.
    constexpr int kMoves = 400;
    const auto browser = OpenInDesignMode(html);
    const std::shared_ptr document = example::OpenTextDocument(*BuildTree(dll, *browser));
    const sim::Span content = browser->Body().Content();
    return [browser, document, middle = (content.start + content.end) / 2] {
        const auto moveOn = [&] {
            // Each run starts from the middle again, so all runs make the same moves.
            uint32_t offset = middle;
            for (int move = 0; move < kMoves; ++move) {
                const uint32_t from = offset;
                POINT point{};
                Check(document->MoveByUnit(from, TextUnitCode::Word, TextDirection::Next, &offset, &point),
                      L"MoveByUnit");
                // A move that stays in place would be repeated for the rest of the loop and make
                // the mean too small.
                Expect(offset > from, L"a move by one word went nowhere");
            }
        };
        return SecondsFor(moveOn) / kMoves;
    };
}

Trial WordListTrial(const Library& dll, const std::string& html) {
    return [&dll, browser = OpenInDesignMode(html)] {
        // The tree and the document are made anew in each run but before the clock starts, so only
        // the word list itself is timed.
        const auto search = Query<IQZTextSearch>(*example::OpenTextDocument(*BuildTree(dll, *browser)));
        BSTR markup = nullptr;
        const double seconds =
            SecondsFor([&] { Check(search->GetWordList(TextUnitCode::Document, 0, &markup), L"GetWordList"); });
        SysFreeString(markup);
        return seconds;
    };
}

Trial ProofreadingTrial(const Library& dll, const std::string& html) {
    return [&dll, browser = OpenInDesignMode(html)] {
        const auto proofing = Query<IQZTextProofing>(*example::OpenTextDocument(*BuildTree(dll, *browser)));
        return SecondsFor([&] {
            // A hit would end the search early, and the time would no longer be that of the whole
            // text.
            Expect(!example::GoToIssue(*proofing, ProofDirectionFlags::First), L"proofreading found an issue");
        });
    };
}

Trial TableCellTrial(const Library& dll, int cells, TableQuestions questions) {
    constexpr int kSample = 40;
    const auto browser = OpenInDesignMode(HeadedTablePage(cells, questions.namedHeaders));
    const std::shared_ptr root = BuildTree(dll, *browser);
    const std::shared_ptr tables = Query<IQZTextTable>(*example::OpenTextDocument(*root));
    const int origin = browser->Body().Content().start;
    // The browser's positions are made relative to the start of the body's content to give
    // document offsets. Any offset within the table will do to tell GetCellRange which table is
    // meant; this one is in its first column header.
    const int32_t inTable = browser->ById(L"column1").Content().start - origin;
    const int rows = cells / (kDataColumns + 1);
    struct Sampled {
        int32_t offset;
        std::wstring columnHeader;
        std::wstring rowHeader;
    };
    std::vector<Sampled> sample;
    for (int i = 0; i < kSample; ++i) {
        // Row 0 and column 0 hold the headers, so both start at 1. With 500 rows the sample takes
        // rows 1, 13, 25 and so on up to 487, while the columns go round in turn.
        const int row = 1 + i * (rows - 1) / kSample;
        const int column = 1 + i % kDataColumns;
        CellRange range{};
        VARIANT_BOOL ok{};
        Check(tables->GetCellRange(inTable, column, row, &range, &ok), L"GetCellRange");
        // The expected headers repeat the wording of HeadedTablePage, and the two must be changed
        // together.
        sample.push_back({range.start, L"Column " + std::to_wstring(column), L"Row " + std::to_wstring(row)});
    }
    // The closure holds on to the browser and the root, although it does not use them itself, so
    // that the page and its tree outlast the setup.
    return [browser, root, tables, questions, sample = std::move(sample)] {
        const auto readCell = [&](const Sampled& cell) {
            uint32_t first = 0;
            uint32_t second = 0;
            VARIANT_BOOL ok{};
            BSTR text = nullptr;
            Check(tables->GetCellPosition(cell.offset, VARIANT_TRUE, &first, &second, &ok), L"GetCellPosition");
            Check(tables->GetCellSpans(cell.offset, &first, &second, &ok), L"GetCellSpans");
            Check(tables->GetColumnHeader(cell.offset, VARIANT_TRUE, VARIANT_FALSE, &text, &ok), L"GetColumnHeader");
            Expect(TakeText(text) == cell.columnHeader, L"a column header is wrong");
            Check(tables->GetRowHeader(cell.offset, VARIANT_FALSE, &text, &ok), L"GetRowHeader");
            Expect(TakeText(text) == cell.rowHeader, L"a row header is wrong");
            if (questions.lineTexts) {
                Check(tables->GetRowText(cell.offset, L" ", nullptr, nullptr, 0, 0, &text, &ok), L"GetRowText");
                // The header is the first cell of its row, so the row's text must begin with it;
                // the same goes for a column.
                Expect(TakeText(text).starts_with(cell.rowHeader), L"a row's text is wrong");
                Check(tables->GetColumnText(cell.offset, L" ", nullptr, nullptr, 0, 0, &text, &ok), L"GetColumnText");
                Expect(TakeText(text).starts_with(cell.columnHeader), L"a column's text is wrong");
            }
        };
        return SecondsFor([&] { std::ranges::for_each(sample, readCell); }) / static_cast<double>(sample.size());
    };
}

Trial ScreenLayoutTrial(const Library& dll, int items) {
    constexpr int kLineHeight = 16;
    const int lines = items / kItemsPerLine;
    sim::Options options;
    // The window is made exactly as high as its lines: 500 lines need 8,000 pixels.
    options.windowRect.bottom = options.windowRect.top + lines * kLineHeight;
    return [&dll, lines, browser = std::make_shared<sim::Browser>(ScreenPage(items), options)] {
        const auto model = example::CreateScreenModel(dll, browser->Window());
        int32_t y = INT_MIN;
        // Starting from the lowest possible y gives the topmost line. Only this first question to
        // a new model is timed.
        const double seconds = SecondsFor([&] { Check(model->GetNextLine(y, &y), L"GetNextLine"); });
        // The timed call has already found one line. The untimed loop counts the rest, until a
        // call returns something other than S_OK.
        int found = 1;
        while (model->GetNextLine(y, &y) == S_OK) {
            ++found;
        }
        Expect(found == lines, L"the screen model lacks lines");
        return seconds;
    };
}

}  // namespace qzdom::bench

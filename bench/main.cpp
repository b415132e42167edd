// Measures qzdom.dll over the simulated browser, and prints the figures as a Markdown table.

#include <algorithm>
#include <cmath>

#include "bare_walk.h"
#include "measures.h"
#include "pages.h"

namespace qzdom::bench {
namespace {

namespace fs = std::filesystem;
using example::PrintLine;

// Ten times the small page, so a cost that grows in step with the page gives a ratio near 10.
constexpr int kLargePage = 50'000;
constexpr int kSmallPage = 5'000;
constexpr int kLongText = 100'000;
constexpr int kWordsPerParagraph = 50;
constexpr double kKibibyte = 1024;

struct PageKind {
    std::wstring name;
    std::string (*html)(int elements);
};

const PageKind kPageKinds[] = {
    {L"prose with links", ProsePage}, {L"one table", TablePage},
    {L"one list", ListPage},          {L"a form with labels and radio buttons", FormPage},
    {L"ARIA widgets", AriaPage},
};

/// The most that a figure may be.
struct Target {
    double limit;
    std::wstring unit = L" times";
};

/// With three significant digits, or all of a larger whole number.
std::wstring Number(double value) {
    wchar_t text[32];
    // 3.14159 becomes 3.14 and 12345.6 becomes 12346. The switch at 100 keeps %g from turning
    // large numbers into powers of ten.
    std::swprintf(text, std::size(text), value < 100 ? L"%.3g" : L"%.0f", value);
    return text;
}

std::wstring Duration(double seconds) {
    // 0.00042 seconds gives 420 µs, and 0.0125 gives 12.5 ms.
    return seconds < 1e-3 ? Number(seconds * 1e6) + L" µs" : Number(seconds * 1e3) + L" ms";
}

void PrintCells(const std::vector<std::wstring>& cells) {
    PrintLine(L"| " + example::Join(cells, L" | ") + L" |");
    // Flushed row by row, so that finished rows can be read while the next measure is still
    // running.
    std::fflush(stdout);
}

void PrintHeader(const std::vector<std::wstring>& cells) {
    PrintCells(cells);
    // Markdown takes the lines above for a table only if a row of dashes with as many cells
    // follows the header.
    PrintCells(std::vector<std::wstring>(cells.size(), L"---"));
}

// The figure and the limit must be in the same unit. A figure equal to the limit still passes; a
// larger one is only marked as missed, and the run goes on.
void PrintRow(const std::wstring& measure, const std::wstring& medians, double figure, const Target& target) {
    PrintCells({measure, medians, Number(figure) + target.unit,
                L"at most " + Number(target.limit) + target.unit + (figure <= target.limit ? L"" : L": missed")});
}

std::wstring BothTimes(const Comparison& comparison) {
    return Duration(comparison.seconds) + L" / " + Duration(comparison.baseSeconds);
}

void PrintRatio(const std::wstring& measure, const Comparison& comparison, double limit) {
    // The limit alone leaves the target's unit at its default, " times".
    PrintRow(measure, BothTimes(comparison), comparison.ratio, {limit});
}

Comparison CompareBuildWithBareWalk(const Library& dll, const sim::Browser& browser) {
    // The first trial is the one judged and the second is the base, so a ratio of 3 means that
    // building takes three times as long as the walk.
    return Compare([&] { return TimeBuild(dll, browser); }, [&] { return TimeBareWalk(browser); });
}

void PrintBareWalkRows(const Library& dll) {
    const sim::Browser browser(ProsePage(kLargePage));
    PrintRatio(L"building the tree against a bare walk, prose of 50,000 elements: heap growing",
               CompareBuildWithBareWalk(dll, browser), 4);
    // This must stay between the two comparisons: the first row is meant to include the growing of
    // the heap, and the setting also holds for the measures that PrintTable runs later.
    KeepHeapResident();
    PrintRatio(L"the same with the heap resident, as in all rows below", CompareBuildWithBareWalk(dll, browser), 3);
}

/// Per element, with the methods called most.
std::wstring CallsPerElement(const CallTally& tally, size_t elements, size_t methods) {
    const auto perElement = [&](size_t calls) { return Number(static_cast<double>(calls) / elements); };
    std::vector<std::wstring> most;
    for (size_t index = 0; index < std::min(methods, tally.methods.size()); ++index) {
        const auto& [method, calls] = tally.methods[index];
        most.push_back(std::wstring(method.begin(), method.end()) + L" " + perElement(calls));
    }
    return perElement(tally.calls) + L" (" + example::Join(most, L", ") + L")";
}

void PrintCallRows(const Library& dll) {
    constexpr size_t kMethodsShown = 3;
    const sim::Browser browser(ProsePage(kSmallPage));
    // The divisor is what the browser counts on the open page, not the number that the page was
    // asked to have.
    const size_t elements = browser.TopPage().Elements().size();
    const CallTally build = CountBuildCalls(dll, browser);
    const CallTally walk = CountBareWalkCalls(browser);
    const double perElement = static_cast<double>(build.calls) / elements;
    PrintRow(L"engine calls an element, building the tree of prose with 5,000 elements / the bare walk's",
             CallsPerElement(build, elements, kMethodsShown) + L" / " + CallsPerElement(walk, elements, kMethodsShown),
             perElement, {30, L" calls"});
}

void PrintTreeRows(const Library& dll) {
    for (const auto& [name, html] : kPageKinds) {
        PrintRatio(L"50,000 elements against 5,000: " + name,
                   Compare(BuildTrial(dll, html(kLargePage)), BuildTrial(dll, html(kSmallPage))), 12);
    }
    const Comparison change = CompareChangeWithBuild(dll, kLargePage);
    // The ratio is turned into a percentage to match the limit: 0.015 is shown as 1.5% and passes.
    PrintRow(L"one small change and its refresh against building, prose of 50,000 elements", BothTimes(change),
             100 * change.ratio, {2, L"%"});
}

void PrintTextRows(const Library& dll) {
    // Both pages get the same paragraph length, so that only the number of words differs. The
    // trial is a generic parameter because any of the text trials fits here.
    const auto compare = [&](auto trial, int fewerWords, int wordsPerParagraph) {
        return Compare(trial(dll, TextPage(kLongText, wordsPerParagraph)),
                       trial(dll, TextPage(fewerWords, wordsPerParagraph)));
    };
    PrintRatio(L"a move by one word in 100,000 words against 1,000: one paragraph",
               compare(WordMoveTrial, 1'000, kLongText), 2);
    PrintRatio(L"a move by one word in 100,000 words against 1,000: many paragraphs",
               compare(WordMoveTrial, 1'000, kWordsPerParagraph), 2);
    PrintRatio(L"a word list over 100,000 words against 10,000", compare(WordListTrial, 10'000, kWordsPerParagraph),
               11);
    PrintRatio(L"a proofreading search that finds nothing over 100,000 words against 10,000",
               compare(ProofreadingTrial, 10'000, kWordsPerParagraph), 12);
}

void PrintTableRows(const Library& dll) {
    constexpr int kLargeTable = 5'000;
    constexpr int kSmallTable = 500;
    const auto compare = [&](TableQuestions questions) {
        return Compare(TableCellTrial(dll, kLargeTable, questions), TableCellTrial(dll, kSmallTable, questions));
    };
    PrintRatio(L"a cell's place, spans and headers in a table of 5,000 cells against 500", compare({}), 2);
    PrintRatio(L"the same where every cell names its headers", compare({.namedHeaders = true}), 2);
    // A column's text grows with the number of rows, so this row may rise with the table, unlike
    // the two above.
    PrintRatio(L"the same with its row's and column's text, 10 columns", compare({.lineTexts = true}), 15);
}

void PrintTable(const Library& dll) {
    PrintHeader({L"measure", L"medians", L"result", L"target"});
    PrintCallRows(dll);
    PrintBareWalkRows(dll);
    PrintTreeRows(dll);
    PrintTextRows(dll);
    PrintTableRows(dll);
    PrintRatio(L"screen layout of 5,000 items against 500",
               Compare(ScreenLayoutTrial(dll, 5'000), ScreenLayoutTrial(dll, 500)), 15);
    // The browser is a temporary that lives until MeasureTree has returned; only the two numbers
    // outlast it.
    const auto [nodes, bytes] = MeasureTree(dll, sim::Browser(ProsePage(kLargePage)));
    PrintRow(L"the DLL's own heap for each node, on the prose page",
             Number(bytes / kKibibyte / kKibibyte) + L" MiB / " + Number(nodes) + L" nodes", bytes / kKibibyte / nodes,
             {1.5, L" KiB"});
}

// The page can be any file, so its figures are shown without targets.
void PrintPage(const Library& dll, const fs::path& file) {
    const sim::Browser browser = example::OpenPage(file, example::PageMode::Browse);
    const Comparison build = CompareBuildWithBareWalk(dll, browser);
    const auto [nodes, bytes] = MeasureTree(dll, browser);
    PrintHeader({L"page", L"elements", L"nodes", L"building the tree", L"against a bare walk", L"the DLL's own heap",
                 L"for each node"});
    PrintCells({file.filename().native(), Number(browser.TopPage().Elements().size()), Number(nodes),
                Duration(build.seconds), Number(build.ratio) + L" times",
                Number(bytes / kKibibyte / kKibibyte) + L" MiB", Number(bytes / kKibibyte / nodes) + L" KiB"});
}

void Run(std::span<wchar_t* const> arguments) {
    // With an error code the file check does not throw, so a path that cannot be examined ends in
    // the usage message, as do two or more arguments.
    std::error_code ignored;
    if (arguments.empty()) {
        PrintTable(Library());
    } else if (arguments.size() == 1 && fs::is_regular_file(arguments[0], ignored)) {
        PrintPage(Library(), arguments[0]);
    } else {
        throw example::Failure{L"there is no such page; usage: scripts/bench [PAGE]"};
    }
}

}  // namespace
}  // namespace qzdom::bench

int wmain(int argc, wchar_t** argv) {
    // Leaves out the program's own name, so Run sees only what the user typed.
    return qzdom::example::RunProgram([&] { qzdom::bench::Run({argv + 1, argv + argc}); });
}

#pragma once

// The work that is measured. Each measure throws a Failure when the DLL did not really do that work.

#include "calls.h"
#include "examples/host/shown_page.h"
#include "timing.h"

namespace qzdom::bench {

using example::Library;

/// From asking the factory for the root until the whole tree is there, with a listener.
double TimeBuild(const Library& dll, const sim::Browser& browser);

struct TreeSize {
    size_t nodes = 0;
    size_t bytes = 0;
};
TreeSize MeasureTree(const Library& dll, const sim::Browser& browser);
/// The calls of building the tree, without releasing it.
CallTally CountBuildCalls(const Library& dll, const sim::Browser& browser);

/// Changing the text of one link of the prose page and refreshing the tree, against building it. The links that are
/// changed are spread evenly over the page.
Comparison CompareChangeWithBuild(const Library& dll, int elements);

// Each of these opens its page and gives the trial to repeat on it.

Trial BuildTrial(const Library& dll, const std::string& html);
/// One move among a few hundred that go forward from the middle of the text, each from where the last one ended.
Trial WordMoveTrial(const Library& dll, const std::string& html);
/// These two take a new document each time, which has none of the text at hand yet.
Trial WordListTrial(const Library& dll, const std::string& html);
Trial ProofreadingTrial(const Library& dll, const std::string& html);
/// What a screen reader asks at each cell that it moves to, on a sample of cells spread over the table: the cell's
/// place and spans, its headers both ways and, when asked, the texts of its row and column. The time is that of one
/// cell.
struct TableQuestions {
    bool namedHeaders = false;
    bool lineTexts = false;
};
Trial TableCellTrial(const Library& dll, int cells, TableQuestions questions);
/// In a window that is high enough to show every item.
Trial ScreenLayoutTrial(const Library& dll, int items);

}  // namespace qzdom::bench

#include "text_document.h"
#include "views.h"

namespace qzdom::example {
namespace {

/// Prints the issues of the caret's paragraph from an offset on, and answers the offset of the last.
LONG PrintRestOfParagraph(IQZTextProofing& proofing, LONG offset) {
    constexpr TextUnitCode kUnit = TextUnitCode::Paragraph;
    uint32_t count = 0;
    Check(proofing.GetIssueCount(kUnit, kAllChecks, kAllPairs, &count), L"GetIssueCount");
    for (uint32_t index = 0; index < count; ++index) {
        Issue issue;
        Check(proofing.GetIssue(kUnit, kAllChecks, kAllPairs, index, &issue.position, &issue.kind, &issue.character),
              L"GetIssue");
        if (issue.position.lVal >= offset) {
            offset = issue.position.lVal;
            PrintLine(JsonObject({JsonMember(L"offset", offset), JsonMember(L"kind", ToNumber(issue.kind)),
                                  JsonMember(L"character", JsonString({&issue.character, 1}))}));
        }
    }
    return offset;
}

}  // namespace

// The search alone would show only one of several issues at an offset, and GetIssue over the whole document would
// proofread all of it again for each issue.
void PrintIssues(const ShownPage& page) {
    const auto document = OpenTextDocument(page.Root());
    const auto proofing = Query<IQZTextProofing>(*document);
    for (auto offset = GoToIssue(*proofing, ProofDirectionFlags::First); offset;
         offset = GoToIssue(*proofing, ProofDirectionFlags::Next)) {
        const LONG last = PrintRestOfParagraph(*proofing, *offset);
        Check(document->SetSelection(last, last), L"SetSelection");
    }
}

}  // namespace qzdom::example

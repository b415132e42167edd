#include "text_document.h"
#include "views.h"

namespace qzdom::example {
namespace {

using Checks = ProofCheckFlags;
using Pairs = ProofPairFlags;

constexpr Checks kAllChecks = Checks::Pairs | Checks::SpaceBeforePunctuation | Checks::PunctuationInsideWord |
                              Checks::DoubleSpace | Checks::AllAttributes | Checks::LowercaseSentenceStart |
                              Checks::LowerThenUpper | Checks::WidthMix;
constexpr Pairs kAllPairs = Pairs::Parentheses | Pairs::Brackets | Pairs::Braces | Pairs::AngleBrackets |
                            Pairs::Quotes | Pairs::InvertedMarks | Pairs::CjkBrackets;

}  // namespace

void PrintIssues(const ShownPage& page) {
    const auto proofing = Query<IQZTextProofing>(*OpenTextDocument(page));
    uint32_t count = 0;
    Check(proofing->GetIssueCount(TextUnitCode::Document, kAllChecks, kAllPairs, &count), L"GetIssueCount");
    for (uint32_t index = 0; index < count; ++index) {
        VARIANT position{};
        TextIssueKind kind{};
        wchar_t character = 0;
        Check(proofing->GetIssue(TextUnitCode::Document, kAllChecks, kAllPairs, index, &position, &kind, &character),
              L"GetIssue");
        PrintLine(JsonObject({JsonMember(L"offset", position.lVal), JsonMember(L"kind", ToNumber(kind)),
                              JsonMember(L"character", JsonString({&character, 1}))}));
    }
}

}  // namespace qzdom::example

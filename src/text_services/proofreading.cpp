// IQZTextProofing: the analyzer and its search, applied to the node's text and caret.

#include "text_services/proofing/issue_search.h"
#include "text_services/proofing/progress_sound.h"
#include "text_services/proofing/text_analyzer.h"
#include "text_services/text_node.h"

namespace qzdom {
namespace {

void WriteIssue(const TextIssue& issue, VARIANT& position, TextIssueKind& kind, wchar_t& character) noexcept {
    // The variant is detached, so its content belongs to the host once this returns.
    position = Variant::FromI4(issue.position.Offset()).Detach();
    kind = issue.kind;
    character = issue.character;
}

}  // namespace

HRESULT CQZDomNodeIEText::GetIssueCount(TextUnitCode unit, ProofCheckFlags checks, ProofPairFlags pairs,
                                        uint32_t* count) noexcept try {
    QZ_RETURN_IF_FAILED(Answer(count, 0));
    return engine_ ? Answer(count, AnalyzeUnitAtCaret(unit, checks, pairs).GetIssueCount()) : E_FAIL;
}
// The method is noexcept, so an exception that got out would end the process; here it becomes an
// error code.
QZ_CATCH_RETURN(E_OUTOFMEMORY)

HRESULT CQZDomNodeIEText::GetIssue(TextUnitCode unit, ProofCheckFlags checks, ProofPairFlags pairs, int32_t index,
                                   VARIANT* position, TextIssueKind* kind, wchar_t* character) noexcept try {
    if (!position || !kind || !character) {
        return E_INVALIDARG;
    }
    *kind = TextIssueKind::None;
    *character = 0;
    if (!engine_) {
        return E_FAIL;
    }
    const CQZTextAnalyzer analyzer = AnalyzeUnitAtCaret(unit, checks, pairs);
    // Points into the analyzer, which therefore has to be a local that outlives it. The text is
    // analyzed anew on each call.
    const TextIssue* issue = analyzer.GetIssue(index);
    if (!issue) {
        // An index past the last issue fails, with the kind None and the position left unwritten.
        return E_FAIL;
    }
    WriteIssue(*issue, *position, *kind, *character);
    return S_OK;
}
QZ_CATCH_RETURN(E_OUTOFMEMORY)

HRESULT CQZDomNodeIEText::FindNextIssue(ProofDirectionFlags direction, ProofCheckFlags checks, ProofPairFlags pairs,
                                        const wchar_t* soundFile, VARIANT* position, TextIssueKind* kind,
                                        wchar_t* character, VARIANT_BOOL* found) noexcept try {
    if (!position || !kind || !character || !found) {
        return E_INVALIDARG;
    }
    *found = VARIANT_FALSE;
    if (!engine_) {
        return E_FAIL;
    }
    // Moving the caret fires events, during which the host may let go of the node.
    const ComPtr<IQZTextProofing> self(this);
    const int32_t caret = AttachForProofing();
    if (!runAttributes_) {
        runAttributes_ = std::make_unique<TextRunAttributes>();
    }
    const auto readAttributes = [this](int32_t pos) { FillRunAttributes(pos, *runAttributes_); };
    // The attributes are kept from one call to the next. A hash of 0 means that no font name has
    // been read yet, so they are filled at the caret before the search starts.
    if (runAttributes_->fontNameHash == 0) {
        readAttributes(caret);
    }
    ProgressSound sound(soundFile);
    // The search borrows the sound and, through the other lambda, this node; both live until the
    // method returns.
    const IssueSearch search{direction, checks, pairs, caret, readAttributes, [&sound] { sound.PlayIfDue(); }};
    if (const auto issue = SearchForIssue(*this, search, *runAttributes_)) {
        // Puts the caret at the issue, and the next call reads its starting point from there.
        SetSelection(issue->position.Offset(), issue->position.Offset());
        WriteIssue(*issue, *position, *kind, *character);
        *found = VARIANT_TRUE;
    }
    // Finding no issue is a success too: found is then still false and the other results are not
    // written.
    return S_OK;
}
QZ_CATCH_RETURN(E_OUTOFMEMORY)

int32_t CQZDomNodeIEText::AttachForProofing() {
    const int32_t caret = SelectionStartOffset().value_or(0);
    // Not at the caret, which may be outside the node: the first and the last issue do not depend on it.
    cache_.Attach(Element(), 0);
    return caret;
}

// Uses engine_ without a test, so a caller has to make sure first that there is one.
CQZTextAnalyzer CQZDomNodeIEText::AnalyzeUnitAtCaret(TextUnitCode unit, ProofCheckFlags checks, ProofPairFlags pairs) {
    const int32_t caret = AttachForProofing();
    const auto range = engine_->MoveByUnit(MapTextUnit(unit), TextDirection::Current, TextUnitMode::Whole, caret);
    const TextRunAttributes none;
    // A unit that cannot be found becomes a default range. The analyzer keeps only its issues, so
    // the local attributes may go.
    return {this, range.value_or(TextRange{}), checks, pairs, &none};
}

}  // namespace qzdom

// How the host shapes the node's words and sentences.

#include "text_services/text_node.h"

namespace qzdom {

HRESULT CQZDomNodeIEText::ConfigureTextUnitEngine(VARIANT_BOOL operatorsAreWords, VARIANT_BOOL splitAtDashes,
                                                  BSTR openers, BSTR closers, BSTR numberSeparators, BSTR dashes,
                                                  BSTR extraBreaks, BSTR sentenceEnds, BSTR operators) noexcept try {
    // The engine is made on the first call and kept, so a later call reshapes the same one.
    if (!engine_) {
        engine_ = MakeRef<CQZTextUnitEngine>(this);
    }
    // Only VARIANT_TRUE, which is -1, switches an option on; a host that passes 1 gets it off.
    engine_->SetOperatorOptions(operatorsAreWords == VARIANT_TRUE, /*operatorJoinsOperand=*/true);
    engine_->SetSplitAtDashes(splitAtDashes == VARIANT_TRUE);
    engine_->SetOpeners(openers);
    engine_->SetClosers(closers);
    engine_->SetOperators(operators);
    engine_->SetDashes(dashes);
    engine_->SetExtraBreaks(extraBreaks);
    engine_->SetNumberSeparators(numberSeparators);
    engine_->SetSentenceEnds(sentenceEnds);
    // The host has no parameter for this, so each call that gets here sets the page length back to
    // the default.
    engine_->SetLinesPerPage(CQZTextUnitEngine::kDefaultLinesPerPage);
    return S_OK;
}
QZ_CATCH_RETURN(E_OUTOFMEMORY)

}  // namespace qzdom

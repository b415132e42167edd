// The words of a unit, for the host.

#include "text_services/text_node.h"
#include "text_services/units/word_list.h"

namespace qzdom {

HRESULT CQZDomNodeIEText::GetWordList(TextUnitCode unit, uint32_t offset, BSTR* markup) noexcept try {
    if (FAILED(Answer(markup, nullptr)) || !engine_) {
        return E_FAIL;
    }
    const auto pos = static_cast<int32_t>(offset);
    cache_.Attach(Element(), pos);
    Bstr words = CQZWordList(*engine_).FormatUnitWordsForHost(MapTextUnit(unit), pos);
    return words.Get() ? Answer(markup, words.Detach()) : E_FAIL;
}
QZ_CATCH_RETURN(E_OUTOFMEMORY)

}  // namespace qzdom

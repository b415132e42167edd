// The node's content as characters.

#include "text_services/text_node.h"

namespace qzdom {

HRESULT CQZDomNodeIEText::GetContentLength(uint32_t* length) noexcept try {
    QZ_RETURN_IF_FAILED(Answer(length, 0));
    cache_.Attach(Element(), 0);
    return Answer(length, cache_.GetLength());
}
QZ_CATCH_RETURN(E_OUTOFMEMORY)

int32_t CQZDomNodeIEText::GetLength() {
    return cache_.GetLength();
}

wchar_t CQZDomNodeIEText::GetCharAt(int32_t pos) {
    return cache_.GetCharAt(pos);
}

wchar_t CQZDomNodeIEText::GetMappedCharAt(int32_t pos, uint32_t* offset) {
    return offset ? cache_.GetMappedCharAt(pos, *offset) : 0;
}

}  // namespace qzdom

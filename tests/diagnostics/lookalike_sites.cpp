#include "tests/diagnostics/lookalike_sites.h"

#include "diagnostics/trace.h"

namespace qzdom::test {

HRESULT RunLookalikeSites(HRESULT (*step)()) {
    if (FAILED(step())) {
        QZ_TRACE_ENTRY();
        return E_ABORT;
    }
    if (FAILED(step())) {
        QZ_TRACE_ENTRY();
        return E_ABORT;
    }
    QZ_TRACE_RETURN_IF_FAILED(step());
    return S_OK;
}

}  // namespace qzdom::test

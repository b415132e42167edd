#include "tests/diagnostics/lookalike_sites.h"

#include "diagnostics/trace.h"

namespace qzdom::test {

HRESULT RunLookalikeSites(HRESULT (*step)()) {
    QZ_TRACE_RETURN_IF_FAILED(step());
    QZ_TRACE_RETURN_IF_FAILED(step());
    QZ_TRACE_RETURN_IF_FAILED(step());
    return S_OK;
}

}  // namespace qzdom::test

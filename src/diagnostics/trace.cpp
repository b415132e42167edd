#include "diagnostics/trace.h"

namespace qzdom {
namespace {

constexpr GUID kTextAtPointControlGuid = {0x3FFCD40B, 0x7FEA, 0x4E7B, {0xB6, 0x87, 0x7E, 0xFD, 0x46, 0xB4, 0x2D, 0x46}};
constexpr GUID kTextServicesControlGuid = {
    0x4030B278, 0xE0FC, 0x4143, {0x8A, 0xD0, 0x32, 0xA4, 0x40, 0x28, 0xE0, 0xD4}};

}  // namespace

CQZTraceProvider textAtPointTraceProvider(kTextAtPointControlGuid);
CQZTraceProvider textServicesTraceProvider(kTextServicesControlGuid);

}  // namespace qzdom

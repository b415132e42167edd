#pragma once

#include <cstddef>
#include <functional>

namespace qzdom::bench {

/// The bytes that qzdom.dll allocates during the work and still holds at its end, with the heap's header and padding
/// for each block. The DLL and the simulated browser share one heap, so the count is taken at the DLL's imports of the
/// C library's allocator, which all of its objects, strings and containers go through.
size_t DllHeapGrowth(const std::function<void()>& work);

}  // namespace qzdom::bench

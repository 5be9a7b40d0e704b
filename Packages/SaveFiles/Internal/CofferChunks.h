#pragma once
// The chunk sizes the low-memory copies move a byte range in: chunk bytes each, the last cut to what remains.
#include <cstdint>
#include <vector>

namespace Packages {

std::vector<int32_t> CofferChunkSizes(int64_t total, int32_t chunk);

}  // namespace Packages

// libFuzzer target of the node-file records (Tools/RunFuzzer.sh NodeFileFuzzer builds and runs it): whatever
// the bytes, reading reads inside them, gives a node per whole record and every node's bits as stored.
#include "Packages/Tween/ChainedTweens/Internal/GlideNodeRecords.h"

#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A copy of exactly the input: reading past it is seen by the address sanitizer.
    std::vector<uint8_t> bytes(data, data + size);
    size_t count = Packages::GlideNodeRecords::Count(bytes.size());
    if (count * 12 > bytes.size() || bytes.size() - count * 12 >= 12)
        std::abort();
    for (size_t i = 0; i < count; ++i) {
        float node[3];
        Packages::GlideNodeRecords::Read(bytes.data(), i, node);
        if (std::memcmp(node, bytes.data() + i * 12, 12) != 0)  // little-endian host
            std::abort();
    }
    return 0;
}

/*
 * Turns the result of the global swap into a test expectation and maps read kinds to printable
 * names.
 */
#include "Runtime/Serialization/TestSupport/SerializationTestSupport.h"

#include "Runtime/Serialization/SwapBytesByTypeTree.h"

#include <algorithm>
#include <cstring>

namespace SerializationTest {

void SwapBytesByTypeTree(const TypeTree& tree, std::vector<UInt8>& bytes)
{
    // The leading :: selects the global function over this wrapper, which has the same name and
    // parameters.
    EXPECT_TRUE(::SwapBytesByTypeTree(tree, bytes));
}

const char* ReadKindName(ReadKind kind)
{
    return kind == ReadKind::Native    ? "native"
           : kind == ReadKind::Swapped ? "swapped"
           : kind == ReadKind::Checked ? "checked"
                                       : "checked swapped";
}

}  // namespace SerializationTest

/*
 * Walks a type tree and a byte buffer in step, handing one running position from node to node
 * through recursion. An array node reads its count and walks its element node that many times, a
 * leaf reverses its own bytes, and any other node walks its children in order. A failed check
 * turns the position into -1, which ends the loops on the way out.
 */
#include "Runtime/Serialization/SwapBytesByTypeTree.h"

#include "Runtime/Serialization/TransferFlags.h"
#include "Runtime/Serialization/TypeTree.h"

#include <algorithm>
#include <cstring>

namespace {
// Answers the position after the node's data, or -1 when the bytes do not hold it.
SInt64 SwapNode(TypeTreeCursor node, std::vector<UInt8>& bytes, SInt64 position)
{
    const TypeTreeNode& n = node.GetNode();
    const SInt64 size = SInt64(bytes.size());
    if (n.m_IsArray) {
        if (position + 4 > size)
            return -1;
        SInt32 count;
        // Copied out before the reversal, while the count is still in native order.
        memcpy(&count, bytes.data() + position, 4);
        std::reverse(bytes.begin() + position, bytes.begin() + position + 4);
        position += 4;
        TypeTreeCursor element = node.FirstChild().IsNull() ? TypeTreeCursor() : node.FirstChild().NextSibling();
        if (count < 0 || (count > 0 && element.IsNull()))
            return -1;
        for (SInt32 i = 0; i < count && position >= 0; ++i)
            position = SwapNode(element, bytes, position);
    } else if (node.FirstChild().IsNull()) {
        if (n.m_ByteSize < 0 || position + n.m_ByteSize > size)
            return -1;
        std::reverse(bytes.begin() + position, bytes.begin() + position + n.m_ByteSize);
        position += n.m_ByteSize;
    } else {
        for (TypeTreeCursor child = node.FirstChild(); !child.IsNull() && position >= 0; child = child.NextSibling())
            position = SwapNode(child, bytes, position);
    }
    // Positions count from the buffer start: 9 becomes 12, and 12 stays 12.
    if (position >= 0 && (n.m_MetaFlag & kAlignBytesMetaFlag))
        position = (position + 3) & ~SInt64(3);
    return position;
}
}  // namespace

bool SwapBytesByTypeTree(const TypeTree& tree, std::vector<UInt8>& bytes)
{
    return SwapNode(tree.Root(), bytes, 0) == SInt64(bytes.size());
}

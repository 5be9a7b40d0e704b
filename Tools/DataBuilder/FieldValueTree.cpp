/*
 * Turns a tree of field values into its stored form: a type tree of just the fields present, and
 * the bytes that tree describes. MakeStoredFields walks the same values twice, first for the nodes
 * (AddStoredNode), then for the bytes (WriteValue). Both walks must take children in the same
 * order, or the tree no longer describes the bytes. MakeDefaultFieldValue builds a complete
 * starting value from a class's type tree.
 */
#include "Tools/DataBuilder/FieldValueTree.h"

#include "Runtime/Serialization/TransferFlags.h"
#include "Runtime/Serialization/TypeTree.h"

namespace {
void CopyNode(TypeTreeCursor from, TypeTree& tree, TypeTreeCursor to)
{
    TypeTreeNode& node = tree.GetNode(to);
    const TypeTreeNode& source = from.GetNode();
    // The whole-node assignment below would bring along the depth from the class's tree, so the
    // depth in the new tree is set aside and put back.
    const UInt8 depth = node.m_Depth;
    node = source;
    node.m_Depth = depth;
    tree.SetTypeName(to, from.GetTypeName());
    tree.SetFieldName(to, from.GetName());
}

// An array keeps its whole layout: its elements are complete values.
void CopySubtree(TypeTreeCursor from, TypeTree& tree, TypeTreeCursor to)
{
    CopyNode(from, tree, to);
    for (TypeTreeCursor child = from.FirstChild(); !child.IsNull(); child = child.NextSibling())
        CopySubtree(child, tree, tree.AddChild(to));
}

// Byte size and the any-child-aligns flag of a record follow from the children it keeps: the reader
// skips a record by its byte size when nothing inside it aligns.
void AddStoredNode(const TypeTree& classTree, const FieldValue& value, TypeTree& tree, TypeTreeCursor to)
{
    const TypeTreeCursor from(&classTree, value.node);
    if (from.GetNode().m_IsArray || from.FirstChild().IsNull()) {
        CopySubtree(from, tree, to);
        return;
    }
    CopyNode(from, tree, to);
    SInt32 byteSize = 0;
    bool childAligns = false;
    for (const FieldValue& child : value.children) {
        const TypeTreeCursor stored = tree.AddChild(to);
        AddStoredNode(classTree, child, tree, stored);
        const TypeTreeNode& node = tree.GetNode(stored);
        // A negative size sticks: children of 4 and 8 bytes give 12, but 4, -1 and 8 give -1.
        byteSize = byteSize < 0 || node.m_ByteSize < 0 ? -1 : byteSize + node.m_ByteSize;
        childAligns = childAligns || (node.m_MetaFlag & (kAlignBytesMetaFlag | kAnyChildUsesAlignBytesMetaFlag));
    }
    TypeTreeNode& node = tree.GetNode(to);
    node.m_ByteSize = byteSize;
    // The copied flag may come from a child that is not kept, so it is cleared before being worked
    // out again.
    node.m_MetaFlag &= ~UInt32(kAnyChildUsesAlignBytesMetaFlag);
    if (childAligns)
        node.m_MetaFlag |= kAnyChildUsesAlignBytesMetaFlag;
}

void WriteValue(const TypeTree& classTree, const FieldValue& value, std::vector<UInt8>& bytes)
{
    const TypeTreeNode& node = TypeTreeCursor(&classTree, value.node).GetNode();
    if (node.m_IsArray) {
        const SInt32 count = SInt32(value.packed ? value.bytes.size() : value.children.size());
        const UInt8* countBytes = reinterpret_cast<const UInt8*>(&count);
        bytes.insert(bytes.end(), countBytes, countBytes + 4);
        if (value.packed)
            bytes.insert(bytes.end(), value.bytes.begin(), value.bytes.end());
    } else {
        bytes.insert(bytes.end(), value.bytes.begin(), value.bytes.end());
    }
    for (const FieldValue& child : value.children)
        WriteValue(classTree, child, bytes);
    // Padding counts from the start of the buffer, which is why MakeStoredFields clears it first.
    // A packed array of 5 bytes at offset 0 takes 4 + 5 = 9 bytes and grows to 12.
    if (node.m_MetaFlag & kAlignBytesMetaFlag)
        bytes.resize((bytes.size() + 3) & ~size_t(3), 0);
}
}  // namespace

FieldValue MakeDefaultFieldValue(TypeTreeCursor node)
{
    FieldValue value;
    value.node = node.GetIndex();
    const TypeTreeNode& n = node.GetNode();
    if (n.m_IsArray)
        return value;
    if (node.FirstChild().IsNull()) {
        value.bytes.assign(size_t(n.m_ByteSize > 0 ? n.m_ByteSize : 0), 0);
        return value;
    }
    for (TypeTreeCursor child = node.FirstChild(); !child.IsNull(); child = child.NextSibling())
        value.children.push_back(MakeDefaultFieldValue(child));
    return value;
}

void MakeStoredFields(const TypeTree& classTree, const FieldValue& root, TypeTree& storedTree,
                      std::vector<UInt8>& bytes)
{
    storedTree.Reset();
    AddStoredNode(classTree, root, storedTree, storedTree.Root());
    bytes.clear();
    WriteValue(classTree, root, bytes);
}

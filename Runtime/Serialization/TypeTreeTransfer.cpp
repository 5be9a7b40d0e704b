/*
 * Turns a field walk into TypeTree nodes without touching field values. EnterField opens a node
 * under the innermost open one and pushes its index on m_OpenNodes; LeaveField pops it and folds
 * its size and alignment mark into the parent. Enter and leave calls must therefore pair up, and a
 * size has to be set while its node is still open. AlignTo4 works the other way round: it marks a
 * child that has already been closed.
 */
#include "Runtime/Serialization/TypeTreeTransfer.h"

#include "Runtime/Foundation/LogAssert.h"

TypeTreeTransfer::TypeTreeTransfer(TypeTree& tree, UInt32 flags, const void* objectData, SInt32 objectSize)
    : m_Flags(flags),
      m_UserData(nullptr),
      m_Tree(tree),
      m_ObjectData(static_cast<const char*>(objectData)),
      m_ObjectSize(objectSize),
      m_SecondaryData(nullptr),
      m_SecondarySize(0),
      m_NextIndex(0)
{
}

void TypeTreeTransfer::SetSecondaryData(const void* data, SInt32 size)
{
    m_SecondaryData = static_cast<const char*>(data);
    m_SecondarySize = size;
}

void TypeTreeTransfer::EnterField(const char* name, const char* typeName, const void* data, UInt32 metaFlags)
{
    TypeTreeCursor node;
    // With nothing open, the node the tree already holds is reused as the root, so no child is
    // added and there are no flags to inherit.
    if (m_OpenNodes.empty()) {
        node = m_Tree.Root();
        m_Tree.GetNode(node).m_MetaFlag = metaFlags;
    } else {
        const TypeTreeCursor parent(&m_Tree, m_OpenNodes.back());
        const UInt32 parentFlags = m_Tree.GetNode(parent).m_MetaFlag;
        node = m_Tree.AddChild(parent);
        // Children inherit their parent's flags, except the parent's own "a child aligns" mark.
        m_Tree.GetNode(node).m_MetaFlag = (metaFlags | parentFlags) & ~UInt32(kAnyChildUsesAlignBytesMetaFlag);
    }
    m_Tree.SetTypeName(node, typeName);
    m_Tree.SetFieldName(node, name);
    TypeTreeNode& declared = m_Tree.GetNode(node);
    declared.m_ByteSize = 0;
    // The test reads the merged flags, so the descendants of a suppressed field also get -1. The
    // counter moves only for nodes that receive an index.
    if ((declared.m_MetaFlag & kNoIndexWhenSuppressedMetaFlag) && (m_Flags & kSuppressFieldIndices))
        declared.m_Index = -1;
    else
        declared.m_Index = m_NextIndex++;

    if (m_ObjectData != nullptr && data != nullptr) {
        const char* pointer = static_cast<const char*>(data);
        const ptrdiff_t inObject = pointer - m_ObjectData;
        // The range is half-open. A pointer outside both ranges, such as a local in the walk,
        // leaves the node's offset untouched.
        if (inObject >= 0 && inObject < m_ObjectSize) {
            m_Tree.SetFieldOffset(node, static_cast<SInt32>(inObject));
        } else if (m_SecondaryData != nullptr) {
            const ptrdiff_t inSecondary = pointer - m_SecondaryData;
            if (inSecondary >= 0 && inSecondary < m_SecondarySize)
                m_Tree.SetFieldOffset(node, static_cast<SInt32>(UInt32(inSecondary) | kSecondaryDataOffsetBit));
        }
    }
    m_OpenNodes.push_back(node.GetIndex());
}

void TypeTreeTransfer::LeaveField()
{
    // Needs an open node: back() on an empty vector is undefined.
    const TypeTreeCursor child(&m_Tree, m_OpenNodes.back());
    m_OpenNodes.pop_back();
    if (m_OpenNodes.empty())
        return;
    // Sizes add up on the way out: m_FileID 4 and m_PathID 8 make 12 for their pointer. A single
    // -1 makes every enclosing node -1.
    const TypeTreeNode& closed = m_Tree.GetNode(child);
    TypeTreeNode& parent = GetActiveNode();
    // Alignment gaps are never counted: a byte size is the plain sum of the children.
    if (closed.m_ByteSize != -1 && parent.m_ByteSize != -1)
        parent.m_ByteSize += closed.m_ByteSize;
    else
        parent.m_ByteSize = -1;
    // The mark climbs one level per close, so it reaches the root only once the whole chain above
    // the aligned field is closed.
    if (closed.m_MetaFlag & kAnyChildUsesAlignBytesMetaFlag)
        parent.m_MetaFlag |= kAnyChildUsesAlignBytesMetaFlag;
}

// Returns with the array node still open, after its size child. The caller declares one element
// node and then calls LeaveArray.
void TypeTreeTransfer::EnterArray(const char* name, const char* typeName, const void* sizeData, UInt32 metaFlags)
{
    EnterField(name, typeName, nullptr, metaFlags);
    GetActiveNode().m_IsArray = 1;
    EnterField(CommonString(kCommonStringSize), CommonString(kCommonStringInt), sizeData, 0);
    SetActiveByteSize(4);
    LeaveField();
}

void TypeTreeTransfer::LeaveArray()
{
    // Replaces the sum gathered so far, for example 4 + 1 for characters, before LeaveField passes
    // the size on.
    SetActiveByteSize(-1);
    LeaveField();
}

void TypeTreeTransfer::AlignTo4()
{
    if (m_OpenNodes.empty())
        return;
    const SInt32 current = m_OpenNodes.back();
    // The current node is still open, so its subtree is the tail of the node array: its last child is the
    // last node one level below it.
    const TypeTree::NodeArray& nodes = m_Tree.Nodes();
    const UInt8 childDepth = static_cast<UInt8>(nodes[current].m_Depth + 1);
    // Walking backwards skips the deeper descendants of the last child. If the open node has no
    // child, the loop ends without marking anything.
    for (SInt32 i = static_cast<SInt32>(nodes.size()) - 1; i > current; --i) {
        if (nodes[i].m_Depth == childDepth) {
            m_Tree.GetNode(TypeTreeCursor(&m_Tree, i)).m_MetaFlag |= kAlignBytesMetaFlag;
            GetActiveNode().m_MetaFlag |= kAnyChildUsesAlignBytesMetaFlag;
            return;
        }
    }
}

void TypeTreeTransfer::DeclareVersion(SInt32 version)
{
    if (!m_OpenNodes.empty())
        GetActiveNode().m_Version = static_cast<SInt16>(version);
}

void TypeTreeTransfer::VisitPPtr(SInt32& instanceID)
{
    EnterField("m_FileID", CommonString(kCommonStringInt), &instanceID, 1);
    SetActiveByteSize(4);
    LeaveField();
    // Exists only to supply an address. It lies outside the described object, so m_PathID gets no
    // offset.
    SInt64 pathID = 0;
    EnterField("m_PathID", CommonString(kCommonStringSInt64), &pathID, 1);
    SetActiveByteSize(8);
    LeaveField();
}

void TypeTreeTransfer::TransferBlobSize(SInt32&, const char* name, UInt32 metaFlags)
{
    EnterArray(name, CommonString(kCommonStringTypelessData), nullptr, metaFlags);
    EnterField(CommonString(kCommonStringData), CommonString(kCommonStringUInt8), nullptr, metaFlags);
    SetActiveByteSize(1);
    LeaveField();
    LeaveArray();
    // Runs after the array is closed, so the blob node itself is marked, not its data child.
    AlignTo4();
}

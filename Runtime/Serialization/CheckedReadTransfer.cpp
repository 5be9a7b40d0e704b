/*
 * Finds requested fields in a stored type tree and keeps a stack of the entered ones, each with
 * its node and absolute byte position. EnterField searches the current node's children by name,
 * adds up the stored sizes of the siblings it passes with StoredDataEnd, and pushes a record;
 * LeaveField pops it, so the two must pair. Arrays use a second stack that counts entered
 * elements, because one stored element node describes them all. Since field positions come from
 * the tree and not from the reader, fields may be skipped, reordered or renamed without disturbing
 * the ones after them.
 */
#include "Runtime/Serialization/CheckedReadTransfer.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Serialization/FieldRenameRegistry.h"
#include "Runtime/Serialization/SerializationHooks.h"

#include <climits>

namespace {
// The node's data is a plain block of m_ByteSize bytes (alignment counts as "not plain").
inline bool IsDirect(const TypeTreeNode& node)
{
    // A negative m_ByteSize means the size depends on the data, so such a node has to be walked to
    // find its end.
    return node.m_ByteSize >= 0 && (node.m_MetaFlag & (kAlignBytesMetaFlag | kAnyChildUsesAlignBytesMetaFlag)) == 0;
}

// Most names differ in their first bytes: compare inline before calling out.
inline bool NamesEqual(const char* a, const char* b)
{
    if (a == b)
        return true;
    if (a[0] != b[0])
        return false;
    // The test for the terminator keeps a + 1 and b + 1 inside their strings when both are empty.
    return a[0] == '\0' || strcmp(a + 1, b + 1) == 0;
}
}  // namespace

// Keeps raw pointers into the tree's node and string storage, so the tree must outlive this object
// and must not grow while it is read.
CheckedReadTransfer::CheckedReadTransfer(TypeTreeCursor storedRoot, SInt64 bytePosition, SInt64 byteSize, UInt32 flags,
                                         MemoryLabel memoryLabel)
    : m_Flags(flags),
      m_UserData(nullptr),
      m_MemoryLabel(memoryLabel),
      m_BaseBytePosition(bytePosition),
      m_BaseByteSize(byteSize),
      m_OldBaseType(storedRoot),
      m_Nodes(storedRoot.GetTree()->Nodes().data()),
      m_NodeCount(static_cast<SInt32>(storedRoot.GetTree()->Nodes().size())),
      m_Strings(storedRoot.GetTree()->Strings().data()),
      m_DidReadLastField(false)
{
    m_PositionStack.reserve(32);
    m_ArrayStack.reserve(8);
}

CheckedReadTransfer::~CheckedReadTransfer() = default;

// Every tree a checked read sees was built by StoreString or validated when read: references are in range.
inline const char* CheckedReadTransfer::NodeName(SInt32 node) const
{
    // The reference bit chooses the table, and the remaining bits are a byte offset into it.
    const UInt32 reference = m_Nodes[node].m_Name;
    return reference & kCommonStringReferenceBit ? kCommonStringTable + (reference & ~kCommonStringReferenceBit)
                                                 : m_Strings + reference;
}

inline const char* CheckedReadTransfer::NodeTypeName(SInt32 node) const
{
    const UInt32 reference = m_Nodes[node].m_Type;
    return reference & kCommonStringReferenceBit ? kCommonStringTable + (reference & ~kCommonStringReferenceBit)
                                                 : m_Strings + reference;
}

SInt32 CheckedReadTransfer::FirstChild(SInt32 node) const
{
    // Nodes lie in depth-first order, so a first child can only be the very next node. With depths
    // 0, 1, 2, 2, 1, node 1 has first child 2 and next sibling 4.
    const SInt32 next = node + 1;
    return next < m_NodeCount && m_Nodes[next].m_Depth == m_Nodes[node].m_Depth + 1 ? next : -1;
}

SInt32 CheckedReadTransfer::NextSibling(SInt32 node) const
{
    const UInt8 depth = m_Nodes[node].m_Depth;
    // Deeper nodes belong to this node's own subtree and are passed over; a shallower one means
    // the parent has ended.
    for (SInt32 i = node + 1; i < m_NodeCount; ++i) {
        if (m_Nodes[i].m_Depth <= depth)
            return m_Nodes[i].m_Depth == depth ? i : -1;
    }
    return -1;
}

const TypeTreeNode& CheckedReadTransfer::GetCurrentStoredNode() const { return m_Nodes[m_PositionStack.back().node]; }

SInt32 CheckedReadTransfer::CurrentFirstChild() const { return FirstChild(m_PositionStack.back().node); }

const char* CheckedReadTransfer::GetCurrentClassName() const
{
    return m_PositionStack.empty() ? "" : m_PositionStack.front().typeName;
}

// Returns the position just after the node's data, trailing alignment included. Only
// data-dependent sizes cost a read: an array of three 4-byte elements at 100 has its count read
// there and ends at 104 + 12 = 116.
SInt64 CheckedReadTransfer::StoredDataEnd(SInt32 node, SInt64 position)
{
    const TypeTreeNode& stored = m_Nodes[node];
    const SInt64 end = m_BaseBytePosition + m_BaseByteSize;
    // The node's own align flag doesn't matter here, because its padding is added at the end; only
    // alignment inside the node makes m_ByteSize unusable.
    if (stored.m_ByteSize >= 0 && (stored.m_MetaFlag & kAnyChildUsesAlignBytesMetaFlag) == 0) {
        position += stored.m_ByteSize;
    } else if (stored.m_IsArray) {
        SInt32 count = 0;
        m_Cache.ReadAt(count, position);
        if (m_Flags & kSwapEndianess)
            SwapEndianBytes(count);
        position += 4;
        const SInt32 size = FirstChild(node);
        const SInt32 element = size >= 0 ? NextSibling(size) : -1;
        if (element >= 0 && count > 0) {
            const TypeTreeNode& elementNode = m_Nodes[element];
            const bool direct = IsDirect(elementNode);
            // A count the rest of the object cannot hold is corruption, not a reason to walk billions of elements.
            const SInt64 minimumSize = direct && elementNode.m_ByteSize > 0 ? elementNode.m_ByteSize : 1;
            // The product is taken in 64 bits so that a huge count can't wrap around and pass.
            // With 100 bytes left, 1000 elements of 4 bytes need 4000 and are refused.
            if (SInt64(count) * minimumSize > end - position) {
                m_Cache.ReportCorruptedRead();
                count = 0;
            }
            if (direct) {
                position += SInt64(count) * elementNode.m_ByteSize;
            } else {
                for (SInt32 i = 0; i < count && position <= end; ++i)
                    position = StoredDataEnd(element, position);
            }
        }
    } else {
        for (SInt32 child = FirstChild(node); child >= 0; child = NextSibling(child))
            position = StoredDataEnd(child, position);
    }
    // Rounds the absolute position up to a multiple of 4: 117 becomes 120, and 120 stays.
    if (stored.m_MetaFlag & kAlignBytesMetaFlag)
        position = (position + 3) & ~SInt64(3);
    return position;
}

// Every result except kFieldAbsent leaves a record on the stack, kFieldTypeDiffers included, so
// the caller must then call LeaveField even if it read nothing.
int CheckedReadTransfer::EnterField(const char* name, const char* typeName, TypeConverter* converter,
                                    bool acceptAnyStoredType)
{
    if (converter != nullptr)
        *converter = nullptr;
    m_DidReadLastField = false;

    if (m_PositionStack.empty()) {
        if (!NamesEqual(NodeName(0), name))
            VEXIL_ERROR("name != m_OldBaseType.Name ()");
        // The root takes any stored type and reports kFieldFound without a check for a direct
        // layout.
        m_PositionStack.push_back({0, typeName, m_BaseBytePosition, 1, m_BaseBytePosition, FirstChild(0)});
        return kFieldFound;
    }

    const SInt32 parentIndex = static_cast<SInt32>(m_PositionStack.size() - 1);
    // Fast search: fields read in stored order cost one step each, resuming at the child found last.
    SInt32 match = -1;
    // The cache holds the child found last, not the one after it, so repeated requests for an
    // array's "data" child match at once.
    SInt64 position = m_PositionStack[parentIndex].cachedChildPosition;
    for (SInt32 child = m_PositionStack[parentIndex].cachedChild; child >= 0; child = NextSibling(child)) {
        if (NamesEqual(NodeName(child), name)) {
            match = child;
            break;
        }
        position = StoredDataEnd(child, position);
    }
    if (match < 0) {
        // Slow search from the first child, also accepting a registered former name of the field.
        const FieldRenameRegistry& renames = FieldRenameRegistry::Get();
        const FieldRenameRegistry::NameSet* formerNames =
            renames.IsEmpty() ? nullptr : renames.Find(m_PositionStack[parentIndex].typeName, name);
        // The fast search has moved position past other children, so it must restart together with
        // the child. If this search fails too, the parent's cache stays as it was and the next
        // request resumes from there.
        position = m_PositionStack[parentIndex].bytePosition;
        for (SInt32 child = FirstChild(m_PositionStack[parentIndex].node); child >= 0; child = NextSibling(child)) {
            const char* childName = NodeName(child);
            if (NamesEqual(childName, name) || (formerNames != nullptr && formerNames->count(childName) != 0)) {
                match = child;
                break;
            }
            position = StoredDataEnd(child, position);
        }
        if (match < 0)
            return kFieldAbsent;
    }

    // The push_back below may move the stack's storage, so this reference must not be used after
    // it.
    FieldPosition& parent = m_PositionStack[parentIndex];
    parent.cachedChild = match;
    parent.cachedChildPosition = position;

    const TypeTreeNode& matched = m_Nodes[match];
    // Here position is that of element 0, and the array's first child, its count, is excluded.
    // With element 0 at 104 and direct elements of 12 bytes, index 2 lies at 128.
    if (m_Nodes[parent.node].m_IsArray && match != FirstChild(parent.node)) {
        // An element: its position depends on how many elements of this array were entered before.
        ArrayPosition* array = nullptr;
        // Comparing nodes keeps an outer array's record from being applied to an inner array.
        if (!m_ArrayStack.empty() && m_ArrayStack.back().arrayNode == parent.node)
            array = &m_ArrayStack.back();
        if (array != nullptr) {
            const SInt32 index = array->index;
            if (IsDirect(matched)) {
                position += SInt64(index) * matched.m_ByteSize;
            } else {
                SInt32 from = 0;
                SInt64 fromPosition = position;
                // Elements of varying size are walked on from the last one entered; after a step
                // back to a lower index the walk starts again from element 0.
                if (array->cachedIndex <= index) {
                    from = array->cachedIndex;
                    fromPosition = array->cachedPosition;
                }
                const SInt64 end = m_BaseBytePosition + m_BaseByteSize;
                for (SInt32 i = from; i < index && fromPosition <= end; ++i)
                    fromPosition = StoredDataEnd(match, fromPosition);
                array->cachedIndex = index;
                array->cachedPosition = fromPosition;
                position = fromPosition;
            }
            // The index advances on entry, so an element entered only as a probe counts too, until
            // ResetArrayIndex is called.
            ++array->index;
        }
    }

    // Only the typeName pointer is stored, so the caller's string must live until the field is
    // left.
    m_PositionStack.push_back({match, typeName, position, 1, position, FirstChild(match)});

    if (acceptAnyStoredType || NamesEqual(NodeTypeName(match), typeName))
        return IsDirect(matched) ? kFieldFoundDirect : kFieldFound;
    if (converter != nullptr)
        *converter = TypeConverterRegistry::Get().Find(NodeTypeName(match), typeName);
    return kFieldTypeDiffers;
}

void CheckedReadTransfer::LeaveField()
{
    m_PositionStack.pop_back();
    // Set after the pop, so it describes the field just left, whatever nested fields did before
    // it.
    m_DidReadLastField = true;
}

bool CheckedReadTransfer::EnterArray(const char* name, const char* typeName, SInt32& size)
{
    if (EnterField(name, typeName, nullptr, false) == kFieldAbsent)
        return false;
    // Taken before the count is entered, because that pushes another record on top.
    const SInt32 arrayNode = m_PositionStack.back().node;
    TypeConverter converter = nullptr;
    const int result = EnterField(CommonString(kCommonStringSize), CommonString(kCommonStringInt), &converter, false);
    if (result > 0)
        ReadStoredValue(size);
    else if (result < 0 && converter != nullptr)
        converter(&size, *this);
    if (result != kFieldAbsent)
        LeaveField();
    // INT_MAX marks the position cache as empty: it exceeds any element index, so the first walk
    // starts at element 0.
    m_ArrayStack.push_back({0, -1, INT_MAX, arrayNode});
    return true;
}

void CheckedReadTransfer::LeaveArray()
{
    m_ArrayStack.pop_back();
    LeaveField();
}

void CheckedReadTransfer::ResetArrayIndex()
{
    if (!m_ArrayStack.empty())
        m_ArrayStack.back().index = 0;
}

void CheckedReadTransfer::BeginDirectElement(SInt32 index, SInt64 first, SInt64 elementSize, SInt32 firstChild)
{
    // Moves the probe's record along instead of leaving and entering for each element. The child
    // cache must be reset as well, since the previous element left it pointing into its own bytes.
    FieldPosition& element = m_PositionStack.back();
    element.bytePosition = first + SInt64(index) * elementSize;
    element.cachedChildPosition = element.bytePosition;
    element.cachedChild = firstChild;
    ++m_ArrayStack.back().index;
}

SInt32 CheckedReadTransfer::ValidateArrayCount(SInt32 count)
{
    if (count == 0)
        return 0;
    // The current field is the stored "Array" node: its elements follow the 4-byte count.
    const SInt32 arrayNode = m_PositionStack.back().node;
    const SInt32 size = FirstChild(arrayNode);
    const SInt32 element = size >= 0 ? NextSibling(size) : -1;
    SInt64 minimumSize = 1;
    if (element >= 0 && IsDirect(m_Nodes[element]) && m_Nodes[element].m_ByteSize > 0)
        minimumSize = m_Nodes[element].m_ByteSize;
    // For an object ending at 200 and an array at 180, 16 bytes remain after the count: four
    // 4-byte elements fit, five are refused.
    const SInt64 left = m_BaseBytePosition + m_BaseByteSize - (m_PositionStack.back().bytePosition + 4);
    if (count < 0 || SInt64(count) * minimumSize > left) {
        m_Cache.ReportCorruptedRead();
        return 0;
    }
    return count;
}

void CheckedReadTransfer::DeclareVersion(SInt32 version)
{
    if (!m_PositionStack.empty())
        m_PositionStack.back().declaredVersion = version;
}

bool CheckedReadTransfer::StoredVersionIsDeclared() const
{
    return GetCurrentStoredNode().m_Version == m_PositionStack.back().declaredVersion;
}

bool CheckedReadTransfer::StoredVersionIs(SInt32 version) const { return GetCurrentStoredNode().m_Version == version; }

bool CheckedReadTransfer::StoredVersionAtMost(SInt32 version) const
{
    return GetCurrentStoredNode().m_Version <= version;
}

void CheckedReadTransfer::TransferBitField(UInt32& bits)
{
    // Must come before m_Bits is entered, because the version goes to the current field. By the
    // check below m_Bits has been left again, so the BitField node's version is tested: 0x21
    // stored in version 1 becomes 0xFFFF0021.
    DeclareVersion(2);
    TransferBasic(bits, "m_Bits");
    if (StoredVersionIs(1) && (bits & 0x20u) != 0)
        bits |= 0xFFFF0000u;
}

void CheckedReadTransfer::VisitPPtr(SInt32& instanceID)
{
    if (HasFlag(kReadWriteFromSerializedFile)) {
        SInt32 fileID = 0;
        SInt64 pathID = 0;
        TransferBasic(fileID, "m_FileID");
        TransferBasic(pathID, "m_PathID");
        // A path ID of 0 is the null reference and gives instance ID 0 without asking the hook.
        instanceID = pathID == 0 ? 0 : GetSerializationHooks().fileAndPathIDToInstanceID(fileID, pathID);
    } else {
        SInt64 pathID = 0;
        // Without the flag m_FileID holds the instance ID itself; m_PathID is read and dropped.
        TransferBasic(instanceID, "m_FileID");
        TransferBasic(pathID, "m_PathID");
    }
}

void CheckedReadTransfer::TransferBlobSize(SInt32& size, const char* name, UInt32)
{
    SInt32 count = 0;
    if (!EnterArray(name, CommonString(kCommonStringTypelessData), count)) {
        size = 0;
        return;
    }
    size = ValidateArrayCount(count);
    // Leaving changes only the stacks and not the reader, which TransferBlobBytes relies on, so no
    // other read may come between the two calls.
    LeaveArray();
}

void CheckedReadTransfer::TransferBlobBytes(SInt32 size, void* data)
{
    // The reader stands just after the blob's stored count.
    if (data != nullptr && size > 0)
        m_Cache.ReadBytes(data, size);
}

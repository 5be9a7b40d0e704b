/*
 * Holds a type layout as one pre-order list of nodes, where nesting exists only in each node's
 * depth, and walks, builds, loads, saves and compares such lists. Names are 32-bit references into
 * either the shared common-string table or the tree's own buffer. Cursors carry a tree and an
 * index, so they survive growth of the node list but not a reset. Loading either copies a whole
 * block of records and validates it before replacing the tree, or parses nodes one at a time and
 * appends them in place. Refused input goes through one helper that logs a single message.
 */
#include "Runtime/Serialization/TypeTree.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Serialization/CommonString.h"

#include <cstring>

namespace {
const char kInvalidHeaderMessage[] = "Fatal error while reading file. Header is invalid!";

// Type and name start as reference 0, which has the common bit clear and so means offset 0 of the
// tree's own buffer; that resolves to empty text while the buffer is empty.
TypeTreeNode MakeNode(UInt8 depth)
{
    TypeTreeNode node;
    node.m_Version = 1;
    node.m_Depth = depth;
    node.m_IsArray = 0;
    node.m_Type = 0;
    node.m_Name = 0;
    node.m_ByteSize = -1;
    node.m_Index = -1;
    node.m_MetaFlag = 0;
    return node;
}

UInt16 Swap16(UInt16 v) { return __builtin_bswap16(v); }
UInt32 Swap32(UInt32 v) { return __builtin_bswap32(v); }

// Bounded reads over the metadata; each fails instead of passing the end.
bool ReadUInt32(const UInt8*& cursor, const UInt8* end, bool swapEndian, UInt32& value)
{
    // Comparing the remaining length avoids forming a pointer past the end. On failure neither the
    // cursor nor the value changes.
    if (end - cursor < 4)
        return false;
    // The cursor can stand at any alignment, since names of any length come before the numbers,
    // hence a byte copy instead of a cast.
    memcpy(&value, cursor, 4);
    cursor += 4;
    if (swapEndian)
        value = Swap32(value);
    return true;
}

bool ReadSInt32(const UInt8*& cursor, const UInt8* end, bool swapEndian, SInt32& value)
{
    UInt32 raw;
    if (!ReadUInt32(cursor, end, swapEndian, raw))
        return false;
    value = static_cast<SInt32>(raw);
    return true;
}

bool ReadCString(const UInt8*& cursor, const UInt8* end, const char*& text)
{
    // The search is bounded by the remaining bytes, so a name without a terminator fails. An empty
    // name is valid and consumes one byte. The returned text points into the input and lives only
    // as long as it does.
    const void* terminator = memchr(cursor, 0, static_cast<size_t>(end - cursor));
    if (terminator == nullptr)
        return false;
    text = reinterpret_cast<const char*>(cursor);
    cursor = static_cast<const UInt8*>(terminator) + 1;
    return true;
}

// ResolveString checks only where a name starts, so the terminator has to be proved here. The
// range test runs first because stringSize - reference would wrap for a larger reference. An
// offset into the middle of a string is accepted.
bool IsValidReference(UInt32 reference, const char* strings, size_t stringSize)
{
    if (reference & kCommonStringReferenceBit)
        return (reference & ~kCommonStringReferenceBit) < kCommonStringTableSize;
    return reference < stringSize && memchr(strings + reference, 0, stringSize - reference) != nullptr;
}

// Returns false so that a refusal can be logged and returned in one statement.
bool Fail()
{
    VEXIL_ERROR(kInvalidHeaderMessage);
    return false;
}
}  // namespace

// TypeTreeCursor

const TypeTreeNode& TypeTreeCursor::GetNode() const { return m_Tree->Nodes()[m_Index]; }

const char* TypeTreeCursor::GetName() const { return m_Tree->ResolveString(GetNode().m_Name); }

const char* TypeTreeCursor::GetTypeName() const { return m_Tree->ResolveString(GetNode().m_Type); }

// In pre-order a first child directly follows its parent, one level deeper. Any other next node
// belongs to a sibling or an outer branch, so one look is enough.
TypeTreeCursor TypeTreeCursor::FirstChild() const
{
    const TypeTree::NodeArray& nodes = m_Tree->Nodes();
    size_t next = static_cast<size_t>(m_Index) + 1;
    if (next < nodes.size() && nodes[next].m_Depth == nodes[m_Index].m_Depth + 1)
        return TypeTreeCursor(m_Tree, static_cast<SInt32>(next));
    return TypeTreeCursor();
}

// Skips the deeper nodes of this subtree and stops at the first node that is not deeper: equal
// depth is the sibling, a smaller depth means the parent's children have ended. With depths
// 0,1,2,2,1, index 1 moves to index 4, while index 3 meets depth 1 and gives null.
TypeTreeCursor TypeTreeCursor::NextSibling() const
{
    const TypeTree::NodeArray& nodes = m_Tree->Nodes();
    const UInt8 depth = nodes[m_Index].m_Depth;
    for (size_t i = static_cast<size_t>(m_Index) + 1; i < nodes.size(); ++i) {
        if (nodes[i].m_Depth <= depth)
            return nodes[i].m_Depth == depth ? TypeTreeCursor(m_Tree, static_cast<SInt32>(i)) : TypeTreeCursor();
    }
    return TypeTreeCursor();
}

TypeTreeCursor TypeTreeCursor::LastSibling() const
{
    TypeTreeCursor last = *this;
    for (TypeTreeCursor next = NextSibling(); !next.IsNull(); next = next.NextSibling())
        last = next;
    return last;
}

TypeTreeCursor TypeTreeCursor::LastChild() const
{
    TypeTreeCursor child = FirstChild();
    // LastSibling reads the node list through the cursor, so a null child must be returned before
    // calling it.
    return child.IsNull() ? child : child.LastSibling();
}

TypeTreeCursor TypeTreeCursor::Parent() const
{
    const TypeTree::NodeArray& nodes = m_Tree->Nodes();
    const UInt8 depth = nodes[m_Index].m_Depth;
    if (depth == 0)
        return TypeTreeCursor();
    // Between a parent and its descendant there are only nodes deeper than the parent, so the
    // nearest earlier node one level up is the parent.
    for (SInt32 i = m_Index - 1; i >= 0; --i) {
        if (nodes[i].m_Depth == depth - 1)
            return TypeTreeCursor(m_Tree, i);
    }
    return TypeTreeCursor();
}

SInt32 TypeTreeCursor::FieldOffset() const
{
    const TypeTree::OffsetArray& offsets = m_Tree->FieldOffsets();
    // The offset array grows only as far as the highest index set, so it may be shorter than the
    // node list.
    return static_cast<size_t>(m_Index) < offsets.size() ? offsets[m_Index] : -1;
}

// Descends one path component per round and takes the first child with that name; it does not go
// back to try a later child of the same name. A null start gives null.
TypeTreeCursor TypeTreeCursor::FindByPath(const char* path) const
{
    TypeTreeCursor current = *this;
    while (!current.IsNull()) {
        const char* dot = strchr(path, '.');
        const size_t length = dot ? static_cast<size_t>(dot - path) : strlen(path);
        TypeTreeCursor match;
        for (TypeTreeCursor child = current.FirstChild(); !child.IsNull(); child = child.NextSibling()) {
            const char* name = child.GetName();
            // The terminator test turns the prefix comparison into an exact one: "a" does not
            // match "a1". It runs only after length characters have matched, so it stays inside
            // the name.
            if (strncmp(name, path, length) == 0 && name[length] == '\0') {
                match = child;
                break;
            }
        }
        if (match.IsNull() || dot == nullptr)
            return match;
        current = match;
        path = dot + 1;
    }
    return TypeTreeCursor();
}

// TypeTree

TypeTree::TypeTree() { m_Nodes.push_back(MakeNode(0)); }

// Root() hands out index 0 without a check, so the list must never be left empty. Cursors to other
// nodes are stale after this.
void TypeTree::Reset()
{
    m_Nodes.clear();
    m_Nodes.push_back(MakeNode(0));
    m_Strings.clear();
    m_FieldOffsets.clear();
}

// Appends at the end of the list, so the parent must be the last node or one of its ancestors.
// Adding to an earlier branch would give a node that the depths place under a later one.
TypeTreeCursor TypeTree::AddChild(TypeTreeCursor parent)
{
    VEXIL_ASSERT(parent.GetTree() == this);
    m_Nodes.push_back(MakeNode(static_cast<UInt8>(m_Nodes[parent.GetIndex()].m_Depth + 1)));
    return TypeTreeCursor(this, static_cast<SInt32>(m_Nodes.size() - 1));
}

void TypeTree::SetTypeName(TypeTreeCursor cursor, const char* name)
{
    StoreString(m_Nodes[cursor.GetIndex()].m_Type, m_Strings, name);
}

void TypeTree::SetFieldName(TypeTreeCursor cursor, const char* name)
{
    StoreString(m_Nodes[cursor.GetIndex()].m_Name, m_Strings, name);
}

void TypeTree::SetFieldOffset(TypeTreeCursor cursor, SInt32 offset)
{
    const size_t index = static_cast<size_t>(cursor.GetIndex());
    // The gap is filled with -1, the mark for no offset: setting index 3 on an empty array creates
    // four entries, the first three -1.
    if (m_FieldOffsets.size() <= index)
        m_FieldOffsets.resize(index + 1, -1);
    m_FieldOffsets[index] = offset;
}

// Searches the common table first, then the buffer, so equal names within one tree get equal
// references. The buffer scan is linear in its size.
void TypeTree::StoreString(UInt32& reference, StringBuffer& buffer, const char* name)
{
    if (const char* common = FindCommonString(name)) {
        reference = static_cast<UInt32>(common - kCommonStringTable) | kCommonStringReferenceBit;
        return;
    }
    const size_t length = strlen(name);
    for (size_t offset = 0; offset < buffer.size();) {
        const char* candidate = buffer.data() + offset;
        // Bounded, because a buffer loaded from a blob may end in bytes that no node refers to and
        // that have no terminator.
        const size_t candidateLength = strnlen(candidate, buffer.size() - offset);
        if (candidateLength == length && memcmp(candidate, name, length) == 0) {
            reference = static_cast<UInt32>(offset);
            return;
        }
        offset += candidateLength + 1;
    }
    reference = static_cast<UInt32>(buffer.size());
    // The extra one copies the terminator, which both the scan above and ResolveString rely on.
    buffer.insert(buffer.end(), name, name + length + 1);
}

// A pointer into the tree's own buffer is valid only until the next StoreString that appends,
// since the buffer may move.
const char* TypeTree::ResolveString(UInt32 reference) const
{
    if (reference & kCommonStringReferenceBit) {
        const UInt32 offset = reference & ~kCommonStringReferenceBit;
        return offset < kCommonStringTableSize ? kCommonStringTable + offset : CommonString(kCommonStringEmpty);
    }
    return reference < m_Strings.size() ? m_Strings.data() + reference : CommonString(kCommonStringEmpty);
}

bool TypeTree::Read(const UInt8*& cursor, const UInt8* end, SInt32 formatVersion, bool swapEndian)
{
    // Version 11 takes the recursive form. Only that form needs the reset, as the blob form
    // replaces the contents itself.
    if (formatVersion == 10 || formatVersion >= 12)
        return ReadBlob(cursor, end, swapEndian);
    Reset();
    return ReadNodeRecursive(Root(), cursor, end, formatVersion, swapEndian, 0);
}

bool TypeTree::ReadBlob(const UInt8*& cursor, const UInt8* end, bool swapEndian)
{
    // Works on a copy, so a refused blob leaves the caller's cursor where it was.
    const UInt8* p = cursor;
    UInt32 nodeCount, stringSize;
    if (!ReadUInt32(p, end, swapEndian, nodeCount) || !ReadUInt32(p, end, swapEndian, stringSize))
        return Fail();
    // 64-bit sums: a hostile count must not wrap into a small size.
    const UInt64 needed = UInt64(nodeCount) * sizeof(TypeTreeNode) + stringSize;
    if (nodeCount == 0 || needed > UInt64(end - p))
        return Fail();

    // Allocated only after the size test, so the count is already limited by the bytes present.
    NodeArray nodes(nodeCount);
    memcpy(nodes.data(), p, size_t(nodeCount) * sizeof(TypeTreeNode));
    p += size_t(nodeCount) * sizeof(TypeTreeNode);
    const char* strings = reinterpret_cast<const char*>(p);

    for (UInt32 i = 0; i < nodeCount; ++i) {
        TypeTreeNode& node = nodes[i];
        // Swapping has to come before the checks, which read the references. Depth and array flag
        // are single bytes and need none.
        if (swapEndian) {
            node.m_Version = static_cast<SInt16>(Swap16(static_cast<UInt16>(node.m_Version)));
            node.m_Type = Swap32(node.m_Type);
            node.m_Name = Swap32(node.m_Name);
            node.m_ByteSize = static_cast<SInt32>(Swap32(static_cast<UInt32>(node.m_ByteSize)));
            node.m_Index = static_cast<SInt32>(Swap32(static_cast<UInt32>(node.m_Index)));
            node.m_MetaFlag = Swap32(node.m_MetaFlag);
        }
        // Pre-order shape: one root at depth 0, then every node at most one level below its predecessor.
        const bool shapeValid =
            i == 0 ? node.m_Depth == 0 : node.m_Depth >= 1 && node.m_Depth <= nodes[i - 1].m_Depth + 1;
        // The depth limit also bounds code that recurses over the tree, such as TypeTreesEqual.
        // With an empty string buffer only common-table references pass.
        if (!shapeValid || node.m_Depth >= kTypeTreeMaxDepth || !IsValidReference(node.m_Type, strings, stringSize) ||
            !IsValidReference(node.m_Name, strings, stringSize))
            return Fail();
    }

    // Reached only when every node has passed, so a refused blob leaves the tree unchanged. Field
    // offsets are not stored, and the old ones belonged to the old nodes.
    m_Nodes.swap(nodes);
    m_Strings.assign(strings, strings + stringSize);
    m_FieldOffsets.clear();
    cursor = p + stringSize;
    return true;
}

bool TypeTree::ReadNodeRecursive(TypeTreeCursor node, const UInt8*& cursor, const UInt8* end, SInt32 formatVersion,
                                 bool swapEndian, SInt32 depth)
{
    if (depth >= kTypeTreeMaxDepth)
        return Fail();
    // Kept as an index because AddChild may move the node array.
    const SInt32 index = node.GetIndex();
    const char* typeName;
    const char* fieldName;
    if (!ReadCString(cursor, end, typeName))
        return Fail();
    StoreString(m_Nodes[index].m_Type, m_Strings, typeName);
    // Older files name the 32-bit integers by their sized names; the running build calls them "int".
    if (m_Nodes[index].m_Type == (kCommonStringSInt32 | kCommonStringReferenceBit))
        m_Nodes[index].m_Type = kCommonStringInt | kCommonStringReferenceBit;
    else if (m_Nodes[index].m_Type == (kCommonStringUInt32 | kCommonStringReferenceBit))
        m_Nodes[index].m_Type = kCommonStringUnsignedInt | kCommonStringReferenceBit;
    if (!ReadCString(cursor, end, fieldName))
        return Fail();
    StoreString(m_Nodes[index].m_Name, m_Strings, fieldName);

    // The preset -1 and 0 stay in place for version 3, which stores neither an index nor meta
    // flags.
    SInt32 byteSize, isArray, version, nodeIndex = -1, childCount;
    UInt32 metaFlag = 0;
    if (!ReadSInt32(cursor, end, swapEndian, byteSize))
        return Fail();
    if (formatVersion == 3) {
        if (!ReadSInt32(cursor, end, swapEndian, isArray) || !ReadSInt32(cursor, end, swapEndian, version))
            return Fail();
    } else {
        if (formatVersion == 2) {
            if (end - cursor < 4)
                return Fail();
            cursor += 4;
        }
        if (!ReadSInt32(cursor, end, swapEndian, nodeIndex) || !ReadSInt32(cursor, end, swapEndian, isArray) ||
            !ReadSInt32(cursor, end, swapEndian, version) || !ReadUInt32(cursor, end, swapEndian, metaFlag))
            return Fail();
    }
    if (!ReadSInt32(cursor, end, swapEndian, childCount))
        return Fail();
    if (childCount < 0 || childCount > kTypeTreeMaxChildCount)
        return Fail();

    // This reference must not be used once the loop below starts adding children.
    TypeTreeNode& stored = m_Nodes[index];
    stored.m_ByteSize = byteSize;
    stored.m_IsArray = static_cast<UInt8>(isArray);
    stored.m_Version = static_cast<SInt16>(version);
    stored.m_Index = nodeIndex;
    stored.m_MetaFlag = metaFlag;

    for (SInt32 i = 0; i < childCount; ++i) {
        // Each child needs at least two names and a byte size: a count the data cannot hold fails early.
        if (end - cursor < 6)
            return Fail();
        TypeTreeCursor child = AddChild(node);
        // The failing call has already logged, so passing false on keeps it to one message per
        // tree.
        if (!ReadNodeRecursive(child, cursor, end, formatVersion, swapEndian, depth + 1))
            return false;
    }
    return true;
}

void TypeTree::WriteBlob(std::vector<UInt8>& output) const
{
    const UInt32 nodeCount = static_cast<UInt32>(m_Nodes.size());
    const UInt32 stringSize = static_cast<UInt32>(m_Strings.size());
    const size_t start = output.size();
    // Existing output is kept. Three nodes with 14 string bytes add 8 + 72 + 14 = 94 bytes.
    output.resize(start + 8 + nodeCount * sizeof(TypeTreeNode) + stringSize);
    UInt8* p = output.data() + start;
    memcpy(p, &nodeCount, 4);
    memcpy(p + 4, &stringSize, 4);
    memcpy(p + 8, m_Nodes.data(), nodeCount * sizeof(TypeTreeNode));
    if (stringSize != 0)
        memcpy(p + 8 + nodeCount * sizeof(TypeTreeNode), m_Strings.data(), stringSize);
}

bool TypeTreesEqual(TypeTreeCursor a, TypeTreeCursor b)
{
    const TypeTreeNode& nodeA = a.GetNode();
    const TypeTreeNode& nodeB = b.GetNode();
    // Names are compared as text because the same name can sit at different offsets in the two
    // trees' buffers. The cheap number tests come first.
    if (nodeA.m_ByteSize != nodeB.m_ByteSize || nodeA.m_Version != nodeB.m_Version ||
        (nodeA.m_MetaFlag & 0x4000) != (nodeB.m_MetaFlag & 0x4000) || strcmp(a.GetName(), b.GetName()) != 0 ||
        strcmp(a.GetTypeName(), b.GetTypeName()) != 0)
        return false;
    TypeTreeCursor childA = a.FirstChild();
    TypeTreeCursor childB = b.FirstChild();
    while (!childA.IsNull() && !childB.IsNull()) {
        if (!TypeTreesEqual(childA, childB))
            return false;
        childA = childA.NextSibling();
        childB = childB.NextSibling();
    }
    // Both lists must end together; a leftover child on either side means the counts differ.
    return childA.IsNull() && childB.IsNull();
}

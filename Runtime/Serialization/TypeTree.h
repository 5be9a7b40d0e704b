#pragma once
// TypeTree: the flat, depth-first description of one serialized layout, and the cursor that walks it.
#include "Runtime/Serialization/LabelAllocator.h"
#include "Runtime/Serialization/SerializationTypes.h"

#include <vector>

class TypeTree;

// One field of a layout. 24 bytes; identical to the stored record of a serialized file's blob tree.
struct TypeTreeNode {
    SInt16 m_Version;   // 0: version the class declared for this node; 1 when none was declared
    UInt8 m_Depth;      // 2: nesting level, root 0
    UInt8 m_IsArray;    // 3: 1 for an array node (children "size" then "data")
    UInt32 m_Type;      // 4: name reference of the type name
    UInt32 m_Name;      // 8: name reference of the field name
    SInt32 m_ByteSize;  // 12: size of the field's data; -1 when variable
    SInt32 m_Index;     // 16: running number in walk order; -1 when not numbered
    UInt32 m_MetaFlag;  // 20: TransferMetaFlags and whatever else the walk passed
};
static_assert(sizeof(TypeTreeNode) == 24, "the node record is the stored record");

// A name reference with this bit set is an offset into the common-string table, else into the tree's buffer.
constexpr UInt32 kCommonStringReferenceBit = 0x80000000u;
// A field offset with this bit set lies in the secondary data range (a script behaviour's script object).
constexpr UInt32 kSecondaryDataOffsetBit = 0x80000000u;

// A position in a tree: (tree, node index). The null cursor has no tree.
class TypeTreeCursor {
public:
    TypeTreeCursor() : m_Tree(nullptr), m_Index(-1) {}
    TypeTreeCursor(const TypeTree* tree, SInt32 index) : m_Tree(tree), m_Index(index) {}

    bool IsNull() const { return m_Tree == nullptr; }
    const TypeTree* GetTree() const { return m_Tree; }
    SInt32 GetIndex() const { return m_Index; }

    const TypeTreeNode& GetNode() const;
    const char* GetName() const;
    const char* GetTypeName() const;
    TypeTreeCursor FirstChild() const;
    TypeTreeCursor NextSibling() const;
    TypeTreeCursor LastSibling() const;  // the cursor itself when it has no later sibling
    TypeTreeCursor LastChild() const;    // null when there is no child
    TypeTreeCursor Parent() const;
    SInt32 FieldOffset() const;  // -1 when none was recorded
    // The descendant named by field names joined with "."; null when any component has no match.
    TypeTreeCursor FindByPath(const char* path) const;

    bool operator==(const TypeTreeCursor& other) const { return m_Tree == other.m_Tree && m_Index == other.m_Index; }

private:
    const TypeTree* m_Tree;
    SInt32 m_Index;
};

class TypeTree {
public:
    typedef std::vector<TypeTreeNode, LabelAllocator<TypeTreeNode, kMemTypeTree>> NodeArray;
    typedef std::vector<char, LabelAllocator<char, kMemTypeTree>> StringBuffer;
    typedef std::vector<SInt32, LabelAllocator<SInt32, kMemTypeTree>> OffsetArray;

    TypeTree();  // one root node: version 1, byte size -1, index -1, names 0
    void Reset();

    TypeTreeCursor Root() const { return TypeTreeCursor(this, 0); }
    TypeTreeCursor AddChild(TypeTreeCursor parent);
    void SetTypeName(TypeTreeCursor cursor, const char* name);
    void SetFieldName(TypeTreeCursor cursor, const char* name);
    void SetFieldOffset(TypeTreeCursor cursor, SInt32 offset);
    TypeTreeNode& GetNode(TypeTreeCursor cursor) { return m_Nodes[cursor.GetIndex()]; }

    // Common name -> its table offset | bit 31; else an equal string of the buffer; else appended.
    static void StoreString(UInt32& reference, StringBuffer& buffer, const char* name);
    // The text of a name reference; "" for a reference outside both tables.
    const char* ResolveString(UInt32 reference) const;

    // Reads a stored tree from [cursor, end): the blob form for format versions 10 and 12 and later, else
    // the recursive form. Advances the cursor past the tree. False (logged) for a tree that does not fit or
    // breaks the limits; the tree's contents are then unspecified and the caller discards it.
    bool Read(const UInt8*& cursor, const UInt8* end, SInt32 formatVersion, bool swapEndian);
    bool ReadBlob(const UInt8*& cursor, const UInt8* end, bool swapEndian);
    bool ReadNodeRecursive(TypeTreeCursor node, const UInt8*& cursor, const UInt8* end, SInt32 formatVersion,
                           bool swapEndian, SInt32 depth);
    // Appends the blob form {UInt32 node count, UInt32 buffer size, nodes, buffer} in this machine's order.
    void WriteBlob(std::vector<UInt8>& output) const;

    const NodeArray& Nodes() const { return m_Nodes; }
    const StringBuffer& Strings() const { return m_Strings; }
    const OffsetArray& FieldOffsets() const { return m_FieldOffsets; }

private:
    NodeArray m_Nodes;
    StringBuffer m_Strings;
    OffsetArray m_FieldOffsets;
};

// Same byte size, version, field and type names (as strings) and align flag 0x4000, recursively over the
// children in order; other flags, m_Index and m_IsArray are not compared.
bool TypeTreesEqual(TypeTreeCursor a, TypeTreeCursor b);

// Limits of a stored tree: a node at this depth or deeper, or more children than this, refuses the tree.
constexpr SInt32 kTypeTreeMaxDepth = 50;
constexpr SInt32 kTypeTreeMaxChildCount = 5000;

// The node record, the common-string table, cursors, comparison and the stored forms of a tree.
#include "Runtime/Serialization/CommonString.h"
#include "Runtime/Serialization/TestSupport/SerializationTestSupport.h"
#include "Runtime/Serialization/TypeTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <cstring>
#include <string>

using namespace SerializationTest;

// ReadBlob and WriteBlob copy nodes as raw memory, so a moved field would change the stored form.
// The size check alone would miss two fields of equal size trading places.
TEST(TypeTreeNode, RecordLayoutIsTheStoredLayout)
{
    EXPECT_EQ(24u, sizeof(TypeTreeNode));
    EXPECT_EQ(0u, offsetof(TypeTreeNode, m_Version));
    EXPECT_EQ(2u, offsetof(TypeTreeNode, m_Depth));
    EXPECT_EQ(3u, offsetof(TypeTreeNode, m_IsArray));
    EXPECT_EQ(4u, offsetof(TypeTreeNode, m_Type));
    EXPECT_EQ(8u, offsetof(TypeTreeNode, m_Name));
    EXPECT_EQ(12u, offsetof(TypeTreeNode, m_ByteSize));
    EXPECT_EQ(16u, offsetof(TypeTreeNode, m_Index));
    EXPECT_EQ(20u, offsetof(TypeTreeNode, m_MetaFlag));
}

TEST(CommonString, TableHoldsTheOrderedNamesAtTheirFixedOffsets)
{
    // The ordered list, kept here independently of the table; stored trees depend on every offset.
    const char* const kNames[] = {"AABB",
                                  "AnimationClip",
                                  "AnimationCurve",
                                  "AnimationState",
                                  "Array",
                                  "Base",
                                  "BitField",
                                  "bitset",
                                  "bool",
                                  "char",
                                  "ColorRGBA",
                                  "Component",
                                  "data",
                                  "deque",
                                  "double",
                                  "dynamic_array",
                                  "FastPropertyName",
                                  "first",
                                  "float",
                                  "Font",
                                  "GameObject",
                                  "Generic Transil",
                                  "GradientNEW",
                                  "GUID",
                                  "GUIStyle",
                                  "int",
                                  "list",
                                  "long long",
                                  "map",
                                  "Matrix4x4f",
                                  "MdFour",
                                  "TransilBehaviour",
                                  "TransilScript",
                                  "m_ByteSize",
                                  "m_Curve",
                                  "m_EditorClassIdentifier",
                                  "m_EditorHideFlags",
                                  "m_Enabled",
                                  "m_ExtensionPtr",
                                  "m_GameObject",
                                  "m_Index",
                                  "m_IsArray",
                                  "m_IsStatic",
                                  "m_MetaFlag",
                                  "m_Name",
                                  "m_ObjectHideFlags",
                                  "m_PrefabInternal",
                                  "m_PrefabParentObject",
                                  "m_Script",
                                  "m_StaticEditorFlags",
                                  "m_Type",
                                  "m_Version",
                                  "Object",
                                  "pair",
                                  "PPtr<Component>",
                                  "PPtr<GameObject>",
                                  "PPtr<Material>",
                                  "PPtr<TransilBehaviour>",
                                  "PPtr<TransilScript>",
                                  "PPtr<Object>",
                                  "PPtr<Prefab>",
                                  "PPtr<Sprite>",
                                  "PPtr<TextAsset>",
                                  "PPtr<Texture>",
                                  "PPtr<Texture2D>",
                                  "PPtr<Transform>",
                                  "Prefab",
                                  "Quaternionf",
                                  "Rectf",
                                  "RectInt",
                                  "RectOffset",
                                  "second",
                                  "set",
                                  "short",
                                  "size",
                                  "SInt16",
                                  "SInt32",
                                  "SInt64",
                                  "SInt8",
                                  "staticvector",
                                  "string",
                                  "TextAsset",
                                  "TextMesh",
                                  "Texture",
                                  "Texture2D",
                                  "Transform",
                                  "TypelessData",
                                  "UInt16",
                                  "UInt32",
                                  "UInt64",
                                  "UInt8",
                                  "unsigned int",
                                  "unsigned long long",
                                  "unsigned short",
                                  "vector",
                                  "Vector2f",
                                  "Vector3f",
                                  "Vector4f",
                                  "m_ScriptingClassIdentifier"};
    ASSERT_EQ(99u, std::size(kNames));
    // Grows by each name's length plus its terminator, so an inserted, missing or reordered name
    // shifts the expected position of what follows.
    size_t offset = 0;
    for (const char* name : kNames) {
        SCOPED_TRACE(name);
        EXPECT_STREQ(name, kCommonStringTable + offset);
        // Compares addresses, not text. StoreString subtracts the table's start from this pointer,
        // so the lookup has to return a pointer into the table itself.
        EXPECT_EQ(kCommonStringTable + offset, FindCommonString(name));
        offset += strlen(name) + 1;
    }
    // The names fill offsets 0 to 1056 and one further zero byte sits at 1057. That makes 1058 the
    // size, and the first offset a stored reference may not use.
    EXPECT_EQ(1057u, offset);
    EXPECT_EQ('\0', kCommonStringTable[1057]);
    EXPECT_EQ(1058u, kCommonStringTableSize);

    // Golden offsets, as stored files use them.
    struct Golden {
        const char* name;
        UInt32 offset;
    };
    // Literal offsets catch a change made to both the table and the list above, which the running
    // sum would accept.
    const Golden kGolden[] = {{"AABB", 0},           {"Array", 49},   {"Base", 55},
                              {"int", 225},          {"size", 810},   {"string", 855},
                              {"TypelessData", 909}, {"UInt8", 943},  {"vector", 996},
                              {"unsigned int", 949}, {"SInt64", 829}, {"m_ScriptingClassIdentifier", 1030},
                              {"PPtr<Object>", 648}};
    for (const Golden& g : kGolden)
        EXPECT_EQ(kCommonStringTable + g.offset, FindCommonString(g.name)) << g.name;
    // The named offsets the engine keeps match the table.
    EXPECT_STREQ("int", CommonString(kCommonStringInt));
    EXPECT_STREQ("unsigned int", CommonString(kCommonStringUnsignedInt));
    EXPECT_STREQ("Vector4f", CommonString(kCommonStringVector4f));
    EXPECT_STREQ("Rectf", CommonString(kCommonStringRectf));
    EXPECT_STREQ("SInt32", CommonString(kCommonStringSInt32));
    EXPECT_STREQ("UInt32", CommonString(kCommonStringUInt32));

    // A difference in case or a mere prefix of a table name is no match.
    EXPECT_EQ(nullptr, FindCommonString("Int"));
    EXPECT_EQ(nullptr, FindCommonString("m_Nam"));
    // Offset 225 is "int"; a name that already points into the table comes back as the same
    // pointer.
    const char* inside = kCommonStringTable + 225;
    EXPECT_EQ(inside, FindCommonString(inside));
}

TEST(TypeTree, StoreStringUsesCommonNamesAndStoresOthersOnce)
{
    // StoreString is static and takes the buffer as an argument, so no tree is needed here.
    TypeTree::StringBuffer buffer;
    UInt32 intReference = 0, vectorReference = 0, first = 0, second = 0, other = 0;
    TypeTree::StoreString(intReference, buffer, "int");
    TypeTree::StoreString(vectorReference, buffer, "vector");
    // 225 is 0xE1, and the common bit on top gives 0x800000E1.
    EXPECT_EQ(0x800000E1u, intReference);  // offset 225 with bit 31
    EXPECT_EQ(996u | 0x80000000u, vectorReference);
    // Common names take no space in the tree's own buffer.
    EXPECT_TRUE(buffer.empty());

    TypeTree::StoreString(first, buffer, "m_Speed");
    // Stored between the two equal names, and a prefix of them, so the test covers both a repeat
    // that is not the newest entry and a near match that must not be shared.
    TypeTree::StoreString(other, buffer, "m_Spe");
    TypeTree::StoreString(second, buffer, "m_Speed");
    EXPECT_EQ(0u, first);
    EXPECT_EQ(first, second);
    // "m_Speed" takes 8 bytes with its terminator, so "m_Spe" starts at 8 and its 6 bytes bring
    // the buffer to 14.
    EXPECT_EQ(8u, other);
    EXPECT_EQ(14u, buffer.size());
}

namespace {
// root { a { a1, a2 }, b { b1 }, c }
void BuildSampleTree(TypeTree& tree)
{
    // Lets the helper be used on a tree that already has content.
    tree.Reset();
    TypeTreeCursor root = tree.Root();
    tree.SetFieldName(root, "Base");
    tree.SetTypeName(root, "Sample");
    const char* names[] = {"a", "b", "c"};
    // Each child gets its own children before the next one is added, because AddChild only
    // appends. The order is root, a, a1, a2, b, b1, c at indices 0 to 6, with depths
    // 0,1,2,2,1,2,1.
    for (const char* name : names) {
        TypeTreeCursor child = tree.AddChild(root);
        tree.SetFieldName(child, name);
        tree.SetTypeName(child, "int");
        if (name[0] == 'a') {
            tree.SetFieldName(tree.AddChild(child), "a1");
            tree.SetFieldName(tree.AddChild(child), "a2");
        } else if (name[0] == 'b') {
            tree.SetFieldName(tree.AddChild(child), "b1");
        }
    }
}
}  // namespace

TEST(TypeTreeCursor, MovesOverThePreOrderList)
{
    TypeTree tree;
    BuildSampleTree(tree);
    ASSERT_EQ(7u, tree.Nodes().size());
    TypeTreeCursor a = tree.Root().FirstChild();
    EXPECT_STREQ("a", a.GetName());
    // From a at index 1, the first child is index 2 and its sibling index 3.
    TypeTreeCursor a2 = a.FirstChild().NextSibling();
    EXPECT_STREQ("a2", a2.GetName());
    // The last child of "a" has no sibling although "b1" at the same depth follows under "b".
    EXPECT_TRUE(a2.NextSibling().IsNull());
    // The walk from a has to step over a1, a2 and b1 to reach c.
    EXPECT_STREQ("c", a.LastSibling().GetName());
    EXPECT_STREQ("c", tree.Root().LastChild().GetName());
    // Cursor equality means same tree and same index, so this shows that a2's parent is a itself
    // and not just a node with the same name.
    EXPECT_EQ(a.NextSibling(), a2.Parent().NextSibling());
    EXPECT_TRUE(tree.Root().Parent().IsNull());
    // c is the last node of the list, so looking for its child must stop at the end of the array.
    EXPECT_TRUE(tree.Root().FindByPath("c").FirstChild().IsNull());

    EXPECT_STREQ("b1", tree.Root().FindByPath("b.b1").GetName());
    // b1 exists, but under b: each component is searched only among the children of the previous
    // match.
    EXPECT_TRUE(tree.Root().FindByPath("a.b1").IsNull());
    EXPECT_TRUE(tree.Root().FindByPath("a.a").IsNull());  // a prefix of a name is no match
    EXPECT_TRUE(tree.Root().FindByPath("x").IsNull());

    EXPECT_EQ(-1, a.FieldOffset());
    // a2 has index 3, so the offset array grows to four entries. Afterwards a, at index 1, reads
    // the -1 used as filling, while c, at index 6, lies past the array and gets -1 from the bounds
    // check.
    tree.SetFieldOffset(a2, 12);
    EXPECT_EQ(12, a2.FieldOffset());
    EXPECT_EQ(-1, a.FieldOffset());
    EXPECT_EQ(-1, a.LastSibling().FieldOffset());
}

TEST(TypeTree, EqualityComparesSizesVersionsNamesAndTheAlignFlagOnly)
{
    TypeTree a, b;
    BuildSampleTree(a);
    BuildSampleTree(b);
    EXPECT_TRUE(TypeTreesEqual(a.Root(), b.Root()));

    // The edits below are undone after each mismatch, so every failed comparison has a single
    // cause.
    TypeTreeCursor bChild = b.Root().FirstChild();
    b.GetNode(bChild).m_Index = 99;
    // 0x8001 leaves bit 0x4000 alone, so the trees still count as equal.
    b.GetNode(bChild).m_MetaFlag |= 0x8001;
    b.GetNode(bChild).m_IsArray = 1;
    EXPECT_TRUE(TypeTreesEqual(a.Root(), b.Root()));

    // The one meta flag that takes part in the comparison.
    b.GetNode(bChild).m_MetaFlag |= kAlignBytesMetaFlag;
    EXPECT_FALSE(TypeTreesEqual(a.Root(), b.Root()));
    b.GetNode(bChild).m_MetaFlag &= ~UInt32(kAlignBytesMetaFlag);

    // The sample nodes have version 1 from their creation, so 2 differs and 1 restores the match.
    b.GetNode(bChild).m_Version = 2;
    EXPECT_FALSE(TypeTreesEqual(a.Root(), b.Root()));
    b.GetNode(bChild).m_Version = 1;

    b.SetTypeName(bChild, "float");
    EXPECT_FALSE(TypeTreesEqual(a.Root(), b.Root()));
    b.SetTypeName(bChild, "int");

    // Appending under the root is allowed at any time, as the root is an ancestor of every node.
    // The paired walk runs out of children in the first tree while the second has one left.
    b.AddChild(b.Root());  // one more child at the end
    EXPECT_FALSE(TypeTreesEqual(a.Root(), b.Root()));
}

TEST(TypeTree, BlobFormRoundTripsInBothByteOrders)
{
    Widget widget = MakeWidget(0);
    TypeTree tree;
    GenerateTypeTree(widget, "Widget", tree);
    std::vector<UInt8> blob;
    tree.WriteBlob(blob);
    // Gives the end check something to stop before: the cursor must finish exactly on this byte.
    blob.push_back(0xEE);  // whatever follows is not consumed

    TypeTree read;
    const UInt8* cursor = blob.data();
    ASSERT_TRUE(read.Read(cursor, blob.data() + blob.size(), 15, false));
    EXPECT_EQ(blob.data() + blob.size() - 1, cursor);
    EXPECT_TRUE(TypeTreesEqual(tree.Root(), read.Root()));
    // Stricter than TypeTreesEqual: the raw records also cover the index, the array flag and the
    // remaining meta flags. Name references match too, since the string buffer is saved unchanged.
    EXPECT_EQ(0, memcmp(tree.Nodes().data(), read.Nodes().data(), tree.Nodes().size() * sizeof(TypeTreeNode)));
    // Field offsets are not part of the blob, so a loaded tree has none.
    EXPECT_TRUE(read.FieldOffsets().empty());

    // The other byte order: the 16-bit version and the five 32-bit fields of every node reversed.
    std::vector<UInt8> swapped(blob.begin(), blob.end() - 1);
    // Reversing n bytes in place turns a number into its form on a machine of the other byte
    // order.
    auto reverse = [&](size_t at, size_t n) { std::reverse(swapped.begin() + at, swapped.begin() + at + n); };
    // The node count and the string size, the two words in front of the records.
    reverse(0, 4);
    reverse(4, 4);
    for (size_t i = 0; i < tree.Nodes().size(); ++i) {
        // Records start after the 8 header bytes, 24 bytes apart. Bytes 2 and 3 of each are the
        // depth and the array flag, which have no byte order, so the loop over 32-bit fields
        // starts at 4. The string bytes stay as they are.
        const size_t node = 8 + i * 24;
        reverse(node, 2);
        for (size_t field = 4; field < 24; field += 4)
            reverse(node + field, 4);
    }
    TypeTree fromSwapped;
    cursor = swapped.data();
    // Format version 10 reaches the blob form through its own condition, while 15 above used the
    // range from 12 up.
    ASSERT_TRUE(fromSwapped.Read(cursor, swapped.data() + swapped.size(), 10, true));
    EXPECT_EQ(0, memcmp(tree.Nodes().data(), fromSwapped.Nodes().data(), tree.Nodes().size() * sizeof(TypeTreeNode)));
}

// Each case damages one spot of a valid blob, so the refusal can be tied to one check in ReadBlob.
TEST(TypeTree, HostileBlobsAreRefusedWithTheHeaderMessage)
{
    Widget widget;
    TypeTree tree;
    GenerateTypeTree(widget, "Widget", tree);
    std::vector<UInt8> good;
    tree.WriteBlob(good);
    const UInt32 nodeCount = UInt32(tree.Nodes().size());
    const UInt32 stringSize = UInt32(tree.Strings().size());
    // The cases that move past the string buffer or overwrite its last terminator need the tree to
    // have names of its own.
    ASSERT_GT(stringSize, 0u);
    auto putU32 = [](std::vector<UInt8>& b, size_t at, UInt32 v) { memcpy(b.data() + at, &v, 4); };
    // Offset 32 is the second record, after the header and the root. Within it, +2 is the depth,
    // +4 the type reference and +8 the name reference.
    const size_t firstChild = 8 + 24;

    struct Case {
        const char* what;
        std::function<void(std::vector<UInt8>&)> corrupt;
    };
    // At 24 bytes a node, 0x0AAAAAAB nodes need 4294967304 bytes and 0xAAAAAAAB nodes need
    // 68719476744. Both would shrink to 8 in 32 bits, so only the 64-bit sum refuses them.
    // stringSize and 1058 are the first offsets past their tables, which tests the exact edge.
    const Case kCases[] = {
        {"node count that passes the end", [&](std::vector<UInt8>& b) { putU32(b, 0, 0x0AAAAAAB); }},
        {"node count that wraps in 32 bits", [&](std::vector<UInt8>& b) { putU32(b, 0, 0xAAAAAAAB); }},
        {"no nodes", [&](std::vector<UInt8>& b) { putU32(b, 0, 0); }},
        {"string size that passes the end", [&](std::vector<UInt8>& b) { putU32(b, 4, stringSize + 1); }},
        {"truncated", [&](std::vector<UInt8>& b) { b.resize(b.size() - 1); }},
        {"own name beyond the buffer", [&](std::vector<UInt8>& b) { putU32(b, firstChild + 8, stringSize); }},
        {"common name beyond the table", [&](std::vector<UInt8>& b) { putU32(b, firstChild + 4, 0x80000000u | 1058); }},
        {"unterminated last name", [&](std::vector<UInt8>& b) { b[8 + 24 * nodeCount + stringSize - 1] = 'x'; }},
        {"root below depth 0", [&](std::vector<UInt8>& b) { b[8 + 2] = 1; }},
        {"depth jump of two", [&](std::vector<UInt8>& b) { b[firstChild + 2] = 2; }},
        {"second root", [&](std::vector<UInt8>& b) { b[firstChild + 2] = 0; }},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // A fresh copy per case keeps one kind of damage from hiding another.
        std::vector<UInt8> bad = good;
        c.corrupt(bad);
        TypeTree read;
        const UInt8* cursor = bad.data();
        // Starts capturing before the read, and the result is kept in a variable so that the log
        // can be checked first.
        LogCapture log;
        const bool accepted = read.Read(cursor, bad.data() + bad.size(), 15, false);
        EXPECT_EQ(1, LogCapture::CountOccurrences(log.Stop(), "Fatal error while reading file. Header is invalid!"));
        EXPECT_FALSE(accepted);
        // A refused blob must not move the caller's position.
        EXPECT_EQ(bad.data(), cursor);
    }
}

namespace {
// The added one includes the terminator that ReadCString searches for.
void AppendString(std::vector<UInt8>& out, const char* text) { out.insert(out.end(), text, text + strlen(text) + 1); }
void AppendSInt32(std::vector<UInt8>& out, SInt32 value, bool swap)
{
    // Swapping the value before its bytes are copied produces data that the reader must swap back.
    if (swap)
        SwapEndianBytes(value);
    const UInt8* p = reinterpret_cast<const UInt8*>(&value);
    out.insert(out.end(), p, p + 4);
}

// A chain of `levels` nested nodes in the recursive form of format version 9.
std::vector<UInt8> MakeRecursiveChain(int levels, bool swap)
{
    std::vector<UInt8> out;
    for (int level = 0; level < levels; ++level) {
        // The root uses the sized integer name so that the chain also exercises the renaming; the
        // deeper nodes use names outside the common table.
        AppendString(out, level == 0 ? "SInt32" : "Inner");
        AppendString(out, level == 0 ? "Base" : "m_Field");
        AppendSInt32(out, -1, swap);         // byte size
        AppendSInt32(out, level, swap);      // index
        AppendSInt32(out, 0, swap);          // array flag
        // One more than the index written above, so a reader that mixed up the two fields would be
        // noticed.
        AppendSInt32(out, level + 1, swap);  // version
        AppendSInt32(out, 0x4000, swap);     // meta flags
        // Every level announces one child except the last, which makes the chain as deep as it is
        // long.
        AppendSInt32(out, level + 1 < levels ? 1 : 0, swap);
    }
    return out;
}
}  // namespace

TEST(TypeTree, RecursiveFormHonoursTheDepthLimitAndRenamesSizedIntegers)
{
    for (bool swap : {false, true}) {
        SCOPED_TRACE(swap);
        // Fifty levels have depths 0 to 49, the deepest that the limit of 50 allows.
        std::vector<UInt8> fifty = MakeRecursiveChain(50, swap);
        TypeTree tree;
        const UInt8* cursor = fifty.data();
        ASSERT_TRUE(tree.Read(cursor, fifty.data() + fifty.size(), 9, swap));
        // The recursive form has no total size, so ending exactly at the end shows that every
        // field was consumed.
        EXPECT_EQ(fifty.data() + fifty.size(), cursor);
        ASSERT_EQ(50u, tree.Nodes().size());
        EXPECT_EQ(49, tree.Nodes().back().m_Depth);
        EXPECT_STREQ("int", tree.Root().GetTypeName());  // stored as "SInt32"
        // Checks the reference as well as the text: the renamed type must point to the common
        // "int" entry.
        EXPECT_EQ(kCommonStringInt | kCommonStringReferenceBit, tree.Root().GetNode().m_Type);
        // In a chain the index equals the depth, so index 49 is the innermost node. Its stored
        // version is 49 + 1.
        const TypeTreeCursor deepest(&tree, 49);
        EXPECT_STREQ("m_Field", deepest.GetName());
        EXPECT_EQ(50, deepest.GetNode().m_Version);
        EXPECT_EQ(49, deepest.GetNode().m_Index);
        EXPECT_EQ(0x4000u, deepest.GetNode().m_MetaFlag);
        // 6 bytes for "Inner" and 8 for "m_Field", terminators included. "SInt32" and "Base" are
        // common names and add nothing.
        EXPECT_EQ(14u, tree.Strings().size());  // "Inner" and "m_Field" once each

        // The 51st node would have depth 50 and is refused.
        std::vector<UInt8> fiftyOne = MakeRecursiveChain(51, swap);
        cursor = fiftyOne.data();
        LogCapture log;
        const bool accepted = tree.Read(cursor, fiftyOne.data() + fiftyOne.size(), 9, swap);
        // The refusal happens fifty calls deep, yet only the innermost call logs and the others
        // just pass the failure on.
        EXPECT_EQ(1, LogCapture::CountOccurrences(log.Stop(), "Fatal error while reading file. Header is invalid!"));
        EXPECT_FALSE(accepted);
    }
}

TEST(TypeTree, RecursiveFormRefusesBadCountsAndTruncatedNames)
{
    struct Case {
        const char* what;
        SInt32 childCount;
        size_t cut;  // bytes removed from the end
    };
    // The first two counts fall outside the allowed range of 0 to 5000. A count of 3 is in range,
    // but no bytes follow the node, so the first child already fails. The last case cuts the 35
    // bytes down to 4, leaving "Thin" without a terminator.
    const Case kCases[] = {{"negative child count", -1, 0},
                           {"more than 5000 children", 5001, 0},
                           {"children the data cannot hold", 3, 0},
                           {"name without terminator", 0, 31}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        std::vector<UInt8> data;
        AppendString(data, "Thing");
        AppendString(data, "Base");
        AppendSInt32(data, 4, false);
        // Index, array flag, version and meta flags, all zero and valid, so the child count is the
        // only wrong number.
        for (int i = 0; i < 4; ++i)
            AppendSInt32(data, 0, false);
        AppendSInt32(data, c.childCount, false);
        data.resize(data.size() - c.cut);
        TypeTree tree;
        const UInt8* cursor = data.data();
        LogCapture log;
        const bool accepted = tree.Read(cursor, data.data() + data.size(), 9, false);
        // One message, even though the checks that fail sit at different stages of reading the
        // node.
        EXPECT_EQ(1, LogCapture::CountOccurrences(log.Stop(), "Header is invalid!"));
        EXPECT_FALSE(accepted);
    }
}

TEST(TypeTree, OldFormatVersionsReadTheirOwnFields)
{
    // Version 3: byte size, array flag, version; version 2: one skipped word before the usual fields.
    std::vector<UInt8> v3;
    // The unsigned half of the renaming, which the chain test does not reach.
    AppendString(v3, "UInt32");
    AppendString(v3, "m_Count");
    AppendSInt32(v3, 4, false);
    // The stored word is narrowed to one byte, so 0x101 must arrive as 1.
    AppendSInt32(v3, 0x101, false);  // only the low byte is the array flag
    AppendSInt32(v3, 7, false);
    AppendSInt32(v3, 0, false);
    TypeTree tree;
    const UInt8* cursor = v3.data();
    ASSERT_TRUE(tree.Read(cursor, v3.data() + v3.size(), 3, false));
    EXPECT_STREQ("unsigned int", tree.Root().GetTypeName());
    EXPECT_EQ(1, tree.Root().GetNode().m_IsArray);
    EXPECT_EQ(7, tree.Root().GetNode().m_Version);
    // Version 3 stores no index, so the field keeps the value for an unnumbered node.
    EXPECT_EQ(-1, tree.Root().GetNode().m_Index);

    std::vector<UInt8> v2;
    AppendString(v2, "float");
    AppendString(v2, "m_Speed");
    AppendSInt32(v2, 4, false);
    // A non-zero filler: if it were not skipped it would turn up as the index, and the fields
    // after it would shift by one.
    AppendSInt32(v2, 0x7777, false);  // skipped
    // From here the order is index, array flag, version, meta flags and child count, with
    // different values for those checked below.
    AppendSInt32(v2, 5, false);
    AppendSInt32(v2, 0, false);
    AppendSInt32(v2, 2, false);
    AppendSInt32(v2, 0x4000, false);
    AppendSInt32(v2, 0, false);
    cursor = v2.data();
    // Reads into the tree that already holds the version 3 result, so the old contents have to be
    // dropped first.
    ASSERT_TRUE(tree.Read(cursor, v2.data() + v2.size(), 2, false));
    EXPECT_EQ(5, tree.Root().GetNode().m_Index);
    EXPECT_EQ(2, tree.Root().GetNode().m_Version);
    EXPECT_EQ(0x4000u, tree.Root().GetNode().m_MetaFlag);
}

// The type-tree kind: nodes, sizes, flags, indices and data offsets a walk declares.
#include "Runtime/Serialization/TestSupport/SerializationTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace SerializationTest;

namespace {
// VisitPPtr declares both children inside the node Transfer opened for this field, which gives it
// 4 + 8 = 12 bytes.
struct GameObjectPtr {
    SInt32 m_InstanceID = 0;
    static const char* GetTypeString() { return "PPtr<GameObject>"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.VisitPPtr(m_InstanceID);
    }
};

// A component with an enabled flag, walked as the engine's behaviours are.
struct TestBehaviour {
    GameObjectPtr m_GameObject;
    UInt8 m_Enabled = 1;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // Skipping the reference drops three nodes, the pointer and its two children, so m_Enabled
        // moves from index 4 to index 1.
        if (!transfer.HasFlag(kSkipGameObjectReference))
            transfer.Transfer(m_GameObject, "m_GameObject", 0x10041);
        transfer.Transfer(m_Enabled, "m_Enabled", 0x101);
        // Marks m_Enabled, the last closed child: 0x101 becomes 0x4101, and the still open root
        // gains 0x8000.
        transfer.AlignTo4();
    }
};

// Covers a string, an array of scalars and a nested record, which take different branches of
// DeclareValue.
struct ShapeSample {
    std::string m_Name;
    std::vector<SInt32> m_Values;
    Rect m_Rect;
    static const char* GetTypeString() { return "Sample"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Name, "m_Name");
        transfer.Transfer(m_Values, "m_Values");
        transfer.Transfer(m_Rect, "m_Rect");
    }
};

struct OffsetScript {
    float m_Speed = 0;
    SInt32 m_Lives = 0;
};

// Each field lives somewhere different from the point of view of offsets: two in the host, one in
// the script and one on the stack. The walk dereferences script, so it must be set first.
struct OffsetHost {
    SInt32 m_First = 0;
    float m_Second = 0;
    OffsetScript* script = nullptr;
    static const char* GetTypeString() { return "Host"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_First, "m_First");
        transfer.Transfer(m_Second, "m_Second");
        transfer.Transfer(script->m_Lives, "m_Lives");
        SInt32 local = 0;
        transfer.Transfer(local, "m_Local");
    }
};

// The flagged field sits between two plain ones, so the index of c shows whether b consumed a
// number.
struct IndexSample {
    SInt32 a = 0, b = 0, c = 0;
    static const char* GetTypeString() { return "Sample"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(a, "a");
        transfer.Transfer(b, "b", kNoIndexWhenSuppressedMetaFlag);
        transfer.Transfer(c, "c");
    }
};

// One row per node in storage order, parents before their children. A byteSize of -1 means the
// size varies.
struct Expected {
    const char* name;
    const char* type;
    int depth;
    SInt32 byteSize;
    UInt32 metaFlag;
    SInt32 index;
};

void ExpectNodes(const TypeTree& tree, const std::vector<Expected>& expected)
{
    // A mismatch returns from this helper before the loop can index past the shorter list. The
    // calling test still carries on.
    ASSERT_EQ(expected.size(), tree.Nodes().size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const TypeTreeCursor cursor(&tree, SInt32(i));
        // Adds the field name to any failure below, since the messages would otherwise not tell
        // which row was being compared.
        SCOPED_TRACE(expected[i].name);
        EXPECT_STREQ(expected[i].name, cursor.GetName());
        EXPECT_STREQ(expected[i].type, cursor.GetTypeName());
        EXPECT_EQ(expected[i].depth, cursor.GetNode().m_Depth);
        EXPECT_EQ(expected[i].byteSize, cursor.GetNode().m_ByteSize);
        EXPECT_EQ(expected[i].metaFlag, cursor.GetNode().m_MetaFlag);
        EXPECT_EQ(expected[i].index, cursor.GetNode().m_Index);
    }
}
}  // namespace

TEST(TypeTreeTransfer, BehaviourTreeHasInheritedFlagsAndUnpaddedSizes)
{
    TestBehaviour behaviour;
    TypeTree tree;
    GenerateTypeTree(behaviour, "Behaviour", tree);
    // The root is 12 + 1 = 13 bytes: aligning m_Enabled adds a flag but no padding. Both pointer
    // children ask for flag 1 and end up with 0x10041 because they inherit from m_GameObject.
    ExpectNodes(tree, {{"Base", "Behaviour", 0, 13, 0x8000, 0},
                       {"m_GameObject", "PPtr<GameObject>", 1, 12, 0x10041, 1},
                       {"m_FileID", "int", 2, 4, 0x10041, 2},
                       {"m_PathID", "SInt64", 2, 8, 0x10041, 3},
                       {"m_Enabled", "UInt8", 1, 1, 0x4101, 4}});

    // Reuses the same tree. The exact node count proves that nothing from the first walk remains,
    // and the indices start again at 0.
    GenerateTypeTree(behaviour, "Behaviour", tree, kSkipGameObjectReference);
    ExpectNodes(tree, {{"Base", "Behaviour", 0, 1, 0x8000, 0}, {"m_Enabled", "UInt8", 1, 1, 0x4101, 1}});
}

TEST(TypeTreeTransfer, StringsArraysAndRectsDeclareTheirFixedShapes)
{
    ShapeSample sample;
    TypeTree tree;
    GenerateTypeTree(sample, "Sample", tree);
    // The string's Array asks for 1 and gains 0x4000 when aligned, giving 0x4001. Its children
    // show only 0x1 because they inherited before that mark was set. The 0x8000 mark then climbs
    // through m_Name to Base, while m_Values, which is never aligned, stays at 0. One
    // variable-size child is enough to make Base -1.
    ExpectNodes(tree, {{"Base", "Sample", 0, -1, 0x8000, 0},
                       {"m_Name", "string", 1, -1, 0x8000, 1},
                       {"Array", "Array", 2, -1, 0x4001, 2},
                       {"size", "int", 3, 4, 0x1, 3},
                       {"data", "char", 3, 1, 0x1, 4},
                       {"m_Values", "vector", 1, -1, 0, 5},
                       {"Array", "Array", 2, -1, 0, 6},
                       {"size", "int", 3, 4, 0, 7},
                       {"data", "int", 3, 4, 0, 8},
                       {"m_Rect", "Rectf", 1, 16, 0, 9},
                       {"x", "float", 2, 4, 0, 10},
                       {"y", "float", 2, 4, 0, 11},
                       {"width", "float", 2, 4, 0, 12},
                       {"height", "float", 2, 4, 0, 13}});
    // The array bit belongs to the inner Array node that EnterArray opens, not to the string node
    // around it.
    EXPECT_EQ(1, tree.Root().FindByPath("m_Name.Array").GetNode().m_IsArray);
    EXPECT_EQ(2, tree.Root().FindByPath("m_Rect").GetNode().m_Version);
    // "vector" and every other common name costs nothing in the tree's own buffer.
    EXPECT_EQ(996u | kCommonStringReferenceBit, tree.Root().FindByPath("m_Values").GetNode().m_Type);
    // The array's sizeof counts the final terminator, and the length constructor keeps the
    // embedded ones, so the whole buffer is compared. Names stand in order of first use, and
    // EnterField stores a node's type before its name.
    const char kOwnNames[] = "Sample\0m_Values\0m_Rect\0x\0y\0width\0height";
    EXPECT_EQ(std::string(kOwnNames, sizeof(kOwnNames)), std::string(tree.Strings().begin(), tree.Strings().end()));
}

TEST(TypeTreeTransfer, DerivedWalkPutsBaseFieldsFirstInOneLevel)
{
    Widget widget;
    TypeTree tree;
    GenerateTypeTree(widget, "Widget", tree);
    TypeTreeCursor root = tree.Root();
    EXPECT_STREQ("Base", root.GetName());
    EXPECT_STREQ("Widget", root.GetTypeName());
    EXPECT_EQ(3, root.GetNode().m_Version);
    std::vector<std::string> children;
    // Visits direct children only, so the list shows that base and derived fields share one level
    // instead of the base getting a node of its own.
    for (TypeTreeCursor child = root.FirstChild(); !child.IsNull(); child = child.NextSibling())
        children.push_back(child.GetName());
    const std::vector<std::string> expected = {
        "m_Name",   "m_HideFlags", "m_Enabled", "m_Layer",   "m_Mask",      "m_Big",  "m_Huge", "m_Precise", "m_Tiny",
        "m_Points", "m_Tags",      "m_Bytes",   "m_Texture", "m_Materials", "m_Rect", "m_Keys", "m_Weights"};
    EXPECT_EQ(expected, children);

    // Nested records and string elements are described by their own walks under "data".
    EXPECT_STREQ("Vector3f", root.FindByPath("m_Points.Array.data").GetTypeName());
    EXPECT_STREQ("z", root.FindByPath("m_Points.Array.data.z").GetName());
    EXPECT_STREQ("string", root.FindByPath("m_Tags.Array.data").GetTypeName());
    // The same value as for a top-level string: being an array element does not change how its
    // Array is flagged.
    EXPECT_EQ(0x4001u, root.FindByPath("m_Tags.Array.data.Array").GetNode().m_MetaFlag);
    // The mask picks one bit out of several. VisitPPtr itself passes only 1, so any other bit here
    // is inherited from m_Texture.
    EXPECT_EQ(kStrongPPtrMetaFlag, root.FindByPath("m_Texture.m_PathID").GetNode().m_MetaFlag & kStrongPPtrMetaFlag);
    // Here the mark sits on the field's own node, whereas a string carries it on its Array child.
    EXPECT_EQ(kAlignBytesMetaFlag, root.FindByPath("m_Bytes").GetNode().m_MetaFlag & kAlignBytesMetaFlag);
    EXPECT_EQ(kAlignBytesMetaFlag, root.FindByPath("m_Keys.Array.data.weight").GetNode().m_MetaFlag);
    // Aligning weight marks the record that holds it, and exact equality shows the record is not
    // itself aligned.
    EXPECT_EQ(kAnyChildUsesAlignBytesMetaFlag, root.FindByPath("m_Keys.Array.data").GetNode().m_MetaFlag);
    EXPECT_EQ(-1, root.FindByPath("m_Keys.Array.data").GetNode().m_ByteSize);
    EXPECT_EQ(12, root.FindByPath("m_Points.Array.data").GetNode().m_ByteSize);
}

TEST(TypeTreeTransfer, RecordsFieldOffsetsInsideTheObjectAndTheSecondaryRange)
{
    OffsetScript script;
    OffsetHost host;
    host.script = &script;
    TypeTree tree;
    // Built directly so that the test can choose the object range. A fresh tree serves here as one
    // that holds only its root.
    TypeTreeTransfer transfer(tree, 0, &host, sizeof(OffsetHost));
    // Has to come before the walk, because offsets are worked out as each field is entered.
    transfer.SetSecondaryData(&script, sizeof(OffsetScript));
    transfer.TransferRoot(host, "Host");
    EXPECT_EQ(0, tree.Root().FieldOffset());
    EXPECT_EQ(0, tree.Root().FindByPath("m_First").FieldOffset());
    EXPECT_EQ(4, tree.Root().FindByPath("m_Second").FieldOffset());
    // m_Lives lies 4 bytes into the script, and bit 31 marks the secondary range: 4 | 0x80000000 =
    // 0x80000004.
    EXPECT_EQ(SInt32(0x80000004u), tree.Root().FindByPath("m_Lives").FieldOffset());
    // The stack local is in neither range, so it keeps -1 even though its address was passed in.
    EXPECT_EQ(-1, tree.Root().FindByPath("m_Local").FieldOffset());
}

TEST(TypeTreeTransfer, SuppressedIndicesDoNotAdvanceTheCounter)
{
    IndexSample sample;
    TypeTree tree;
    GenerateTypeTree(sample, "Sample", tree, kSuppressFieldIndices);
    // Base takes 0 and a takes 1; b is suppressed, so c takes 2.
    EXPECT_EQ(1, tree.Root().FindByPath("a").GetNode().m_Index);
    EXPECT_EQ(-1, tree.Root().FindByPath("b").GetNode().m_Index);
    EXPECT_EQ(2, tree.Root().FindByPath("c").GetNode().m_Index);
    // The field flag alone does nothing. Without kSuppressFieldIndices, b is numbered 2 and c
    // moves on to 3.
    GenerateTypeTree(sample, "Sample", tree, 0);
    EXPECT_EQ(2, tree.Root().FindByPath("b").GetNode().m_Index);
    EXPECT_EQ(3, tree.Root().FindByPath("c").GetNode().m_Index);
}

TEST(TypeTreeTransfer, AlignWithoutAChildMarksNothing)
{
    TypeTree tree;
    // A null object turns offset recording off, so only flags and sizes matter in this test.
    TypeTreeTransfer transfer(tree, 0, nullptr, 0);
    transfer.EnterField("Base", "Empty", nullptr, 0);
    // The root is open but has no closed child, so neither the align bit nor the parent's 0x8000
    // mark may appear.
    transfer.AlignTo4();
    transfer.LeaveField();
    ASSERT_EQ(1u, tree.Nodes().size());
    EXPECT_EQ(0u, tree.Root().GetNode().m_MetaFlag);
    // A node without children keeps the 0 set on entry; -1 is reserved for variable sizes.
    EXPECT_EQ(0, tree.Root().GetNode().m_ByteSize);
}

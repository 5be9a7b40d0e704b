// The six virtual transfers of an object: the "Base" root, the field walk order (base fields first, in the
// same level) and round trips through every read kind.
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Objects/TypeTreeGeneration.h"
#include "Runtime/Serialization/BinaryReadTransfer.h"
#include "Runtime/Serialization/BinaryWriteTransfer.h"
#include "Runtime/Serialization/CacheReader.h"
#include "Runtime/Serialization/CacheWriter.h"
#include "Runtime/Serialization/CheckedReadTransfer.h"
#include "Runtime/Serialization/PPtrRemapTransfer.h"
#include "Runtime/Serialization/SerializationHooks.h"
#include "Runtime/Serialization/SwappedBinaryReadTransfer.h"
#include "Runtime/Serialization/TestSupport/SerializationTestSupport.h"
#include "Runtime/Serialization/TypeTree.h"

#include <algorithm>
#include <string>
#include <vector>

namespace ObjectTransferTestsFile {

using namespace ObjectTest;

namespace {
class ObjectTransfer : public ObjectSystemTest {
protected:
    void SetUp() override
    {
        ObjectSystemTest::SetUp();
        RegisterTestClasses();
    }
    // Values chosen so that a skipped or shortened field shows: m_Big needs more than 32 bits,
    // 300000 more than 16, and the three characters of the label leave one byte of padding.
    static void Fill(TestDerivedThing& thing, SInt32 otherID)
    {
        thing.m_Count = -77;
        thing.m_Scale = 2.5f;
        thing.m_Label = "abc";
        thing.m_Other = PPtr<TestThing>::FromInstanceID(otherID);
        thing.m_Values = {1, -2, 300000};
        thing.m_Enabled = 1;
        thing.m_Big = -0x123456789ALL;
    }
};

// Measured on a live object because offsetof is not guaranteed for classes with virtual functions.
// The result is comparable with the tree's offsets as long as the Object part lies at the start of
// the whole object.
SInt32 FieldOffset(const Object& object, const void* field)
{
    return SInt32(static_cast<const char*>(field) - reinterpret_cast<const char*>(&object));
}
}  // namespace

// The tree is generated from an object and walked with cursors: first the root, then its children
// in order against a table, then the flags of single nodes found by path.
TEST_F(ObjectTransfer, TypeTreeRootIsBaseWithBaseFieldsFirstInOneLevel)
{
    TestDerivedThing* thing = Make<TestDerivedThing>();
    TypeTree tree;
    GenerateTypeTreeForObject(*thing, tree, 0);

    TypeTreeCursor root = tree.Root();
    EXPECT_STREQ(root.GetName(), "Base");
    EXPECT_STREQ(root.GetTypeName(), "TestDerivedThing");
    struct Field {
        const char* name;
        const char* type;
        SInt32 offset;
    };
    // The first five fields belong to TestThing and the last two to TestDerivedThing. The order is
    // part of the check, since the binary kinds store values without names and rely on it.
    const Field expected[] = {
        {"m_Count", "int", FieldOffset(*thing, &thing->m_Count)},
        {"m_Scale", "float", FieldOffset(*thing, &thing->m_Scale)},
        {"m_Label", "string", FieldOffset(*thing, &thing->m_Label)},
        {"m_Other", "PPtr<TestThing>", FieldOffset(*thing, &thing->m_Other)},
        {"m_Values", "vector", FieldOffset(*thing, &thing->m_Values)},
        {"m_Enabled", "UInt8", FieldOffset(*thing, &thing->m_Enabled)},
        {"m_Big", "SInt64", FieldOffset(*thing, &thing->m_Big)},
    };
    TypeTreeCursor child = root.FirstChild();
    for (const Field& field : expected) {
        SCOPED_TRACE(field.name);
        // Stops the test before a null cursor is read when the tree has too few children.
        ASSERT_FALSE(child.IsNull());
        EXPECT_STREQ(child.GetName(), field.name);
        EXPECT_STREQ(child.GetTypeName(), field.type);
        EXPECT_EQ(child.FieldOffset(), field.offset);
        child = child.NextSibling();
    }
    EXPECT_TRUE(child.IsNull());  // no node for Object or TestThing themselves, nothing after m_Big
    // The reference's two stored values carry the strong-reference flag of its field.
    TypeTreeCursor pathID = root.FindByPath("m_Other.m_PathID");
    ASSERT_FALSE(pathID.IsNull());
    EXPECT_STREQ(root.FindByPath("m_Other").FirstChild().GetName(), "m_FileID");
    // Masked, because a node may carry other flags besides the one in question.
    EXPECT_EQ(pathID.GetNode().m_MetaFlag & kStrongPPtrMetaFlag, UInt32(kStrongPPtrMetaFlag));
    // The alignment after m_Enabled is recorded on it.
    EXPECT_NE(root.FindByPath("m_Enabled").GetNode().m_MetaFlag & kAlignBytesMetaFlag, 0u);
    DeleteObject(thing);
}

TEST_F(ObjectTransfer, BinaryRoundTripThroughTheVirtualOperations)
{
    TestDerivedThing* source = Make<TestDerivedThing>();
    Fill(*source, -40);
    const std::vector<UInt8> bytes = WriteObject(*source);
    // int, float, string "abc" + pad, reference 4 + 8, three ints with their count, byte + pad, int64.
    EXPECT_EQ(bytes.size(), size_t(4 + 4 + 8 + 12 + 16 + 4 + 8));

    TestDerivedThing* copy = Make<TestDerivedThing>();
    // The result is compared with the full size, so a read that stops short or runs on fails even
    // when the fields look right.
    EXPECT_EQ(ReadObject<BinaryReadTransfer>(*copy, bytes), SInt64(bytes.size()));
    EXPECT_EQ(copy->m_Count, -77);
    EXPECT_EQ(copy->m_Scale, 2.5f);
    EXPECT_EQ(copy->m_Label, "abc");
    EXPECT_EQ(copy->m_Other.GetInstanceID(), -40);
    EXPECT_EQ(copy->m_Values, (std::vector<SInt32>{1, -2, 300000}));
    EXPECT_EQ(copy->m_Enabled, 1);
    EXPECT_EQ(copy->m_Big, -0x123456789ALL);
    DeleteObject(source);
    DeleteObject(copy);
}

namespace {
// ToFile and FromFile undo each other: ID 7 becomes file 1, path 7000, and 7000 / 1000 is 7 again.
// A file ID other than 1 gives 0, the null reference.
void ToFile(SInt32 instanceID, SInt32& fileID, SInt64& pathID)
{
    fileID = 1;
    pathID = SInt64(instanceID) * 1000;
}
SInt32 FromFile(SInt32 fileID, SInt64 pathID) { return fileID == 1 ? SInt32(pathID / 1000) : 0; }
}  // namespace

TEST_F(ObjectTransfer, FileReferencesGoThroughTheSerializationSeam)
{
    SetSerializationHooks({.fileAndPathIDToInstanceID = &FromFile, .instanceIDToFileAndPathID = &ToFile});
    TestThing* source = Make<TestThing>();
    source->m_Other = PPtr<TestThing>::FromInstanceID(7);
    // The same flag goes to the write here and to the read below, so the stored pair is made by
    // ToFile and resolved by FromFile.
    const std::vector<UInt8> bytes = WriteObject(*source, kReadWriteFromSerializedFile);
    // The reference follows count, scale and the empty label: m_FileID 1, m_PathID 7000.
    EXPECT_EQ(SerializationTest::ValueAt<SInt32>(bytes, 12), 1);
    EXPECT_EQ(SerializationTest::ValueAt<SInt64>(bytes, 16), 7000);

    TestThing* copy = Make<TestThing>();
    ReadObject<BinaryReadTransfer>(*copy, bytes, kReadWriteFromSerializedFile);
    EXPECT_EQ(copy->m_Other.GetInstanceID(), 7);
    DeleteObject(source);
    DeleteObject(copy);
}

// No writer for the other byte order is used: the test writes normally, reverses the stored
// scalars by hand and reads the result with the swapping transfer.
TEST_F(ObjectTransfer, SwappedReadReversesEveryStoredValue)
{
    TestThing* source = Make<TestThing>();
    // Four different bytes, so a value left unswapped cannot pass for the right one.
    source->m_Count = 0x01020304;
    source->m_Scale = -1.5f;
    source->m_Label = "abc";
    source->m_Other = PPtr<TestThing>::FromInstanceID(-12);
    source->m_Values = {0x0A0B0C0D, 5};
    std::vector<UInt8> bytes = WriteObject(*source);
    // 4 + 4 for the numbers, 8 for the label, 12 for the reference, and 4 + 2 * 4 for the vector.
    // The offsets below hold only for this size.
    ASSERT_EQ(bytes.size(), size_t(40));
    // The other byte order: reverse each scalar in place (the characters stay).
    const std::pair<size_t, size_t> scalars[] = {{0, 4}, {4, 4}, {8, 4}, {16, 4}, {20, 8}, {28, 4}, {32, 4}, {36, 4}};
    // Each pair is an offset and a width. Bytes 12 to 15 are left out, being the characters and
    // their padding, and the path ID at 20 is reversed as one 8-byte value, not as two halves.
    for (const auto& scalar : scalars)
        std::reverse(bytes.begin() + ptrdiff_t(scalar.first), bytes.begin() + ptrdiff_t(scalar.first + scalar.second));

    TestThing* copy = Make<TestThing>();
    EXPECT_EQ(ReadObject<SwappedBinaryReadTransfer>(*copy, bytes, kSwapEndianess), 40);
    EXPECT_EQ(copy->m_Count, 0x01020304);
    EXPECT_EQ(copy->m_Scale, -1.5f);
    EXPECT_EQ(copy->m_Label, "abc");
    EXPECT_EQ(copy->m_Other.GetInstanceID(), -12);
    EXPECT_EQ(copy->m_Values, (std::vector<SInt32>{0x0A0B0C0D, 5}));
    DeleteObject(source);
    DeleteObject(copy);
}

TEST_F(ObjectTransfer, CheckedReadOfAnOlderLayoutKeepsDefaultsOfNewFields)
{
    // Data and layout written by the base class; read into the derived class, which has two fields more.
    TestThing* old = Make<TestThing>();
    old->m_Count = 12;
    old->m_Label = "older";
    old->m_Values = {9};
    // Bytes and tree come from the same object, since the checked read finds its way through the
    // bytes by the stored tree.
    const std::vector<UInt8> bytes = WriteObject(*old);
    TypeTree stored;
    GenerateTypeTreeForObject(*old, stored, kTypeTreeForComparison);

    TestDerivedThing* current = Make<TestDerivedThing>();
    // Set before the read to values the data does not contain. A field absent from the stored tree
    // must not be written, so 1 and 99 have to survive; a read that cleared such fields would
    // leave 0.
    current->m_Enabled = 1;
    current->m_Big = 99;
    ReadObjectChecked(*current, bytes, stored);
    EXPECT_EQ(current->m_Count, 12);
    EXPECT_EQ(current->m_Label, "older");
    EXPECT_EQ(current->m_Values, (std::vector<SInt32>{9}));
    EXPECT_EQ(current->m_Enabled, 1);
    EXPECT_EQ(current->m_Big, 99);
    DeleteObject(old);
    DeleteObject(current);
}

namespace {
// A class that keeps every one of Object's own operations, transfers included.
class BareObject : public Object {
public:
    // Public, so that a test can make one on the stack without the registry or the factory.
    BareObject() : Object(kMemBaseObject, kCreateObjectDefault) {}
};
}  // namespace

TEST_F(ObjectTransfer, RemapVisitsReferencesWithTheirFlagsAndWritesBack)
{
    TestDerivedThing* thing = Make<TestDerivedThing>();
    Fill(*thing, -40);
    // The shift makes the written-back ID predictable: -40 becomes -1040.
    SerializationTest::RecordingIDFunctor functor([](SInt32 id) { return id - 1000; });
    PPtrRemapTransfer transfer(kSerializeForCopy, true);
    transfer.SetGenerateIDFunctor(&functor);
    // Called through the base type, so virtual dispatch has to find the walk of TestDerivedThing.
    // Its single visit is m_Other, the one reference among the seven fields.
    Object& object = *thing;
    object.VirtualRedirectTransfer(transfer);
    ASSERT_EQ(functor.visits.size(), 1u);
    EXPECT_EQ(functor.visits[0].first, -40);
    EXPECT_EQ(functor.visits[0].second, UInt32(kStrongPPtrMetaFlag));
    EXPECT_EQ(thing->m_Other.GetInstanceID(), -1040);
    DeleteObject(thing);

    // Object's own part of every walk has no fields.
    BareObject bare;
    // Empty output also shows that the binary write puts nothing of its own around the walk,
    // neither a header nor a "Base" entry.
    EXPECT_TRUE(WriteObject(bare).empty());
    SerializationTest::RecordingIDFunctor none;
    PPtrRemapTransfer remap(0, false);
    remap.SetGenerateIDFunctor(&none);
    bare.VirtualRedirectTransfer(remap);
    EXPECT_TRUE(none.visits.empty());
}

}  // namespace ObjectTransferTestsFile

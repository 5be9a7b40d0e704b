// The checked read: data of an older layout read field by field through its stored type tree.
#include "Runtime/Serialization/FieldRenameRegistry.h"
#include "Runtime/Serialization/SerializedBitField.h"
#include "Runtime/Serialization/TestSupport/SerializationTestSupport.h"
#include "Runtime/Serialization/TypeConverter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace SerializationTest;

namespace {
class CheckedRead : public testing::Test {
protected:
    void SetUp() override { RegisterBasicTypeConverters(); }
    void TearDown() override
    {
        ClearTypeConverters();
        FieldRenameRegistry::Get().Clear();
    }
};

struct OldKeyframe {
    std::string label;  // now after "time" and "value"
    float time = 0;
    SInt32 weight = 0;  // now SInt16
    static const char* GetTypeString() { return "Keyframe"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(label, "label");
        transfer.Transfer(time, "time");
        transfer.Transfer(weight, "weight");
    }
};

// What an older build of Widget stored: other order, a former name, other types, a field since removed,
// and none of the fields added later.
struct OldWidget {
    std::vector<SInt32> m_Weights = {1, -2, 16777217};
    UInt8 m_Tiny = 200;
    SInt32 m_HideFlags = 0x77;
    std::string m_Title = "old name";
    UInt64 m_Enabled = 2;
    SInt32 m_Layer = 300;
    float m_Mask = 5.5f;
    SInt32 m_Obsolete = 99;
    std::vector<std::string> m_Tags = {"x", "yy", "zzz"};
    std::vector<OldKeyframe> m_Keys;
    float m_Precise = 0.375f;
    static const char* GetTypeString() { return "Widget"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.DeclareVersion(2);
        transfer.Transfer(m_Weights, "m_Weights");
        transfer.Transfer(m_Tiny, "m_Tiny");
        transfer.AlignTo4();
        transfer.Transfer(m_HideFlags, "m_HideFlags");
        transfer.Transfer(m_Title, "m_Title");
        transfer.Transfer(m_Enabled, "m_Enabled");
        transfer.Transfer(m_Layer, "m_Layer");
        transfer.Transfer(m_Mask, "m_Mask");
        transfer.Transfer(m_Obsolete, "m_Obsolete");
        transfer.Transfer(m_Tags, "m_Tags");
        transfer.Transfer(m_Keys, "m_Keys");
        transfer.Transfer(m_Precise, "m_Precise");
    }
};

OldWidget MakeOldWidget()
{
    OldWidget old;
    old.m_Keys = {{"first", 1.f, 70000}, {"", 2.f, -1}, {"third label", 3.f, 12}};
    return old;
}

void ExpectConvertedFromOld(const Widget& read)
{
    EXPECT_EQ("old name", read.m_Name);  // renamed
    EXPECT_EQ(0x77, read.m_HideFlags);   // reordered
    EXPECT_EQ(-56, read.m_Tiny);         // UInt8 200 as SInt8
    EXPECT_TRUE(read.m_Enabled);         // UInt64 2 as bool
    EXPECT_EQ(44, read.m_Layer);         // int 300 truncated to UInt8
    EXPECT_EQ(0xABCD, read.m_Mask);      // float to UInt16: no converter, keeps its value
    EXPECT_EQ(0.375, read.m_Precise);    // float to double
    // int elements converted one by one into float elements (rounded to nearest).
    EXPECT_EQ((std::vector<float>{1.f, -2.f, 16777216.f}), read.m_Weights);
    EXPECT_EQ((std::vector<std::string>{"x", "yy", "zzz"}), read.m_Tags);
    ASSERT_EQ(3u, read.m_Keys.size());
    const char* labels[] = {"first", "", "third label"};
    const SInt16 weights[] = {SInt16(70000 & 0xFFFF), -1, 12};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(labels[i], read.m_Keys[i].label);
        EXPECT_EQ(float(i + 1), read.m_Keys[i].time);
        EXPECT_EQ(weights[i], read.m_Keys[i].weight);
        EXPECT_EQ(Vector3(), read.m_Keys[i].value);  // absent from the old layout: the resize's default
    }
    // Fields the old layout lacks keep what the object held before the read.
    EXPECT_EQ(-7, read.m_Big);
    EXPECT_EQ((std::vector<Vector3>{{1.f, 1.f, 1.f}}), read.m_Points);
    EXPECT_EQ(31, read.m_Texture.m_InstanceID);
    EXPECT_EQ(Rect({1.f, 2.f, 3.f, 4.f}), read.m_Rect);
}

Widget MakeDefaults()
{
    Widget w;
    w.m_Mask = 0xABCD;
    w.m_Big = -7;
    w.m_Points = {{1.f, 1.f, 1.f}};
    w.m_Texture.m_InstanceID = 31;
    w.m_Rect = {1.f, 2.f, 3.f, 4.f};
    w.m_Tags.assign(5, "stale");
    return w;
}
}  // namespace

TEST_F(CheckedRead, ReordersRenamesConvertsAndKeepsMissingFields)
{
    RegisterFieldRename("Widget", "m_Title", "m_Name");
    OldWidget old = MakeOldWidget();
    std::vector<UInt8> bytes = WriteToBytes(old, "Widget");
    TypeTree stored;
    GenerateTypeTree(old, "Widget", stored);
    std::vector<UInt8> swapped = bytes;
    SwapBytesByTypeTree(stored, swapped);

    for (bool swap : {false, true}) {
        SCOPED_TRACE(swap);
        Widget read = MakeDefaults();
        LogCapture log;
        ReadChecked(read, "Widget", swap ? swapped : bytes, stored, swap ? UInt32(kSwapEndianess) : 0u);
        EXPECT_EQ("", log.Stop());
        ExpectConvertedFromOld(read);
    }
}

TEST_F(CheckedRead, WithoutTheRenameTheOldFieldIsAbsent)
{
    OldWidget old = MakeOldWidget();
    std::vector<UInt8> bytes = WriteToBytes(old, "Widget");
    TypeTree stored;
    GenerateTypeTree(old, "Widget", stored);
    Widget read = MakeDefaults();
    read.m_Name = "kept";
    ReadChecked(read, "Widget", bytes, stored);
    EXPECT_EQ("kept", read.m_Name);
    EXPECT_EQ(0x77, read.m_HideFlags);
}

namespace {
template <class Stored>
struct OneField {
    Stored value{};
    static const char* GetTypeString() { return "OneField"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(value, "value");
    }
};

template <class Stored, class Wanted>
Wanted Convert(Stored storedValue, Wanted initial, bool swap = false)
{
    OneField<Stored> stored;
    stored.value = storedValue;
    std::vector<UInt8> bytes = WriteToBytes(stored, "OneField");
    TypeTree tree;
    GenerateTypeTree(stored, "OneField", tree);
    if (swap)
        SwapBytesByTypeTree(tree, bytes);
    OneField<Wanted> wanted;
    wanted.value = initial;
    ReadChecked(wanted, "OneField", bytes, tree, swap ? UInt32(kSwapEndianess) : 0u);
    return wanted.value;
}
}  // namespace

TEST_F(CheckedRead, BasicConvertersFollowTheNumericRules)
{
    EXPECT_EQ(75u, TypeConverterRegistry::Get().GetCount());
    for (bool swap : {false, true}) {
        SCOPED_TRACE(swap);
        EXPECT_EQ(SInt8(-56), (Convert<UInt8, SInt8>(200, 0, swap)));
        EXPECT_EQ(true, (Convert<UInt64, bool>(2, false, swap)));
        EXPECT_EQ(false, (Convert<SInt32, bool>(0, true, swap)));
        EXPECT_EQ(SInt64(-3), (Convert<SInt16, SInt64>(-3, 0, swap)));          // sign extension
        EXPECT_EQ(UInt64(0xFFFD), (Convert<UInt16, UInt64>(0xFFFD, 0, swap)));  // zero extension
        EXPECT_EQ(UInt32(0xFFFFFFFF), (Convert<SInt8, UInt32>(-1, 0, swap)));
        EXPECT_EQ(SInt32(0x89ABCDEF), (Convert<UInt64, SInt32>(0x0123456789ABCDEFull, 0, swap)));  // low bits
        EXPECT_EQ(UInt16(1), (Convert<bool, UInt16>(true, 0, swap)));
        EXPECT_EQ(16777216.f, (Convert<SInt32, float>(16777217, 0.f, swap)));  // nearest float
        EXPECT_EQ(0.1f, (Convert<double, float>(0.1, 0.f, swap)));
        EXPECT_EQ(double(0.1f), (Convert<float, double>(0.1f, 0.0, swap)));
        // No converter: the member keeps its value.
        EXPECT_EQ(SInt32(5), (Convert<float, SInt32>(2.5f, 5, swap)));
        EXPECT_EQ(SInt32(6), (Convert<SInt64, SInt32>(9, 6, swap)));
        EXPECT_EQ(float(4), (Convert<UInt16, float>(9, 4.f, swap)));
    }
    ClearTypeConverters();
    EXPECT_EQ(0u, TypeConverterRegistry::Get().GetCount());
    EXPECT_EQ(SInt8(1), (Convert<UInt8, SInt8>(200, 1)));
}

namespace {
bool ConvertToFortyTwo(void* data, CheckedReadTransfer&)
{
    *static_cast<SInt32*>(data) = 42;
    return true;
}
}  // namespace

TEST_F(CheckedRead, LaterRegistrationOfAPairReplacesTheConverter)
{
    RegisterTypeConverter("float", "int", ConvertToFortyTwo);
    EXPECT_EQ(SInt32(42), (Convert<float, SInt32>(2.5f, 5)));
    RegisterTypeConverter("float", "int", nullptr);
    EXPECT_EQ(SInt32(5), (Convert<float, SInt32>(2.5f, 5)));
}

namespace {
struct BothNames {
    SInt32 m_Old = 1, m_New = 2, m_Later = 3;
    static const char* GetTypeString() { return "Renamed"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Old, "m_Old");
        transfer.Transfer(m_New, "m_New");
        transfer.Transfer(m_Later, "m_Later");
    }
};

// Reads m_Later before m_New, so that m_New is found by the slow search.
struct ReadsNewLast {
    SInt32 m_New = 0, m_Later = 0;
    static const char* GetTypeString() { return "Renamed"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Later, "m_Later");
        transfer.Transfer(m_New, "m_New");
    }
};
}  // namespace

TEST_F(CheckedRead, SlowSearchTakesWhicheverNameComesFirstInStoredOrder)
{
    RegisterFieldRename("Renamed", "m_Old", "m_New");
    BothNames stored;
    std::vector<UInt8> bytes = WriteToBytes(stored, "Renamed");
    TypeTree tree;
    GenerateTypeTree(stored, "Renamed", tree);
    ReadsNewLast read;
    ReadChecked(read, "Renamed", bytes, tree);
    EXPECT_EQ(3, read.m_Later);
    EXPECT_EQ(1, read.m_New);
}

namespace {
struct Versioned {
    SInt32 value = 0;
    bool atMost2 = false, isDeclared = false, is1 = false;
    static const char* GetTypeString() { return "Versioned"; }
    SInt32 version = 1;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.DeclareVersion(version);
        if constexpr (std::is_same_v<TransferFunction, CheckedReadTransfer>) {
            atMost2 = transfer.StoredVersionAtMost(2);
            isDeclared = transfer.StoredVersionIsDeclared();
            is1 = transfer.StoredVersionIs(1);
        }
        transfer.Transfer(value, "value");
    }
};
}  // namespace

TEST_F(CheckedRead, StoredVersionQueriesCompareWithTheDeclaredVersion)
{
    struct Case {
        SInt32 stored;
        bool atMost2, declared, is1;
    };
    const Case kCases[] = {{1, true, false, true}, {2, true, false, false}, {3, false, true, false}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.stored);
        Versioned old;
        old.version = c.stored;
        std::vector<UInt8> bytes = WriteToBytes(old, "Versioned");
        TypeTree tree;
        GenerateTypeTree(old, "Versioned", tree);
        Versioned read;
        read.version = 3;
        ReadChecked(read, "Versioned", bytes, tree);
        EXPECT_EQ(c.atMost2, read.atMost2);
        EXPECT_EQ(c.declared, read.isDeclared);
        EXPECT_EQ(c.is1, read.is1);
    }
}

TEST_F(CheckedRead, AStoredRootOfAnotherNameIsLoggedAndReadAnyway)
{
    OneField<SInt32> stored;
    stored.value = 17;
    std::vector<UInt8> bytes = WriteToBytes(stored, "OneField");
    TypeTree tree;
    GenerateTypeTree(stored, "OneField", tree);
    tree.SetFieldName(tree.Root(), "Root");
    OneField<SInt32> read;
    LogCapture log;
    ReadChecked(read, "OneField", bytes, tree);
    EXPECT_EQ(1, LogCapture::CountOccurrences(log.Stop(), "name != m_OldBaseType.Name ()"));
    EXPECT_EQ(17, read.value);
}

namespace {
struct PointsOnly {
    std::vector<Vector3> m_Points;
    static const char* GetTypeString() { return "Points"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Points, "m_Points");
    }
};

struct DoublePoint {
    double x = 0, y = 0, z = 0;
    static const char* GetTypeString() { return "Vector3f"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
    }
};

struct DoublePoints {
    std::vector<DoublePoint> m_Points;
    static const char* GetTypeString() { return "Points"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Points, "m_Points");
    }
};
}  // namespace

TEST_F(CheckedRead, FixedSizeElementsAreReadDirectlyAndOthersOneByOne)
{
    PointsOnly stored;
    for (int i = 0; i < 50; ++i)
        stored.m_Points.push_back({float(i), float(-i), float(i) * 0.5f});
    const auto [bytes, tree, swapped] = WriteInBothOrders(stored, "Points");
    // The same fields under another element type name: still fixed-size, but not today's layout.
    TypeTree renamedElement = tree;
    renamedElement.SetTypeName(renamedElement.Root().FindByPath("m_Points.Array.data"), "Point3");

    for (bool swap : {false, true}) {
        SCOPED_TRACE(swap);
        const std::vector<UInt8>& data = swap ? swapped : bytes;
        const UInt32 flags = swap ? UInt32(kSwapEndianess) : 0u;
        // Same element layout: direct positions (the data spans several 256-byte blocks).
        PointsOnly same, renamed;
        EXPECT_EQ(SInt64(data.size()), ReadChecked(same, "Points", data, tree, flags));
        EXPECT_EQ(stored.m_Points, same.m_Points);
        ReadChecked(renamed, "Points", data, renamedElement, flags);
        EXPECT_EQ(stored.m_Points, renamed.m_Points);

        // Wider element members: each element walked by name, each member converted.
        DoublePoints wider;
        ReadChecked(wider, "Points", data, tree, flags);
        ASSERT_EQ(50u, wider.m_Points.size());
        EXPECT_EQ(49.0, wider.m_Points[49].x);
        EXPECT_EQ(-49.0, wider.m_Points[49].y);
        EXPECT_EQ(24.5, wider.m_Points[49].z);
    }
}

namespace {
// A layer mask as some version of "BitField" stored it.
struct StoredMask {
    SInt32 version = 2;
    UInt32 bits = 0;
    static const char* GetTypeString() { return "BitField"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.DeclareVersion(version);
        transfer.Transfer(bits, "m_Bits");
    }
};
}  // namespace

TEST_F(CheckedRead, AVersionOneLayerMaskWithBitFiveGainsTheUpperLayers)
{
    struct Case {
        SInt32 version;
        UInt32 stored;
        UInt32 read;
    };
    const Case kCases[] = {
        {1, 0x21u, 0xFFFF0021u},
        {1, 0x1Fu, 0x1Fu},
        {2, 0x21u, 0x21u},
    };
    for (const Case& c : kCases) {
        for (bool swapped : {false, true}) {
            SCOPED_TRACE(testing::Message() << "version " << c.version << (swapped ? " swapped" : ""));
            StoredMask stored{c.version, c.stored};
            TypeTree tree;
            DeclareStoredTypeTree(stored, "BitField", tree);
            std::vector<UInt8> bytes = WriteToBytes(stored, "BitField");
            if (swapped)
                SwapBytesByTypeTree(tree, bytes);
            SerializedBitField mask;
            mask.m_Bits = 0;
            ReadChecked(mask, "BitField", bytes, tree, swapped ? UInt32(kSwapEndianess) : 0u);
            EXPECT_EQ(mask.m_Bits, c.read);
        }
    }
}

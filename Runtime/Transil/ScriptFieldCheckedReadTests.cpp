#include "Runtime/Transil/TestSupport/ScriptFieldReadTestSupport.h"

#include "Runtime/Objects/ScriptingBackendApi.h"
#include "Runtime/Serialization/BinaryReadTransfer.h"
#include "Runtime/Serialization/CacheReader.h"
#include "Runtime/Serialization/CheckedReadTransfer.h"
#include "Runtime/Serialization/FieldRenameRegistry.h"
#include "Runtime/Serialization/SwapBytesByTypeTree.h"
#include "Runtime/Serialization/SwappedBinaryReadTransfer.h"
#include "Runtime/Serialization/TestSupport/SerializationTestSupport.h"
#include "Runtime/Serialization/TransferFlags.h"
#include "Runtime/Transil/ScriptFieldCommands.h"
#include "TestSupport/LogCapture.h"

#include <algorithm>
#include <cstring>

namespace FieldReadTest {
namespace ScriptFieldCheckedReadTestsFile {
namespace {

// Any record written natively with its type tree: the stored form of layouts no script class has today.
template <class T>
void WriteNative(T& value, std::vector<UInt8>& bytes, TypeTree& tree)
{
    bytes = SerializationTest::WriteToBytes(value, T::GetTypeString());
    SerializationTest::GenerateTypeTree(value, T::GetTypeString(), tree);
}

using CheckedReadTest = ScriptFieldReadTest;

// Every engine class as a field and as an array, read by name against the tree the class declares, in
// either byte order.
TEST_F(CheckedReadTest, EngineClassFieldsAndArraysReadBackByName)
{
    EngineClasses* written = MakeEngineClasses(0x2468);
    const std::vector<UInt8> bytes = Write(written);
    TypeTree tree;
    DeclareTree(written, tree, "EngineClasses");
    std::vector<UInt8> swapped = bytes;
    ASSERT_TRUE(SwapBytesByTypeTree(tree, swapped));
    for (bool isSwapped : {false, true}) {
        SCOPED_TRACE(isSwapped ? "the other byte order" : "this byte order");
        EngineClasses* read = Transil::New<EngineClasses>();
        ReadChecked(read, isSwapped ? swapped : bytes, tree, "EngineClasses", isSwapped ? UInt32(kSwapEndianess) : 0u);
        ExpectEngineClassesEqual(written, read);
        EXPECT_EQ(read->m_Style->m_AfterDeserializeCalls, 1);
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ((*read->m_Styles)[i]->m_AfterDeserializeCalls, 1);
        EXPECT_EQ(Write(read), bytes);
    }
}

TEST_F(CheckedReadTest, TheSameClassReadsBackInEitherByteOrder)
{
    ThingWrapper* target = MakeThing<ThingWrapper>();
    Sample* written = MakeSample(target);
    const std::vector<UInt8> bytes = Write(written);
    TypeTree tree;
    DeclareTree(written, tree, "Sample");
    {
        SCOPED_TRACE("this byte order");
        Sample* read = Transil::New<Sample>();
        ReadChecked(read, bytes, tree, "Sample");
        ExpectSamplesEqual(written, read);
    }
    {
        SCOPED_TRACE("the other byte order");
        std::vector<UInt8> swapped = bytes;
        ASSERT_TRUE(SwapBytesByTypeTree(tree, swapped));
        // A four-byte colour is bytes in either order.
        const UInt8 reversedTint[] = {0x44, 0x33, 0x22, 0x11};
        auto tint = std::search(swapped.begin(), swapped.end(), std::begin(reversedTint), std::end(reversedTint));
        ASSERT_NE(tint, swapped.end());
        std::reverse(tint, tint + 4);
        Sample* read = Transil::New<Sample>();
        ReadChecked(read, swapped, tree, "Sample", kSwapEndianess);
        ExpectSamplesEqual(written, read);
        EXPECT_EQ(read->m_Tint.r, 0x11);
    }
}

// A stored bool byte that is neither 0 nor 1 reads as true: the field is a bool.
TEST_F(CheckedReadTest, AStoredBoolByteReadsAsTrue)
{
    Sample* written = MakeSample(nullptr);
    std::vector<UInt8> bytes = Write(written);
    TypeTree tree;
    DeclareTree(written, tree, "Sample");
    bytes[0] = 46;  // m_Flag
    Sample* read = Transil::New<Sample>();
    ReadChecked(read, bytes, tree, "Sample");
    EXPECT_EQ(*reinterpret_cast<UInt8*>(&read->m_Flag), 1);
    EXPECT_EQ(read->m_Count, written->m_Count);
}

TEST_F(CheckedReadTest, AChangedClassReadsWhatItStillHasByName)
{
    Sample* written = MakeSample(nullptr);
    const std::vector<UInt8> bytes = Write(written);
    TypeTree tree;
    DeclareTree(written, tree, "Sample");
    RegisterFieldRename("SampleV2", "m_Name", "m_Title");

    SampleV2* read = Transil::New<SampleV2>();
    read->m_Ratio = 5;
    read->m_Added = 77;  // what its initializer gave
    Transil::Array<Item*>* fiveItems = Transil::Array<Item*>::New(5);
    Item* oldItem = Transil::New<Item>();
    (*fiveItems)[0] = oldItem;
    read->m_Items = fiveItems;
    ReadChecked(read, bytes, tree, "SampleV2");

    EXPECT_EQ(read->m_Count, -123456.0f);             // "int" to "float"
    EXPECT_EQ(read->m_Ratio, 5);                      // no converter from "float" to "int": kept
    EXPECT_EQ(Text(read->m_Title), "name \xC3\xA9");  // its former name
    ASSERT_NE(read->m_Small, nullptr);                // stored as another type: the empty string
    EXPECT_EQ(Text(read->m_Small), "");
    EXPECT_EQ(read->m_Added, 77);        // absent: kept
    ASSERT_NE(read->m_Values, nullptr);  // an "int" array into floats, element by element
    ASSERT_EQ(read->m_Values->Length(), 3);
    EXPECT_EQ((*read->m_Values)[2], 3002.0f);
    EXPECT_EQ(read->m_Position.y, -2.5f);
    // Another count: a new array whose elements are new objects, each read by name.
    ASSERT_NE(read->m_Items, fiveItems);
    ASSERT_EQ(read->m_Items->Length(), 2);
    EXPECT_NE((*read->m_Items)[0], oldItem);
    EXPECT_EQ((*read->m_Items)[1]->m_Value, 51);
    EXPECT_EQ(Text((*read->m_Items)[1]->m_Label), "one");
}

// A field renamed in code reads the data stored under a former name, whatever its kind and however deep it
// sits; a name that is stored under the field's own name is read from there, and the former names are tried
// in the order they were given.
TEST_F(CheckedReadTest, ARenamedFieldReadsTheDataStoredUnderItsFormerName)
{
    ThingWrapper* target = MakeThing<ThingWrapper>();
    Sample* written = MakeSample(target);
    const std::vector<UInt8> bytes = Write(written);
    TypeTree tree;
    DeclareTree(written, tree, "Sample");

    SampleRenamed* read = Transil::New<SampleRenamed>();
    read->m_Unrelated = 9;
    ReadChecked(read, bytes, tree, "SampleRenamed");

    EXPECT_EQ(read->m_Number, -123456);
    EXPECT_EQ(read->m_Precise, 3.25e100);  // not m_Big's value converted
    EXPECT_EQ(read->m_Scale, 0.75f);       // through its second former name
    EXPECT_EQ(Text(read->m_Title), "name \xC3\xA9");
    EXPECT_EQ(read->m_Where.y, -2.5f);
    EXPECT_EQ(read->m_Nested.a, 9.5f);
    EXPECT_EQ(read->m_Nested.b, -7);
    ASSERT_NE(read->m_Numbers, nullptr);
    ASSERT_EQ(read->m_Numbers->Length(), 3);
    EXPECT_EQ((*read->m_Numbers)[2], 3002);
    ASSERT_NE(read->m_Labels, nullptr);
    ASSERT_EQ(read->m_Labels->Length(), 2);
    EXPECT_EQ(Text((*read->m_Labels)[0]), "first");
    EXPECT_EQ(read->m_Ref, target);
    ASSERT_NE(read->m_Refs, nullptr);
    ASSERT_EQ(read->m_Refs->Length(), 2);
    EXPECT_EQ((*read->m_Refs)[1], target);
    ASSERT_NE(read->m_Things, nullptr);
    ASSERT_EQ(read->m_Things->Length(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE((*read->m_Things)[i], nullptr);
        EXPECT_EQ((*read->m_Things)[i]->m_Amount, 50 + i);
        EXPECT_EQ(Text((*read->m_Things)[i]->m_Text), i == 0 ? "zero" : "one");
    }
    EXPECT_EQ(read->m_Unrelated, 9);  // neither name stored: kept
}

TEST_F(CheckedReadTest, AnAbsentFieldKeepsItsValueAndAStoredEmptyArrayReplacesNull)
{
    Sample* written = MakeSample(nullptr);
    written->m_Values = Transil::Array<int32_t>::New(0);
    const std::vector<UInt8> bytes = Write(written);
    TypeTree tree;
    DeclareTree(written, tree, "Sample");

    SampleV2* read = Transil::New<SampleV2>();
    Transil::String* keptTitle = Transil::String::New("kept");
    read->m_Title = keptTitle;  // no rename registered: m_Title is absent
    read->m_Values = nullptr;
    ReadChecked(read, bytes, tree, "SampleV2");
    EXPECT_EQ(read->m_Title, keptTitle);
    ASSERT_NE(read->m_Values, nullptr);
    EXPECT_EQ(read->m_Values->Length(), 0);
}

// Value types stored in older layouts: bounds without an extent, a version-1 layer mask, a colour without
// its "rgba".
struct OldBoundsCenterOnly {
    SerializationTest::Vector3 m_Center{7, 8, 9};
    static const char* GetTypeString() { return "AABB"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Center, "m_Center");
    }
};
struct OldMask {
    UInt32 m_Bits = 0x20;
    static const char* GetTypeString() { return "BitField"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.DeclareVersion(1);
        transfer.Transfer(m_Bits, "m_Bits");
    }
};
struct OldColor {
    float unrelated = 1;
    static const char* GetTypeString() { return "ColorRGBA"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(unrelated, "r");
    }
};
// With them: a bool stored as "bool", floats where ints are read now, a name with a zero byte inside.
struct OldValues {
    OldBoundsCenterOnly m_Bounds;
    OldMask m_Mask;
    OldColor m_Tint;
    bool m_Flag = true;
    std::vector<float> m_Values{1.5f, 2.5f};
    std::string m_Name{"ab\0cd", 5};
    static const char* GetTypeString() { return "Sample"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Bounds, "m_Bounds");
        transfer.Transfer(m_Mask, "m_Mask");
        transfer.Transfer(m_Tint, "m_Tint");
        transfer.Transfer(m_Flag, "m_Flag");
        transfer.AlignTo4();
        transfer.Transfer(m_Values, "m_Values");
        transfer.Transfer(m_Name, "m_Name");
    }
};

struct NewMask {
    UInt32 m_Bits = 0x20;
    static const char* GetTypeString() { return "BitField"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.DeclareVersion(2);
        transfer.Transfer(m_Bits, "m_Bits");
    }
};
struct NewValues {
    NewMask m_Mask;
    static const char* GetTypeString() { return "Sample"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Mask, "m_Mask");
    }
};

TEST_F(CheckedReadTest, OldLayoutsReadByNameWithConvertersAndOldMasksWiden)
{
    OldValues old;
    std::vector<UInt8> bytes;
    TypeTree tree;
    WriteNative(old, bytes, tree);

    Sample* read = Transil::New<Sample>();
    read->m_Bounds = {{0, 0, 0}, {4, 5, 6}};
    read->m_Tint = {1, 2, 3, 4};
    ReadChecked(read, bytes, tree, "Sample");
    EXPECT_EQ(read->m_Bounds.center.y, 8.0f);
    EXPECT_EQ(read->m_Bounds.extent.z, 6.0f);  // absent: kept
    EXPECT_EQ(read->m_Mask.m_Mask, 0xFFFF0020u);
    EXPECT_EQ(read->m_Tint.b, 3);  // no "rgba": kept
    EXPECT_TRUE(read->m_Flag);     // "bool" through the converter to "UInt8"
    // No converter from "float" to "int": the array takes the stored count, its elements stay 0.
    ASSERT_NE(read->m_Values, nullptr);
    ASSERT_EQ(read->m_Values->Length(), 2);
    EXPECT_EQ((*read->m_Values)[0], 0);
    EXPECT_EQ((*read->m_Values)[1], 0);
    EXPECT_EQ(Text(read->m_Name), "ab");  // ends before the zero byte

    // The same value under version 2 is taken as it is.
    NewValues current;
    WriteNative(current, bytes, tree);
    ReadChecked(read, bytes, tree, "Sample");
    EXPECT_EQ(read->m_Mask.m_Mask, 0x20u);
}

TEST_F(CheckedReadTest, AClassArrayCountTheDataCannotHoldIsRefused)
{
    Sample* written = MakeSample(nullptr);
    std::vector<UInt8> bytes = Write(written);
    TypeTree tree;
    DeclareTree(written, tree, "Sample");
    // m_Items: the count 2, then the first item's value 50.
    const UInt8 pattern[] = {2, 0, 0, 0, 50, 0, 0, 0};
    auto at = std::search(bytes.begin(), bytes.end(), std::begin(pattern), std::end(pattern));
    ASSERT_NE(at, bytes.end());
    at[0] = 0xFF;
    at[1] = 0xFF;
    at[2] = 0xFF;
    at[3] = 0x7F;

    Sample* read = Transil::New<Sample>();
    ReadChecked(read, bytes, tree, "Sample");
    ASSERT_NE(read->m_Items, nullptr);
    EXPECT_EQ(read->m_Items->Length(), 0);
    EXPECT_EQ(read->m_Count, -123456);  // the fields before it were read
}

// An element of a class that stores nothing takes no bytes, yet each is counted as one against the bytes
// left: a 4-byte count cannot make millions of objects out of no data, in either binary read or the checked
// one, and a count the bytes after it do cover still reads.
TEST_F(CheckedReadTest, AClassArrayOfElementsThatStoreNothingIsBoundedByTheBytesLeft)
{
    Empties* written = Transil::New<Empties>();
    written->m_Empties = Transil::Array<Empty*>::New(2);
    written->m_After = 77;
    ASSERT_EQ(Write(written).size(), 8u);  // the count 2, no element bytes, then m_After
    TypeTree tree;
    DeclareTree(written, tree, "Empties");

    const ScriptImageQuery isTestImage = [](ScriptingImagePtr image) {
        return image == ScriptingClassGetImage(ClassOf<Empties>());
    };
    enum class Kind { kNative, kSwapped, kChecked };
    struct Case {
        const char* what;
        SInt32 count;
        bool refused;
    };
    const Case cases[] = {
        {"fewer than the bytes left", 2, false},   {"as many as the bytes left", 4, false},
        {"one more than the bytes left", 5, true}, {"millions", 5000000, true},
        {"the largest count", 0x7FFFFFFF, true},
    };
    for (Kind kind : {Kind::kNative, Kind::kSwapped, Kind::kChecked}) {
        SCOPED_TRACE(kind == Kind::kNative ? "native" : kind == Kind::kSwapped ? "swapped" : "checked");
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            // The stored form by hand: the count, then m_After, in the read's byte order.
            UInt32 words[2] = {UInt32(c.count), 77};
            if (kind == Kind::kSwapped)
                for (UInt32& word : words)
                    word = (word >> 24) | ((word >> 8) & 0xFF00u) | ((word << 8) & 0xFF0000u) | (word << 24);
            std::vector<UInt8> bytes(8);
            std::memcpy(bytes.data(), words, 8);

            Empties* read = Transil::New<Empties>();
            LogCapture log;
            MemoryCacheReader reader(bytes);
            bool outOfBounds = false;
            if (kind == Kind::kNative) {
                BinaryReadTransfer transfer(0);
                transfer.GetCache().Attach(reader, 0, SInt64(bytes.size()));
                TransferScriptInstance(transfer, read, ClassOf<Empties>(), nullptr, m_Common, isTestImage);
                outOfBounds = transfer.GetCache().IsOutOfBounds();
            } else if (kind == Kind::kSwapped) {
                SwappedBinaryReadTransfer transfer(0);
                transfer.GetCache().Attach(reader, 0, SInt64(bytes.size()));
                TransferScriptInstance(transfer, read, ClassOf<Empties>(), nullptr, m_Common, isTestImage);
                outOfBounds = transfer.GetCache().IsOutOfBounds();
            } else {
                CheckedReadTransfer transfer(tree.Root(), 0, SInt64(bytes.size()), 0, kMemDefault);
                transfer.GetCache().Attach(reader, 0, SInt64(bytes.size()));
                ASSERT_NE(transfer.EnterField("Base", "Empties", nullptr, true), CheckedReadTransfer::kFieldAbsent);
                TransferScriptInstance(transfer, read, ClassOf<Empties>(), nullptr, m_Common, isTestImage);
                transfer.LeaveField();
                outOfBounds = transfer.GetCache().IsOutOfBounds();
            }
            const std::string text = log.Stop();
            EXPECT_EQ(outOfBounds, c.refused);
            EXPECT_EQ(text.find("corrupted") != std::string::npos, c.refused) << text;
            ASSERT_NE(read->m_Empties, nullptr);
            if (c.refused) {
                EXPECT_EQ(read->m_Empties->Length(), 0);
            } else {
                EXPECT_EQ(read->m_Empties->Length(), c.count);
                EXPECT_EQ(read->m_After, 77);
            }
        }
    }
}

struct NativeStyles {
    GUIStyle m_Style;
    std::vector<GUIStyle> m_Styles;
    static const char* GetTypeString() { return "StyleHolder"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Style, "m_Style");
        transfer.Transfer(m_Styles, "m_Styles");
    }
};

// A style written before "m_RichText" existed.
struct OldStyle {
    std::string m_Name = "old";
    static const char* GetTypeString() { return "GUIStyle"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Name, "m_Name");
    }
};
struct OldStyles {
    OldStyle m_Style;
    static const char* GetTypeString() { return "StyleHolder"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Style, "m_Style");
    }
};

TEST_F(CheckedReadTest, StylesStartFromTheDefaultStyleAndRunTheirHookOnce)
{
    NativeStyles native;
    native.m_Style.m_Name = "label";
    native.m_Style.m_Margin = RectOffset{4, 3, 2, 1};
    native.m_Styles.resize(3);
    native.m_Styles[2].m_FixedHeight = 20;
    std::vector<UInt8> bytes;
    TypeTree tree;
    WriteNative(native, bytes, tree);

    StyleHolder* holder = Transil::New<StyleHolder>();
    ReadChecked(holder, bytes, tree, "StyleHolder");
    ASSERT_NE(holder->m_Style, nullptr);
    EXPECT_EQ(holder->m_Style->m_Ptr->m_Name, "label");
    EXPECT_EQ(holder->m_Style->m_Ptr->m_Margin, (RectOffset{4, 3, 2, 1}));
    EXPECT_EQ(holder->m_Style->m_AfterDeserializeCalls, 1);
    ASSERT_NE(holder->m_Styles, nullptr);
    ASSERT_EQ(holder->m_Styles->Length(), 3);
    EXPECT_EQ((*holder->m_Styles)[2]->m_Ptr->m_FixedHeight, 20.0f);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ((*holder->m_Styles)[i]->m_AfterDeserializeCalls, 1);
    EXPECT_EQ(holder->m_Offset, nullptr);  // absent: untouched

    // Members the data lacks take the default style's values, whatever the object held.
    OldStyles old;
    WriteNative(old, bytes, tree);
    ScriptGUIStyle* style = holder->m_Style;
    style->m_Ptr->m_RichText = false;
    ReadChecked(holder, bytes, tree, "StyleHolder");
    EXPECT_EQ(holder->m_Style, style);
    EXPECT_EQ(style->m_Ptr->m_Name, "old");
    EXPECT_TRUE(style->m_Ptr->m_RichText);
    EXPECT_EQ(style->m_Ptr->m_Margin, RectOffset{});
    EXPECT_EQ(style->m_AfterDeserializeCalls, 2);
}

}  // namespace
}  // namespace ScriptFieldCheckedReadTestsFile
}  // namespace FieldReadTest

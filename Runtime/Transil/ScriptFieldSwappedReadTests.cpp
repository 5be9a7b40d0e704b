#include "Runtime/Transil/TestSupport/ScriptFieldReadTestSupport.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Objects/ScriptingBackendApi.h"
#include "Runtime/Serialization/BinaryWriteTransfer.h"
#include "Runtime/Serialization/CacheReader.h"
#include "Runtime/Serialization/CacheWriter.h"
#include "Runtime/Serialization/SwapBytesByTypeTree.h"
#include "Runtime/Serialization/SwappedBinaryReadTransfer.h"
#include "Runtime/Serialization/TypeTreeTransfer.h"
#include "Runtime/Transil/ScriptFieldCommands.h"

#include "Platform/Transil/CoreClasses.h"

#include <algorithm>
#include <cstring>

namespace FieldReadTest {
namespace ScriptFieldSwappedReadTestsFile {
namespace {

class SwappedReadTest : public ScriptFieldReadTest {
protected:
    // Written natively, then turned into the other byte order along its type tree. A colour of four bytes
    // is written as bytes in either order, so the swap of its "rgba" word is undone.
    std::vector<UInt8> WriteSwapped(Transil::Object* object, const char* rootType)
    {
        std::vector<UInt8> bytes = Write(object);
        TypeTree tree;
        DeclareTree(object, tree, rootType);
        EXPECT_TRUE(SwapBytesByTypeTree(tree, bytes));
        const UInt8 reversedTint[] = {0x44, 0x33, 0x22, 0x11};
        auto tint = std::search(bytes.begin(), bytes.end(), std::begin(reversedTint), std::end(reversedTint));
        if (tint != bytes.end())
            std::reverse(tint, tint + 4);
        return bytes;
    }
};

TEST_F(SwappedReadTest, DataOfTheOtherByteOrderReadsBackEveryFieldKind)
{
    ThingWrapper* target = MakeThing<ThingWrapper>();
    Sample* written = MakeSample(target);
    const std::vector<UInt8> native = Write(written);
    const std::vector<UInt8> swapped = WriteSwapped(written, "Sample");
    ASSERT_NE(native, swapped);

    Sample* read = Transil::New<Sample>();
    ReadSwapped(read, swapped);
    ExpectSamplesEqual(written, read);
    // Class elements are new objects; the colour's bytes kept their order; the matrix its column-major form.
    EXPECT_NE((*read->m_Items)[0], (*written->m_Items)[0]);
    EXPECT_EQ(read->m_Tint.r, 0x11);
    EXPECT_EQ(read->m_Tint.a, 0x44);
    EXPECT_EQ(read->m_Matrix.m[4], 5.0f);
}

TEST_F(SwappedReadTest, ArraysOfTheStoredCountAreKeptAndOthersReplaced)
{
    Sample* written = MakeSample(nullptr);
    const std::vector<UInt8> swapped = WriteSwapped(written, "Sample");

    Sample* read = Transil::New<Sample>();
    Transil::Array<int32_t>* sameCount = Transil::Array<int32_t>::New(3);
    Transil::Array<Transil::String*>* otherCount = Transil::Array<Transil::String*>::New(5);
    Transil::Array<Item*>* items = Transil::Array<Item*>::New(2);
    Item* keptItem = Transil::New<Item>();
    (*items)[0] = keptItem;
    read->m_Values = sameCount;
    read->m_Tags = otherCount;
    read->m_Items = items;
    ReadSwapped(read, swapped);
    EXPECT_EQ(read->m_Values, sameCount);
    EXPECT_EQ((*read->m_Values)[2], 3002);
    EXPECT_NE(read->m_Tags, otherCount);
    EXPECT_EQ(read->m_Tags->Length(), 2);
    ASSERT_NE((*read->m_Tags)[1], nullptr);  // an empty stored string is an empty script string
    EXPECT_EQ(read->m_Items, items);
    EXPECT_EQ((*read->m_Items)[0], keptItem);
    EXPECT_EQ(keptItem->m_Value, 50);
    // A null reference in the data reads as null; so does one to an object of another class than the field's.
    EXPECT_EQ(read->m_Target, nullptr);
    EXPECT_EQ((*read->m_Targets)[1], nullptr);
}

TEST_F(SwappedReadTest, AReferenceToAnObjectOfAnotherClassReadsAsNull)
{
    OtherWrapper* other = MakeThing<OtherWrapper>();
    Sample* written = MakeSample(reinterpret_cast<ThingWrapper*>(other));  // stored by instance ID
    const std::vector<UInt8> swapped = WriteSwapped(written, "Sample");
    Sample* read = Transil::New<Sample>();
    read->m_Target = MakeThing<ThingWrapper>();
    ReadSwapped(read, swapped);
    EXPECT_EQ(read->m_Target, nullptr);
    EXPECT_EQ((*read->m_Targets)[1], nullptr);
    EXPECT_EQ(read->m_Targets->Length(), 2);
}

TEST_F(SwappedReadTest, StoredBoolBytesReadAsFalseOrTrue)
{
    Sample* written = MakeSample(nullptr);
    std::vector<UInt8> swapped = WriteSwapped(written, "Sample");
    // m_Flag is the first byte; a stored 46 reads as true (the field is a bool).
    swapped[0] = 46;
    Sample* read = Transil::New<Sample>();
    ReadSwapped(read, swapped);
    EXPECT_EQ(*reinterpret_cast<UInt8*>(&read->m_Flag), 1);
    EXPECT_EQ(read->m_Count, -123456);  // after three bytes of padding
}

TEST_F(SwappedReadTest, ACountTheDataCannotHoldIsRefusedBeforeAnythingIsSized)
{
    Sample* written = MakeSample(nullptr);
    written->m_Values = Transil::Array<int32_t>::New(1);
    std::vector<UInt8> swapped = WriteSwapped(written, "Sample");
    // Find the swapped count 1 followed by the swapped value 0 of m_Values and make the count huge.
    const UInt8 pattern[] = {0, 0, 0, 1, 0, 0, 0, 0};
    auto at = std::search(swapped.begin(), swapped.end(), std::begin(pattern), std::end(pattern));
    ASSERT_NE(at, swapped.end());
    at[0] = 0x7F;
    at[1] = 0xFF;
    at[2] = 0xFF;
    at[3] = 0xFF;

    Sample* read = Transil::New<Sample>();
    MemoryCacheReader reader(swapped);
    SwappedBinaryReadTransfer transfer(0);
    transfer.GetCache().Attach(reader, 0, SInt64(swapped.size()));
    TransferScriptInstance(transfer, read, ClassOf<Sample>(), nullptr, m_Common, nullptr);
    ASSERT_NE(read->m_Values, nullptr);
    EXPECT_EQ(read->m_Values->Length(), 0);
    EXPECT_TRUE(transfer.GetCache().IsOutOfBounds());
}

// Every engine class as a field and as an array, written and read back natively and from the other byte
// order: the values, new objects holding the default value for null elements, one hook call per style.
TEST_F(SwappedReadTest, EngineClassFieldsAndArraysRoundTripThroughBothBinaryReads)
{
    EngineClasses* written = MakeEngineClasses(0x2468);
    const std::vector<UInt8> native = Write(written);
    const std::vector<UInt8> swapped = WriteSwapped(written, "EngineClasses");
    ASSERT_NE(native, swapped);
    for (bool isSwapped : {false, true}) {
        SCOPED_TRACE(isSwapped ? "swapped" : "native");
        EngineClasses* read = Transil::New<EngineClasses>();
        ScriptGUIStyle* keptStyle = Transil::New<ScriptGUIStyle>();
        read->m_Style = keptStyle;
        if (isSwapped)
            ReadSwapped(read, swapped);
        else
            ReadNative(read, native);
        ExpectEngineClassesEqual(written, read);
        EXPECT_EQ(read->m_Style, keptStyle);  // a present object is read into
        EXPECT_EQ(keptStyle->m_AfterDeserializeCalls, 1);
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ((*read->m_Styles)[i]->m_AfterDeserializeCalls, 1);
        EXPECT_EQ(Write(read), native);
    }
}

// A style, a style array and an offset as the engine classes store them.
struct NativeStyles {
    GUIStyle m_Style;
    std::vector<GUIStyle> m_Styles;
    RectOffset m_Offset;
    static const char* GetTypeString() { return "StyleHolder"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Style, "m_Style");
        transfer.Transfer(m_Styles, "m_Styles");
        transfer.Transfer(m_Offset, "m_Offset");
    }
};

TEST_F(SwappedReadTest, EngineClassFieldsGoThroughTheirNativeValues)
{
    NativeStyles native;
    native.m_Style.m_Name = "button";
    native.m_Style.m_Font = 0;
    native.m_Style.m_FontSize = 14;
    native.m_Style.m_Hover.textColor = ColorRGBAf(0.5f, 0.25f, 1, 1);
    native.m_Styles.resize(2);
    native.m_Styles[1].m_Padding = RectOffset{1, 2, 3, 4};
    native.m_Offset = RectOffset{-1, 7, 8, 9};
    std::vector<UInt8> bytes;
    {
        MemoryCacheWriter writer(bytes);
        BinaryWriteTransfer transfer(0, -2);
        transfer.GetCache().Attach(writer);
        native.Transfer(transfer);
        ASSERT_TRUE(transfer.GetCache().CompleteWriting());
    }
    TypeTree tree;
    {
        TypeTreeTransfer transfer(tree, 0, &native, sizeof(native));
        transfer.TransferRoot(native, "StyleHolder");
    }
    ASSERT_TRUE(SwapBytesByTypeTree(tree, bytes));

    StyleHolder* holder = Transil::New<StyleHolder>();
    ScriptGUIStyle* keptStyle = Transil::New<ScriptGUIStyle>();
    holder->m_Style = keptStyle;
    ReadSwapped(holder, bytes);
    EXPECT_EQ(holder->m_Style, keptStyle);
    EXPECT_EQ(keptStyle->m_Ptr->m_Name, "button");
    EXPECT_EQ(keptStyle->m_Ptr->m_FontSize, 14);
    EXPECT_EQ(keptStyle->m_Ptr->m_Hover.textColor.g, 0.25f);
    EXPECT_EQ(keptStyle->m_AfterDeserializeCalls, 1);
    ASSERT_NE(holder->m_Styles, nullptr);
    ASSERT_EQ(holder->m_Styles->Length(), 2);
    EXPECT_EQ((*holder->m_Styles)[1]->m_Ptr->m_Padding, (RectOffset{1, 2, 3, 4}));
    EXPECT_EQ((*holder->m_Styles)[0]->m_AfterDeserializeCalls, 1);
    EXPECT_EQ((*holder->m_Styles)[1]->m_AfterDeserializeCalls, 1);
    ASSERT_NE(holder->m_Offset, nullptr);  // a null field gets a new object
    EXPECT_EQ(*holder->m_Offset->m_Ptr, (RectOffset{-1, 7, 8, 9}));
}

}  // namespace
}  // namespace ScriptFieldSwappedReadTestsFile
}  // namespace FieldReadTest

#include "Runtime/Transil/TestSupport/ScriptFieldTestSupport.h"

#include "Runtime/Objects/ScriptingBackendApi.h"
#include "Runtime/Serialization/BinaryReadTransfer.h"
#include "Runtime/Serialization/BinaryWriteTransfer.h"
#include "Runtime/Serialization/CacheReader.h"
#include "Runtime/Serialization/CacheWriter.h"

#include "Platform/Transil/Heap.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace ScriptFieldNativeReadTestsFile {

using namespace FieldTests;

namespace {

class ScriptFieldRoundTrip : public ScriptFieldTest {
protected:
    // Random values for every field: nulls, empty and filled arrays and Lists, references to engine objects
    // and to other scripts.
    void Fill(AllKinds& o, std::mt19937& random)
    {
        auto integer = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
        auto real = [&] { return std::uniform_real_distribution<float>(-1000.0f, 1000.0f)(random); };
        auto bits = [&] { return std::uniform_int_distribution<UInt64>()(random); };
        auto text = [&]() -> String* {
            if (integer(0, 4) == 0)
                return nullptr;
            std::string value;
            for (int i = integer(0, 9); i > 0; --i)
                value += char('a' + integer(0, 25));
            if (integer(0, 3) == 0)
                value += "\xC3\xA9";  // non-ASCII text survives as UTF-8
            return String::New(value.c_str());
        };
        auto engine = [&]() -> EngineObject* {
            return integer(0, 3) == 0 ? nullptr
                                      : static_cast<EngineObject*>(MakeEngineObject()->GetCachedScriptingObject());
        };
        auto item = [&]() -> Item* {
            if (integer(0, 3) == 0)
                return nullptr;
            Item* value = New<Item>();
            value->m_Id = integer(-100000, 100000);
            value->m_Label = text();
            value->m_Ref = engine();
            return value;
        };
        auto length = [&] { return integer(-1, 5); };  // -1: null
        // Engine-class objects with random native values; null now and then.
        auto curve = [&]() -> ScriptCurve* {
            if (integer(0, 3) == 0)
                return nullptr;
            ScriptCurve* value = New<ScriptCurve>();
            std::vector<Keyframe> keys;
            float time = real();
            for (int i = integer(0, 4); i > 0; --i) {
                time += float(integer(1, 9));
                Keyframe key(time, real());
                key.inSlope = real();
                key.outSlope = real();
                keys.push_back(key);
            }
            value->m_Ptr->Assign(keys.data(), keys.data() + keys.size());
            value->m_Ptr->SetPreInfinity(integer(0, 2));
            value->m_Ptr->SetPostInfinity(integer(0, 2));
            return value;
        };
        auto gradient = [&]() -> ScriptGradient* {
            if (integer(0, 3) == 0)
                return nullptr;
            ScriptGradient* value = New<ScriptGradient>();
            ::Gradient& native = *value->m_Ptr;
            for (int i = 0; i < ::Gradient::kMaxKeys; ++i) {
                native.m_Keys[i].SetUInt32(uint32_t(bits()));
                native.m_ColorTimes[i] = uint16_t(integer(0, 65535));
                native.m_AlphaTimes[i] = uint16_t(integer(0, 65535));
            }
            native.m_NumColorKeys = uint8_t(integer(2, 8));
            native.m_NumAlphaKeys = uint8_t(integer(2, 8));
            return value;
        };
        auto offset = [&]() -> ScriptRectOffset* {
            if (integer(0, 3) == 0)
                return nullptr;
            ScriptRectOffset* value = New<ScriptRectOffset>();
            *value->m_Ptr = ::RectOffset{int32_t(bits()), integer(-9, 9), integer(-9, 9), int32_t(bits())};
            return value;
        };
        auto style = [&]() -> ScriptGUIStyle* {
            if (integer(0, 3) == 0)
                return nullptr;
            ScriptGUIStyle* value = New<ScriptGUIStyle>();
            ::GUIStyle& native = *value->m_Ptr;
            for (int i = integer(0, 7); i > 0; --i)
                native.m_Name.push_back(char('a' + integer(0, 25)));
            for (GUIStyleState* state :
                 {&native.m_Normal, &native.m_Hover, &native.m_Active, &native.m_Focused, &native.m_OnNormal,
                  &native.m_OnHover, &native.m_OnActive, &native.m_OnFocused}) {
                state->background = integer(0, 1) != 0 ? int32_t(bits()) : 0;
                state->textColor = ColorRGBAf(real(), real(), real(), real());
            }
            native.m_Border = ::RectOffset{integer(-9, 9), integer(-9, 9), integer(-9, 9), integer(-9, 9)};
            native.m_Overflow = ::RectOffset{integer(-9, 9), 0, 0, integer(-9, 9)};
            native.m_Font = int32_t(bits());
            native.m_FontSize = integer(0, 72);
            native.m_Alignment = integer(0, 8);
            native.m_WordWrap = integer(0, 1) != 0;
            native.m_RichText = integer(0, 1) != 0;
            native.m_ContentOffset = Vector2f(real(), real());
            native.m_FixedHeight = real();
            native.m_StretchHeight = integer(0, 1) != 0;
            return value;
        };
        o.m_Bool = integer(0, 1) != 0;
        o.m_Char = char16_t(integer(0, 0xFFFF));
        o.m_SInt8 = int8_t(integer(-128, 127));
        o.m_UInt8 = uint8_t(integer(0, 255));
        o.m_SInt16 = int16_t(integer(-32768, 32767));
        o.m_UInt16 = uint16_t(integer(0, 65535));
        o.m_SInt32 = int32_t(bits());
        o.m_UInt32 = uint32_t(bits());
        o.m_SInt64 = int64_t(bits());
        o.m_UInt64 = bits();
        o.m_Float = real();
        o.m_Double = double(real()) / 3.0;
        o.m_String = text();
        o.m_Vector2 = {real(), real()};
        o.m_Vector3 = {real(), real(), real()};
        o.m_Vector4 = {real(), real(), real(), real()};
        o.m_Quaternion = {real(), real(), real(), real()};
        o.m_Rect = {real(), real(), real(), real()};
        float* matrix = &o.m_Matrix.m00;
        for (int i = 0; i < 16; ++i)
            matrix[i] = real();
        o.m_Bounds = {{real(), real(), real()}, {real(), real(), real()}};
        o.m_Color = {real(), real(), real(), real()};
        o.m_Color32 = {uint8_t(integer(0, 255)), uint8_t(integer(0, 255)), uint8_t(integer(0, 255)),
                       uint8_t(integer(0, 255))};
        o.m_Layers = {uint32_t(bits())};
        o.m_ByteEnum = ByteEnum(integer(0, 255));
        o.m_IntEnum = IntEnum(int32_t(bits()));
        o.m_Engine = engine();
        o.m_Script = integer(0, 2) == 0 ? nullptr : NewWrapped<OtherScript>();
        o.m_Pair = {integer(-5, 5), real()};
        o.m_Item = item();

        auto array = [&](auto*& field, auto make) {
            using A = std::remove_pointer_t<std::remove_reference_t<decltype(field)>>;
            const int n = length();
            field = n < 0 ? nullptr : A::New(n);
            for (int i = 0; i < n; ++i)
                (*field)[i] = make();
        };
        array(o.m_Bools, [&] { return integer(0, 1) != 0; });
        array(o.m_Bytes, [&] { return uint8_t(integer(0, 255)); });
        array(o.m_Shorts, [&] { return int16_t(integer(-32768, 32767)); });
        array(o.m_Chars, [&] { return char16_t(integer(0, 0xFFFF)); });
        array(o.m_Ints, [&] { return int32_t(bits()); });
        array(o.m_Longs, [&] { return int64_t(bits()); });
        array(o.m_Doubles, [&] { return double(real()); });
        array(o.m_Strings, text);
        array(o.m_Vectors, [&] { return Vector3{real(), real(), real()}; });
        array(o.m_Matrices, [&] {
            Matrix4x4 m;
            for (int i = 0; i < 16; ++i)
                (&m.m00)[i] = real();
            return m;
        });
        array(o.m_Colors, [&] { return Color32{uint8_t(integer(0, 255)), 1, 2, uint8_t(integer(0, 255))}; });
        array(o.m_Enums, [&] { return IntEnum(integer(-9, 9)); });
        array(o.m_Engines, engine);
        array(o.m_Pairs, [&] { return Pair{integer(-5, 5), real()}; });
        array(o.m_Items, item);

        auto list = [&](auto*& field, auto make) {
            using L = std::remove_pointer_t<std::remove_reference_t<decltype(field)>>;
            const int n = length();
            field = n < 0 ? nullptr : L::New(integer(0, 3));
            for (int i = 0; i < n; ++i)
                field->Add(make());
        };
        list(o.m_IntList, [&] { return int32_t(bits()); });
        list(o.m_StringList, text);
        list(o.m_ItemList, item);
        list(o.m_PairList, [&] { return Pair{integer(-5, 5), real()}; });
        list(o.m_EngineList, engine);

        o.m_Curve = curve();
        o.m_Gradient = gradient();
        o.m_Offset = offset();
        o.m_Style = style();
        array(o.m_Curves, curve);
        array(o.m_Gradients, gradient);
        array(o.m_Offsets, offset);
        array(o.m_Styles, style);
        list(o.m_StyleList, style);
    }
};

// Writing what was read gives the written bytes again: every field kind read back what was written.
TEST_F(ScriptFieldRoundTrip, WriteThenNativeReadOfRandomObjects)
{
    std::atomic<ScriptCommandCache*> cache{nullptr};
    for (unsigned seed = 1; seed <= 25; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        AllKinds* original = New<AllKinds>();
        Fill(*original, random);
        // Odd seeds through the class's cache, even ones through temporary lists.
        std::atomic<ScriptCommandCache*>* slot = (seed & 1) != 0 ? &cache : nullptr;
        const std::vector<UInt8> bytes = Write(original, slot);
        AllKinds* copy = New<AllKinds>();
        EXPECT_EQ(ReadNative(copy, bytes, slot), SInt64(bytes.size()));
        EXPECT_EQ(Write(copy, slot), bytes);

        // A few values directly, so that a fault shared by the write and the read cannot hide.
        EXPECT_EQ(copy->m_SInt64, original->m_SInt64);
        EXPECT_EQ(String::ToUtf8(copy->m_String), String::ToUtf8(original->m_String));
        EXPECT_NE(copy->m_String, nullptr);  // a null string reads as an empty one
        EXPECT_EQ(copy->m_Engine, original->m_Engine);
        EXPECT_EQ(copy->m_Script, original->m_Script);
        EXPECT_EQ(std::memcmp(&copy->m_Matrix, &original->m_Matrix, sizeof(Matrix4x4)), 0);
        ASSERT_NE(copy->m_Item, nullptr);  // written as a default object when null
        EXPECT_EQ(copy->m_Item->m_Id, original->m_Item->m_Id);
        EXPECT_EQ(copy->m_Item->m_Constructed, 7);
        ASSERT_NE(copy->m_ItemList, nullptr);  // a null List reads as an empty List
        EXPECT_EQ(copy->m_ItemList->Count(), original->m_ItemList != nullptr ? original->m_ItemList->Count() : 0);
        ASSERT_NE(copy->m_Pairs, nullptr);
        EXPECT_EQ(copy->m_Pairs->Length(), original->m_Pairs != nullptr ? original->m_Pairs->Length() : 0);
        // Engine-class fields: objects made for null fields and elements, every style read runs its hook once.
        ASSERT_NE(copy->m_Style, nullptr);
        EXPECT_EQ(copy->m_Style->m_AfterDeserializeCalls, 1);
        EXPECT_EQ(copy->m_Style->m_Ptr->m_Font, original->m_Style != nullptr ? original->m_Style->m_Ptr->m_Font : 0);
        ASSERT_NE(copy->m_Curve, nullptr);
        EXPECT_EQ(copy->m_Curve->m_Ptr->GetKeyCount(),
                  original->m_Curve != nullptr ? original->m_Curve->m_Ptr->GetKeyCount() : 0);
        ASSERT_NE(copy->m_Gradient, nullptr);
        if (original->m_Gradient != nullptr) {
            const ::Gradient& a = *original->m_Gradient->m_Ptr;
            const ::Gradient& b = *copy->m_Gradient->m_Ptr;
            EXPECT_EQ(std::memcmp(a.m_Keys, b.m_Keys, sizeof(a.m_Keys)), 0);
            EXPECT_EQ(std::memcmp(a.m_AlphaTimes, b.m_AlphaTimes, sizeof(a.m_AlphaTimes)), 0);
            EXPECT_EQ(b.m_NumColorKeys, a.m_NumColorKeys);
        }
        ASSERT_NE(copy->m_Offsets, nullptr);
        for (int i = 0; i < copy->m_Offsets->Length(); ++i) {
            ASSERT_NE((*copy->m_Offsets)[i], nullptr);
            if ((*original->m_Offsets)[i] != nullptr) {
                EXPECT_EQ(*(*copy->m_Offsets)[i]->m_Ptr, *(*original->m_Offsets)[i]->m_Ptr);
            }
        }
        ASSERT_NE(copy->m_StyleList, nullptr);
        for (int i = 0; i < copy->m_StyleList->Count(); ++i)
            EXPECT_EQ((*copy->m_StyleList)[i]->m_AfterDeserializeCalls, 1);
    }
    DestroyScriptCommandCache(cache.load());
}

// Collections during the transfers: every object the handlers make must stay reachable while they run.
TEST_F(ScriptFieldRoundTrip, RoundTripUnderCollectionStress)
{
    std::mt19937 random(3);
    AllKinds* original = New<AllKinds>();
    Fill(*original, random);
    const std::vector<UInt8> expected = Write(original);
    Transil::Heap::SetStressInterval(3);
    AllKinds* copy = New<AllKinds>();
    ReadNative(copy, expected);
    const std::vector<UInt8> again = Write(copy);
    Transil::Heap::SetStressInterval(0);
    EXPECT_EQ(again, expected);
}

TEST_F(ScriptFieldRoundTrip, ArraysOfTheStoredLengthAreKept)
{
    std::mt19937 random(7);
    AllKinds* original = New<AllKinds>();
    Fill(*original, random);
    original->m_Ints = Array<int32_t>::New(3);
    original->m_Items = Array<Item*>::New(3);
    const std::vector<UInt8> bytes = Write(original);

    AllKinds* target = New<AllKinds>();
    Array<int32_t>* ints = Array<int32_t>::New(3);
    Array<Item*>* items = Array<Item*>::New(3);
    Item* kept = New<Item>();
    (*items)[1] = kept;
    target->m_Ints = ints;
    target->m_Items = items;
    target->m_Shorts = Array<int16_t>::New(original->m_Shorts != nullptr ? original->m_Shorts->Length() + 1 : 1);
    Array<int16_t>* shorts = target->m_Shorts;
    ReadNative(target, bytes);
    EXPECT_EQ(target->m_Ints, ints);
    EXPECT_EQ(target->m_Items, items);
    EXPECT_EQ((*target->m_Items)[1], kept);  // element objects present are read into
    EXPECT_NE(target->m_Shorts, shorts);
}

// A List whose size is the stored count keeps its item array and capacity; a class array of another length
// is replaced by one of exactly the stored length with new element objects.
TEST_F(ScriptFieldRoundTrip, ListsKeepTheirItemsAndClassArraysAreReplaced)
{
    std::mt19937 random(11);
    AllKinds* original = New<AllKinds>();
    Fill(*original, random);
    original->m_IntList = List<int32_t>::New();
    original->m_IntList->Add(4);
    original->m_IntList->Add(5);
    original->m_Items = Array<Item*>::New(2);
    const std::vector<UInt8> bytes = Write(original);

    AllKinds* target = New<AllKinds>();
    target->m_IntList = List<int32_t>::New(8);
    target->m_IntList->Add(1);
    target->m_IntList->Add(2);
    Transil::Array<int32_t>* items = target->m_IntList->m_Items;
    target->m_Items = Array<Item*>::New(3);
    Item* old = New<Item>();
    (*target->m_Items)[0] = old;
    ReadNative(target, bytes);
    EXPECT_EQ(target->m_IntList->m_Items, items);
    EXPECT_EQ(target->m_IntList->Capacity(), 8);
    EXPECT_EQ((*target->m_IntList)[1], 5);
    ASSERT_EQ(target->m_Items->Length(), 2);
    EXPECT_NE((*target->m_Items)[0], old);
    ASSERT_NE((*target->m_Items)[1], nullptr);
    EXPECT_EQ((*target->m_Items)[1]->m_Constructed, 7);  // new elements are default-constructed
    // A null List field receives a new List of exactly the stored items.
    AllKinds* empty = New<AllKinds>();
    ReadNative(empty, bytes);
    ASSERT_NE(empty->m_IntList, nullptr);
    EXPECT_EQ(empty->m_IntList->Count(), 2);
    EXPECT_EQ(empty->m_IntList->Capacity(), 2);
}

// A small class's bytes: padding after the bool, after the 2-byte array, after the string and the byte.
TEST_F(ScriptFieldRoundTrip, GoldenBytesOfPaddingAndAlignment)
{
    Padding* padding = New<Padding>();
    padding->m_Flag = true;
    padding->m_Number = 0x01020304;
    padding->m_Shorts = Array<int16_t>::New(3);
    (*padding->m_Shorts)[0] = 1;
    (*padding->m_Shorts)[1] = 2;
    (*padding->m_Shorts)[2] = -1;
    padding->m_Text = String::New("abcde");
    padding->m_Byte = 9;
    padding->m_Point = {1.0f, -2.0f, 0.5f};
    const std::vector<UInt8> expected = {
        0x01, 0,    0,    0,                                               // bool, padded
        0x04, 0x03, 0x02, 0x01,                                            // int
        3,    0,    0,    0,    1,   0,   2,   0,    0xFF, 0xFF, 0, 0,     // SInt16 array of 3, padded
        5,    0,    0,    0,    'a', 'b', 'c', 'd',  'e',  0,    0, 0,     // string, padded
        9,    0,    0,    0,                                               // byte, padded
        0,    0,    0x80, 0x3F, 0,   0,   0,   0xC0, 0,    0,    0, 0x3F,  // Vector3, no padding
    };
    const std::vector<UInt8> bytes = Write(padding);
    EXPECT_EQ(bytes, expected);

    Padding* copy = New<Padding>();
    std::vector<UInt8> stored = expected;
    stored[0] = 46;  // a stored bool byte that is neither 0 nor 1 reads as true
    EXPECT_EQ(ReadNative(copy, stored), SInt64(expected.size()));
    EXPECT_EQ(reinterpret_cast<const UInt8&>(copy->m_Flag), 1);
    EXPECT_EQ(copy->m_Number, 0x01020304);
    ASSERT_NE(copy->m_Shorts, nullptr);
    EXPECT_EQ((*copy->m_Shorts)[2], -1);
    EXPECT_EQ(String::ToUtf8(copy->m_Text), "abcde");
    EXPECT_EQ(copy->m_Byte, 9);
    EXPECT_EQ(copy->m_Point.y, -2.0f);
}

// Stored counts and lengths that the data cannot hold are refused before anything is allocated.
TEST_F(ScriptFieldRoundTrip, CountsBeyondTheDataAreRefused)
{
    Padding* padding = New<Padding>();
    padding->m_Shorts = Array<int16_t>::New(2);
    padding->m_Text = String::New("xy");
    const std::vector<UInt8> good = Write(padding);
    struct Case {
        const char* what;
        size_t offset;
        SInt32 value;
    };
    const Case cases[] = {
        {"huge array count", 8, 0x7FFFFFFF},
        {"negative array count", 8, -3},
        {"huge string length", 16, 0x40000000},
        {"negative string length", 16, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<UInt8> bytes = good;
        std::memcpy(&bytes[c.offset], &c.value, 4);
        Padding* copy = New<Padding>();
        copy->m_Text = String::New("old");
        LogCapture log;
        ReadNative(copy, bytes);
        const std::string text = log.Stop();
        EXPECT_NE(text, "");
        ASSERT_NE(copy->m_Shorts, nullptr);
        if (c.offset == 8)
            EXPECT_EQ(copy->m_Shorts->Length(), 0);
        else
            EXPECT_EQ(String::ToUtf8(copy->m_Text), "");
    }
}

// A refused count (of a class array, of a string inside one of its elements, of a bool array) leaves the reader
// at the end of the data: every field after it reads as data that ends early does (false, empty, zero), none
// from the bytes that were never read as elements. Fields before it keep what was stored.
TEST_F(ScriptFieldRoundTrip, FieldsAfterARefusedCountReadAsDataThatEndsEarly)
{
    ItemsThenFlags* written = New<ItemsThenFlags>();
    written->m_Items = Array<Item*>::New(1);
    Item* item = New<Item>();
    item->m_Id = 0x2E2E2E2E;  // bytes of 46: taken for the bool, they would read as true
    item->m_Label = String::New("ab");
    (*written->m_Items)[0] = item;
    written->m_Flag = true;
    written->m_Flags = Array<bool>::New(3);
    (*written->m_Flags)[0] = true;
    written->m_Number = 77;
    written->m_Text = String::New("xyz");
    const std::vector<UInt8> good = Write(written);
    // The items' count at 0, the element's id at 4, its label's length at 8, its reference at 16; the bool at 28,
    // the bools' count at 32, the int at 40, the string at 44.
    ASSERT_EQ(good.size(), 52u);
    struct Case {
        const char* what;
        size_t offset;
        SInt32 expectedItems;
        bool expectedFlag;
    };
    const Case cases[] = {
        {"class array count", 0, 0, false},
        {"string length inside an element", 8, 1, false},
        {"bool array count", 32, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<UInt8> bytes = good;
        const SInt32 huge = 0x7FFFFFFF;
        std::memcpy(&bytes[c.offset], &huge, 4);
        ItemsThenFlags* copy = New<ItemsThenFlags>();
        copy->m_Flag = !c.expectedFlag;
        copy->m_Number = -1;
        copy->m_Text = String::New("old");
        LogCapture log;
        EXPECT_EQ(ReadNative(copy, bytes), SInt64(bytes.size()));
        EXPECT_EQ(LogCapture::CountOccurrences(log.Stop(), "[Position out of bounds!]"), 1);
        ASSERT_NE(copy->m_Items, nullptr);
        ASSERT_EQ(copy->m_Items->Length(), c.expectedItems);
        if (c.expectedItems > 0) {
            ASSERT_NE((*copy->m_Items)[0], nullptr);
            EXPECT_EQ((*copy->m_Items)[0]->m_Id, 0x2E2E2E2E);
            EXPECT_EQ(String::ToUtf8((*copy->m_Items)[0]->m_Label), c.offset == 8 ? "" : "ab");
            EXPECT_EQ((*copy->m_Items)[0]->m_Ref, nullptr);
        }
        EXPECT_EQ(reinterpret_cast<const UInt8&>(copy->m_Flag), c.expectedFlag ? 1 : 0);
        ASSERT_NE(copy->m_Flags, nullptr);
        EXPECT_EQ(copy->m_Flags->Length(), 0);
        EXPECT_EQ(copy->m_Number, 0);
        EXPECT_EQ(String::ToUtf8(copy->m_Text), "");
    }
}

// A stored bool is a byte: 0 reads as false and any other byte as true, for a field and for array elements alike
// (the field is a bool, which holds nothing else); a plain byte field keeps its byte.
TEST_F(ScriptFieldRoundTrip, StoredBoolsReadAsFalseOrTrue)
{
    ItemsThenFlags* written = New<ItemsThenFlags>();
    written->m_Flags = Array<bool>::New(4);
    std::vector<UInt8> bytes = Write(written);
    // The empty items' count at 0, the bool at 4, the bools' count at 8 and its elements at 12.
    ASSERT_EQ(bytes.size(), 24u);
    ASSERT_EQ(bytes[8], 4);
    const UInt8 stored[] = {46, 0, 0xFF, 1, 2};
    bytes[4] = stored[0];
    std::memcpy(&bytes[12], &stored[1], 4);
    ItemsThenFlags* copy = New<ItemsThenFlags>();
    EXPECT_EQ(ReadNative(copy, bytes), SInt64(bytes.size()));
    EXPECT_EQ(reinterpret_cast<const UInt8&>(copy->m_Flag), 1);
    ASSERT_NE(copy->m_Flags, nullptr);
    ASSERT_EQ(copy->m_Flags->Length(), 4);
    const UInt8 expected[] = {0, 1, 1, 1};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(reinterpret_cast<const UInt8&>((*copy->m_Flags)[i]), expected[i]) << i;
}

// A style List's count is bounded by the bytes one style needs at least (348, with an empty name), so a
// count the data cannot hold makes no buffer of that many styles.
TEST_F(ScriptFieldRoundTrip, AStyleCountTheDataCannotHoldIsRefused)
{
    AllKinds* original = New<AllKinds>();
    original->m_StyleList = List<ScriptGUIStyle*>::New();
    original->m_StyleList->Add(nullptr);  // written as a default style
    std::vector<UInt8> bytes = Write(original);
    // The List is the last field: its count, then the 348 bytes of one default style.
    const size_t at = bytes.size() - 348 - 4;
    ASSERT_EQ(bytes[at], 1);
    const SInt32 tooMany = 100;  // 34,800 bytes, more than the data holds
    std::memcpy(&bytes[at], &tooMany, 4);
    AllKinds* copy = New<AllKinds>();
    LogCapture log;
    ReadNative(copy, bytes);
    EXPECT_NE(log.Stop(), "");
    ASSERT_NE(copy->m_StyleList, nullptr);
    EXPECT_EQ(copy->m_StyleList->Count(), 0);
}

// A reference whose object is of another class than the field declares is stored as null.
TEST_F(ScriptFieldRoundTrip, WrongClassReferencesBecomeNull)
{
    AllKinds* original = New<AllKinds>();
    ScriptingObjectPtr other = MakeEngineObject(ClassOf<OtherEngineObject>())->GetCachedScriptingObject();
    original->m_Script = static_cast<OtherScript*>(other);  // what a file may hold: an ID of another class
    original->m_Engines = Array<EngineObject*>::New(2);
    (*original->m_Engines)[0] = static_cast<EngineObject*>(other);  // derives from EngineObject: kept
    (*original->m_Engines)[1] = static_cast<EngineObject*>(MakeEngineObject()->GetCachedScriptingObject());
    const std::vector<UInt8> bytes = Write(original);
    AllKinds* copy = New<AllKinds>();
    ReadNative(copy, bytes);
    EXPECT_EQ(copy->m_Script, nullptr);
    ASSERT_EQ(copy->m_Engines->Length(), 2);
    EXPECT_EQ((*copy->m_Engines)[0], other);
    EXPECT_EQ((*copy->m_Engines)[1], (*original->m_Engines)[1]);
}

// Single commands: the matrix's stream order, Color32's byte order.
class ScriptFieldSingleCommand : public ScriptFieldTest {
protected:
    const ScriptFieldCommand* Find(const ScriptFieldCommandList& list, const char* name)
    {
        for (const ScriptFieldCommand& command : list.commands)
            if (command.data.name != nullptr && std::strcmp(command.data.name, name) == 0)
                return &command;
        return nullptr;
    }
    ScriptFieldCommandList BuildList(const ScriptTransferKindTable& kind)
    {
        ScriptFieldCommandList list;
        const ScriptCommandBuildContext context{ClassOf<AllKinds>(), &TestCommonClasses(), 0, &kind,
                                                &IsTestScriptImage};
        BuildScriptClassCommands(context, list, false);
        return list;
    }
    std::vector<UInt8> WriteOne(AllKinds* object, const char* name)
    {
        const ScriptFieldCommandList list = BuildList(GetWriteCommandTable());
        const ScriptFieldCommand* command = Find(list, name);
        std::vector<UInt8> bytes;
        MemoryCacheWriter writer(bytes);
        BinaryWriteTransfer transfer(0, -2);
        transfer.GetCache().Attach(writer);
        RunScriptFieldCommands(command, command + 1, &transfer, GetWriteCommandTable(),
                               {1, object, ClassOf<AllKinds>()});
        transfer.GetCache().CompleteWriting();
        return bytes;
    }
    void ReadOne(AllKinds* object, const char* name, const std::vector<UInt8>& bytes)
    {
        const ScriptFieldCommandList list = BuildList(GetNativeReadCommandTable());
        const ScriptFieldCommand* command = Find(list, name);
        MemoryCacheReader reader(bytes);
        BinaryReadTransfer transfer(0);
        transfer.GetCache().Attach(reader, 0, SInt64(bytes.size()));
        RunScriptFieldCommands(command, command + 1, &transfer, GetNativeReadCommandTable(),
                               {1, object, ClassOf<AllKinds>()});
    }
};

TEST_F(ScriptFieldSingleCommand, MatrixIsStoredRowByRow)
{
    AllKinds* object = New<AllKinds>();
    for (int i = 0; i < 16; ++i)
        (&object->m_Matrix.m00)[i] = float(i);
    const std::vector<UInt8> bytes = WriteOne(object, "m_Matrix");
    ASSERT_EQ(bytes.size(), 64u);
    const float expected[16] = {0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15};
    EXPECT_EQ(std::memcmp(bytes.data(), expected, 64), 0);

    std::vector<UInt8> stream(64);
    for (int k = 0; k < 16; ++k) {
        const float value = float(k + 1);
        std::memcpy(&stream[4 * k], &value, 4);
    }
    ReadOne(object, "m_Matrix", stream);
    EXPECT_EQ((&object->m_Matrix.m00)[4], 2.0f);  // row 0, column 1
    EXPECT_EQ((&object->m_Matrix.m00)[1], 5.0f);  // row 1, column 0
}

TEST_F(ScriptFieldSingleCommand, Color32KeepsItsByteOrderAndNullsWriteEmpty)
{
    AllKinds* object = New<AllKinds>();
    ReadOne(object, "m_Color32", {0x11, 0x22, 0x33, 0x44});
    EXPECT_EQ(object->m_Color32.r, 0x11);
    EXPECT_EQ(object->m_Color32.a, 0x44);
    // A null string, array and reference write the empty forms; the array field stays null.
    object->m_String = nullptr;
    object->m_Ints = nullptr;
    object->m_Engine = nullptr;
    EXPECT_EQ(WriteOne(object, "m_String"), (std::vector<UInt8>{0, 0, 0, 0}));
    EXPECT_EQ(WriteOne(object, "m_Ints"), (std::vector<UInt8>{0, 0, 0, 0}));
    EXPECT_EQ(object->m_Ints, nullptr);
    EXPECT_EQ(WriteOne(object, "m_Engine"), std::vector<UInt8>(12, 0));
    // A string with U+0000 is written up to it.
    object->m_String = String::New("ab\0cd", 5);
    EXPECT_EQ(WriteOne(object, "m_String"), (std::vector<UInt8>{2, 0, 0, 0, 'a', 'b', 0, 0}));
}

}  // namespace

}  // namespace ScriptFieldNativeReadTestsFile

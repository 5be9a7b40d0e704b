/*
 * Checks the style walk from several sides: the exact bytes it writes, the values each reader
 * restores, the type tree it declares and the references a remap visits. Write, DeclareTree, Read
 * and ReadChecked each run one transfer over a value and an in-memory stream or tree, and the
 * round-trip tests chain them: write a style, declare its tree, read the bytes back. Bytes and
 * ExpectedBytes build the expected stream without the walk, so a change of order in the walk shows
 * up here. The Old types stand for earlier layouts and go through the checked read, which matches
 * fields by name.
 */
#include "Runtime/Transil/ScriptFieldGUIStyle.h"
#include "Runtime/Transil/TestSupport/ScriptFieldReadTestSupport.h"

#include "Runtime/Serialization/BinaryReadTransfer.h"
#include "Runtime/Serialization/BinaryWriteTransfer.h"
#include "Runtime/Serialization/CacheReader.h"
#include "Runtime/Serialization/CacheWriter.h"
#include "Runtime/Serialization/CheckedReadTransfer.h"
#include "Runtime/Serialization/PPtrRemapTransfer.h"
#include "Runtime/Serialization/SwapBytesByTypeTree.h"
#include "Runtime/Serialization/SwappedBinaryReadTransfer.h"
#include "Runtime/Serialization/TypeConverter.h"
#include "Runtime/Serialization/TypeTreeTransfer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace ScriptFieldGUIStyleTestsFile {

namespace {

template <class T>
std::vector<UInt8> Write(T& value)
{
    std::vector<UInt8> bytes;
    MemoryCacheWriter writer(bytes);
    BinaryWriteTransfer transfer(0, -2);
    transfer.GetCache().Attach(writer);
    transfer.TransferRoot(value, T::GetTypeString());
    // An EXPECT, because the ASSERT macros need a function that returns void.
    EXPECT_TRUE(transfer.GetCache().CompleteWriting());
    return bytes;
}

// Runs the same Transfer walk that Write uses, so tree and bytes describe one layout as long as
// both get the same type. The reset lets a caller hand in a used tree.
template <class T>
void DeclareTree(T& value, TypeTree& tree)
{
    tree.Reset();
    TypeTreeTransfer transfer(tree, 0, &value, sizeof(T));
    transfer.TransferRoot(value, T::GetTypeString());
}

// Answers the bytes consumed.
template <class Kind, class T>
SInt64 Read(T& value, const std::vector<UInt8>& bytes)
{
    MemoryCacheReader reader(bytes);
    Kind transfer(0);
    transfer.GetCache().Attach(reader, 0, SInt64(bytes.size()));
    transfer.TransferRoot(value, T::GetTypeString());
    // The cache was attached at offset 0, so the end position equals the count of bytes consumed,
    // and a walk that stops short shows as a smaller number.
    return transfer.GetCache().AbsolutePosition();
}

// The stored tree, not T, says where each field lies, so it must be the tree of the type that
// wrote the bytes. The flags carry kSwapEndianess when those bytes are in the other byte order.
template <class T>
void ReadChecked(T& value, const std::vector<UInt8>& bytes, const TypeTree& stored, UInt32 flags = 0)
{
    MemoryCacheReader reader(bytes);
    CheckedReadTransfer transfer(stored.Root(), 0, SInt64(bytes.size()), flags, kMemDefault);
    transfer.GetCache().Attach(reader, 0, SInt64(bytes.size()));
    transfer.TransferRoot(value, T::GetTypeString());
}

// The expected stream, appended value by value in this machine's byte order.
struct Bytes {
    std::vector<UInt8> data;
    template <class T>
    Bytes& Add(T value)
    {
        // The width of T sets how many bytes are appended, which is why callers cast: a text
        // length goes in as SInt32 (4 bytes), a bool as UInt8 (1 byte).
        UInt8 raw[sizeof(T)];
        memcpy(raw, &value, sizeof(T));
        data.insert(data.end(), raw, raw + sizeof(T));
        return *this;
    }
    // "label" gives 4 bytes of length, 5 characters and 3 zeros, 12 in all; the terminating zero
    // is not counted in the length.
    Bytes& Text(const char* text)
    {
        Add(SInt32(strlen(text)));
        data.insert(data.end(), text, text + strlen(text));
        return Pad();
    }
    // Counts from the start of data, so the alignment is that of the whole stream; at a multiple
    // of 4 it adds nothing.
    Bytes& Pad()
    {
        while (data.size() % 4 != 0)
            data.push_back(0);
        return *this;
    }
    // 12 bytes: the instance ID in the file ID's place, then a zero path ID, as the writer set up
    // in Write stores it.
    Bytes& Reference(SInt32 instanceID) { return Add(instanceID).Add(SInt64(0)); }
};

// Every member different from its default and from every other member.
GUIStyle MakeStyle()
{
    GUIStyle style;
    style.m_Name = "label";
    GUIStyleState* states[] = {&style.m_Normal,   &style.m_Hover,   &style.m_Active,   &style.m_Focused,
                               &style.m_OnNormal, &style.m_OnHover, &style.m_OnActive, &style.m_OnFocused};
    // State i gets background 100 + i and red 0.5 + i, so a mixed-up state is recognisable. The
    // colours are exact binary fractions, so comparing them for equality is sound.
    for (int i = 0; i < 8; ++i) {
        states[i]->background = 100 + i;
        states[i]->textColor = ColorRGBAf(0.5f + i, 0.25f, -1.0f, 0.125f * i);
    }
    RectOffset* offsets[] = {&style.m_Border, &style.m_Margin, &style.m_Padding, &style.m_Overflow};
    // Offset 2 becomes {21, 22, 23, -24}; the negative bottom shows whether the sign survives.
    for (int i = 0; i < 4; ++i)
        *offsets[i] = RectOffset{10 * i + 1, 10 * i + 2, 10 * i + 3, -(10 * i + 4)};
    style.m_Font = 77;
    style.m_FontSize = 13;
    style.m_FontStyle = 2;
    style.m_Alignment = 4;
    style.m_WordWrap = true;
    style.m_RichText = false;
    style.m_TextClipping = 1;
    style.m_ImagePosition = 3;
    style.m_ContentOffset = Vector2f(1.5f, -2.5f);
    style.m_FixedWidth = 64.0f;
    style.m_FixedHeight = 16.0f;
    style.m_StretchWidth = false;
    style.m_StretchHeight = true;
    return style;
}

using FieldReadTest::ExpectStatesEqual;
using FieldReadTest::ExpectStylesEqual;

// Repeats the stored order by hand, independent of GUIStyle::Transfer. A change to the walk's
// fields or order has to be made here too.
Bytes ExpectedBytes(const GUIStyle& style)
{
    Bytes b;
    b.Text(style.m_Name.c_str());
    for (const GUIStyleState* s : {&style.m_Normal, &style.m_Hover, &style.m_Active, &style.m_Focused,
                                   &style.m_OnNormal, &style.m_OnHover, &style.m_OnActive, &style.m_OnFocused})
        b.Reference(s->background).Add(s->textColor.r).Add(s->textColor.g).Add(s->textColor.b).Add(s->textColor.a);
    for (const RectOffset* o : {&style.m_Border, &style.m_Margin, &style.m_Padding, &style.m_Overflow})
        b.Add(o->left).Add(o->right).Add(o->top).Add(o->bottom);
    b.Reference(style.m_Font).Add(style.m_FontSize).Add(style.m_FontStyle).Add(style.m_Alignment);
    b.Add(UInt8(style.m_WordWrap)).Add(UInt8(style.m_RichText)).Pad();
    b.Add(style.m_TextClipping).Add(style.m_ImagePosition).Add(style.m_ContentOffset.x).Add(style.m_ContentOffset.y);
    b.Add(style.m_FixedWidth).Add(style.m_FixedHeight);
    b.Add(UInt8(style.m_StretchWidth)).Add(UInt8(style.m_StretchHeight)).Pad();
    return b;
}

TEST(GUIStyle, DefaultStyleHoldsTheDocumentedValuesAndWrites348Bytes)
{
    GUIStyle style;
    EXPECT_TRUE(style.m_Name.empty());
    ExpectStatesEqual(style.m_OnFocused, GUIStyleState{0, ColorRGBAf(0, 0, 0, 1)});
    EXPECT_EQ(style.m_Padding, RectOffset{});
    EXPECT_FALSE(style.m_WordWrap);
    EXPECT_TRUE(style.m_RichText);
    EXPECT_TRUE(style.m_StretchWidth);
    EXPECT_FALSE(style.m_StretchHeight);
    EXPECT_EQ(style.m_ContentOffset, Vector2f(0, 0));

    const std::vector<UInt8> bytes = Write(style);
    ASSERT_EQ(bytes.size(), 348u);
    // ExpectedBytes takes its values from the same style, so this comparison proves the layout
    // only; default values need the separate checks before it.
    EXPECT_EQ(bytes, ExpectedBytes(style).data);
}

// Besides the name, padding follows the two pairs of bools, 2 bytes each time; those bytes are
// already part of the 348.
TEST(GUIStyle, WritesEveryFieldInOrderWithThreePaddingPoints)
{
    GUIStyle style = MakeStyle();
    const std::vector<UInt8> bytes = Write(style);
    // "label" is 5 bytes: its length, the bytes and 3 bytes of padding replace the 4 bytes of an empty name.
    EXPECT_EQ(bytes.size(), 348u + 8u);
    EXPECT_EQ(bytes, ExpectedBytes(style).data);
}

TEST(GUIStyle, EveryReadKindRestoresTheWrittenStyle)
{
    GUIStyle written = MakeStyle();
    const std::vector<UInt8> bytes = Write(written);
    TypeTree tree;
    DeclareTree(written, tree);
    std::vector<UInt8> swapped = bytes;
    ASSERT_TRUE(SwapBytesByTypeTree(tree, swapped));
    // Guards the swapped cases: if the swap had left the bytes alone, they would only repeat the
    // native read.
    ASSERT_NE(swapped, bytes);

    {
        SCOPED_TRACE("native");
        GUIStyle read;
        // Reaching the end shows that the reader consumed the padding as well as the values.
        EXPECT_EQ(Read<BinaryReadTransfer>(read, bytes), SInt64(bytes.size()));
        ExpectStylesEqual(read, written);
    }
    {
        SCOPED_TRACE("swapped");
        GUIStyle read;
        EXPECT_EQ(Read<SwappedBinaryReadTransfer>(read, swapped), SInt64(swapped.size()));
        ExpectStylesEqual(read, written);
    }
    {
        SCOPED_TRACE("checked");
        GUIStyle read;
        // ReadChecked reports no position, so this case compares values only.
        ReadChecked(read, bytes, tree);
        ExpectStylesEqual(read, written);
    }
    {
        SCOPED_TRACE("checked, other byte order");
        GUIStyle read;
        // The tree is the same for both byte orders; the flag tells the reader to swap.
        ReadChecked(read, swapped, tree, kSwapEndianess);
        ExpectStylesEqual(read, written);
    }
}

TEST(GUIStyle, TypeTreeDeclaresTheStoredNamesTypesAndAlignment)
{
    GUIStyle style;
    TypeTree tree;
    DeclareTree(style, tree);
    const TypeTreeCursor root = tree.Root();
    EXPECT_STREQ(root.GetTypeName(), "GUIStyle");

    struct Field {
        const char* name;
        const char* type;
        bool aligned;
    };
    // Listed in walk order. An aligned entry is the field visited just before an AlignTo4 call,
    // which is where the tree records the alignment.
    const Field kFields[] = {
        {"m_Name", "string", true},
        {"m_Normal", "GUIStyleState", false},
        {"m_Hover", "GUIStyleState", false},
        {"m_Active", "GUIStyleState", false},
        {"m_Focused", "GUIStyleState", false},
        {"m_OnNormal", "GUIStyleState", false},
        {"m_OnHover", "GUIStyleState", false},
        {"m_OnActive", "GUIStyleState", false},
        {"m_OnFocused", "GUIStyleState", false},
        {"m_Border", "RectOffset", false},
        {"m_Margin", "RectOffset", false},
        {"m_Padding", "RectOffset", false},
        {"m_Overflow", "RectOffset", false},
        {"m_Font", "PPtr<Font>", false},
        {"m_FontSize", "int", false},
        {"m_FontStyle", "int", false},
        {"m_Alignment", "int", false},
        {"m_WordWrap", "bool", false},
        {"m_RichText", "bool", true},
        {"m_TextClipping", "int", false},
        {"m_ImagePosition", "int", false},
        {"m_ContentOffset", "Vector2f", false},
        {"m_FixedWidth", "float", false},
        {"m_FixedHeight", "float", false},
        {"m_StretchWidth", "bool", false},
        {"m_StretchHeight", "bool", true},
    };
    TypeTreeCursor child = root.FirstChild();
    for (const Field& f : kFields) {
        SCOPED_TRACE(f.name);
        // Stops at a missing field before the null cursor is used.
        ASSERT_FALSE(child.IsNull());
        EXPECT_STREQ(child.GetName(), f.name);
        EXPECT_STREQ(child.GetTypeName(), f.type);
        EXPECT_EQ((child.GetNode().m_MetaFlag & kAlignBytesMetaFlag) != 0, f.aligned);
        const TypeTreeCursor next = child.NextSibling();
        // A sibling equal to the current node counts as the end and becomes a null cursor. The
        // check after the loop then proves that no field follows the last expected one.
        child = next == child ? TypeTreeCursor() : next;
    }
    EXPECT_TRUE(child.IsNull());

    // The value of kVectorNodeMetaFlag, repeated because that constant is local to the .cpp.
    EXPECT_NE(root.FindByPath("m_ContentOffset").GetNode().m_MetaFlag & 0x200000u, 0u);
    EXPECT_STREQ(root.FindByPath("m_OnActive.m_Background").GetTypeName(), "PPtr<Texture2D>");
    EXPECT_EQ(root.FindByPath("m_OnActive").GetNode().m_ByteSize, 28);
    EXPECT_STREQ(root.FindByPath("m_OnActive.m_TextColor.a").GetTypeName(), "float");
    EXPECT_EQ(root.FindByPath("m_Margin").GetNode().m_ByteSize, 16);
    EXPECT_STREQ(root.FindByPath("m_Margin.m_Bottom").GetTypeName(), "int");
    EXPECT_EQ(root.FindByPath("m_Font").GetNode().m_ByteSize, 12);
    EXPECT_EQ(root.FindByPath("m_Font.m_PathID").GetNode().m_MetaFlag & 1u, 1u);
}

TEST(GUIStyle, RemapVisitsTheEightBackgroundsThenTheFont)
{
    struct Recorder : GenerateIDFunctor {
        std::vector<SInt32> visited;
        SInt32 GenerateInstanceID(SInt32 id, UInt32) override
        {
            visited.push_back(id);
            // Adding 1000 makes the write-back visible: background 107 becomes 1107 and font 77
            // becomes 1077.
            return id + 1000;
        }
    } recorder;
    GUIStyle style = MakeStyle();
    PPtrRemapTransfer remap(0, true);
    remap.SetGenerateIDFunctor(&recorder);
    remap.TransferRoot(style, "GUIStyle");
    // The order is that of the walk: the states in member order, then m_Font, which comes after
    // the offsets.
    EXPECT_EQ(recorder.visited, (std::vector<SInt32>{100, 101, 102, 103, 104, 105, 106, 107, 77}));
    EXPECT_EQ(style.m_OnFocused.background, 1107);
    EXPECT_EQ(style.m_Font, 1077);
}

// Layouts written by older code, to read into today's style by name.

// No "m_RichText" and no "m_StretchWidth"; "m_FontSize" as a byte; the first state under another type name
// and without its colour.
struct OldReference {
    SInt32& id;
    // Same type name as today's background reference, so only the state around it differs.
    static const char* GetTypeString() { return "PPtr<Texture2D>"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.VisitPPtr(id);
    }
};

struct OldState {
    SInt32 background = 0;
    static const char* GetTypeString() { return "OldState"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        OldReference reference{background};
        transfer.Transfer(reference, "m_Background");
    }
};

// FontSize picks the stored type of one field, so a single layout covers a conversion (UInt8), a
// type without a converter (float) and an exact match (SInt32).
template <class FontSize>
struct OldStyle {
    std::string m_Name = "old";
    OldState m_Normal{55};
    FontSize m_FontSize = FontSize(9);
    bool m_WordWrap = true;
    bool m_StretchHeight = true;
    static const char* GetTypeString() { return "GUIStyle"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Name, "m_Name");
        transfer.Transfer(m_Normal, "m_Normal");
        transfer.Transfer(m_FontSize, "m_FontSize");
        transfer.Transfer(m_WordWrap, "m_WordWrap");
        transfer.Transfer(m_StretchHeight, "m_StretchHeight");
        // With a UInt8 size the stream is 8 bytes of name, 12 of reference and 3 single bytes, so
        // 1 byte of padding makes 24.
        transfer.AlignTo4();
    }
};

// The style comes in by value: it supplies what absent fields keep, and the caller's object stays
// unchanged.
template <class FontSize>
GUIStyle ReadOld(GUIStyle style)
{
    OldStyle<FontSize> old;
    const std::vector<UInt8> bytes = Write(old);
    TypeTree tree;
    DeclareTree(old, tree);
    ReadChecked(style, bytes, tree);
    return style;
}

TEST(GUIStyle, CheckedReadFindsFieldsByNameAndConvertsOrKeepsTheRest)
{
    // Must precede the first read, since the UInt8 font size needs a converter.
    RegisterBasicTypeConverters();
    // What a read starts from: a default style.
    const GUIStyle read = ReadOld<UInt8>(GUIStyle());
    EXPECT_EQ(read.m_Name, "old");
    EXPECT_EQ(read.m_FontSize, 9);  // through the UInt8-to-int converter
    EXPECT_TRUE(read.m_WordWrap);
    EXPECT_TRUE(read.m_StretchHeight);
    EXPECT_TRUE(read.m_RichText);      // absent: the default stays
    EXPECT_TRUE(read.m_StretchWidth);  // absent: the default stays
    // A state stored under another type name is read child by child; its absent colour stays black.
    ExpectStatesEqual(read.m_Normal, GUIStyleState{55, ColorRGBAf(0, 0, 0, 1)});
    EXPECT_EQ(read.m_Hover.background, 0);

    // No converter from "float" to "int": the font size keeps its value.
    GUIStyle before;
    // The stored value is 9, so a conversion would show up as a result other than 0.
    before.m_FontSize = 0;
    EXPECT_EQ(ReadOld<float>(before).m_FontSize, 0);
    // Absent fields keep whatever the style held.
    GUIStyle modified;
    // The opposite of the constructor's value, so a read that reset absent fields to their
    // defaults would fail here.
    modified.m_RichText = false;
    modified.m_Margin = RectOffset{1, 2, 3, 4};
    const GUIStyle kept = ReadOld<SInt32>(modified);
    EXPECT_FALSE(kept.m_RichText);
    EXPECT_EQ(kept.m_Margin, (RectOffset{1, 2, 3, 4}));
    EXPECT_EQ(kept.m_FontSize, 9);
    // The converters are shared state, so they are removed before other tests run. The checks
    // above are EXPECTs, so a failed one still lets the test get here.
    ClearTypeConverters();
}

// Gives the offset a parent node, since TransferNamedRectOffset looks up a child of the node
// already entered.
struct OffsetHolder {
    RectOffset m_Offset{5, 6, 7, 8};
    static const char* GetTypeString() { return "Holder"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Offset, "m_Offset");
    }
};

TEST(GUIStyle, NamedRectOffsetReadFindsItsChildOrLeavesTheOffset)
{
    OffsetHolder holder;
    const std::vector<UInt8> bytes = Write(holder);
    TypeTree tree;
    DeclareTree(holder, tree);

    const char* const kNames[] = {"m_Offset", "m_Missing"};
    for (const char* name : kNames) {
        SCOPED_TRACE(name);
        MemoryCacheReader reader(bytes);
        CheckedReadTransfer transfer(tree.Root(), 0, SInt64(bytes.size()), 0, kMemDefault);
        transfer.GetCache().Attach(reader, 0, SInt64(bytes.size()));
        // Enters the root by hand because TransferRoot is not used here and the lookup needs a
        // current node. The LeaveField below pairs with this entry.
        ASSERT_NE(transfer.EnterField("Base", "Holder", nullptr, true), CheckedReadTransfer::kFieldAbsent);
        // -1 is none of the stored values, so an untouched offset and a read one cannot be
        // confused.
        RectOffset offset{-1, -1, -1, -1};
        TransferNamedRectOffset(transfer, offset, name);
        transfer.LeaveField();
        // The parentheses keep the commas inside the braces from splitting the macro's arguments.
        EXPECT_EQ(offset, strcmp(name, "m_Offset") == 0 ? (RectOffset{5, 6, 7, 8}) : (RectOffset{-1, -1, -1, -1}));
    }
}

}  // namespace

}  // namespace ScriptFieldGUIStyleTestsFile

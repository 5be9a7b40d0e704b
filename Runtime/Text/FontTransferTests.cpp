// The font's stored form: the bytes its glyphs, font data and names take, the dynamic font's empty glyph list,
// the float font size, kerning pairs in stored order through every read kind, and the checked read's
// conversions of older layouts (line spacing, grid fonts, glyphs without an advance), and the memory label the
// loaded tables count under.
#include "Runtime/Text/Font.h"

#include "Runtime/Foundation/BaseAllocator.h"
#include "Runtime/Foundation/MemorySystem.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Serialization/TestSupport/SerializationTestSupport.h"
#include "Runtime/Text/TestSupport/TextTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace FontTransferTestsFile {

using namespace TextRenderingPrivate;

namespace {

class FontTransferTest : public TextFontTest {
protected:
    Font* MakeFont()
    {
        Font* font =
            static_cast<Font*>(CreateObjectFromClassID(Font::GetClassIDStatic(), 0, kMemFont, kCreateObjectDefault));
        font->Reset();
        return font;
    }
    static void TypeTreeOf(Font& font, TypeTree& tree)
    {
        tree.Reset();
        TypeTreeTransfer transfer(tree, 0, &font, sizeof(Font));
        font.VirtualRedirectTransfer(transfer);
    }
};

CharacterInfo MakeGlyph(int32_t index, float advance)
{
    CharacterInfo glyph;
    glyph.index = index;
    glyph.uv = Rectf(0.25f, 0.5f, 0.125f, 0.0625f);
    glyph.vert = Rectf(1.0f, -2.0f, 7.0f, -9.0f);
    glyph.width = advance;
    glyph.flipped = true;
    return glyph;
}

std::vector<std::pair<uint16_t, uint16_t>> KerningOrder(const Font& font)
{
    std::vector<std::pair<uint16_t, uint16_t>> order;
    for (const KerningPair& pair : font.m_KerningValues)
        order.emplace_back(pair.first, pair.second);
    return order;
}

}  // namespace

TEST_F(FontTransferTest, GlyphsFontBytesAndNamesTakeTheirAlignedSizes)
{
    const size_t plain = ObjectTest::WriteObject(*MakeFont()).size();
    struct Case {
        const char* name;
        void (*fill)(Font& font);
        size_t extra;
    };
    const Case kCases[] = {
        // 4 + 4 + 16 + 16 + 4 + 1, then 3 bytes of alignment each.
        {"two glyphs",
         [](Font& f) {
             f.m_CharacterRects = {MakeGlyph(0, 5), MakeGlyph(1, 6)};
         },
         88},
        {"three bytes of font data, one of alignment",
         [](Font& f) {
             f.m_FontData = {'a', 'b', 'c'};
         },
         4},
        {"a name of five characters, three of alignment", [](Font& f) { f.m_FontNames = {"Arial"}; }, 4 + 5 + 3},
        {"two kerning pairs of 8 bytes",
         [](Font& f) {
             f.m_KerningValues = {{1, 2, 0.5f}, {3, 4, 0.25f}};
         },
         16},
        {"a dynamic font writes no glyph",
         [](Font& f) {
             f.m_ConvertCase = Font::kDynamicFont;
             f.m_CharacterRects = {MakeGlyph(0, 5), MakeGlyph(1, 6)};
         },
         0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Font* font = MakeFont();
        c.fill(*font);
        EXPECT_EQ(ObjectTest::WriteObject(*font).size(), plain + c.extra);
    }
}

TEST_F(FontTransferTest, EveryReadKindKeepsTheKerningOrderAndTruncatesTheSize)
{
    Font* stored = MakeFont();
    stored->m_FontSize = 13;
    stored->m_LineSpacing = 2.5f;
    stored->m_CharacterRects = {MakeGlyph(3, 5), MakeGlyph(7, 6)};
    stored->m_KerningValues = {{'W', 'A', -1.5f}, {'A', 'V', -2.0f}, {'A', 'T', -0.5f}};
    stored->m_FontData = {'x', 'y', 'z'};
    stored->m_FontNames = {"Arial", "Helvetica"};
    SerializationTest::WrittenInBothOrders written;
    written.bytes = ObjectTest::WriteObject(*stored);
    TypeTreeOf(*stored, written.tree);
    written.swapped = written.bytes;
    SerializationTest::SwapBytesByTypeTree(written.tree, written.swapped);

    // The size is stored as a float.
    const TypeTreeCursor size = written.tree.Root().FindByPath("m_FontSize");
    ASSERT_FALSE(size.IsNull());
    EXPECT_STREQ(size.GetTypeName(), "float");
    const SerializationTest::TypeTreeFieldCase kFields[] = {
        {"m_KerningValues", "map", -1, 1},
        {"m_KerningValues.Array.data", "pair", 8},
        {"m_KerningValues.Array.data.first", "pair", 4},
        {"m_KerningValues.Array.data.first.first", "UInt16", 2},
        {"m_KerningValues.Array.data.first.second", "UInt16", 2},
        {"m_KerningValues.Array.data.second", "float", 4},
        {"m_CharacterRects.Array.data.flipped", "bool", 1},
    };
    SerializationTest::ExpectTypeTreeFields(written.tree, kFields);
    EXPECT_EQ(written.tree.Root().GetNode().m_Version, 4);

    for (SerializationTest::ReadKind kind : SerializationTest::kReadKinds) {
        SCOPED_TRACE(SerializationTest::ReadKindName(kind));
        Font* read = MakeFont();
        const std::vector<UInt8>& bytes = SerializationTest::IsSwappedKind(kind) ? written.swapped : written.bytes;
        LogCapture log;
        if (kind == SerializationTest::ReadKind::Native || kind == SerializationTest::ReadKind::Swapped) {
            ObjectTest::ReadObject(*read, bytes, kind == SerializationTest::ReadKind::Swapped);
        } else {
            MemoryCacheReader reader(bytes);
            CheckedReadTransfer transfer(written.tree.Root(), 0, SInt64(bytes.size()),
                                         kind == SerializationTest::ReadKind::CheckedSwapped ? kSwapEndianess : 0u,
                                         kMemDefault);
            transfer.GetCache().Attach(reader, 0, SInt64(bytes.size()));
            read->VirtualRedirectTransfer(transfer);
        }
        EXPECT_EQ(log.Stop(), "");
        EXPECT_EQ(read->m_FontSize, 13);
        EXPECT_FLOAT_EQ(read->m_LineSpacing, 2.5f);
        EXPECT_EQ(KerningOrder(*read),
                  (std::vector<std::pair<uint16_t, uint16_t>>{{'W', 'A'}, {'A', 'V'}, {'A', 'T'}}));
        EXPECT_FLOAT_EQ(read->m_KerningValues[1].amount, -2.0f);
        ASSERT_EQ(read->m_CharacterRects.size(), 2u);
        EXPECT_EQ(read->m_CharacterRects[1].index, 7);
        EXPECT_FLOAT_EQ(read->m_CharacterRects[1].width, 6.0f);
        EXPECT_FLOAT_EQ(read->m_CharacterRects[1].vert.height, -9.0f);
        EXPECT_TRUE(read->m_CharacterRects[1].flipped);
        EXPECT_EQ(read->m_FontData, (FontVector<char>{'x', 'y', 'z'}));
        EXPECT_EQ(read->m_FontNames, (FontVector<std::string>{"Arial", "Helvetica"}));
        // Looked up whatever the stored order.
        float amount = 0.0f;
        EXPECT_TRUE(read->GetKerning('A', 'T', amount));
        EXPECT_FLOAT_EQ(amount, -0.5f);
        EXPECT_FALSE(read->GetKerning('T', 'A', amount));
    }
    // The pointer remap visits the material, the texture and each fallback font, nothing in glyphs or kerning.
    stored->m_FallbackFonts.resize(2);
    EXPECT_EQ(ObjectTest::CountRemapVisits(*stored), 4);
}

namespace {

// The float a stored font size holds: the size field found in the stream by its value.
void PatchFloat(std::vector<UInt8>& bytes, float from, float to)
{
    for (size_t i = 0; i + 4 <= bytes.size(); ++i) {
        float value;
        std::memcpy(&value, &bytes[i], 4);
        if (value == from) {
            std::memcpy(&bytes[i], &to, 4);
            return;
        }
    }
    ADD_FAILURE() << "no float " << from << " in the stream";
}

void PatchInt(std::vector<UInt8>& bytes, int32_t from, int32_t to)
{
    for (size_t i = 0; i + 4 <= bytes.size(); ++i) {
        int32_t value;
        std::memcpy(&value, &bytes[i], 4);
        if (value == from) {
            std::memcpy(&bytes[i], &to, 4);
            return;
        }
    }
    ADD_FAILURE() << "no int " << from << " in the stream";
}

}  // namespace

TEST_F(FontTransferTest, StoredSizesTruncateTowardZeroAndDynamicFontsSkipStoredGlyphs)
{
    Font* stored = MakeFont();
    stored->m_FontSize = 4567;
    stored->m_ConvertCase = 0x5EED;  // found and replaced below
    stored->m_CharacterRects = {MakeGlyph(3, 5), MakeGlyph(7, 6)};
    const std::vector<UInt8> bytes = ObjectTest::WriteObject(*stored);
    struct Case {
        float stored;
        int32_t read;
    };
    const Case kCases[] = {{13.9f, 13}, {-13.9f, -13}, {13.0f, 13}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.stored);
        std::vector<UInt8> patched = bytes;
        PatchFloat(patched, 4567.0f, c.stored);
        Font* read = MakeFont();
        ObjectTest::ReadObject(*read, patched, false);
        EXPECT_EQ(read->m_FontSize, c.read);
    }

    // Stored glyphs of a dynamic font are read past: the font's own list stays as it was, and what follows is
    // read from the right place.
    std::vector<UInt8> dynamic = bytes;
    PatchInt(dynamic, 0x5EED, Font::kDynamicFont);
    Font* read = MakeFont();
    read->m_CharacterRects = {MakeGlyph(42, 1)};
    ObjectTest::ReadObject(*read, dynamic, false);
    EXPECT_TRUE(read->IsDynamic());
    ASSERT_EQ(read->m_CharacterRects.size(), 1u);
    EXPECT_EQ(read->m_CharacterRects[0].index, 42);
    EXPECT_EQ(read->m_FontSize, 4567);
}

namespace {

// What older builds stored: the glyph record before its advance existed, and the grid font's members.
struct OldGlyph {
    uint32_t index = 0;
    SerializationTest::Rect uv;
    SerializationTest::Rect vert;
    bool flipped = false;
    static const char* GetTypeString() { return "CharacterInfo"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.DeclareVersion(1);
        transfer.Transfer(index, "index");
        transfer.Transfer(uv, "uv");
        transfer.Transfer(vert, "vert");
        transfer.Transfer(flipped, "flipped");
        transfer.AlignTo4();
    }
};

struct OldAdvance {
    int32_t code = 0;
    float advance = 0.0f;
    static const char* GetTypeString() { return "pair"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(code, "first");
        transfer.Transfer(advance, "second");
    }
};

struct OldFont {
    SInt32 version = 3;
    std::string m_Name = "old";
    int32_t m_AsciiStartOffset = 32;
    float m_LineSpacing = 10.0f;
    std::vector<OldGlyph> m_CharacterRects;
    float m_PixelScale = 0.5f;
    bool m_GridFont = false;
    int32_t m_FontCountX = 0;
    int32_t m_FontCountY = 0;
    std::vector<OldAdvance> m_PerCharacterKerning;
    float m_FontSize = 16.0f;
    static const char* GetTypeString() { return "Font"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Name, "m_Name");
        transfer.DeclareVersion(version);
        transfer.Transfer(m_AsciiStartOffset, "m_AsciiStartOffset");
        transfer.Transfer(m_LineSpacing, "m_LineSpacing");
        transfer.Transfer(m_CharacterRects, "m_CharacterRects");
        transfer.Transfer(m_PixelScale, "m_PixelScale");
        transfer.Transfer(m_GridFont, "m_GridFont");
        transfer.AlignTo4();
        transfer.Transfer(m_FontCountX, "m_FontCountX");
        transfer.Transfer(m_FontCountY, "m_FontCountY");
        transfer.Transfer(m_PerCharacterKerning, "m_PerCharacterKerning");
        transfer.Transfer(m_FontSize, "m_FontSize");
    }
};

}  // namespace

TEST_F(FontTransferTest, CheckedReadConvertsOlderLayouts)
{
    auto readOld = [this](OldFont& old) {
        const std::vector<UInt8> bytes = SerializationTest::WriteToBytes(old, "Font");
        TypeTree tree;
        SerializationTest::DeclareStoredTypeTree(old, "Font", tree);
        Font* font = MakeFont();
        ObjectTest::ReadObjectChecked(*font, bytes, tree);
        return font;
    };

    // The first layout: line spacing one higher; a glyph without an advance advances by its width.
    OldFont first;
    first.version = 1;
    OldGlyph glyph;
    glyph.index = 9;
    glyph.vert = {0.0f, 0.0f, 7.5f, -9.0f};
    first.m_CharacterRects = {glyph};
    Font* font = readOld(first);
    EXPECT_FLOAT_EQ(font->m_LineSpacing, 11.0f);
    EXPECT_FLOAT_EQ(font->m_PixelScale, 0.5f) << "not a grid font";
    EXPECT_EQ(font->m_FontSize, 16);
    ASSERT_EQ(font->m_CharacterRects.size(), 1u);
    EXPECT_EQ(font->m_CharacterRects[0].index, 9);
    EXPECT_FLOAT_EQ(font->m_CharacterRects[0].width, 7.5f);

    // A grid of 4 x 2 cells: eight glyphs after the stored one, row 0 at the top, advances from the list.
    OldFont grid;
    grid.m_GridFont = true;
    grid.m_FontCountX = 4;
    grid.m_FontCountY = 2;
    grid.m_CharacterRects = {glyph};
    grid.m_PerCharacterKerning = {{32 + 6, 0.75f}, {32 + 100, 3.0f}};
    font = readOld(grid);
    EXPECT_FLOAT_EQ(font->m_LineSpacing, 10.0f) << "only the first layout moves it";
    EXPECT_FLOAT_EQ(font->m_PixelScale, -4.0f);
    ASSERT_EQ(font->m_CharacterRects.size(), 9u);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(font->m_CharacterRects[size_t(1 + i)].index, i);
    const CharacterInfo& cell5 = font->m_CharacterRects[1 + 5];
    EXPECT_FLOAT_EQ(cell5.uv.x, 0.25f);
    EXPECT_FLOAT_EQ(cell5.uv.y, 0.0f);
    EXPECT_FLOAT_EQ(cell5.uv.width, 0.25f);
    EXPECT_FLOAT_EQ(cell5.uv.height, 0.5f);
    EXPECT_EQ(cell5.vert, Rectf(0.0f, 0.0f, 1.0f, -1.0f));
    EXPECT_FLOAT_EQ(cell5.width, 1.0f);
    EXPECT_FLOAT_EQ(font->m_CharacterRects[1 + 6].width, 0.75f);
    EXPECT_FLOAT_EQ(font->m_CharacterRects[1 + 0].uv.y, 0.5f);

    // Version 4 data carries no grid: the members are not looked for.
    grid.version = 4;
    font = readOld(grid);
    EXPECT_EQ(font->m_CharacterRects.size(), 1u);
    EXPECT_FLOAT_EQ(font->m_PixelScale, 0.5f);

    // A damaged grid of more cells than any texture holds makes no glyph and says so.
    grid.version = 3;
    grid.m_FontCountX = 100000;
    grid.m_FontCountY = 100000;
    LogCapture log;
    font = readOld(grid);
    EXPECT_NE(log.Stop().find("Grid font of 100000 x 100000 cells"), std::string::npos);
    EXPECT_EQ(font->m_CharacterRects.size(), 1u);
}

#if !VEXIL_MALLOC_PASSTHROUGH
// A loaded font's tables (glyphs, kerning pairs, their lookup copies, the face bytes) count under the "Font"
// label: its allocator grows by at least their bytes on load and gives them all back when the font goes.
TEST_F(FontTransferTest, LoadedTablesCountUnderTheFontLabelUntilUnloaded)
{
    Font* stored = MakeFont();
    for (int32_t i = 0; i < 2000; ++i)
        stored->m_CharacterRects.push_back(MakeGlyph(i, 5.0f));
    for (uint16_t i = 0; i < 1000; ++i)
        stored->m_KerningValues.push_back({uint16_t('A' + i % 50), uint16_t('a' + i / 50), -0.5f});
    stored->m_FontData.assign(32768, 'f');
    const std::vector<UInt8> bytes = ObjectTest::WriteObject(*stored);
    DeleteObject(stored);

    // The engine's own allocators, as its start sets them up (a test process runs on the fallback until then).
    MemorySystem::Get().InitializeThreadTempAllocator(0);
    BaseAllocator* fontAllocator = MemorySystem::Get().GetAllocatorForLabel(kMemFont);
    const auto load = [&] {
        Font* font = MakeFont();
        ObjectTest::ReadObject(*font, bytes, false);
        font->AwakeFromLoad(kDefaultAwakeFromLoad);
        return font;
    };
    DeleteObject(load());  // whatever the first load sets up for good stays out of the counts

    const size_t fontBefore = fontAllocator->GetAllocatedMemorySize();
    Font* font = load();
    ASSERT_EQ(font->m_CharacterRects.size(), 2000u);
    ASSERT_EQ(font->m_KerningValues.size(), 1000u);
    const size_t tables = font->m_CharacterRects.capacity() * sizeof(CharacterInfo) +
                          font->m_KerningValues.capacity() * sizeof(KerningPair) * 2 + font->m_FontData.capacity();
    EXPECT_GE(fontAllocator->GetAllocatedMemorySize() - fontBefore, tables);
    DeleteObject(font);
    EXPECT_EQ(fontAllocator->GetAllocatedMemorySize(), fontBefore);
}
#endif

}  // namespace FontTransferTestsFile

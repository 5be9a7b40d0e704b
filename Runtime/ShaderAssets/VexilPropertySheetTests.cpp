/*
 * Tests the saved property sheet in two halves: its stored form, and its merging with shader
 * defaults, live sheets and other saved sheets. The stored-form tests start from MakeSaved or from
 * bytes laid out by hand with StoredBytes, so a mistake shared by the writer and the readers still
 * shows. The merging tests use DefaultSheet as the shader's side and check both what is filled in
 * and what must stay untouched. The colour space hook is process-wide, so the fixture clears it
 * after each test.
 */
#include "Runtime/ShaderAssets/VexilPropertySheet.h"

#include "Runtime/Foundation/ColorSpace.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Serialization/BinaryReadTransfer.h"
#include "Runtime/Serialization/CheckedReadTransfer.h"
#include "Runtime/Serialization/PPtrRemapTransfer.h"
#include "Runtime/Serialization/SwappedBinaryReadTransfer.h"
#include "Runtime/Serialization/TestSupport/SerializationTestSupport.h"
#include "Runtime/Shaders/PropertySheet.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace VexilPropertySheetTestsFile {

namespace {

FastPropertyName Name(const char* text) { return FastPropertyName::FromString(text); }

// The stored bytes of a sheet, written independently of the walk under test.
class StoredBytes {
public:
    StoredBytes& Int(int32_t value) { return Raw(&value, 4); }
    StoredBytes& Long(int64_t value) { return Raw(&value, 8); }
    StoredBytes& Float(float value) { return Raw(&value, 4); }
    // Writes the length without a terminator, the characters, then zeros until the whole buffer is
    // a multiple of 4. The other writers add 4 or 8 bytes, so this equals padding the string
    // alone: "_MainTex" (8 characters) gets none, "_Glossiness" (11) gets one and "_Color" (6)
    // gets two.
    StoredBytes& Name(const std::string& text)
    {
        Int(int32_t(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
        while (bytes.size() % 4 != 0)
            bytes.push_back(0);
        return *this;
    }
    std::vector<UInt8> bytes;

private:
    // Copies the value as it lies in memory, so the bytes are in the machine's own order, the
    // order the plain binary form is compared in.
    StoredBytes& Raw(const void* data, size_t size)
    {
        const UInt8* at = static_cast<const UInt8*>(data);
        bytes.insert(bytes.end(), at, at + size);
        return *this;
    }
};

// One entry per map. The four numbers of the texture entry differ from one another, as do those of
// the colour, so swapped components show up. They are exact in binary, which lets the tests
// compare floats with EXPECT_EQ.
VexilPropertySheet MakeSaved()
{
    VexilPropertySheet saved;
    VexilTexEnv env;
    env.m_Scale = Vector2f(2.0f, 3.0f);
    env.m_Offset = Vector2f(0.5f, -0.25f);
    env.m_Texture.SetInstanceID(42);
    saved.m_TexEnvs[Name("_MainTex")] = env;
    saved.m_Floats[Name("_Glossiness")] = 0.25f;
    saved.m_Colors[Name("_Color")] = ColorRGBAf(1.0f, 0.5f, 0.25f, 0.75f);
    return saved;
}

class VexilPropertySheetTest : public ObjectTest::ObjectSystemTest {
protected:
    void TearDown() override
    {
        // The hook may still point at a lambda of the test that just ran, so it goes before the
        // object system is torn down.
        SetActiveColorSpaceHook(nullptr);
        ObjectSystemTest::TearDown();
    }
};

TEST_F(VexilPropertySheetTest, BinaryFormIsThreeMapsOfNamedEntries)
{
    VexilPropertySheet saved = MakeSaved();
    StoredBytes expected;
    // Instance ID 42 comes out as a 4-byte file ID, followed by an 8-byte path ID of 0. The path
    // ID starts at byte 20 (count 4, name 12, file ID 4), so nothing is padded to 8. The three
    // maps take 44, 24 and 32 bytes, 100 in all.
    expected.Int(1).Name("_MainTex").Int(42).Long(0).Float(2).Float(3).Float(0.5f).Float(-0.25f);
    expected.Int(1).Name("_Glossiness").Float(0.25f);
    expected.Int(1).Name("_Color").Float(1).Float(0.5f).Float(0.25f).Float(0.75f);
    EXPECT_EQ(SerializationTest::WriteToBytes(saved, "VexilPropertySheet"), expected.bytes);
}

TEST_F(VexilPropertySheetTest, TypeTreeNamesEveryField)
{
    VexilPropertySheet saved;
    TypeTree tree;
    SerializationTest::GenerateTypeTree(saved, "VexilPropertySheet", tree);
    std::vector<std::string> lines;
    // The nodes lie parent before children, so depth, type and name in list order describe the
    // whole tree.
    for (SInt32 i = 0; i < SInt32(tree.Nodes().size()); ++i) {
        const TypeTreeCursor node(&tree, i);
        lines.push_back(std::to_string(node.GetNode().m_Depth) + " " + node.GetTypeName() + " " + node.GetName());
    }
    // The key's subtree is the same in the three maps: a pair's "first" sits at depth 4 and wraps
    // the string.
    const std::vector<std::string> name = {"4 FastPropertyName first", "5 string name", "6 Array Array", "7 int size",
                                           "7 char data"};
    // Builds the lines of one map: the array with its size and its pair, the key's lines, then the
    // value's. With the root this gives 1 + 19 + 10 + 14 = 44 lines.
    auto entries = [&](const char* map, std::vector<std::string> second) {
        std::vector<std::string> out = {std::string("1 map ") + map, "2 Array Array", "3 int size", "3 pair data"};
        out.insert(out.end(), name.begin(), name.end());
        out.insert(out.end(), second.begin(), second.end());
        return out;
    };
    std::vector<std::string> expected = {"0 VexilPropertySheet Base"};
    for (const auto& part :
         {entries("m_TexEnvs",
                  {"4 VexilTexEnv second", "5 PPtr<Texture> m_Texture", "6 int m_FileID", "6 SInt64 m_PathID",
                   "5 Vector2f m_Scale", "6 float x", "6 float y", "5 Vector2f m_Offset", "6 float x", "6 float y"}),
          entries("m_Floats", {"4 float second"}),
          entries("m_Colors", {"4 ColorRGBA second", "5 float r", "5 float g", "5 float b", "5 float a"})})
        expected.insert(expected.end(), part.begin(), part.end());
    EXPECT_EQ(lines, expected);
    // The name's characters are followed by padding to 4 bytes.
    const TypeTreeCursor characters = tree.Root().FindByPath("m_Floats.Array.data.first.name.Array");
    // A wrong path gives a null cursor; the assertion ends the test before its node is read.
    ASSERT_FALSE(characters.IsNull());
    EXPECT_NE(characters.GetNode().m_MetaFlag & kAlignBytesMetaFlag, 0u);
}

// Every read kind gives back the same maps, including the byte-swapped one over the other byte order and the
// checked read against the walk's own tree.
TEST_F(VexilPropertySheetTest, ReadKindsReproduceTheMaps)
{
    VexilPropertySheet saved = MakeSaved();
    const SerializationTest::WrittenInBothOrders written =
        SerializationTest::WriteInBothOrders(saved, "VexilPropertySheet");
    const std::vector<UInt8>& bytes = written.bytes;
    const TypeTree& tree = written.tree;
    const std::vector<UInt8>& swapped = written.swapped;

    // 0 reads the native bytes, 1 the swapped bytes through the swapping reader, 2 the native
    // bytes checked against the tree.
    for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind);
        VexilPropertySheet read;
        read.m_Floats[Name("_Stale")] = 9.0f;  // a read starts from empty maps
        SInt64 consumed = 0;
        if (kind == 0)
            consumed = SerializationTest::ReadFromBytes<BinaryReadTransfer>(read, "VexilPropertySheet", bytes);
        else if (kind == 1)
            consumed = SerializationTest::ReadFromBytes<SwappedBinaryReadTransfer>(read, "VexilPropertySheet", swapped);
        else
            consumed = SerializationTest::ReadChecked(read, "VexilPropertySheet", bytes, tree);
        // Swapping changes the order of bytes and not their number, so the native size holds for
        // the swapped read too. A smaller count would mean that a field was skipped.
        EXPECT_EQ(consumed, SInt64(bytes.size()));
        ASSERT_EQ(read.m_TexEnvs.size(), 1u);
        const VexilTexEnv& env = read.m_TexEnvs.at(Name("_MainTex"));
        EXPECT_EQ(env.m_Texture.GetInstanceID(), 42);
        EXPECT_EQ(env.m_Scale.y, 3.0f);
        EXPECT_EQ(env.m_Offset.y, -0.25f);
        // Two entries here would mean that "_Stale" survived the read.
        EXPECT_EQ(read.m_Floats.size(), 1u);
        EXPECT_EQ(read.m_Floats.at(Name("_Glossiness")), 0.25f);
        ASSERT_EQ(read.m_Colors.size(), 1u);
        EXPECT_EQ(read.m_Colors.at(Name("_Color")).a, 0.75f);
    }
}

TEST_F(VexilPropertySheetTest, NameStoredTwiceKeepsItsFirstValueAndNewNamesGetIDs)
{
    StoredBytes stored;
    // An empty map still stores its count, here for the texture environments.
    stored.Int(0);
    // The second "_Twice" is dropped from the map, but its value must still be consumed, or the
    // colour count after it would be read from the wrong place.
    stored.Int(2).Name("_Twice").Float(1.0f).Name("_Twice").Float(2.0f);
    stored.Int(1).Name("_NeverSeenBeforeInThisProcess").Float(0).Float(0).Float(0).Float(1);
    VexilPropertySheet read;
    EXPECT_EQ(SerializationTest::ReadFromBytes<BinaryReadTransfer>(read, "VexilPropertySheet", stored.bytes),
              SInt64(stored.bytes.size()));
    ASSERT_EQ(read.m_Floats.size(), 1u);
    EXPECT_EQ(read.m_Floats.begin()->second, 1.0f);
    ASSERT_EQ(read.m_Colors.size(), 1u);
    EXPECT_STREQ(read.m_Colors.begin()->first.GetName(), "_NeverSeenBeforeInThisProcess");
}

TEST_F(VexilPropertySheetTest, RemapVisitsOnlyTheTextures)
{
    VexilPropertySheet saved = MakeSaved();
    VexilTexEnv second;
    second.m_Texture.SetInstanceID(7);
    saved.m_TexEnvs[Name("_BumpMap")] = second;
    // Adding 1000 makes a remapped ID easy to tell from an untouched one: 42 becomes 1042 and 7
    // becomes 1007.
    SerializationTest::RecordingIDFunctor functor([](SInt32 id) { return id + 1000; });
    PPtrRemapTransfer transfer(0, true);
    transfer.SetGenerateIDFunctor(&functor);
    transfer.TransferRoot(saved, "VexilPropertySheet");
    // One visit for each of the two textures; names, floats and colours hold no references.
    EXPECT_EQ(functor.visits.size(), 2u);
    EXPECT_EQ(saved.m_TexEnvs.at(Name("_MainTex")).m_Texture.GetInstanceID(), 1042);
    EXPECT_EQ(saved.m_TexEnvs.at(Name("_BumpMap")).m_Texture.GetInstanceID(), 1007);
    EXPECT_EQ(saved.m_Floats.at(Name("_Glossiness")), 0.25f);
}

// A shader's default sheet: a float, a colour, a texture property (with its three companion vectors).
struct DefaultSheet {
    Tessary::PropertySheet sheet;
    DefaultSheet()
    {
        sheet.SetFloat(Name("_Cutoff"), 0.5f);
        sheet.SetVector(Name("_Tint"), Vector4f(0.1f, 0.2f, 0.3f, 0.4f));
        // The texture property comes first, so that its companion vectors exist when scale and
        // offset are set. "_DetailTex_ST" then holds (4, 5, 0.5, 0.25): scale in x and y, offset
        // in z and w.
        sheet.GetOrCreateTextureProperty(Name("_DetailTex"));
        sheet.SetTextureScale(Name("_DetailTex"), 4.0f, 5.0f);
        sheet.SetTextureOffset(Name("_DetailTex"), 0.5f, 0.25f);
    }
};

TEST_F(VexilPropertySheetTest, DefaultsFillOnlyWhatIsMissingAndNeverCompanions)
{
    DefaultSheet defaults;
    // Shows that the companion really is in the defaults, so its absence from the saved colours
    // below comes from the exclusion and not from a missing input.
    ASSERT_TRUE(defaults.sheet.HasProperty(Name("_DetailTex_ST")));
    VexilPropertySheet saved;
    saved.m_Floats[Name("_Cutoff")] = 0.9f;  // the material's own value stays
    // True although "_Cutoff" was already present, because the colour and the texture were added.
    EXPECT_TRUE(saved.AddMissingFromDefaults(defaults.sheet));
    EXPECT_EQ(saved.m_Floats.at(Name("_Cutoff")), 0.9f);
    ASSERT_EQ(saved.m_Colors.size(), 1u);  // no "_DetailTex_ST", "_TexelSize" or "_HDR"
    EXPECT_EQ(saved.m_Colors.at(Name("_Tint")).b, 0.3f);
    ASSERT_EQ(saved.m_TexEnvs.size(), 1u);
    const VexilTexEnv& env = saved.m_TexEnvs.at(Name("_DetailTex"));
    EXPECT_EQ(env.m_Scale.x, 4.0f);
    EXPECT_EQ(env.m_Offset.y, 0.25f);
    EXPECT_TRUE(env.m_Texture.IsNull());
    // Nothing is missing the second time, so the same call now reports false.
    EXPECT_FALSE(saved.AddMissingFromDefaults(defaults.sheet));
}

TEST_F(VexilPropertySheetTest, AssignConvertsGammaPropertiesInLinearSpaceOnly)
{
    struct Case {
        int colorSpace;
        float expectedFloat, expectedRed;
    };
    // The sRGB curve takes 0.5 to ((0.5 + 0.055) / 1.055) ^ 2.4, about 0.21404; in gamma space the
    // value passes through unchanged.
    const Case kCases[] = {{kGammaColorSpace, 0.5f, 0.5f}, {kLinearColorSpace, 0.21404114f, 0.21404114f}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.colorSpace);
        // The hook is a lambda without captures, so the value it returns has to live in a static.
        // It is assigned anew for each case, since a static's initializer would run only once.
        static int s_Space;
        s_Space = c.colorSpace;
        SetActiveColorSpaceHook([] { return s_Space; });
        // A fresh sheet for each case, because assigning overwrites the values in it.
        DefaultSheet defaults;
        defaults.sheet.AddGammaProperty(Name("_Cutoff"));
        defaults.sheet.AddGammaProperty(Name("_Tint"));
        VexilPropertySheet saved;
        saved.m_Floats[Name("_Cutoff")] = 0.5f;
        // The sheet has no slot for this name, and assigning must not create one.
        saved.m_Floats[Name("_NotDeclared")] = 3.0f;
        saved.m_Colors[Name("_Tint")] = ColorRGBAf(0.5f, 0.0f, 1.0f, 0.5f);
        saved.m_TexEnvs[Name("_DetailTex")].m_Scale = Vector2f(8.0f, 2.0f);
        saved.AssignToSheet(defaults.sheet);
        EXPECT_NEAR(defaults.sheet.GetFloatsMap().at(Name("_Cutoff").index), c.expectedFloat, 1e-6f);
        const Vector4f tint = defaults.sheet.GetVectorsMap().at(Name("_Tint").index);
        EXPECT_NEAR(tint.x, c.expectedRed, 1e-6f);
        // 1 maps to itself on the curve, so blue is exact in both cases.
        EXPECT_EQ(tint.z, 1.0f);
        EXPECT_EQ(tint.w, 0.5f);  // alpha is never converted
        EXPECT_FALSE(defaults.sheet.HasProperty(Name("_NotDeclared")));
        const Vector4f st = defaults.sheet.GetVectorsMap().at(Name("_DetailTex_ST").index);
        EXPECT_EQ(st.x, 8.0f);
        EXPECT_EQ(st.z, 0.0f);  // the saved offset replaces the default's
    }
}

TEST_F(VexilPropertySheetTest, AddMissingFromKeepsOwnEntries)
{
    VexilPropertySheet own;
    own.m_Floats[Name("_Glossiness")] = 0.75f;
    // Both sides have "_Glossiness", 0.75 here and 0.25 in the other; the colour and the texture
    // are absent here and get copied.
    own.AddMissingFrom(MakeSaved());
    EXPECT_EQ(own.m_Floats.at(Name("_Glossiness")), 0.75f);
    EXPECT_EQ(own.m_Colors.at(Name("_Color")).g, 0.5f);
    EXPECT_EQ(own.m_TexEnvs.at(Name("_MainTex")).m_Texture.GetInstanceID(), 42);
}

}  // namespace

}  // namespace VexilPropertySheetTestsFile

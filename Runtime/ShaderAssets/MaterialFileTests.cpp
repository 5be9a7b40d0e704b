// Materials through every transfer kind, and through serialized files in both byte orders.
#include "Runtime/Persistence/TestSupport/SerializedFileInMemory.h"
#include "Runtime/ShaderAssets/Material.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Serialization/CacheReader.h"
#include "Runtime/Persistence/SerializedFile.h"
#include "Runtime/Serialization/PPtrRemapTransfer.h"
#include "Runtime/Serialization/SerializationHooks.h"
#include "Runtime/Serialization/TestSupport/SerializationTestSupport.h"
#include "Runtime/Serialization/TypeTreeTransfer.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/ShaderAssets/TestSupport/MaterialTestSupport.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace MaterialFileTestsFile {

namespace {

using MaterialTest::MakeShader;
using Vexil::Material;

FastPropertyName Name(const char* text) { return FastPropertyName::FromString(text); }

constexpr SInt32 kTextureID = 9001;  // a texture reference that needs no texture to round-trip

// Tests write what MakeFull builds, read it into what MakeEmpty returns and compare with
// ExpectFull. A field added to Material::Transfer belongs in both MakeFull and ExpectFull, or
// losing it goes unnoticed.
class MaterialFileTest : public MaterialTest::DeviceTest {
protected:
    // Each value differs from that of a new material, such as queue 2500 against -1 and lightmap
    // flags 2 against 5, so a field that a transfer skips shows up as its default.
    Material* MakeFull()
    {
        Material* material = Material::Create(kInstantiateAwakeFromLoad, kMemBaseObject);
        material->SetName("Brick");
        material->AssignShader(m_Shader);
        // Given out of order on purpose: the material stores the names sorted, and ExpectFull
        // looks for "DRY_ON WET_ON".
        material->SetKeywordsFromString("WET_ON DRY_ON");
        material->SetCustomRenderQueue(2500);
        material->SetLightmapFlags(2);
        // Written straight into the saved maps, because the setters do not add names and this
        // shader declares no properties. The fractions are exact in binary, so the comparisons
        // after reading can use equality.
        VexilPropertySheet& saved = material->GetSavedProperties();
        saved.m_Floats[Name("_Glossiness")] = 0.625f;
        saved.m_Colors[Name("_Color")] = ColorRGBAf(0.25f, 0.5f, 0.75f, 1.0f);
        saved.m_TexEnvs[Name("_MainTex")].m_Scale = Vector2f(4, 2);
        saved.m_TexEnvs[Name("_MainTex")].m_Texture.SetInstanceID(kTextureID);
        return material;
    }
    // Only creates the object. The caller reads data into it and, where the test needs the derived
    // state, wakes it afterwards.
    Material* MakeEmpty()
    {
        return static_cast<Material*>(
            CreateObjectFromClassID(Material::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    }
    // Looks only at serialized fields, so it holds before AwakeFromLoad too. A missing map entry
    // makes at() throw, which also fails the test.
    static void ExpectFull(const Material& read, SInt32 shaderID)
    {
        EXPECT_STREQ(read.GetName(), "Brick");
        EXPECT_EQ(read.GetShaderPPtr().GetInstanceID(), shaderID);
        EXPECT_EQ(read.GetShaderKeywords(), "DRY_ON WET_ON");
        EXPECT_EQ(read.GetCustomRenderQueue(), 2500);
        EXPECT_EQ(read.GetLightmapFlags(), 2u);
        const VexilPropertySheet& saved = read.GetSavedProperties();
        EXPECT_EQ(saved.m_Floats.at(Name("_Glossiness")), 0.625f);
        EXPECT_EQ(saved.m_Colors.at(Name("_Color")).b, 0.75f);
        EXPECT_EQ(saved.m_TexEnvs.at(Name("_MainTex")).m_Scale.x, 4.0f);
        EXPECT_EQ(saved.m_TexEnvs.at(Name("_MainTex")).m_Texture.GetInstanceID(), kTextureID);
    }
    void SetUp() override
    {
        DeviceTest::SetUp();
        // Without a Properties block the shader adds no saved values of its own, so the maps hold
        // exactly the entries made by MakeFull.
        m_Shader = MakeShader("Shader \"Test/Brick\" { SubShader { Pass { } } }");
    }

    Shader* m_Shader = nullptr;
};

// The order is part of the format: data stored without type trees can be read only by walking the
// fields in the order they were written.
TEST_F(MaterialFileTest, TypeTreeListsTheFieldsInOrder)
{
    Material* material = MakeFull();
    TypeTree tree;
    TypeTreeTransfer transfer(tree, 0, material, sizeof(Material));
    material->VirtualRedirectTransfer(transfer);
    std::vector<std::string> fields;
    for (TypeTreeCursor child = tree.Root().FirstChild(); !child.IsNull(); child = child.NextSibling())
        fields.push_back(std::string(child.GetTypeName()) + " " + child.GetName());
    EXPECT_EQ(fields, (std::vector<std::string>{"string m_Name", "PPtr<Shader> m_Shader", "string m_ShaderKeywords",
                                                "unsigned int m_LightmapFlags", "int m_CustomRenderQueue",
                                                "VexilPropertySheet m_SavedProperties"}));
    EXPECT_EQ(tree.Root().FindByPath("m_LightmapFlags").GetNode().m_ByteSize, 4);
    EXPECT_EQ(tree.Root().FindByPath("m_CustomRenderQueue").GetNode().m_ByteSize, 4);
    // The character count varies, 13 for "DRY_ON WET_ON", so the array must carry the align flag
    // to put the 4-byte lightmap flags after it back on a boundary.
    const TypeTreeCursor characters = tree.Root().FindByPath("m_ShaderKeywords.Array");
    ASSERT_FALSE(characters.IsNull());
    EXPECT_NE(characters.GetNode().m_MetaFlag & kAlignBytesMetaFlag, 0u);
}

TEST_F(MaterialFileTest, BinaryKindsReadBackWhatWasWritten)
{
    Material* material = MakeFull();
    const std::vector<UInt8> bytes = ObjectTest::WriteObject(*material);
    TypeTree tree;
    TypeTreeTransfer declare(tree, 0, material, sizeof(Material));
    material->VirtualRedirectTransfer(declare);
    std::vector<UInt8> swapped = bytes;
    // Swapping needs the type tree, which tells how wide each value is: a 4-byte integer is
    // reversed, while characters stay as they are.
    SerializationTest::SwapBytesByTypeTree(tree, swapped);

    // Kind 0 reads the bytes as written, kind 1 reads them with the byte order swapped, and kind 2
    // reads them by way of the type tree. In the first two the returned count must equal the full
    // size, which catches a reader that stops short or runs on.
    for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind);
        Material* read = MakeEmpty();
        if (kind == 2)
            ObjectTest::ReadObjectChecked(*read, bytes, tree);
        else
            EXPECT_EQ(ObjectTest::ReadObject(*read, kind == 0 ? bytes : swapped, kind == 1), SInt64(bytes.size()));
        ExpectFull(*read, m_Shader->GetInstanceID());
        // The keyword set is not serialized; waking the material derives it from the string just
        // read.
        read->AwakeFromLoad(kDidLoadFromDisk);
        EXPECT_EQ(read->GetKeywordSet(), material->GetKeywordSet());  // the set follows the string
    }
}

// The walk the unused-asset sweep marks through: the shader, then every saved texture.
TEST_F(MaterialFileTest, ReferenceWalkVisitsTheShaderThenTheTextures)
{
    Material* material = MakeFull();
    // A second texture with an ID of its own, so that a walk that stops after the first entry is
    // noticed.
    material->GetSavedProperties().m_TexEnvs[Name("_BumpMap")].m_Texture.SetInstanceID(kTextureID + 1);
    SerializationTest::RecordingIDFunctor functor;
    PPtrRemapTransfer transfer(0, false);
    transfer.SetGenerateIDFunctor(&functor);
    material->VirtualRedirectTransfer(transfer);
    const std::vector<SInt32> seen = functor.VisitedIDs();
    std::vector<SInt32> textures(seen.begin() + 1, seen.end());
    // Sorted because the order of the saved map is not what is being tested; only the shader's
    // place in front is.
    std::sort(textures.begin(), textures.end());
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], m_Shader->GetInstanceID());
    EXPECT_EQ(textures, (std::vector<SInt32>{kTextureID, kTextureID + 1}));
}

// Static storage, since the hook that looks IDs up is a lambda without captures.
std::map<SInt64, SInt32>& PathIDs()
{
    static std::map<SInt64, SInt32> ids;
    return ids;
}

TEST_F(MaterialFileTest, SerializedFilesOfMaterialsReadBackInBothByteOrders)
{
    // Paths 50 and 60 are the ones the builder is given below; the hook turns them back into the
    // instance IDs on loading.
    PathIDs() = {{50, m_Shader->GetInstanceID()}, {60, kTextureID}};
    SetSerializationHooks({.fileAndPathIDToInstanceID = [](SInt32 fileID, SInt64 pathID) {
        const auto found = PathIDs().find(pathID);
        // A path not in the table, or one in another file, resolves to 0, the null reference.
        return fileID == 0 && found != PathIDs().end() ? found->second : SInt32(0);
    }});
    for (bool bigEndian : {false, true}) {
        for (bool trees : {true, false}) {
            SCOPED_TRACE(std::string(bigEndian ? "big" : "little") + (trees ? "" : " bare"));
            SerializedFileWriteOptions options;
            options.bigEndian = bigEndian;
            options.typeTrees = trees;
            SerializedFileBuilder builder(options);
            Material* material = MakeFull();
            // A material left at its defaults, stored next to the full one, shows that null
            // references and empty maps survive as well.
            Material* plain = Material::Create(kInstantiateAwakeFromLoad, kMemBaseObject);
            builder.AddObject(*material, 1);
            builder.AddObject(*plain, 2);
            builder.MapInstanceID(m_Shader->GetInstanceID(), 0, 50);
            builder.MapInstanceID(kTextureID, 0, 60);
            std::vector<UInt8> bytes;
            ASSERT_TRUE(builder.WriteToMemory(bytes));

            std::string refusal;
            SerializedObjectFile* file = SerializedFileTest::OpenFromMemory(bytes, 0, &refusal);
            ASSERT_NE(file, nullptr) << refusal;
            Material* read = MakeEmpty();
            // Cleared right before loading, so that a single message logged by either read fails
            // the check below.
            TessaryTest::Console().clear();
            file->LoadObjectData(1, kSerializedLoadOnMainThread, true, *read);
            Material* readPlain = MakeEmpty();
            file->LoadObjectData(2, kSerializedLoadOnMainThread, true, *readPlain);
            EXPECT_EQ(TessaryTest::Console(), "");
            ExpectFull(*read, m_Shader->GetInstanceID());
            EXPECT_TRUE(readPlain->GetShaderPPtr().IsNull());
            EXPECT_EQ(readPlain->GetLightmapFlags(), 5u);
            EXPECT_EQ(readPlain->GetCustomRenderQueue(), -1);
            EXPECT_TRUE(readPlain->GetSavedProperties().m_Floats.empty());
            file->Release();
        }
    }
    // The hook refers to this test's IDs, so it must not stay installed for later tests.
    ResetSerializationHooks();
}

}  // namespace

}  // namespace MaterialFileTestsFile

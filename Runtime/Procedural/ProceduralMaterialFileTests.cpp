// Procedural materials in files: every field through serialized files of both byte orders with and without type
#include "Runtime/Persistence/TestSupport/SerializedFileInMemory.h"
// trees, the flag and input adjustments every read makes, data of the older layout, and the reference visit.
#include "Runtime/Objects/TypeTreeGeneration.h"
#include "Runtime/Serialization/CacheReader.h"
#include "Runtime/Persistence/SerializedFile.h"
#include "Runtime/Serialization/SerializationHooks.h"
#include "Runtime/Serialization/TestSupport/SerializationTestSupport.h"
#include "Runtime/Procedural/TestSupport/ProceduralTestSupport.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// The objects the current test has written, from path ID to instance ID. It sits at namespace
// scope because the hook that reads it captures nothing.
std::map<SInt64, SInt32> s_PathToInstance;

// Gives each test an empty path map and a resolver for stored references. The hook is taken out
// again before the base fixture tears down.
class ProceduralFileTest : public ProceduralTest {
protected:
    void SetUp() override
    {
        ProceduralTest::SetUp();
        s_PathToInstance.clear();
        // Only file ID 0 with a path in the map resolves; other pairs give 0, a null reference.
        SetSerializationHooks({.fileAndPathIDToInstanceID = [](SInt32 fileID, SInt64 pathID) {
            auto found = s_PathToInstance.find(pathID);
            return fileID == 0 && found != s_PathToInstance.end() ? found->second : SInt32(0);
        }});
    }
    void TearDown() override
    {
        ResetSerializationHooks();
        ProceduralTest::TearDown();
    }

    // A material with every stored field away from its default; its second output stands for an image input.
    ProceduralMaterial* MakeSample(TextureKitArchive* package)
    {
        // The numbers 11 and 22 each make one output, and the tests index outputs 0 and 1, so two
        // are needed.
        ProceduralMaterial* material = MakeMaterial(package, "", {11, 22}, {});
        material->SetName("stone");
        material->SetLoadingBehavior(4);
        material->SetAnimationUpdateRate(17);
        material->SetFlags(kProceduralLegacyLoadAtStart | kProceduralAnimated | kProceduralReadable |
                           kProceduralInputsChanged);
        TextureKitInput input;
        input.name = "$randomseed";
        input.label = "Seed";
        input.group = "Noise";
        input.type = 3;
        // The texture half of the value holds an instance ID, so in a file it has to travel as a
        // reference and come back through the hook.
        input.value = {{1.5f, -2.0f, 3.25f, 4.0f}, material->GetOutputs()[1]->GetInstanceID()};
        input.internalType = 5;
        input.internalIndex = 9;
        input.internalIdentifier = 0xABCDEF01u;
        input.componentLabels = {"x", "longer label"};
        input.minimum = -1.0f;
        input.maximum = 8.0f;
        input.step = 0.125f;
        // The three bits meet different fates on reading: value-changed and clamp stay, cleared is
        // dropped.
        input.flags = kTextureKitInputValueChanged | kTextureKitInputCleared | kTextureKitInputClamp;
        input.alteredTexturesUID = {7, 3, 900};
        input.enumValues = {{2, "two"}, {-5, "minus five"}};
        material->GetInputs().push_back(input);
        // An untouched second input shows that defaults survive as well, and gives the reference
        // visit an input without a texture.
        material->GetInputs().push_back(TextureKitInput());
        return material;
    }
};

TEST_F(ProceduralFileTest, SerializedFilesOfProceduralMaterialsReadBack)
{
    // Null when the variable is not set, and handed on to WriteAndOpen as it is.
    const char* seeds = std::getenv("VEXIL_PROCEDURAL_FUZZ_SEEDS");
    for (const SerializedFileTest::SerializedFileForm& form : SerializedFileTest::SerializedFileForms("procedural")) {
        SCOPED_TRACE(form.name);
        // Package and material are made anew for each form, because writing changes the material:
        // a reused one would start the second round without its input-change bit.
        TextureKitArchive* package = MakePackage({});
        ProceduralMaterial* material = MakeSample(package);
        Object* objects[] = {material, material->GetOutputs()[0], material->GetOutputs()[1], package};
        SerializedFileBuilder builder(form.options);
        for (size_t i = 0; i < 4; ++i) {
            // Path IDs count from 1 in array order: the material is 1, its outputs 2 and 3, the
            // package 4. The map gets the same numbers, so a stored path of 3 leads back to
            // objects[2].
            builder.AddObject(*objects[i], SInt64(i + 1));
            s_PathToInstance[SInt64(i + 1)] = objects[i]->GetInstanceID();
        }
        std::vector<UInt8> bytes;
        SerializedObjectFile* file = SerializedFileTest::WriteAndOpen(builder, seeds, form.name, bytes);
        // The file keeps the input-change mark; the object written loses it.
        EXPECT_EQ(material->GetFlags(),
                  UInt32(kProceduralLegacyLoadAtStart | kProceduralAnimated | kProceduralReadable));
        // An empty prototype name takes the object's name during the transfer, so the written
        // object shows it too.
        EXPECT_EQ(material->GetPrototypeName(), "stone");
        // Stops here on failure, since the file is dereferenced below.
        ASSERT_NE(file, nullptr);
        ProceduralMaterial* read = static_cast<ProceduralMaterial*>(
            CreateObjectFromClassID(ProceduralMaterial::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        // Cleared so that the check after the load sees only messages of the load itself.
        s_Log.clear();
        // Path ID 1 is the material, the first object added.
        file->LoadObjectData(1, kSerializedLoadOnMainThread, true, *read);
        file->Release();
        // The streamed message is evaluated only when the check fails, so front() is not called on
        // an empty log.
        EXPECT_TRUE(s_Log.empty()) << s_Log.front().message;

        EXPECT_EQ(read->GetName(), std::string("stone"));
        EXPECT_EQ(read->GetPrototypeName(), "stone");
        EXPECT_EQ(read->GetWidth(), 9);
        EXPECT_EQ(read->GetAnimationUpdateRate(), 17);
        EXPECT_EQ(read->GetLoadingBehavior(), 4);  // the stored field wins over the legacy bit
        // The legacy load bit and the input-change mark are both gone after the read, though the
        // file held them.
        EXPECT_EQ(read->GetFlags(), UInt32(kProceduralAnimated | kProceduralReadable));
        ASSERT_EQ(read->GetTextureReferences().size(), 2u);
        // The live outputs are found through the hook: path 2 gives objects[1], path 3 gives
        // objects[2].
        EXPECT_EQ(read->GetTextureReferences()[0].GetInstanceID(), objects[1]->GetInstanceID());
        EXPECT_EQ(read->GetTextureReferences()[1].GetInstanceID(), objects[2]->GetInstanceID());
        EXPECT_EQ(read->GetPackageInstanceID(), package->GetInstanceID());
        ASSERT_EQ(read->GetInputs().size(), 2u);
        const TextureKitInput& in = read->GetInputs()[0];
        const TextureKitInput& out = material->GetInputs()[0];
        EXPECT_EQ(in.name, out.name);
        EXPECT_EQ(in.label, out.label);
        EXPECT_EQ(in.group, out.group);
        EXPECT_EQ(in.type, 3);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(in.value.scalar[i], out.value.scalar[i]) << i;
        // The input's image is the second output, so it resolves to the same object as the second
        // texture reference.
        EXPECT_EQ(in.value.texture, objects[2]->GetInstanceID());
        EXPECT_EQ(in.internalType, 5);
        EXPECT_EQ(in.internalIndex, 9u);
        EXPECT_EQ(in.internalIdentifier, 0xABCDEF01u);
        EXPECT_EQ(in.componentLabels, out.componentLabels);
        EXPECT_EQ(in.minimum, -1.0f);
        EXPECT_EQ(in.maximum, 8.0f);
        EXPECT_EQ(in.step, 0.125f);
        // Read inputs are to be sent again; the cleared bit goes.
        EXPECT_EQ(in.flags, UInt32(kTextureKitInputValueChanged | kTextureKitInputResend | kTextureKitInputClamp));
        EXPECT_EQ(in.alteredTexturesUID, out.alteredTexturesUID);
        ASSERT_EQ(in.enumValues.size(), 2u);
        EXPECT_EQ(in.enumValues[1].value, -5);
        EXPECT_EQ(in.enumValues[1].text, "minus five");
        // The default minimum is the lowest finite float and has to come back exactly.
        EXPECT_EQ(read->GetInputs()[1].minimum, -3.4028235e38f);
        // The resend bit is added even to an input whose stored flags were empty.
        EXPECT_EQ(read->GetInputs()[1].flags, UInt32(kTextureKitInputResend));
        DeleteObject(read);
    }
}

// What materials stored before outputs had two sides: one size, "load at start" as the first flag bit, no
// loading behaviour and no mipmap choice.
struct OldProceduralMaterial {
    std::string m_Name = "old stone";
    SInt32 m_MaximumSize = 8;
    UInt32 m_Flags = kProceduralLegacyLoadAtStart | kProceduralAnimated | kProceduralInputsChanged;
    // Left empty, so that the reader has to fill it from m_Name.
    std::string m_PrototypeName;
    static const char* GetTypeString() { return "ProceduralMaterial"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // Version 2 marks the older layout; the current one is version 5, as checked further down.
        transfer.DeclareVersion(2);
        transfer.Transfer(m_Name, "m_Name");
        transfer.Transfer(m_MaximumSize, "m_MaximumSize");
        transfer.Transfer(m_Flags, "m_Flags");
        transfer.Transfer(m_PrototypeName, "m_PrototypeName");
    }
};

TEST_F(ProceduralFileTest, OlderDataTakesOneSizeForBothSidesAndItsLoadBitAsTheLoadingBehavior)
{
    OldProceduralMaterial old;
    // One tree describes both byte sequences; they differ only in byte order.
    SerializationTest::WrittenInBothOrders written = SerializationTest::WriteInBothOrders(old, "ProceduralMaterial");
    TypeTree& tree = written.tree;
    for (bool swap : {false, true}) {
        SCOPED_TRACE(swap);
        ProceduralMaterial* material = ProceduralMaterial::CreateFromCode(kInstantiateAwakeFromLoad, kMemBaseObject);
        // A value that is neither the stored one nor the expected 1, so the check below proves
        // that the load bit replaced it.
        material->SetLoadingBehavior(3);
        const std::vector<UInt8>& bytes = swap ? written.swapped : written.bytes;
        // Declared before the transfer that reads through it, so it is destroyed after it.
        MemoryCacheReader reader(bytes);
        CheckedReadTransfer transfer(tree.Root(), 0, SInt64(bytes.size()), swap ? UInt32(kSwapEndianess) : 0u,
                                     kMemDefault);
        transfer.GetCache().Attach(reader, 0, SInt64(bytes.size()));
        material->VirtualRedirectTransfer(transfer);
        // The single stored size of 8 becomes 8 by 8.
        EXPECT_EQ(material->GetWidth(), 8);
        EXPECT_EQ(material->GetHeight(), 8);
        EXPECT_EQ(material->GetLoadingBehavior(), 1);
        // Of the three stored bits only the animated one is left: the load bit has become the
        // loading behavior and the input-change mark is dropped.
        EXPECT_EQ(material->GetFlags(), UInt32(kProceduralAnimated));
        // The old data has no such field, so mipmaps stay on.
        EXPECT_TRUE(material->GetGenerateMipmaps());
        EXPECT_EQ(material->GetPrototypeName(), "old stone");
        DeleteObject(material);
    }
    // Current data through the same reader keeps both sides.
    TextureKitArchive* package = MakePackage({});
    ProceduralMaterial* sample = MakeSample(package);
    // Overwrites the old layout's tree, which is a reference into written, so this has to follow
    // the loop.
    GenerateTypeTreeForObject(*sample, tree, 0);
    EXPECT_EQ(tree.Root().GetNode().m_Version, 5);
    ProceduralMaterial* copy = ProceduralMaterial::CreateFromCode(kInstantiateAwakeFromLoad, kMemBaseObject);
    ObjectTest::ReadObjectChecked(*copy, ObjectTest::WriteObject(*sample), tree);
    EXPECT_EQ(copy->GetInputs().size(), 2u);
    // The sample carries the legacy load bit too, yet the result is its stored 4 and not 1: the
    // bit decides only for older data.
    EXPECT_EQ(copy->GetLoadingBehavior(), 4);
    DeleteObject(copy);
}

TEST_F(ProceduralFileTest, TheReferenceVisitMeetsOutputsThenThePackageThenInputTextures)
{
    TextureKitArchive* package = MakePackage({});
    ProceduralMaterial* material = MakeSample(package);
    const SInt32 first = material->GetOutputs()[0]->GetInstanceID();
    const SInt32 second = material->GetOutputs()[1]->GetInstanceID();
    // Emptied so that the check at the end shows this visit filling it in as well.
    material->SetPrototypeName("");
    // Moves each ID by 1000 and leaves null alone, so a replaced reference can be told from one
    // merely visited.
    SerializationTest::RecordingIDFunctor functor([](SInt32 id) { return id == 0 ? 0 : id + 1000; });
    PPtrRemapTransfer transfer(0, true);
    transfer.SetGenerateIDFunctor(&functor);
    material->VirtualRedirectTransfer(transfer);
    const std::vector<SInt32> seen = functor.VisitedIDs();
    // Guards the subtraction from end() below. References visited earlier than the last five are
    // not checked.
    ASSERT_GE(seen.size(), 5u);
    const std::vector<SInt32> tail(seen.end() - 5, seen.end());
    // The second output appears twice, once as an output and once as the first input's image; the
    // closing 0 is the default input's empty texture.
    EXPECT_EQ(tail, (std::vector<SInt32>{first, second, package->GetInstanceID(), second, 0}));
    EXPECT_EQ(material->GetTextureReferences()[0].GetInstanceID(), first + 1000);
    EXPECT_EQ(material->GetPackageInstanceID(), package->GetInstanceID() + 1000);
    // Moved by 1000 once, not twice: output and input are separate fields, each remapped from its
    // own old value.
    EXPECT_EQ(material->GetInputs()[0].value.texture, second + 1000);
    EXPECT_EQ(material->GetPrototypeName(), "stone");
    // A visit that writes no file still clears the input-change mark.
    EXPECT_EQ(material->GetFlags() & kProceduralInputsChanged, 0u);
}

}  // namespace

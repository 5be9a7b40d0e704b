// Procedural materials: input changes, reference resolution, instance copies and linking over the kit
// stand-in, with every linking failure and the Broken mark it leaves.
#include "Platform/TextureKit/TextureKit.h"
#include "Runtime/Procedural/TestSupport/ProceduralTestSupport.h"
#include "Runtime/GraphicsDevice/TestSupport/RecordingGfxDevice.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Persistence/DefaultResourceRegistry.h"
#include "Runtime/ShaderAssets/ShaderAssetsRegistration.h"
#include "Runtime/Procedural/ProceduralLinking.h"
#include "Runtime/Procedural/ProceduralMaterial.h"
#include "Runtime/Procedural/ProceduralTexture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// ---- Inputs ----

TEST_F(ProceduralTest, InputValuesAreRoundedClampedAndCheckedByKind)
{
    ProceduralMaterial* material = ProceduralMaterial::CreateFromCode(kInstantiateAwakeFromLoad, kMemBaseObject);
    // Each row gives a value and what the input must hold afterwards. Integers add a half and
    // truncate toward zero: 2.5 becomes 3.0 and stays 3, while -2.5 becomes -2.0 and stays -2.
    // Enumerations truncate without the half, so 4.9 gives 4, which is listed. The value 3 is not
    // listed and falls back to the first item, 1.
    const struct {
        const char* name;
        SInt32 type, internalType;
        bool clamp;
        std::vector<TextureKitEnumItem> items;
        float given;
        float stored;
    } cases[] = {
        {"integer rounds half up", 1, 4, false, {}, 2.5f, 3.0f},
        {"negative integer truncates after adding a half", 1, 4, false, {}, -2.5f, -2.0f},
        {"clamped integer", 1, 4, true, {}, 12.7f, 10.0f},
        {"clamped integer below", 1, 8, true, {}, -3.0f, 0.0f},
        {"clamped float", 1, 0, true, {}, -1.0f, 0.0f},
        {"float kept", 1, 0, false, {}, 2.5f, 2.5f},
        {"known enumeration value", 7, 4, false, {{1, "a"}, {4, "b"}}, 4.9f, 4.0f},
        {"unknown enumeration value", 7, 4, false, {{1, "a"}, {4, "b"}}, 3.0f, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from a fresh input holding 0, which the check of the changed flag
        // below relies on.
        material->GetInputs().clear();
        TextureKitInput input;
        input.name = "x";
        input.type = c.type;
        input.internalType = c.internalType;
        // All rows get the range 0 to 10, but it applies only when the clamp flag is set: 12.7 is
        // cut to 10 in a clamped row, and -2.5 passes below the minimum in an unclamped one.
        input.minimum = 0.0f;
        input.maximum = 10.0f;
        input.flags = c.clamp ? UInt32(kTextureKitInputClamp) : 0u;
        input.enumValues = c.items;
        material->GetInputs().push_back(input);
        TextureKitValue value;
        value.scalar[0] = c.given;
        material->SetInputValue("x", value);
        EXPECT_EQ(material->GetInputs()[0].value.scalar[0], c.stored);
        // Marked only when the stored bytes changed (the input held 0).
        EXPECT_EQ((material->GetInputs()[0].flags & kTextureKitInputValueChanged) != 0, c.stored != 0.0f);
    }
}

TEST_F(ProceduralTest, OnlyChangedBytesMarkAnInputButTexturesAlwaysDo)
{
    ProceduralMaterial* material = ProceduralMaterial::CreateFromCode(kInstantiateAwakeFromLoad, kMemBaseObject);
    TextureKitInput number;
    number.name = "n";
    number.internalType = 1;  // two floats
    number.flags = 0;
    number.value.scalar[0] = 1.0f;
    number.value.scalar[1] = 2.0f;
    // Starts as a copy of the number input, then becomes a texture input that already holds
    // texture 5.
    TextureKitInput image = number;
    image.name = "t";
    image.type = kTextureKitInputTexture;
    image.internalType = kTextureKitInternalImage;
    image.value.texture = 5;
    material->GetInputs() = {number, image};
    // The loading behaviour decides whether a marked input also marks the material: 4 and 5 set
    // kProceduralInputsChanged, 1 does not.
    const struct {
        SInt32 behaviour;
        UInt32 inputsChanged;
    } behaviours[] = {{1, 0}, {4, kProceduralInputsChanged}, {5, kProceduralInputsChanged}};
    for (const auto& b : behaviours) {
        SCOPED_TRACE(b.behaviour);
        material->SetLoadingBehavior(b.behaviour);
        // The marks of the previous behaviour would otherwise still be set and hide a missing one.
        for (TextureKitInput& input : material->GetInputs())
            input.flags = 0;
        material->SetFlags(0);

        TextureKitValue same;
        same.scalar[0] = 1.0f;
        same.scalar[1] = 2.0f;
        // The input has two components, so only the first two floats are compared. The 9.0 in the
        // third must not count as a change.
        same.scalar[2] = 9.0f;  // beyond the input's components
        material->SetInputValue("n", same);
        EXPECT_EQ(material->GetInputs()[0].flags, 0u);
        EXPECT_EQ(material->GetFlags(), 0u);

        TextureKitValue texture;
        texture.texture = 5;
        // The same texture as before, 5, and yet the input is marked: textures skip the comparison
        // that kept the number input unmarked.
        material->SetInputValue("t", texture);
        EXPECT_EQ(material->GetInputs()[1].flags, UInt32(kTextureKitInputValueChanged));
        EXPECT_EQ(material->GetFlags(), b.inputsChanged);

        // No input has this name. The call must return without touching anything, and the test
        // only needs it not to fail.
        material->SetInputValue("missing", texture);  // ignored
    }
}

// ---- Resolution and copies ----

TEST_F(ProceduralTest, ResolutionMarksMaterialsWithoutWhatTheyNeedBroken)
{
    TextureKitArchive* package = MakePackage({{"g", {10}, {}}});
    // MakeMaterial already resolves the references, so the flag can be checked at once. A material
    // without outputs has nothing to generate and is marked Broken.
    ProceduralMaterial* none = MakeMaterial(package, "g", {}, {});
    EXPECT_TRUE(none->IsFlagSet(kProceduralBroken));

    ProceduralMaterial* complete = MakeMaterial(package, "g", {10}, {});
    EXPECT_FALSE(complete->IsFlagSet(kProceduralBroken));
    ASSERT_EQ(complete->GetOutputs().size(), 1u);
    // Resolution also makes the material the owner of its outputs.
    EXPECT_EQ(complete->GetOutputs()[0]->GetOwner(), complete);

    // Without a package: broken unless the outputs come from their baked data.
    for (SInt32 behaviour : {1, 3}) {
        ProceduralMaterial* material = MakeMaterial(nullptr, "g", {10}, {});
        material->SetLoadingBehavior(behaviour);
        // The resolution inside MakeMaterial ran with the default behaviour and may have left
        // marks, so the flags are cleared and the references resolved again under the behaviour
        // being tested.
        material->SetFlags(0);
        material->ResolveReferences();
        EXPECT_EQ(material->IsFlagSet(kProceduralBroken), behaviour != 3) << behaviour;
    }

    // An output that does not resolve.
    ProceduralMaterial* lost = MakeMaterial(package, "g", {10, 11}, {});
    // The reference list still names the destroyed output. Resolving again marks the material
    // Broken and sets that reference's instance ID to 0, so it no longer names a missing object.
    DeleteObject(lost->GetOutputs()[1]);
    lost->SetFlags(0);
    lost->ResolveReferences();
    EXPECT_TRUE(lost->IsFlagSet(kProceduralBroken));
    EXPECT_EQ(lost->GetTextureReferences()[1].GetInstanceID(), 0);
}

TEST_F(ProceduralTest, AnInstanceCopySharesTheOutputsUntilItRecreatesThem)
{
    TextureKitArchive* package = MakePackage({{"g", {10}, {20}}});
    ProceduralMaterial* source = MakeMaterial(package, "g", {10}, {20});
    // Four flags are set so that the comparison below can tell which ones a copy has. The copy
    // lacks kProceduralRelinkOnSizeOrSeed and gains kProceduralClone.
    source->SetFlags(kProceduralReadable | kProceduralRelinkOnSizeOrSeed | kProceduralRecreateOutputs |
                     kProceduralAnimated);
    source->SetAnimationUpdateRate(7);
    ProceduralMaterial* copy = source->Clone();
    ASSERT_NE(copy, nullptr);
    // The copy does not come from MakeMaterial, so it is added to the fixture's list by hand.
    m_Materials.push_back(copy);
    EXPECT_EQ(copy->GetFlags(),
              UInt32(kProceduralReadable | kProceduralAnimated | kProceduralRecreateOutputs | kProceduralClone));
    EXPECT_EQ(copy->GetPackage(), package);
    EXPECT_EQ(copy->GetPrototypeName(), "g");
    EXPECT_EQ(copy->GetAnimationUpdateRate(), 7);
    EXPECT_EQ(copy->GetInputs().size(), 1u);
    // The same texture objects, not equal ones. The copy has no linked data of its own at this
    // stage either.
    EXPECT_EQ(copy->GetOutputs(), source->GetOutputs());
    EXPECT_EQ(copy->GetLinkedData(), nullptr);

    // With kProceduralRecreateOutputs set, the first rebuild replaces the shared outputs by new
    // textures owned by the copy and clears the flag, so it happens once. The source keeps its own
    // textures.
    copy->RebuildTextures();
    EXPECT_FALSE(copy->IsFlagSet(kProceduralRecreateOutputs));
    ASSERT_EQ(copy->GetOutputs().size(), 1u);
    ProceduralTexture* own = copy->GetOutputs()[0];
    EXPECT_NE(own, source->GetOutputs()[0]);
    EXPECT_EQ(own->GetOwner(), copy);
    // The new texture keeps the UID of the one it replaces, so it still stands for the same output
    // of the graph.
    EXPECT_EQ(own->GetTextureKitTextureUID(), source->GetOutputs()[0]->GetTextureKitTextureUID());
    EXPECT_NE(own->GetRuntimeFlags() & ProceduralTexture::kFlagRebindPending, 0u);
    // Input values did not change, but they are marked for sending again because the new outputs
    // have not been generated from them.
    EXPECT_NE(copy->GetInputs()[0].flags & kTextureKitInputResend, 0u);
}

// ---- Linking ----

TEST_F(ProceduralTest, ALinkedBatchSharesOneRecordAndFindsItsInputs)
{
    // Two graphs with separate UIDs: "a" has two outputs and two inputs, "b" has one output and no
    // inputs.
    TextureKitArchive* package = MakePackage({{"a", {10, 11}, {20, 21}}, {"b", {12}, {}}});
    ProceduralMaterial* first = MakeMaterial(package, "a", {10, 11}, {20, 21});
    ProceduralMaterial* second = MakeMaterial(package, "b", {12}, {});
    PackTextureKits({first, second});
    // The streamed message is evaluated only when the check fails, that is when the log has an
    // entry, so front() is not called on an empty log.
    EXPECT_TRUE(s_Log.empty()) << s_Log.front().message;
    ASSERT_NE(first->GetLinkedData(), nullptr);
    // Materials packed in one call point to the same linked record, which counts them: two
    // materials, two references.
    EXPECT_EQ(first->GetLinkedData(), second->GetLinkedData());
    EXPECT_EQ(first->GetLinkedData()->references, 2);
    EXPECT_NE(first->GetKitHandle(), nullptr);
    // Linking stores where each input sits in the linked data: UID 20 is found at 0 and UID 21 at
    // 1.
    EXPECT_EQ(first->GetInputs()[0].internalIndex, 0u);
    EXPECT_EQ(first->GetInputs()[1].internalIndex, 1u);
    // The outputs now name the shuffled outputs the link made.
    for (ProceduralTexture* output : first->GetOutputs())
        EXPECT_NE(output->GetCurrentUID(), output->GetGraphUID());
    // The package must not stay marked as pushed after the link, or a later batch would start from
    // a stale mark.
    EXPECT_FALSE(package->m_Pushed);

    // Each release gives back one reference. The record has to outlive the first, since the second
    // material still uses it.
    first->ReleaseLinkedData();
    EXPECT_EQ(second->GetLinkedData()->references, 1);
    second->ReleaseLinkedData();
}

TEST_F(ProceduralTest, TwoMaterialsOfOneGraphLinkTwoInstancesOfIt)
{
    // Both materials bring output 10 and input 20 into the same link, so the UIDs collide unless
    // one instance is renamed.
    TextureKitArchive* package = MakePackage({{"a", {10}, {20}}});
    ProceduralMaterial* first = MakeMaterial(package, "a", {10}, {20});
    ProceduralMaterial* second = MakeMaterial(package, "a", {10}, {20});
    PackTextureKits({first, second});
    ASSERT_TRUE(s_Log.empty()) << s_Log.front().message;
    // The second push renamed the second instance's UIDs through the callback.
    EXPECT_NE(second->GetInputs()[0].linkedUID, 20u);
    EXPECT_EQ(first->GetInputs()[0].linkedUID, 20u);
    // After the renaming each material finds its own input, so a value set on one does not drive
    // the other.
    EXPECT_NE(first->GetInputs()[0].internalIndex, second->GetInputs()[0].internalIndex);
}

TEST_F(ProceduralTest, EveryLinkerFailureIsReportedAndBreaksItsMaterials)
{
    // One row for each step that can fail, with the message it logs. Where names is true the log
    // entry carries the material's instance ID, otherwise the ID is 0.
    const struct {
        TextureKitOperation operation;
        std::string message;
        bool names;  // the message carries the material's instance ID
    } cases[] = {
        {TextureKitOperation::kContextCreate, "Failed to initialize texture kit linker", false},
        {TextureKitOperation::kHandleCreate, "Failed to initialize texture kit linker", false},
        {TextureKitOperation::kPushAssembly, "Failed to pack texture kit (textureKitLinkerHandlePushAssemblyMemory)",
         true},
        {TextureKitOperation::kCreateShuffledOutput, "Failed to pack texture kit (ShuffleOutputs, 9)", false},
        {TextureKitOperation::kSelectOutputs,
         "Failed to pack texture kit packages (textureKitLinkerHandleSelectOutputs)", false},
        {TextureKitOperation::kLink, "Failed to pack texture kit packages (textureKitLinkerHandleLink)", true},
        {TextureKitOperation::kHandleInit, "Failed to pack texture kit packages (textureKitHandleInit)", true},
        {TextureKitOperation::kGetInputDesc, "Failed to pack texture kit packages (TextureKitInputDesc)", true},
    };
    TextureKitArchive* package = MakePackage({{"a", {10}, {20}}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        ProceduralMaterial* material = MakeMaterial(package, "a", {10}, {20});
        material->GetInputs()[0].internalIdentifier = 20;  // no temporary link
        // The checks read the first log entry, so it has to come from this case.
        s_Log.clear();
        // The named operation fails with code 9, which is the number seen in the ShuffleOutputs
        // message. The failure is cleared straight after packing so that it does not reach the
        // next case.
        TextureKitSetFailure(c.operation, 9);
        PackTextureKits({material});
        TextureKitClearFailures();
        ASSERT_FALSE(s_Log.empty());
        EXPECT_EQ(s_Log.front().message, c.message);
        EXPECT_EQ(s_Log.front().instanceID, c.names ? material->GetInstanceID() : 0);
        EXPECT_TRUE(material->IsFlagSet(kProceduralBroken));
        EXPECT_EQ(material->GetLinkedData(), nullptr);
        // Whatever the step that failed, the kit objects created before it must have been
        // released.
        EXPECT_EQ(TextureKitLiveObjectCount(), 0);
        // The next case packs from the same package, so a failure may not leave it marked as
        // pushed.
        EXPECT_FALSE(package->m_Pushed);
    }
}

TEST_F(ProceduralTest, BrokenAndBakedMaterialsAreSkipped)
{
    TextureKitArchive* package = MakePackage({{"a", {10}, {}}});
    ProceduralMaterial* broken = MakeMaterial(package, "a", {10}, {});
    broken->SetFlag(kProceduralBroken, true);
    ProceduralMaterial* baked = MakeMaterial(package, "a", {10}, {});
    // Behaviour 3 uses baked outputs and has no need of a link. Being skipped for that reason is
    // not an error, so nothing is logged and the material is not marked Broken.
    baked->SetLoadingBehavior(3);
    PackTextureKits({broken, baked});
    EXPECT_TRUE(s_Log.empty());
    EXPECT_EQ(broken->GetLinkedData(), nullptr);
    EXPECT_EQ(baked->GetLinkedData(), nullptr);
    EXPECT_FALSE(baked->IsFlagSet(kProceduralBroken));
}

TEST_F(ProceduralTest, SizeAndSeedBecomeConstantsThatNeedNotBeInputs)
{
    TextureKitArchive* package = MakePackage({{"a", {10}, {20, 21}}});
    ProceduralMaterial* material = MakeMaterial(package, "a", {10}, {20, 21});
    // The second input, UID 21, takes the name that linking recognises as the seed. With the flag
    // set below, its value is built into the link as a constant.
    material->GetInputs()[1].name = "$randomseed";
    material->GetInputs()[1].value.scalar[0] = 12.9f;
    material->SetFlag(kProceduralRelinkOnSizeOrSeed, true);
    PackTextureKits({material});
    ASSERT_TRUE(s_Log.empty()) << s_Log.front().message;
    ASSERT_NE(material->GetLinkedData(), nullptr);
    // The value 0xFFFFFFFF means the input has no place in the linked data. For a constant this is
    // expected and must not mark the material Broken.
    EXPECT_EQ(material->GetInputs()[1].internalIndex, 0xFFFFFFFFu);  // a constant, not listed

    // Changing the seed relinks at once, once.
    TextureKitValue seed;
    seed.scalar[0] = 3.0f;
    // A constant cannot be changed in linked data, so setting 3.0 in place of 12.9 clears the flag
    // and links again inside this call. The seed then has a real index, without another
    // PackTextureKits.
    material->SetInputValue("$randomseed", seed);
    EXPECT_FALSE(material->IsFlagSet(kProceduralRelinkOnSizeOrSeed));
    EXPECT_FALSE(material->IsFlagSet(kProceduralBroken));  // the seed is an input again and is found
    EXPECT_NE(material->GetLinkedData(), nullptr);
    EXPECT_NE(material->GetInputs()[1].internalIndex, 0xFFFFFFFFu);
}

TEST_F(ProceduralTest, ASingleCopyLinksOnceIntoItsPackage)
{
    TextureKitArchive* package = MakePackage({{"a", {10}, {}}});
    ProceduralMaterial* first = MakeMaterial(package, "a", {10}, {});
    // The flag is set by hand here, so no source material is needed for the material to be treated
    // as a copy.
    first->SetFlag(kProceduralClone, true);
    PackTextureKits({first});
    ASSERT_TRUE(package->HasLinkedData("a"));
    ASSERT_NE(first->GetLinkedData(), nullptr);
    // The same pointer: the record refers to the bytes kept in the package and does not own them.
    EXPECT_EQ(first->GetLinkedData()->bytes, package->GetLinkedData("a"));

    // A second copy does not link: the link failing would break it.
    ProceduralMaterial* second = MakeMaterial(package, "a", {10}, {});
    second->SetFlag(kProceduralClone, true);
    TextureKitSetFailure(TextureKitOperation::kLink, 1);
    PackTextureKits({second});
    TextureKitClearFailures();
    EXPECT_FALSE(second->IsFlagSet(kProceduralBroken));
    // It has linked data although linking was set to fail, so the bytes came from the package.
    ASSERT_NE(second->GetLinkedData(), nullptr);
    EXPECT_EQ(second->GetLinkedData()->bytes, package->GetLinkedData("a"));

    // Releasing the copies leaves the package's bytes.
    first->ReleaseLinkedData();
    second->ReleaseLinkedData();
    EXPECT_NE(package->GetLinkedData("a"), nullptr);

    s_Log.clear();
    // The package already holds bytes for "a" from the first copy. A second save is refused and
    // logged, because existing records point into the first bytes.
    EXPECT_FALSE(package->SaveLinkedData("a", "x", 1));
    EXPECT_TRUE(Logs("Trying to save linked texture kit data to a package that already has it"));
}

}  // namespace

// ---- Output textures on a device ----

namespace {

// Records each upload in full, so tests can check the bytes, size, format and flags, and counts
// the deletions to tell a new texture from an update in place.
class UploadDevice : public RecordingGfxDevice {
public:
    struct Upload {
        std::vector<uint8_t> bytes;
        int32_t width, height, mips;
        TextureFormat format;
        uint32_t flags;
    };
    std::vector<Upload> uploads;
    int deletes = 0;
    void UploadTexture2D(TextureID, TextureDimension, const UInt8* data, SInt32 size, SInt32 width, SInt32 height,
                         TextureFormat format, SInt32 mips, UInt32 flags, TextureUsageMode, TextureColorSpace) override
    {
        // The bytes are copied because the caller's buffer need not outlive the call.
        uploads.push_back({std::vector<uint8_t>(data, data + size), width, height, mips, format, flags});
    }
    void DeleteTexture(TextureID) override { ++deletes; }
};

class ProceduralOutputTest : public ProceduralTest {
protected:
    void SetUp() override
    {
        ProceduralTest::SetUp();
        // The device has to be set before a test creates a texture, since creation already uploads
        // the placeholder.
        SetGfxDevice(&m_Device);
    }
    void TearDown() override
    {
        SetGfxDevice(nullptr);
        ProceduralTest::TearDown();
    }
    UploadDevice m_Device;
};

TEST_F(ProceduralOutputTest, ANewOutputShowsTheBluePlaceholderUntilGenerated)
{
    ProceduralTexture* texture = ProceduralTexture::CreateFromCode(kInstantiateAwakeFromLoad, kMemBaseObject);
    ASSERT_EQ(m_Device.uploads.size(), 1u);
    // One pixel in ARGB order: alpha FF, red 00, green 00, blue FF, an opaque blue.
    EXPECT_EQ(m_Device.uploads[0].bytes, (std::vector<uint8_t>{0xFF, 0x00, 0x00, 0xFF}));
    EXPECT_EQ(m_Device.uploads[0].format, kTexFormatARGB32);
    EXPECT_EQ(texture->GetUploadState(), ProceduralTexture::kUploadPlaceholder);
    // The placeholder does not count as image data, so the width stays 0 until a generated image
    // arrives.
    EXPECT_EQ(texture->GetDataWidth(), 0);

    // A generated image with mip count 0 gets its full chain; the same shape again goes up in place.
    texture->SetFormat(1);
    // A full chain for 256 by 64 has 9 levels: the width halves from 256 to 1 in eight steps, and
    // the height stays at 1 once it gets there. The offset of level 9 is the size of levels 0 to 8
    // together.
    std::vector<uint8_t> pixels(size_t(CalculateMipMapOffset(256, 64, kTexFormatRGBA32, 9)), 7);
    ProceduralOutputImage image{pixels.data(), 256, 64, 0};
    const int deletesBefore = m_Device.deletes;
    texture->UploadGeneratedImage(image);
    // The count is written back into the caller's image, so the second upload below passes 9 where
    // the first passed 0.
    EXPECT_EQ(image.mipCount, 9);
    EXPECT_EQ(texture->CountMipmaps(), 9);
    EXPECT_EQ(texture->GetDataWidth(), 256);
    EXPECT_EQ(texture->GetUploadState(), ProceduralTexture::kUploadGenerated);
    EXPECT_EQ(m_Device.deletes, deletesBefore + 1);  // the placeholder went
    // Same size, format and mip count, so the texture is kept and nothing more is deleted.
    texture->UploadGeneratedImage(image);
    EXPECT_EQ(m_Device.deletes, deletesBefore + 1);
    EXPECT_EQ(m_Device.uploads.back().flags & 2u, 0u);
}

TEST_F(ProceduralOutputTest, OnlyRawRgbaOutputsOfReadableMaterialsReadBack)
{
    TextureKitArchive* package = MakePackage({{"a", {10}, {}}});
    // A read needs three things: a raw format, a readable material and a CPU copy in RGBA. Each
    // failing row lacks one of them, and only the first two failures have a warning to log.
    const struct {
        const char* name;
        int32_t format;
        UInt32 materialFlags;
        bool read;
        const char* warning;
    } cases[] = {
        {"raw and readable", 1, kProceduralReadable, true, nullptr},
        {"format 3 maps to RGBA32 but is not raw", 3, kProceduralReadable, false,
         "TextureKit m should be set to RAW in order to use GetPixels32 on its texture outputs."},
        {"not readable", 1, 0, false,
         "The isReadable property of TextureKit m should be set to true in order to use GetPixels32 on its texture "
         "outputs."},
        {"PVRTC keeps no CPU copy", 0, kProceduralReadable, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProceduralMaterial* material = MakeMaterial(package, "a", {10}, {});
        // The warnings quote the material's name, so it must match the "m" in the table.
        material->SetName("m");
        material->SetFlags(c.materialFlags);
        ProceduralTexture* output = material->GetOutputs()[0];
        // Set before the buffer is sized, because the texture format and so the byte count follow
        // from it.
        output->SetFormat(c.format);
        std::vector<uint8_t> pixels(size_t(CalculateMipMapOffset(4, 4, output->GetTextureFormat(), 1)), 9);
        ProceduralOutputImage image{pixels.data(), 4, 4, 1};
        output->UploadGeneratedImage(image);
        // The switch comes after the upload, so the read gets past the raw check and fails only
        // for want of a copy, without a warning.
        if (c.format == 0)
            output->SetFormat(1);  // asks as raw: there is still no RGBA copy
        s_Log.clear();
        // Room for 4 * 4 pixels of four bytes, 64 in all. It starts at 0 so that the 9s can only
        // come from the uploaded image.
        std::vector<uint8_t> read(4 * 4 * 4, 0);
        EXPECT_EQ(output->ReadPixels32(read.data()), c.read);
        if (c.read) {
            EXPECT_EQ(read, std::vector<uint8_t>(64, 9));
        }
        if (c.warning != nullptr) {
            EXPECT_TRUE(Logs(c.warning));
        } else {
            EXPECT_TRUE(s_Log.empty());
        }
    }
}

}  // namespace

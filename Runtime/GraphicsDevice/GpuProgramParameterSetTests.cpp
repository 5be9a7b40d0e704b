#include "Runtime/GraphicsDevice/GpuProgramParameterSet.h"

#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"
#include "Runtime/GraphicsDevice/TestSupport/RecordingGfxDevice.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderValues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

using Tessary::PropertySheet;

FastPropertyName Name(const char* text) { return FastPropertyName::FromString(text); }

Matrix4x4f Filled(float first)
{
    Matrix4x4f m;
    for (int i = 0; i < 16; ++i)
        m[i] = first + float(i);
    return m;
}

template <class T>
T Read(const UInt8* at)
{
    T value;
    std::memcpy(&value, at, sizeof(T));
    return value;
}

Vector4f ReadVector(const UInt8* at) { return Read<Vector4f>(at); }

// A device publishes its built-in values; the global record holds the fallback sheet.
class ParameterSetTest : public testing::Test {
protected:
    ParameterSetTest() { Tessary::CreateGlobalProperties(); }
    ~ParameterSetTest() override { Tessary::DestroyGlobalProperties(); }

    PropertySheet& Global() { return Tessary::GetGlobalProperties()->sheet; }
    BuiltinShaderParamValues& Builtins() { return m_Device.GetBuiltinParamValues(); }

    std::vector<UInt8> Prepare(GpuProgramParameterSet& set, GpuProgramPatchLists* patches = nullptr,
                               bool* defaultTexture = nullptr)
    {
        std::vector<UInt8> buffer(size_t(set.GetValuesSize()) + 32, 0xCD);
        UInt8* end = set.PrepareValues(&m_Sheet, &Global(), buffer.data() + 32, buffer.data(), patches, defaultTexture);
        EXPECT_EQ(end, buffer.data() + buffer.size());  // exactly the announced size
        return buffer;
    }

    RecordingGfxDevice m_Device;
    PropertySheet m_Sheet;
};

TEST_F(ParameterSetTest, PreparedValuesFollowTheFixedLayout)
{
    Builtins().SetVectorParam(kShaderVecTime, Vector4f(9, 8, 7, 6));
    m_Sheet.SetVector(Name("_Color"), Vector4f(1, 2, 3, 4));
    m_Sheet.SetFloat(Name("_Cutoff"), 0.5f);
    m_Sheet.SetMatrix(Name("_Warp"), Filled(100.0f));
    m_Sheet.SetVector(Name("_InBuffer1"), Vector4f(5, 5, 5, 5));
    Global().SetVector(Name("_InBuffer0"), Vector4f(6, 6, 6, 6));
    m_Sheet.SetRawTexture(Name("_MainTex"), 33, 4, 4, 0.25f, 0.25f, 1, 1);
    m_Sheet.SetBuffer(Name("_Points"), 0x1122334455667788ull);

    GpuProgramParameterSet set;
    const SInt32 cb0 = set.AddConstantBuffer("Buffer0", 20, 1);
    const SInt32 cb1 = set.AddConstantBuffer("Buffer1", 16, -1);
    EXPECT_EQ(set.GetConstantBuffers()[size_t(cb0)].size, 32);  // rounded up to 16
    set.AddVectorParam(0, 0, 4, "_Color", -1);
    set.AddVectorParam(1, 0, 1, "_Cutoff", -1);
    set.AddMatrixParam(2, 0, "_Warp", 4, 4, -1);
    set.AddVectorParam(3, 0, 4, "_Time", -1);
    set.AddVectorParam(0, 0, 4, "_InBuffer1", cb1);
    set.AddVectorParam(0, 0, 4, "_InBuffer0", cb0);
    set.AddTextureParam(0, 0, "_MainTex", Tessary::kTexEnvDim2D);
    set.AddBufferParam(0, "_Points");
    EXPECT_EQ(set.GetValuesSize(), 16 * 5 + 68 + 16 + 8);
    EXPECT_EQ(set.GetState(), GpuProgramParameterSet::kChanged);

    const std::vector<UInt8> buffer = Prepare(set);
    EXPECT_EQ(set.GetState(), GpuProgramParameterSet::kReady);
    const UInt8* at = buffer.data() + 32;
    // The global list in name order, then each constant buffer's.
    for (const GpuProgramParameterSet::ValueParameter& param : set.GetValueParams()) {
        SCOPED_TRACE(FastPropertyName::NameOf(param.nameIndex));
        if (param.nameIndex == Name("_Color").index) {
            EXPECT_EQ(ReadVector(at), Vector4f(1, 2, 3, 4));
        } else if (param.nameIndex == Name("_Cutoff").index) {
            EXPECT_EQ(ReadVector(at), Vector4f(0.5f, 0, 0, 0));
        } else if (param.nameIndex == Name("_Time").index) {
            EXPECT_EQ(ReadVector(at), Vector4f(9, 8, 7, 6));
        } else {
            ASSERT_EQ(param.nameIndex, Name("_Warp").index);
            EXPECT_EQ(Read<SInt32>(at), 16);
            EXPECT_EQ(Read<Matrix4x4f>(at + 4)[15], 115.0f);
            at += 68;
            continue;
        }
        at += 16;
    }
    EXPECT_EQ(ReadVector(at), Vector4f(6, 6, 6, 6));
    EXPECT_EQ(ReadVector(at + 16), Vector4f(5, 5, 5, 5));
    at += 32;
    const Tessary::TextureBinding binding = Read<Tessary::TextureBinding>(at);
    EXPECT_EQ(binding.textureID, 33);
    EXPECT_EQ(binding.flags & 0xF, Tessary::kTexEnvDim2D);
    EXPECT_EQ(Read<uint64_t>(at + 16), 0x1122334455667788ull);

    // The binding is word for word the device's texture record.
    static_assert(sizeof(GfxTextureBinding) == sizeof(Tessary::TextureBinding));
    EXPECT_EQ(Read<GfxTextureBinding>(at).textureID, 33);
    EXPECT_EQ(Read<GfxTextureBinding>(at).dimension, Tessary::kTexEnvDim2D);

    // Sorted lists give an index sorted by name.
    const dynamic_array<GpuProgramParameterSet::NameIndexEntry>& index = set.GetNameIndex();
    ASSERT_EQ(index.size(), 6u);
    for (size_t i = 1; i < index.size(); ++i)
        EXPECT_LE(index[i - 1].nameIndex, index[i].nameIndex);
    SInt32 inBuffer = -2;
    const GpuProgramParameterSet::ValueParameter* found = set.FindValueParam(Name("_InBuffer1").index, &inBuffer);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(inBuffer, cb1);
    EXPECT_EQ(found->nameIndex, Name("_InBuffer1").index);
    EXPECT_NE(set.FindValueParam(Name("_Warp").index, &inBuffer), nullptr);
    EXPECT_EQ(inBuffer, -1);
    EXPECT_EQ(set.FindValueParam(Name("_NotAParameter").index), nullptr);
    EXPECT_NE(set.FindTextureParam(Name("_MainTex").index, Tessary::kTexEnvDim2D), nullptr);
    EXPECT_EQ(set.FindTextureParam(Name("_MainTex").index, Tessary::kTexEnvDimCube), nullptr);
}

TEST_F(ParameterSetTest, InstanceMatricesGetTheirOwnRecordsAndNoValue)
{
    GpuProgramParameterSet set;
    set.AddMatrixParam(7, 0, "glstate_matrix_mvp", 4, 4, -1);
    const SInt32 cb = set.AddConstantBuffer("PerDraw", 128, 0);
    set.AddMatrixParam(64, 0, "_Object2World", 4, 3, cb);
    EXPECT_EQ(set.GetValuesSize(), 0);
    EXPECT_TRUE(set.GetValueParams().empty());
    EXPECT_TRUE(set.GetConstantBuffers()[0].values.empty());
    EXPECT_EQ(set.GetState(), GpuProgramParameterSet::kEmpty);

    const BuiltinInstanceMatrixParam& mvp = set.GetBuiltinMatrixParam(kShaderInstanceMatMVP);
    EXPECT_EQ(mvp.index, 7);
    EXPECT_EQ(mvp.rows, 4);
    EXPECT_EQ(mvp.buffer, 0);
    const BuiltinInstanceMatrixParam& world = set.GetBuiltinMatrixParam(kShaderInstanceMatM);
    EXPECT_EQ(world.index, 64);
    EXPECT_EQ(world.columns, 3);
    EXPECT_EQ(world.buffer, cb + 1);  // the block's position, not its name: two blocks never share it
    EXPECT_EQ(set.GetBuiltinMatrixParam(kShaderInstanceMatMV).index, -1);
}

TEST_F(ParameterSetTest, AddingToAReadySetRebuildsTheIndexOnTheNextPrepare)
{
    GpuProgramParameterSet set;
    set.AddVectorParam(0, 0, 4, "_First", -1);
    set.MakeReady();
    EXPECT_NE(set.FindValueParam(Name("_First").index), nullptr);
    set.AddVectorParam(1, 0, 4, "_Second", -1);
    EXPECT_EQ(set.GetState(), GpuProgramParameterSet::kChanged);
    EXPECT_EQ(set.FindValueParam(Name("_Second").index), nullptr);  // not indexed yet
    Prepare(set);
    EXPECT_EQ(set.GetState(), GpuProgramParameterSet::kReady);
    EXPECT_NE(set.FindValueParam(Name("_Second").index), nullptr);
    // Buffers do not change the state.
    set.AddBufferParam(0, "_Data");
    EXPECT_EQ(set.GetState(), GpuProgramParameterSet::kReady);
}

TEST_F(ParameterSetTest, PatchesRecordValuesThatMayChangeAfterRecording)
{
    m_Sheet.SetVector(Name("_Own"), Vector4f(1, 1, 1, 1));
    Global().SetVector(Name("_Shared"), Vector4f(2, 2, 2, 2));
    Global().SetFloat(Name("_SharedFloat"), 3.0f);
    Global().SetRawTexture(Name("_SharedTex"), 40, 2, 2, 0.5f, 0.5f, 1, 1);
    m_Sheet.SetRawTexture(Name("_OwnTex"), 41, 2, 2, 0.5f, 0.5f, 1, 1);

    GpuProgramParameterSet set;
    set.AddVectorParam(0, 0, 4, "_Own", -1);
    set.AddVectorParam(1, 0, 4, "_Shared", -1);
    set.AddVectorParam(2, 0, 4, "_Time", -1);
    set.AddVectorParam(3, 0, 4, "_Missing", -1);
    set.AddVectorParam(4, 0, 1, "_SharedFloat", -1);
    set.AddMatrixParam(5, 0, "vexil_MatrixV", 4, 4, -1);
    set.AddTextureParam(0, 0, "_OwnTex", Tessary::kTexEnvDim2D);
    set.AddTextureParam(1, 1, "_SharedTex", Tessary::kTexEnvDim2D);
    set.AddTextureParam(2, 2, "_MissingTex", Tessary::kTexEnvDimCube);
    set.AddBufferParam(0, "_MissingBuffer");

    GpuProgramPatchLists patches;
    bool defaultTexture = false;
    const std::vector<UInt8> buffer = Prepare(set, &patches, &defaultTexture);
    EXPECT_TRUE(defaultTexture);

    ASSERT_EQ(patches.vectors.size(), 3u);  // _Shared, _Time, _Missing; _Own came from the sheet
    for (const GpuProgramPatch& patch : patches.vectors) {
        SCOPED_TRACE(FastPropertyName::NameOf(patch.nameIndex));
        EXPECT_NE(patch.nameIndex, Name("_Own").index);
        if (patch.nameIndex == Name("_Missing").index)
            EXPECT_EQ(patch.source, nullptr);
        else
            EXPECT_EQ(ReadVector(buffer.data() + patch.offset), *static_cast<const Vector4f*>(patch.source));
        EXPECT_GE(patch.offset, 32u);
    }
    ASSERT_EQ(patches.floats.size(), 1u);
    EXPECT_EQ(Read<float>(buffer.data() + patches.floats[0].offset), 3.0f);
    ASSERT_EQ(patches.matrices.size(), 1u);
    EXPECT_EQ(patches.matrices[0].source, &Builtins().GetMatrixParam(kShaderMatView));
    ASSERT_EQ(patches.textures.size(), 1u);  // the fallback's; the default one sets the flag instead
    EXPECT_EQ(patches.textures[0].nameIndex, Name("_SharedTex").index);
    EXPECT_EQ(patches.textures[0].dimension, Tessary::kTexEnvDim2D);
    EXPECT_EQ(Read<Tessary::TextureBinding>(buffer.data() + patches.textures[0].offset).textureID, 40);
    ASSERT_EQ(patches.buffers.size(), 1u);
    EXPECT_EQ(patches.buffers[0].source, nullptr);

    const size_t capacity = patches.vectors.capacity();
    ClearPatchLists(patches);
    EXPECT_TRUE(patches.vectors.empty() && patches.textures.empty() && patches.floats.empty());
    EXPECT_EQ(patches.vectors.capacity(), capacity);
}

TEST_F(ParameterSetTest, ReferencedNamesCountTheBytesOfSheetValues)
{
    ReferencedPropertyNames referenced;
    GpuProgramParameterSet set;
    set.AddVectorParam(0, 0, 4, "_Tint", -1, &referenced);
    set.AddVectorParam(1, 0, 4, "_Tint", -1, &referenced);  // already there
    set.AddMatrixParam(2, 0, "_Warp", 4, 4, -1, &referenced);
    set.AddVectorParam(3, 0, 4, "_Time", -1, &referenced);  // built-in
    set.AddMatrixParam(4, 0, "vexil_MatrixV", 4, 4, -1, &referenced);
    set.AddTextureParam(0, 0, "_MainTex", 2, &referenced);
    set.AddTextureParam(1, 1, "white", 2, &referenced);
    set.AddBufferParam(0, "_Points", &referenced);
    set.AddVectorParam(5, 0, 4, nullptr, -1, &referenced);  // no name: -1
    EXPECT_EQ(referenced.valueBytes, 16 + 68 + 16 + 8 + 16);
    const std::vector<SInt32> expected = [] {
        std::vector<SInt32> names = {-1, Name("_Tint").index, Name("_Warp").index, Name("_MainTex").index,
                                     Name("_Points").index};
        std::sort(names.begin(), names.end());
        return names;
    }();
    EXPECT_EQ(referenced.names, expected);
}

TEST_F(ParameterSetTest, FixedFunctionValuesAreLiteralsOrProperties)
{
    m_Sheet.SetFloat(Name("_Shininess"), 0.7f);
    Global().SetVector(Name("_FogTint"), Vector4f(0.1f, 0.2f, 0.3f, 0.4f));
    Global().SetFloat(Name("_GlobalAlpha"), 0.9f);

    EXPECT_EQ(ResolveFixedFunctionValue(Tessary::FloatVal{2.5f, -1}, &m_Sheet, &Global()), 2.5f);
    EXPECT_EQ(ResolveFixedFunctionValue(Tessary::FloatVal{0.0f, Name("_Shininess").index}, &m_Sheet, &Global()), 0.7f);

    Tessary::VectorVal whole;
    whole.nameIndex = Name("_FogTint").index;
    GpuProgramPatchLists patches;
    EXPECT_EQ(ResolveFixedFunctionVector(whole, &m_Sheet, &Global(), &patches, 48), Vector4f(0.1f, 0.2f, 0.3f, 0.4f));
    ASSERT_EQ(patches.vectors.size(), 1u);
    EXPECT_EQ(patches.vectors[0].offset, 48u);

    Tessary::VectorVal parts;
    parts.val[0] = {1.0f, -1};
    parts.val[1] = {0.0f, Name("_Shininess").index};
    parts.val[3] = {0.0f, Name("_GlobalAlpha").index};
    ClearPatchLists(patches);
    EXPECT_EQ(ResolveFixedFunctionVector(parts, &m_Sheet, &Global(), &patches, 100), Vector4f(1.0f, 0.7f, 0, 0.9f));
    ASSERT_EQ(patches.floats.size(), 1u);  // only the fallback's component
    EXPECT_EQ(patches.floats[0].offset, 112u);
}

// A recorded list patches its material and fog where the device reads each field: a value recorded at another
// place would be replayed into the wrong field.
TEST_F(ParameterSetTest, FixedFunctionRecordsPatchEachValueAtItsField)
{
    Global().SetVector(Name("_FogTint"), Vector4f(0.1f, 0.2f, 0.3f, 0.4f));
    Global().SetFloat(Name("_GlobalAlpha"), 0.9f);
    Tessary::VectorVal tint;
    tint.nameIndex = Name("_FogTint").index;
    const Tessary::VectorVal literal{{{0.5f, -1}, {0.6f, -1}, {0.7f, -1}, {0.8f, -1}}, -1};
    const Tessary::FloatVal alpha{0.0f, Name("_GlobalAlpha").index};
    Tessary::VectorVal partly = literal;
    partly.val[2] = alpha;

    GpuProgramPatchLists patches;
    GfxMaterialParams material{};
    ResolveFixedFunctionMaterial(material, tint, literal, partly, tint, alpha, &m_Sheet, &Global(), &patches, 200);
    EXPECT_EQ(std::vector<float>(material.specular, material.specular + 4),
              (std::vector<float>{0.5f, 0.6f, 0.9f, 0.8f}));
    EXPECT_EQ(material.emissive[3], 0.4f);
    EXPECT_EQ(material.shininess, 0.9f);
    ASSERT_EQ(patches.vectors.size(), 2u);
    EXPECT_EQ(patches.vectors[0].offset, 200u);       // ambient
    EXPECT_EQ(patches.vectors[1].offset, 200u + 48);  // emissive
    ASSERT_EQ(patches.floats.size(), 2u);
    EXPECT_EQ(patches.floats[0].offset, 200u + 32 + 8);  // the specular's third component
    EXPECT_EQ(patches.floats[1].offset, 200u + 64);      // shininess

    ClearPatchLists(patches);
    GfxFogParams fog;
    ResolveFixedFunctionFog(fog, 2, alpha, Tessary::FloatVal{7.0f, -1}, alpha, partly, &m_Sheet, &Global(), &patches,
                            100);
    EXPECT_EQ(fog.mode, 2);
    EXPECT_EQ(fog.color[2], 0.9f);
    EXPECT_EQ(fog.start, 0.9f);
    EXPECT_EQ(fog.end, 7.0f);
    EXPECT_EQ(fog.density, 0.9f);
    std::vector<size_t> offsets;
    for (const GpuProgramPatch& patch : patches.floats)
        offsets.push_back(patch.offset);
    EXPECT_EQ(offsets, (std::vector<size_t>{100 + 4 + 8, 100 + 20, 100 + 28}));  // colour's third, start, density
}

}  // namespace

#pragma once
// Which uniform values, textures and buffers a compiled program reads, and where. Filled once when the program
// is made, made ready once (its lists sorted by name and indexed), then used at every draw: PrepareValues
// gathers the current values from a property sheet, the fallback (global) sheet and the built-in values into
// one flat buffer in a fixed order, which the device uploads. The layout of that buffer is the devices'
// contract: for each value of the global list, then of each constant buffer in order, 16 bytes (a float and
// three zero words, or four floats) or 68 bytes (the int32 16 and a 4x4 matrix) for matrices and arrays; then
// 16 bytes per texture (its binding); then 8 bytes per buffer (its handle). Records are fixed-size so that the
// device reads the buffer back without a table of offsets. Main thread.
#include "Runtime/Foundation/DynamicArray.h"
#include "Runtime/GraphicsDevice/GpuProgramParameters.h"
#include "Runtime/Serialization/SerializationTypes.h"
#include "Runtime/Shaders/BuiltinShaderParams.h"

#include <cstddef>
#include <vector>

struct GfxFogParams;
struct GfxMaterialParams;
namespace Tessary {
class PropertySheet;
struct FloatVal;
struct VectorVal;
}  // namespace Tessary

// Where the values of a recorded buffer came from, for patching them later: one record per value whose source
// may change after recording (the fallback sheet, a built-in value, or a default, with a null source).
struct GpuProgramPatch {
    SInt32 nameIndex;
    SInt32 dimension;    // textures; 0 for the other kinds
    const void* source;  // the value, or for textures the environment
    size_t offset;       // of the value in the prepared buffer
};
static_assert(sizeof(GpuProgramPatch) == 24, "patch records are 24 bytes");

struct GpuProgramPatchLists {
    dynamic_array<GpuProgramPatch> floats;
    dynamic_array<GpuProgramPatch> vectors;
    dynamic_array<GpuProgramPatch> matrices;
    dynamic_array<GpuProgramPatch> buffers;
    dynamic_array<GpuProgramPatch> textures;
};
// Empties the five lists, keeping their storage.
void ClearPatchLists(GpuProgramPatchLists& lists);

// The names a shader's programs read from property sheets (no built-in names), sorted, with the bytes their
// prepared values take.
struct ReferencedPropertyNames {
    std::vector<SInt32> names;
    SInt32 valueBytes = 0;
    // False when the name was already there.
    bool Insert(SInt32 name);
};

class GpuProgramParameterSet : public GpuProgramParameters {
public:
    // A uniform: index is the location or byte offset the program class chose, type its own code.
    struct ValueParameter {
        SInt32 nameIndex;
        SInt32 index;
        SInt32 arraySize;
        SInt32 type;
        UInt8 rowCount;
        UInt8 colCount;
        UInt8 isMatrix;
    };
    typedef dynamic_array<ValueParameter> ValueParameterArray;
    // 8 bytes: constant buffer -1 is the global list.
    struct NameIndexEntry {
        UInt32 nameIndex;
        SInt16 constantBuffer;
        UInt16 position;
    };
    struct TextureParameter {
        SInt32 nameIndex;
        SInt32 index;         // texture unit
        SInt32 samplerIndex;  // -1 none
        SInt32 dimension;
    };
    struct BufferParameter {
        SInt32 nameIndex;
        SInt32 index;
    };
    struct ConstantBuffer {
        SInt32 nameIndex;
        ValueParameterArray values;
        SInt32 size;       // rounded up to a multiple of 16
        SInt32 bindIndex;  // -1 when the program declares none
    };
    enum State : SInt32 { kEmpty = 0, kChanged = 1, kReady = 2 };

    GpuProgramParameterSet();
    ~GpuProgramParameterSet() override;

    // Adding moves the set to kChanged (buffers excepted). Names are interned. With a referenced-name set, names
    // other than built-in ones are entered with the bytes their values take.
    void AddVectorParam(SInt32 index, SInt32 type, SInt32 colCount, const char* name, SInt32 constantBuffer,
                        ReferencedPropertyNames* referenced = nullptr);
    // A built-in instance matrix only fills its dedicated record.
    void AddMatrixParam(SInt32 index, SInt32 type, const char* name, SInt32 rowCount, SInt32 colCount,
                        SInt32 constantBuffer, ReferencedPropertyNames* referenced = nullptr);
    void AddTextureParam(SInt32 unit, SInt32 samplerIndex, const char* name, SInt32 dimension,
                         ReferencedPropertyNames* referenced = nullptr);
    void AddBufferParam(SInt32 index, const char* name, ReferencedPropertyNames* referenced = nullptr);
    // Answers the new buffer's index for the value parameters that live in it.
    SInt32 AddConstantBuffer(const char* name, SInt32 size, SInt32 bindIndex);

    // Sorts each value list by name and rebuilds the name index; kReady after.
    void MakeReady();
    void MakeReadyIfChanged();

    const TextureParameter* FindTextureParam(SInt32 name, SInt32 dimension) const;
    // Through the name index; constantBuffer receives the list (-1 global).
    const ValueParameter* FindValueParam(SInt32 name, SInt32* constantBuffer = nullptr) const;

    // Writes the prepared values at out and answers the end of what it wrote. Patch offsets are measured from
    // bufferStart; defaultTexture is set when a texture came from a default environment.
    UInt8* PrepareValues(const Tessary::PropertySheet* props, const Tessary::PropertySheet* fallback, UInt8* out,
                         const UInt8* bufferStart, GpuProgramPatchLists* patches = nullptr,
                         bool* defaultTexture = nullptr);

    const ValueParameterArray& GetValueParams() const { return m_ValueParams; }
    const dynamic_array<NameIndexEntry>& GetNameIndex() const { return m_NameIndex; }
    const dynamic_array<TextureParameter>& GetTextureParams() const { return m_TextureParams; }
    const dynamic_array<BufferParameter>& GetBufferParams() const { return m_BufferParams; }
    const std::vector<ConstantBuffer>& GetConstantBuffers() const { return m_ConstantBuffers; }
    const BuiltinInstanceMatrixParam& GetBuiltinMatrixParam(SInt32 which) const { return m_BuiltinMatrices[which]; }
    // The bytes PrepareValues writes.
    SInt32 GetValuesSize() const { return m_ValuesSize; }
    State GetState() const { return m_State; }

private:
    ValueParameterArray* ValueList(SInt32 constantBuffer);
    UInt8* PrepareValueList(const ValueParameterArray& values, const Tessary::PropertySheet* props,
                            const Tessary::PropertySheet* fallback, UInt8* out, const UInt8* bufferStart,
                            GpuProgramPatchLists* patches) const;

    ValueParameterArray m_ValueParams;
    dynamic_array<NameIndexEntry> m_NameIndex;
    dynamic_array<TextureParameter> m_TextureParams;
    dynamic_array<BufferParameter> m_BufferParams;
    std::vector<ConstantBuffer> m_ConstantBuffers;
    BuiltinInstanceMatrixParam m_BuiltinMatrices[kBuiltinInstanceMatrixCount];
    SInt32 m_ValuesSize = 0;
    State m_State = kEmpty;
};

// Fixed-function values recorded for later: a literal, or a float property of the sheet, then the fallback
// (built-in names included). A vector with a whole-vector name reads that vector, otherwise each component on
// its own. With patch lists, values from the fallback, built-ins or defaults are recorded at offset (the
// vector's components at offset + 4 x i).
float ResolveFixedFunctionValue(const Tessary::FloatVal& value, const Tessary::PropertySheet* props,
                                const Tessary::PropertySheet* fallback, GpuProgramPatchLists* patches = nullptr,
                                size_t offset = 0);
Vector4f ResolveFixedFunctionVector(const Tessary::VectorVal& value, const Tessary::PropertySheet* props,
                                    const Tessary::PropertySheet* fallback, GpuProgramPatchLists* patches = nullptr,
                                    size_t offset = 0);
// The fixed-function records the devices take, resolved value by value as above (the colour into four floats). With
// patch lists, offset is the record's own: each value is recorded at offset plus its field's offset in the record.
void ResolveFixedFunctionColor(float out[4], const Tessary::VectorVal& color, const Tessary::PropertySheet* props,
                               const Tessary::PropertySheet* fallback, GpuProgramPatchLists* patches = nullptr,
                               size_t offset = 0);
void ResolveFixedFunctionMaterial(GfxMaterialParams& out, const Tessary::VectorVal& ambient,
                                  const Tessary::VectorVal& diffuse, const Tessary::VectorVal& specular,
                                  const Tessary::VectorVal& emissive, const Tessary::FloatVal& shininess,
                                  const Tessary::PropertySheet* props, const Tessary::PropertySheet* fallback,
                                  GpuProgramPatchLists* patches = nullptr, size_t offset = 0);
void ResolveFixedFunctionFog(GfxFogParams& out, SInt32 mode, const Tessary::FloatVal& start,
                             const Tessary::FloatVal& end, const Tessary::FloatVal& density,
                             const Tessary::VectorVal& color, const Tessary::PropertySheet* props,
                             const Tessary::PropertySheet* fallback, GpuProgramPatchLists* patches = nullptr,
                             size_t offset = 0);

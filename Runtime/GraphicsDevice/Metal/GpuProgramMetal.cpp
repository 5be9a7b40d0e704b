// Metal programs compiled from source at run time, their constants in the ring, and the device's matrices.
#include "Runtime/Foundation/HalfFloat.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/Matrix3x3.h"
#include "Runtime/GraphicsDevice/GpuProgramParameterSet.h"
#include "Runtime/GraphicsDevice/Internal/GpuProgramCreation.h"
#include "Runtime/GraphicsDevice/Metal/Internal/DeviceMetal.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Shaders/TexEnv.h"

#include <cstring>

namespace {

// These values match the type codes carried by value parameters. WriteValue handles int, bool,
// half and short by name and copies everything else as a 4-byte float.
enum : SInt32 { kValueFloat = 0, kValueInt = 1, kValueBool = 2, kValueHalf = 3, kValueShort = 4 };
// Record sizes in the prepared parameter bytes. A matrix record is 68 bytes because 4 bytes come
// before its 64 bytes of floats, and WriteStageValues skips those 4.
constexpr size_t kPreparedVectorBytes = 16, kPreparedMatrixBytes = 68, kPreparedTextureBytes = 16;

// These sizes have to agree with the strides in WriteValue, which checks its bounds with them
// before writing. Three halves, for instance, take 6 bytes and three floats take 12.
SInt32 ElementBytes(SInt32 type)
{
    switch (type) {
    case kValueBool:
        return 1;
    case kValueHalf:
    case kValueShort:
        return 2;
    default:
        return 4;
    }
}

// An array of more than one element counts as a matrix even when isMatrix is zero, so it takes the
// 68-byte record and is written as sixteen values.
bool IsMatrixRecord(const GpuProgramParameterSet::ValueParameter& p) { return p.isMatrix != 0 || p.arraySize > 1; }

// Sums the record sizes without reading any record, which lets WriteStageValues step over whole
// groups. Two vectors and one matrix give 16 + 16 + 68 = 100 bytes.
size_t PreparedBytes(const GpuProgramParameterSet::ValueParameterArray& values)
{
    size_t bytes = 0;
    for (const auto& p : values)
        bytes += IsMatrixRecord(p) ? kPreparedMatrixBytes : kPreparedVectorBytes;
    return bytes;
}

MTL::Ref<MTL::Library> CompileLibrary(MTL::Device& device, const std::string& source)
{
    MTL::Ref<MTL::Error> error;
    MTL::Ref<MTL::Library> library = device.newLibraryWithSource(source, nullptr, &error);
    // Metal can fill in the error for mere warnings while still returning a library. So the error
    // is only logged here, and callers judge success by whether the library is null.
    if (error) {
        const std::string& description = error->localizedDescription();
        ConsolePrintf("%s\n%s\n\n", description.empty() ? "<unknown>" : description.c_str(),
                      error->localizedFailureReason().c_str());
        ConsolePrintLines(source.c_str(), 0);
    }
    return library;
}

}  // namespace

// ---- Programs ----

GpuProgramMetal::GpuProgramMetal(SInt32 stage) : m_Stage(stage)
{
    m_ImplementationTag = stage;
    m_ImplementationData = reinterpret_cast<void*>(intptr_t(2));
}

GpuProgramMetal::~GpuProgramMetal() = default;

// A null library takes the same path as a missing entry point: m_Function ends up null, the name
// is logged and false is returned. The program stores the function only, not the library.
bool GpuProgramMetal::TakeEntry(MTL::Library* library, const char* entry)
{
    m_Function = library != nullptr ? library->newFunctionWithName(entry) : nullptr;
    if (!m_Function) {
        ConsolePrintf("Metal: Failed to get shader entry point '%s'\n", entry);
        return false;
    }
    return true;
}

// Returns null without logging when there is no Metal device or no source; compile errors are
// logged by CompileLibrary.
MTL::Ref<MTL::Library> CompileMetalLibrary(const char* source)
{
    GfxDeviceMetal* device = GetGfxDeviceMetal();
    if (device == nullptr || source == nullptr)
        return nullptr;
    return CompileLibrary(device->GetMTLDevice(), source);
}

// The caller owns the returned program. When the entry point is missing, the new program is
// deleted and null comes back, unlike CreateMetalGpuProgram, which hands back a program marked as
// not supported.
GpuProgramMetal* CreateGpuProgramMetalFromLibrary(SInt32 stage, MTL::Library* library, const char* entry)
{
    auto* program = new GpuProgramMetal(stage);
    if (!program->TakeEntry(library, entry)) {
        delete program;
        return nullptr;
    }
    return program;
}

GpuProgramMetal* CreateGpuProgramMetalFromSource(SInt32 stage, const char* source, const char* entry)
{
    MTL::Ref<MTL::Library> library = CompileMetalLibrary(source);
    return library ? CreateGpuProgramMetalFromLibrary(stage, library.get(), entry) : nullptr;
}

// Returns null only for a null source. Every later failure still yields a program, marked as not
// supported, so the caller has an object to own and query.
GpuProgram* CreateMetalGpuProgram(const char* source, CreateGpuProgramOutput&)
{
    if (source == nullptr)
        return nullptr;
    // Any text that doesn't start with "metal_vs" is treated as a fragment program.
    const bool vertex = std::strncmp(source, "metal_vs", 8) == 0;
    auto* program = new GpuProgramMetal(vertex ? kShaderVertex : kShaderFragment);
    // The program text follows the prefix and its line break; a source that ends before has none.
    if (std::strlen(source) < 9) {
        VEXIL_ERROR("Metal: the program source ends before its text");
        program->SetNotSupported();
        return program;
    }
    // Skips the 8 characters of the prefix and 1 for the line break. The length check above keeps
    // this pointer within the string; a source of exactly 9 characters passes an empty text to the
    // compiler.
    MTL::Ref<MTL::Library> library = CompileMetalLibrary(source + 9);
    if (!library || !program->TakeEntry(library.get(), "xlatMtlMain"))
        program->SetNotSupported();
    return program;
}

// Hands the work back to the device, which owns the ring. With null prepared bytes the first
// constant buffer is still written, filled with zeros.
void GpuProgramMetal::ApplyGpuProgram(const GpuProgramParameterSet& params, const UInt8* prepared)
{
    if (GfxDeviceMetal* device = GetGfxDeviceMetal())
        device->WriteStageValues(m_Stage, params, prepared, false);
}

void GfxDeviceMetal::SetGpuProgramName(GpuProgram* program, const char* name)
{
    if (auto* metal = dynamic_cast<GpuProgramMetal*>(program))
        metal->SetName(name);
}

// The range test comes first, so an out-of-range stage never indexes m_Programs.
bool GfxDeviceMetal::IsShaderActive(ShaderType stage) const
{
    return stage > kShaderNone && stage < kShaderTypeCount && m_Programs[stage] != nullptr;
}

// The sub-program owns its GPU program; the device keeps nothing of it but a binding, dropped here.
void GfxDeviceMetal::DestroySubProgram(Tessary::SubProgram*) {}

// ---- Constants ----

void GfxDeviceMetal::WriteValue(SInt32 stage, const GpuProgramParameterSet&, SInt32 type, SInt32 byteOffset,
                                const float* values, SInt32 count)
{
    UInt8* block = m_Ring.StageData(stage);
    // The size is that of tightly packed elements, with no padding between them. The sum in the
    // check below is widened to 64 bits so that a large offset can't wrap round and pass. In a
    // 64-byte buffer, four floats at offset 48 end at 64 and fit; at offset 52 they would end at
    // 68 and are refused whole.
    const SInt32 bytes = ElementBytes(type) * count;
    // Offsets come from the shader data: a value outside the stage's constant buffer is not written.
    if (block == nullptr || byteOffset < 0 || bytes < 0 || SInt64(byteOffset) + bytes > m_Ring.GetStageSize(stage)) {
        if (block != nullptr)
            VEXIL_ERROR(FormatString("Metal: a program value at offset %i is outside its %i-byte constant buffer",
                                     byteOffset, m_Ring.GetStageSize(stage))
                            .c_str());
        return;
    }
    // Each value is converted from float to the parameter's type. The multi-byte types go through
    // memcpy, so byteOffset needs no particular alignment.
    UInt8* out = block + byteOffset;
    for (SInt32 i = 0; i < count; ++i) {
        switch (type) {
        case kValueInt: {
            // The cast drops the fraction, so 2.9 becomes 2 and -2.9 becomes -2.
            const SInt32 v = SInt32(values[i]);
            std::memcpy(out + 4 * i, &v, 4);
            break;
        }
        case kValueBool:
            out[i] = values[i] != 0.0f ? 1 : 0;
            break;
        case kValueHalf: {
            UInt16 h;
            FloatToHalf(GetHalfFloatTables(), &values[i], &h);
            std::memcpy(out + 2 * i, &h, 2);
            break;
        }
        case kValueShort: {
            const SInt16 v = SInt16(values[i]);
            std::memcpy(out + 2 * i, &v, 2);
            break;
        }
        default:
            std::memcpy(out + 4 * i, &values[i], 4);
            break;
        }
    }
}

// Fills the stage's first constant buffer from the built-in values, from prepared bytes or, with
// neither, with zeros. The ring space must already be reserved. Prepared bytes are laid out as
// loose values, then the values of each constant buffer in order, then textures, so the walk must
// follow the same order as the parameter set.
void GfxDeviceMetal::WriteStageValues(SInt32 stage, const GpuProgramParameterSet& set, const UInt8* prepared,
                                      bool builtins)
{
    const auto& buffers = set.GetConstantBuffers();
    // The records of the loose values come first and are stepped over, not written.
    size_t at = prepared != nullptr ? PreparedBytes(set.GetValueParams()) : 0;
    if (!buffers.empty()) {
        for (const auto& p : buffers[0].values) {
            // Starts at zero for each parameter, so a built-in whose group or index doesn't match
            // is written as zeros rather than as the previous parameter's value.
            float values[16] = {};
            const bool matrix = IsMatrixRecord(p);
            if (builtins) {
                const UInt32 name = UInt32(p.nameIndex);
                // nameIndex packs a group and an index: the group bits tell matrix from vector,
                // and the masked index picks the entry once it is checked against that group's
                // count.
                const SInt32 index = SInt32(name & kBuiltinParamIndexMask);
                if (matrix && (name & kBuiltinParamGroupMask) == kBuiltinParamMatrixBits && index < kBuiltinMatrixCount)
                    std::memcpy(values, m_BuiltinParamValues.GetMatrixParam(index).m_Data, 64);
                else if (!matrix && (name & kBuiltinParamGroupMask) == kBuiltinParamVectorBits &&
                         index < kBuiltinVectorCount)
                    std::memcpy(values, &m_BuiltinParamValues.GetVectorParam(index), 16);
            } else if (prepared != nullptr) {
                std::memcpy(values, prepared + at + (matrix ? 4 : 0), matrix ? 64 : 16);
                at += matrix ? kPreparedMatrixBytes : kPreparedVectorBytes;
            }
            WriteValue(stage, set, p.type, p.index, values, matrix ? 16 : p.colCount);
        }
    }
    if (prepared == nullptr)
        return;
    // Later constant buffers are not written, but their records must still be passed over to reach
    // the textures.
    for (size_t b = 1; b < buffers.size(); ++b)
        at += PreparedBytes(buffers[b].values);
    for (const auto& t : set.GetTextureParams()) {
        Tessary::TextureBinding binding;
        // Copied out rather than cast, because 68-byte records can leave this position aligned to
        // only 4 bytes.
        std::memcpy(&binding, prepared + at, sizeof(binding));
        at += kPreparedTextureBytes;
        // The low four bits of flags hold the texture dimension. The mip bias is passed on for the
        // fragment stage only.
        SetTexture(ShaderType(stage), t.index, t.samplerIndex, binding.textureID, TextureDimension(binding.flags & 15),
                   stage == kShaderFragment ? binding.mipBias : 0.0f);
    }
}

void GfxDeviceMetal::SetShadersThreadable(GpuProgram* const programs[kShaderTypeCount],
                                          const GpuProgramParameters* const params[kShaderTypeCount],
                                          const UInt8* const paramsBuffer[kShaderTypeCount])
{
    EnsureRenderPass();
    m_FixedFunctionBound = false;
    // The order matters: all stages reserve their space, the block is aligned, and only then does
    // the second loop write values, since WriteValue needs the stage's data and size to be in
    // place.
    m_Ring.BeginBlock();
    for (SInt32 stage = 1; stage < kShaderTypeCount; ++stage) {
        m_Programs[stage] = dynamic_cast<GpuProgramMetal*>(programs[stage]);
        // These pointers are kept and read again by SetMaterialProperties and BeforeDrawCall, so
        // the parameter sets must outlive that use. A null or a different type leaves null, and
        // the stage is skipped.
        m_ProgramParams[stage] = dynamic_cast<const GpuProgramParameterSet*>(params[stage]);
        if (m_Programs[stage] != nullptr && m_ProgramParams[stage] != nullptr &&
            !m_ProgramParams[stage]->GetConstantBuffers().empty())
            m_Ring.Reserve(stage, m_ProgramParams[stage]->GetConstantBuffers()[0].size);
    }
    m_Ring.AlignBlock();
    for (SInt32 stage = 1; stage < kShaderTypeCount; ++stage)
        if (m_Programs[stage] != nullptr && m_ProgramParams[stage] != nullptr)
            m_Programs[stage]->ApplyGpuProgram(*m_ProgramParams[stage], paramsBuffer[stage]);
}

// Overwrites single values in the bound stages, so it has to follow SetShadersThreadable, which
// binds the programs and reserves the space written here.
void GfxDeviceMetal::SetMaterialProperties(const MaterialPropertyBlock& block)
{
    const float* buffer = block.GetBuffer().data();
    for (SInt32 stage = 1; stage < kShaderTypeCount; ++stage) {
        const GpuProgramParameterSet* set = m_ProgramParams[stage];
        if (m_Programs[stage] == nullptr || set == nullptr)
            continue;
        for (const MaterialPropertyBlock::Property& property : block.GetProperties()) {
            if (property.texDim != 0) {
                if (const auto* t = set->FindTextureParam(property.nameIndex, property.texDim))
                    SetTexture(ShaderType(stage), t->index, t->samplerIndex,
                               TextureID(MaterialPropertyBlock::GetTextureHandle(property, buffer)),
                               TextureDimension(t->dimension), 0.0f);
                continue;
            }
            SInt32 constantBuffer = -1;
            const auto* p = set->FindValueParam(property.nameIndex, &constantBuffer);
            // Only the first constant buffer lives in the ring, so properties found in another one
            // are skipped, as are names the program doesn't use.
            if (p == nullptr || constantBuffer != 0)
                continue;
            const float* value = buffer + property.offset;
            if (property.rows == 4 && property.cols == 4) {
                WriteValue(stage, *set, p->type == kValueFloat ? kValueFloat : kValueHalf, p->index, value, 16);
            } else {
                // Only a four-column property has four floats to read; for others just the first
                // is taken, so the next property's data isn't picked up. A single 0.5 set on a
                // three-column parameter is written as 0.5, 0, 0.
                float v[4] = {value[0], 0, 0, 0};
                if (property.cols == 4)
                    std::memcpy(v, value, 16);
                WriteValue(stage, *set, p->type, p->index, v, property.cols == 4 ? 4 : p->colCount);
            }
        }
    }
}

// ---- Matrices ----

void GfxDeviceMetal::SetWorldMatrix(const Matrix4x4f& matrix)
{
    m_World = matrix;
    m_MatrixDirty |= kMatrixDirtyWorld;
}

// Also resets the world matrix to identity, so a caller has to set the world matrix after the
// view, not before. The view-projection product uses the device projection held at the time of
// this call.
void GfxDeviceMetal::SetViewMatrix(const Matrix4x4f& matrix)
{
    m_MatrixDirty |= kMatrixDirtyWorldView;
    m_BuiltinParamValues.SetMatrixParam(kShaderMatView, matrix);
    Matrix4x4f viewProjection;
    MultiplyMatrices4x4(m_DeviceProjection.m_Data, matrix.m_Data, viewProjection.m_Data);
    m_BuiltinParamValues.SetMatrixParam(kShaderMatViewProj, viewProjection);
    m_World.SetIdentity();
}

void GfxDeviceMetal::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    m_Projection = matrix;
    // The matrix is copied first because the conversion to device form works in place;
    // m_Projection keeps the caller's version.
    m_DeviceProjection = matrix;
    CalculateDeviceProjectionMatrix(m_DeviceProjection, m_CapabilityBytes[0], m_InvertProjectionMatrix);
    m_BuiltinParamValues.SetMatrixParam(kShaderMatProj, m_DeviceProjection);
    m_MatrixDirty |= kMatrixDirtyProjection;
}

// Recomputes the product only when a dirty bit is set, and updates the cached matrix and the bits
// although the method is const. The result is a reference to that cache.
const Matrix4x4f& GfxDeviceMetal::GetWorldViewMatrix() const
{
    if ((m_MatrixDirty & kMatrixDirtyWorldView) != 0) {
        MultiplyMatrices4x4(GetViewMatrix().m_Data, m_World.m_Data, m_WorldView.m_Data);
        m_MatrixDirty &= ~UInt32(kMatrixDirtyWorldView);
    }
    return m_WorldView;
}

// Writes the per-draw matrices each bound stage asks for, then binds the stages and commits the
// ring block. The matrices come last because they depend on the world matrix, which may change
// after the programs are set.
void GfxDeviceMetal::BeforeDrawCall()
{
    const Matrix4x4f& worldView = GetWorldViewMatrix();
    EnsureRenderPass();
    for (SInt32 stage = 1; stage < kShaderTypeCount; ++stage) {
        const GpuProgramParameterSet* set = m_ProgramParams[stage];
        if (m_Programs[stage] == nullptr || set == nullptr)
            continue;
        for (SInt32 which = 0; which < kBuiltinInstanceMatrixCount; ++which) {
            const BuiltinInstanceMatrixParam& param = set->GetBuiltinMatrixParam(which);
            // A negative index means the program doesn't use this matrix.
            if (param.index < 0)
                continue;
            Matrix4x4f m;
            switch (which) {
            case kShaderInstanceMatMVP:
                // The world-view matrix is applied first and the device projection second, so the
                // result already has the device's clip-space form.
                MultiplyMatrices4x4(m_DeviceProjection.m_Data, worldView.m_Data, m.m_Data);
                break;
            case kShaderInstanceMatMV:
                m = worldView;
                break;
            case kShaderInstanceMatM:
                m = m_World;
                break;
            case kShaderInstanceMatInvM:
                Matrix4x4f::InvertAffine(m_World, m);
                break;
            case kShaderInstanceMatTransMV:
                TransposeMatrix4x4(worldView.m_Data, m.m_Data);
                break;
            case kShaderInstanceMatInvTransMV: {
                Matrix4x4f inverse;
                Matrix4x4f::InvertAffine(worldView, inverse);
                TransposeMatrix4x4(inverse.m_Data, m.m_Data);
                break;
            }
            default: {
                // The remaining case is the normal matrix: the inverse transpose of the upper 3x3
                // part, which keeps normals perpendicular under uneven scale. A scale of (2, 1, 1)
                // gives (0.5, 1, 1).
                Matrix3x3f normal;
                normal.FromMatrix4x4(worldView);
                normal.InvertTranspose();
                m.FromMatrix3x3(normal);
                break;
            }
            }
            WriteValue(stage, *set, kValueFloat, param.index, m.m_Data, 16);
        }
        m_Ring.BindStage(stage, m_Encoder.get());
    }
    m_Ring.CommitBlock();
}

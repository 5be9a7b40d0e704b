/*
 * Turns the list of values a program reads into one flat block of bytes for a draw, and notes
 * which of those bytes may have to be rewritten later. The adders record parameters and add each
 * one's bytes to a running size; a first preparation after that sorts the value lists and indexes
 * them by name. PrepareValues then walks values, constant buffers, textures and buffers in turn,
 * looks each name up in the two sheets and copies the result out. The running size and the bytes
 * written must agree, so an adder and its writer have to change together. The fixed-function
 * helpers at the end do the same lookup and patch recording for values that belong to no program.
 */
#include "Runtime/GraphicsDevice/GpuProgramParameterSet.h"

#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderValues.h"
#include "Runtime/Shaders/TexEnv.h"

#include <algorithm>
#include <cstring>

using Tessary::PropertySheet;

namespace {

// These sizes are used twice: the adders sum them into m_ValuesSize, and the preparing code
// advances its output by them. A size changed on one side only would make GetValuesSize disagree
// with what is written.
const SInt32 kValueBytes = 16;
const SInt32 kMatrixBytes = 68;  // the int32 16, then the matrix
const SInt32 kTextureBytes = 16;
const SInt32 kBufferBytes = 8;

// The cast sends negative ids to the top of the unsigned range, where they fail the comparison.
// That would refuse -1 too, so it is let in by its own test.
bool IsReferencedName(SInt32 name) { return name == -1 || UInt32(name) < kBuiltinParamVectorBits; }

// Bytes are added only when Insert reports a new name, so a value read by several programs sharing
// the set is counted once.
void Reference(ReferencedPropertyNames* referenced, SInt32 name, SInt32 bytes)
{
    if (referenced != nullptr && IsReferencedName(name) && referenced->Insert(name))
        referenced->valueBytes += bytes;
}

// A value found in the program's own sheet answers false here and gets no patch record.
bool NeedsPatch(SInt32 source)
{
    return source == Tessary::kPropertySourceFallback || source == Tessary::kPropertySourceBuiltin ||
           source == Tessary::kPropertySourceDefault;
}

void AddPatch(dynamic_array<GpuProgramPatch>& list, SInt32 name, SInt32 dimension, SInt32 source, const void* value,
              size_t offset)
{
    // A default is recorded with a null source, since there is no sheet value to read again; the
    // name stays in the record so that it can still be looked up.
    list.push_back(
        GpuProgramPatch{name, dimension, source == Tessary::kPropertySourceDefault ? nullptr : value, offset});
}

// Measured from the start of the whole buffer, not from where this set began writing, so offsets
// stay right when something else was written ahead of it.
size_t OffsetOf(const UInt8* at, const UInt8* bufferStart) { return size_t(at - bufferStart); }

}  // namespace

void ClearPatchLists(GpuProgramPatchLists& lists)
{
    lists.floats.clear();
    lists.vectors.clear();
    lists.matrices.clear();
    lists.buffers.clear();
    lists.textures.clear();
}

// Keeps names sorted and free of duplicates, which the binary search depends on. With {3, 9},
// inserting 5 finds the place of 9 and gives {3, 5, 9}; inserting 9 finds it present and answers
// false.
bool ReferencedPropertyNames::Insert(SInt32 name)
{
    auto at = std::lower_bound(names.begin(), names.end(), name);
    if (at != names.end() && *at == name)
        return false;
    names.insert(at, name);
    return true;
}

// ---- Building ----

GpuProgramParameterSet::GpuProgramParameterSet()
    : m_ValueParams(kMemGfxDevice),
      m_NameIndex(kMemGfxDevice),
      m_TextureParams(kMemGfxDevice),
      m_BufferParams(kMemGfxDevice)
{
}

GpuProgramParameterSet::~GpuProgramParameterSet() = default;

// A negative index means the global list. An index past the last constant buffer answers null, and
// the adders then drop the parameter without counting its bytes. The pointer is into
// m_ConstantBuffers, so it must be used before another buffer is added.
GpuProgramParameterSet::ValueParameterArray* GpuProgramParameterSet::ValueList(SInt32 constantBuffer)
{
    if (constantBuffer < 0)
        return &m_ValueParams;
    if (size_t(constantBuffer) >= m_ConstantBuffers.size())
        return nullptr;
    return &m_ConstantBuffers[size_t(constantBuffer)].values;
}

void GpuProgramParameterSet::AddVectorParam(SInt32 index, SInt32 type, SInt32 colCount, const char* name,
                                            SInt32 constantBuffer, ReferencedPropertyNames* referenced)
{
    ValueParameterArray* list = ValueList(constantBuffer);
    if (list == nullptr)
        return;
    const SInt32 id = FastPropertyName::FromString(name).index;
    // The column count decides how the value is prepared: 1 looks up a float, anything else a
    // whole vector. Both fill 16 bytes, so the size added below does not depend on it.
    list->push_back(ValueParameter{id, index, 1, type, 1, UInt8(colCount), 0});
    m_ValuesSize += kValueBytes;
    m_State = kChanged;
    Reference(referenced, id, kValueBytes);
}

void GpuProgramParameterSet::AddMatrixParam(SInt32 index, SInt32 type, const char* name, SInt32 rowCount,
                                            SInt32 colCount, SInt32 constantBuffer, ReferencedPropertyNames* referenced)
{
    ValueParameterArray* list = ValueList(constantBuffer);
    if (list == nullptr)
        return;
    // A per-draw matrix: the device fills it. Its owner is the buffer's position in the constant-buffer list plus
    // one (0 for a global uniform): two blocks of one program never share it, whatever their names and sizes.
    const SInt32 owner = constantBuffer >= 0 ? constantBuffer + 1 : 0;
    // Returning here leaves the value list, the size and the state alone. Counting 68 bytes for
    // such a matrix would make the size larger than what PrepareValues writes.
    if (name != nullptr && RegisterBuiltinInstanceMatrix(m_BuiltinMatrices, name, index, rowCount, colCount, owner))
        return;
    const SInt32 id = FastPropertyName::FromString(name).index;
    // The final 1 marks a matrix and selects the 68-byte record whatever the row and column counts
    // are, so a 3x3 matrix takes as much room as a 4x4 one.
    list->push_back(ValueParameter{id, index, 1, type, UInt8(rowCount), UInt8(colCount), 1});
    m_ValuesSize += kMatrixBytes;
    m_State = kChanged;
    Reference(referenced, id, kMatrixBytes);
}

void GpuProgramParameterSet::AddTextureParam(SInt32 unit, SInt32 samplerIndex, const char* name, SInt32 dimension,
                                             ReferencedPropertyNames* referenced)
{
    const SInt32 id = FastPropertyName::FromString(name).index;
    // Textures stay in the order they were added, unlike values, which are sorted. One name may
    // appear with several dimensions, as separate records.
    m_TextureParams.push_back(TextureParameter{id, unit, samplerIndex, dimension});
    m_ValuesSize += kTextureBytes;
    m_State = kChanged;
    Reference(referenced, id, kTextureBytes);
}

void GpuProgramParameterSet::AddBufferParam(SInt32 index, const char* name, ReferencedPropertyNames* referenced)
{
    const SInt32 id = FastPropertyName::FromString(name).index;
    // The state is left alone because MakeReady neither sorts nor indexes buffers; PrepareValues
    // walks this list as it stands.
    m_BufferParams.push_back(BufferParameter{id, index});
    m_ValuesSize += kBufferBytes;
    Reference(referenced, id, kBufferBytes);
}

SInt32 GpuProgramParameterSet::AddConstantBuffer(const char* name, SInt32 size, SInt32 bindIndex)
{
    ConstantBuffer buffer;
    buffer.nameIndex = FastPropertyName::FromString(name).index;
    buffer.values.set_memory_label(kMemGfxDevice);
    // Rounds up to whole 16-byte registers: 20 becomes 32, while 32 and 0 stay as they are. This
    // size is not part of m_ValuesSize, which grows only as values are added to the buffer.
    buffer.size = (size + 15) & ~15;
    buffer.bindIndex = bindIndex;
    m_ConstantBuffers.push_back(buffer);
    return SInt32(m_ConstantBuffers.size()) - 1;
}

// ---- Ready ----

void GpuProgramParameterSet::MakeReady()
{
    // Names compare as unsigned, the same order as in the index, whose entries hold UInt32;
    // negative ids therefore sort last.
    auto byName = [](const ValueParameter& a, const ValueParameter& b) {
        return UInt32(a.nameIndex) < UInt32(b.nameIndex);
    };
    // Sorting moves values, so positions from an earlier call are stale and the index is rebuilt
    // from nothing.
    m_NameIndex.clear();
    std::sort(m_ValueParams.begin(), m_ValueParams.end(), byName);
    // Positions are taken after the sort and kept in 16 bits, so a list may hold at most 65536
    // values. The sort also fixes the order in which PrepareValues writes, so a reader of the
    // buffer must walk the lists as they are after it.
    for (size_t i = 0; i < m_ValueParams.size(); ++i)
        m_NameIndex.push_back(NameIndexEntry{UInt32(m_ValueParams[i].nameIndex), -1, UInt16(i)});
    for (size_t b = 0; b < m_ConstantBuffers.size(); ++b) {
        ValueParameterArray& values = m_ConstantBuffers[b].values;
        std::sort(values.begin(), values.end(), byName);
        for (size_t i = 0; i < values.size(); ++i)
            m_NameIndex.push_back(NameIndexEntry{UInt32(values[i].nameIndex), SInt16(b), UInt16(i)});
    }
    // The sort is not stable: when two lists hold the same name, their entries may come in either
    // order.
    std::sort(m_NameIndex.begin(), m_NameIndex.end(),
              [](const NameIndexEntry& a, const NameIndexEntry& b) { return a.nameIndex < b.nameIndex; });
    m_State = kReady;
}

void GpuProgramParameterSet::MakeReadyIfChanged()
{
    // An empty set has nothing to sort and a ready one is left as it is. Adding a value after that
    // sets kChanged again, and the next preparation sorts anew.
    if (m_State == kChanged)
        MakeReady();
}

const GpuProgramParameterSet::TextureParameter* GpuProgramParameterSet::FindTextureParam(SInt32 name,
                                                                                         SInt32 dimension) const
{
    // Both name and dimension must match, so a 2D and a cube texture of one name are told apart.
    for (const TextureParameter& texture : m_TextureParams)
        if (texture.nameIndex == name && texture.dimension == dimension)
            return &texture;
    return nullptr;
}

const GpuProgramParameterSet::ValueParameter* GpuProgramParameterSet::FindValueParam(SInt32 name,
                                                                                     SInt32* constantBuffer) const
{
    // Reads the index as MakeReady last left it, so values added since then are not found.
    for (const NameIndexEntry& entry : m_NameIndex) {
        if (entry.nameIndex != UInt32(name))
            continue;
        // Written only on a match; after a null answer the caller's variable keeps its old value.
        if (constantBuffer != nullptr)
            *constantBuffer = entry.constantBuffer;
        const ValueParameterArray& list =
            entry.constantBuffer < 0 ? m_ValueParams : m_ConstantBuffers[size_t(entry.constantBuffer)].values;
        // Points into the list itself, so it holds only until a value is added or the lists are
        // sorted again.
        return &list[entry.position];
    }
    return nullptr;
}

// ---- Preparing values ----

UInt8* GpuProgramParameterSet::PrepareValueList(const ValueParameterArray& values, const PropertySheet* props,
                                                const PropertySheet* fallback, UInt8* out, const UInt8* bufferStart,
                                                GpuProgramPatchLists* patches) const
{
    for (const ValueParameter& param : values) {
        SInt32 source = 0;
        // The matrix test comes first because a matrix with one column would otherwise be prepared
        // as a float. The lookup result is used without a null test, here and below: the lookup
        // has to supply a value even for a name that neither sheet holds.
        if (param.isMatrix != 0 || param.arraySize > 1) {
            const Matrix4x4f* matrix = PropertySheet::FindMatrixForProgram(props, fallback, param.nameIndex, source);
            const SInt32 count = 16;
            // Copied with memcpy because out is a plain byte pointer, and after a 68-byte record
            // it is no longer sure to be 16-byte aligned.
            std::memcpy(out, &count, 4);
            std::memcpy(out + 4, matrix->m_Data, 64);
            // The offset skips the four count bytes, so the patch names the matrix data alone and
            // the count stays untouched.
            if (patches != nullptr && NeedsPatch(source))
                AddPatch(patches->matrices, param.nameIndex, 0, source, matrix, OffsetOf(out + 4, bufferStart));
            out += kMatrixBytes;
        } else if (param.colCount == 1) {
            const float* value = PropertySheet::FindFloatForProgram(props, fallback, param.nameIndex, source);
            // Padded with zeros to a full 16 bytes; the float sits in the first word, so the patch
            // offset is that of the record itself.
            const float words[4] = {*value, 0.0f, 0.0f, 0.0f};
            std::memcpy(out, words, 16);
            if (patches != nullptr && NeedsPatch(source))
                AddPatch(patches->floats, param.nameIndex, 0, source, value, OffsetOf(out, bufferStart));
            out += kValueBytes;
        } else {
            const Vector4f* value = PropertySheet::FindVectorForProgram(props, fallback, param.nameIndex, source);
            std::memcpy(out, value, 16);
            if (patches != nullptr && NeedsPatch(source))
                AddPatch(patches->vectors, param.nameIndex, 0, source, value, OffsetOf(out, bufferStart));
            out += kValueBytes;
        }
    }
    return out;
}

// Room at out is not checked: the caller must provide GetValuesSize bytes. A set with one float,
// one matrix, one texture and one buffer needs 16 + 68 + 16 + 8 = 108.
UInt8* GpuProgramParameterSet::PrepareValues(const PropertySheet* props, const PropertySheet* fallback, UInt8* out,
                                             const UInt8* bufferStart, GpuProgramPatchLists* patches,
                                             bool* defaultTexture)
{
    // Must come before the first write, since sorting changes the order of the records.
    MakeReadyIfChanged();
    out = PrepareValueList(m_ValueParams, props, fallback, out, bufferStart, patches);
    for (const ConstantBuffer& buffer : m_ConstantBuffers)
        out = PrepareValueList(buffer.values, props, fallback, out, bufferStart, patches);

    for (const TextureParameter& param : m_TextureParams) {
        SInt32 source = 0;
        Tessary::TexEnv* env = PropertySheet::FindForProgram(props, fallback, param.nameIndex, param.dimension, source);
        Tessary::TextureBinding binding;
        env->PrepareBinding(binding);
        std::memcpy(out, &binding, kTextureBytes);
        // Defaults part ways with the other kinds here: a default texture raises the flag and gets
        // no patch, where a default float or vector gets one with a null source. The flag is only
        // ever raised, so the caller clears it first and may gather it over several sets.
        if (source == Tessary::kPropertySourceDefault) {
            if (defaultTexture != nullptr)
                *defaultTexture = true;
        } else if (patches != nullptr && NeedsPatch(source)) {
            AddPatch(patches->textures, param.nameIndex, param.dimension, source, env, OffsetOf(out, bufferStart));
        }
        out += kTextureBytes;
    }

    for (const BufferParameter& param : m_BufferParams) {
        SInt32 source = 0;
        const uint64_t* handle = PropertySheet::FindBufferForProgram(props, fallback, param.nameIndex, source);
        std::memcpy(out, handle, kBufferBytes);
        if (patches != nullptr && NeedsPatch(source))
            AddPatch(patches->buffers, param.nameIndex, 0, source, handle, OffsetOf(out, bufferStart));
        out += kBufferBytes;
    }
    // The end of this set's bytes, where a caller can go on writing into the same buffer.
    return out;
}

// ---- Fixed-function values ----

float ResolveFixedFunctionValue(const Tessary::FloatVal& value, const PropertySheet* props,
                                const PropertySheet* fallback, GpuProgramPatchLists* patches, size_t offset)
{
    // A name of -1 marks a literal: it needs no lookup and no patch, as it cannot change after
    // recording.
    if (value.nameIndex == -1)
        return value.val;
    SInt32 source = 0;
    const float* found = PropertySheet::FindFloatForProgram(props, fallback, value.nameIndex, source);
    if (patches != nullptr && NeedsPatch(source))
        AddPatch(patches->floats, value.nameIndex, 0, source, found, offset);
    return *found;
}

Vector4f ResolveFixedFunctionVector(const Tessary::VectorVal& value, const PropertySheet* props,
                                    const PropertySheet* fallback, GpuProgramPatchLists* patches, size_t offset)
{
    // A named vector is looked up whole and gives at most one vector patch; its four component
    // values are then ignored.
    if (value.nameIndex != -1) {
        SInt32 source = 0;
        const Vector4f* found = PropertySheet::FindVectorForProgram(props, fallback, value.nameIndex, source);
        if (patches != nullptr && NeedsPatch(source))
            AddPatch(patches->vectors, value.nameIndex, 0, source, found, offset);
        return *found;
    }
    Vector4f result;
    // Components are resolved one by one, so literals and properties can mix. With offset 32 they
    // lie at 32, 36, 40 and 44; if only the third is named and comes from the fallback, the result
    // is a single float patch at 40.
    for (int i = 0; i < 4; ++i)
        result[i] = ResolveFixedFunctionValue(value.val[i], props, fallback, patches, offset + 4 * size_t(i));
    return result;
}

void ResolveFixedFunctionColor(float out[4], const Tessary::VectorVal& color, const PropertySheet* props,
                               const PropertySheet* fallback, GpuProgramPatchLists* patches, size_t offset)
{
    const Vector4f value = ResolveFixedFunctionVector(color, props, fallback, patches, offset);
    // Patches were recorded against offset, not against out, so out may be a temporary that is
    // copied into the buffer later.
    for (int i = 0; i < 4; ++i)
        out[i] = value[i];
}

void ResolveFixedFunctionMaterial(GfxMaterialParams& out, const Tessary::VectorVal& ambient,
                                  const Tessary::VectorVal& diffuse, const Tessary::VectorVal& specular,
                                  const Tessary::VectorVal& emissive, const Tessary::FloatVal& shininess,
                                  const PropertySheet* props, const PropertySheet* fallback,
                                  GpuProgramPatchLists* patches, size_t offset)
{
    // Adding offsetof ties each patch to its field in the recorded copy. The caller must therefore
    // place the whole record at offset, with the layout of GfxMaterialParams unchanged.
    ResolveFixedFunctionColor(out.ambient, ambient, props, fallback, patches,
                              offset + offsetof(GfxMaterialParams, ambient));
    ResolveFixedFunctionColor(out.diffuse, diffuse, props, fallback, patches,
                              offset + offsetof(GfxMaterialParams, diffuse));
    ResolveFixedFunctionColor(out.specular, specular, props, fallback, patches,
                              offset + offsetof(GfxMaterialParams, specular));
    ResolveFixedFunctionColor(out.emissive, emissive, props, fallback, patches,
                              offset + offsetof(GfxMaterialParams, emissive));
    out.shininess =
        ResolveFixedFunctionValue(shininess, props, fallback, patches, offset + offsetof(GfxMaterialParams, shininess));
}

void ResolveFixedFunctionFog(GfxFogParams& out, SInt32 mode, const Tessary::FloatVal& start,
                             const Tessary::FloatVal& end, const Tessary::FloatVal& density,
                             const Tessary::VectorVal& color, const PropertySheet* props, const PropertySheet* fallback,
                             GpuProgramPatchLists* patches, size_t offset)
{
    // The mode is a plain number rather than a property, so it is stored as given and no patch can
    // refer to it.
    out.mode = mode;
    ResolveFixedFunctionColor(out.color, color, props, fallback, patches, offset + offsetof(GfxFogParams, color));
    out.start = ResolveFixedFunctionValue(start, props, fallback, patches, offset + offsetof(GfxFogParams, start));
    out.end = ResolveFixedFunctionValue(end, props, fallback, patches, offset + offsetof(GfxFogParams, end));
    out.density =
        ResolveFixedFunctionValue(density, props, fallback, patches, offset + offsetof(GfxFogParams, density));
}

// The OpenGL ES device's buffers, draws and what a draw prepares: matrices, fixed-function values, the pass's
// program or its emulation, texture units and combiners.
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/Matrix3x3.h"
#include "Runtime/GraphicsDevice/GLES/GpuProgramGLES.h"
#include "Runtime/GraphicsDevice/GLES/Internal/GLCallCacheGLES.h"
#include "Runtime/GraphicsDevice/GLES/TexturesGLES.h"
#include "Runtime/GraphicsDevice/GLES/TransformFeedbackSkinningGLES.h"
#include "Runtime/GraphicsDevice/GLES/Internal/GLFunctionTable.h"
#include "Runtime/GraphicsDevice/GpuProgramParameterSet.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/TextureCombinerInputs.h"
#include "Runtime/Shaders/BuiltinShaderParams.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderValues.h"
#include "Runtime/Shaders/TexEnv.h"
#include "Runtime/Shaders/ShaderChannels.h"
#include "Runtime/Shaders/TextureCombiner.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// A value outside 0 to 5 draws as a triangle list, while PrimitiveCount counts no primitives for
// it. Entries 0 and 2 both map to GL_TRIANGLES.
GLenum TopologyGL(SInt32 topology)
{
    static const GLenum kTopologies[] = {GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_TRIANGLES,
                                         GL_LINES,     GL_LINE_STRIP,     GL_POINTS};
    return topology >= 0 && topology < 6 ? kTopologies[topology] : GL_TRIANGLES;
}

// Feeds the draw statistics only. Integer division drops an incomplete last primitive, and strips
// need a minimum length: 5 vertices in a triangle strip give 3 triangles, 2 give none.
SInt32 PrimitiveCount(SInt32 topology, SInt32 n)
{
    switch (topology) {
    case 0:
        return n / 3;
    case 1:
        return n > 2 ? n - 2 : 0;
    case 2:
        // Two primitives for each complete group of four: n = 10 gives 10 / 4 = 2 groups, so 4.
        return n / 4 * 2;
    case 3:
        return n / 2;
    case 4:
        return n > 1 ? n - 1 : 0;
    case 5:
        return n;
    default:
        return 0;
    }
}

// Copies when the bytes differ; answers whether they did.
template <class T>
bool Assign(T& target, const T& value)
{
    // The comparison is bytewise, so 0.0f and -0.0f count as a change although they compare equal
    // as floats. T must be plain data that can be copied with memcpy.
    if (std::memcmp(&target, &value, sizeof(T)) == 0)
        return false;
    std::memcpy(&target, &value, sizeof(T));
    return true;
}

Vector4f ToVector(const float v[4]) { return Vector4f(v[0], v[1], v[2], v[3]); }

// Built-in vectors the emulation reads.
enum : SInt32 {
    // Unit colours take slots 156 to 159 and texture scale-offsets 160 to 163, one for each of
    // four stages, so a loop over stages must stop at 4 or it runs into the next group. Light
    // colours run from 172 to 179 for eight lights.
    kVecFFConstantColor = 155,
    kVecFFUnitColor0 = 156,
    kVecFFTextureST0 = 160,
    kVecFFEmission = 164,
    kVecFFAmbient = 165,
    kVecFFDiffuse = 166,
    kVecFFSpecular = 167,
    kVecFFShininess = 168,
    kVecFFAlphaRef = 169,
    kVecFFFogColor = 170,
    kVecFFFogParams = 171,
    kVecFFLightColor0 = 172,
};

}  // namespace

// ---- Matrices ----

void GfxDeviceGLES::SetWorldMatrix(const Matrix4x4f& matrix)
{
    if (Assign(m_World, matrix)) {
        // The dirty bit concerns the cached world-view product, the generation concerns the
        // uniforms: each program compares it with its own stamp in UploadDrawMatrices. A change
        // that skipped the increment would leave programs drawing with old matrices.
        m_MatrixDirty |= kMatrixDirtyWorld;
        ++m_MatrixGeneration;
    }
}

// Setting the view also resets the world matrix to identity, so a caller that needs a world matrix
// has to set it after the view.
void GfxDeviceGLES::SetViewMatrix(const Matrix4x4f& matrix)
{
    Matrix4x4f identity;
    identity.SetIdentity();
    const bool viewChanged = Assign(m_View, matrix);
    const bool worldChanged = Assign(m_World, identity);  // both assigned, whatever the first answers
    if (!viewChanged && !worldChanged)
        return;
    m_MatrixDirty |= kMatrixDirtyWorldView;
    ++m_MatrixGeneration;
    BuiltinShaderParamValues& values = GetBuiltinParamValues();
    values.SetMatrixParam(kShaderMatView, matrix);
    Matrix4x4f viewProjection;
    // The product takes the projection held at this moment, and SetProjectionMatrix does not write
    // kShaderMatViewProj, so the projection belongs before the view in the order of calls.
    MultiplyMatrices4x4(m_Projection.m_Data, matrix.m_Data, viewProjection.m_Data);
    values.SetMatrixParam(kShaderMatViewProj, viewProjection);
}

void GfxDeviceGLES::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    // The shared value is written on every call, even with an equal matrix; only the dirty bit and
    // the generation depend on a real change.
    GetBuiltinParamValues().SetMatrixParam(kShaderMatProj, matrix);
    if (Assign(m_Projection, matrix)) {
        m_MatrixDirty |= kMatrixDirtyProjection;
        ++m_MatrixGeneration;
    }
}

// Recomputes view times world only after a change, which is why a const method writes to members.
// The reference is to that cached member, so its contents change when a later call recomputes it.
const Matrix4x4f& GfxDeviceGLES::GetWorldViewMatrix() const
{
    if ((m_MatrixDirty & kMatrixDirtyWorldView) != 0) {
        MultiplyMatrices4x4(m_View.m_Data, m_World.m_Data, m_WorldView.m_Data);
        m_MatrixDirty &= ~UInt32(kMatrixDirtyWorldView);
    }
    return m_WorldView;
}

// ---- Fixed-function values ----

void GfxDeviceGLES::SetFixedFunctionLighting(const GfxFixedFunctionLighting& lighting)
{
    // These fields take effect at the next draw without a program of its own, when BeforeDrawCall
    // builds the emulation key from m_FFP.
    m_FFP.lighting = lighting.lighting != 0;
    m_FFP.specular = lighting.separateSpecular != 0;
    m_FFP.colorMaterial = lighting.colorMaterial;
}

void GfxDeviceGLES::SetMaterial(const GfxMaterialParams& material)
{
    m_Material = material;
    // The incoming shininess is a 0 to 1 fraction and is stored as an exponent up to 128: 0.5
    // becomes 64, and 2.0 is clamped to 1 and becomes 128.
    m_Material.shininess = std::clamp(material.shininess, 0.0f, 1.0f) * 128.0f;
    // Only the diffuse alpha keeps the caller's value.
    m_Material.ambient[3] = m_Material.specular[3] = m_Material.emissive[3] = 1.0f;
}

void GfxDeviceGLES::SetColor(const float color[4])
{
    // The stored copy becomes the emulation's constant colour in BeforeDrawCall; the call below
    // hands the same colour to immediate-mode drawing.
    std::memcpy(m_FFColor, color, sizeof(m_FFColor));
    ImmediateColor(color[0], color[1], color[2], color[3]);
}

// Nothing reaches the shader values here: BeforeDrawCall derives the fog vectors from this copy,
// and only while the mode is above 0.
void GfxDeviceGLES::EnableFog(const GfxFogParams& fog) { m_FogParams = fog; }

void GfxDeviceGLES::DisableFog()
{
    // Colour, start and end stay as they were. With mode 0 BeforeDrawCall leaves the fog vectors
    // alone and the emulation key is built for no fog.
    if (m_FogParams.mode != 0) {
        m_FogParams.mode = 0;
        m_FogParams.density = 0.0f;
    }
}

void GfxDeviceGLES::DisableLights(SInt32 startLight)
{
    // The count is kept between 0 and the device's limit, so a negative startLight means no
    // lights.
    m_FFP.lightCount = std::min(std::max(startLight, 0), GetGraphicsCaps().maxLights);
    BuiltinShaderParamValues& values = GetBuiltinParamValues();
    // Slots from the count up to 7 get a black colour, so a shader that always sums all eight
    // lights gets nothing from the unused ones. With a count of 2, lights 2 to 7 are overwritten.
    for (SInt32 light = m_FFP.lightCount; light < 8; ++light) {
        values.SetVectorParam(kShaderVecLightPosition0 + light, Vector4f(0, 0, 1, 0));
        values.SetVectorParam(kShaderVecLightColor0 + light, Vector4f(0, 0, 0, 0));
    }
}

void GfxDeviceGLES::SetLight(SInt32 light, const GfxVertexLight& data)
{
    if (light >= 0 && light < 8)
        m_FFP.lightTypes[light] = data.type;
    SetBuiltinLight(light, data);
}

void GfxDeviceGLES::SetAmbient(const float ambient[4])
{
    GetBuiltinParamValues().SetVectorParam(kShaderVecLightModelAmbient, ToVector(ambient));
}

// ---- Textures and combiners ----

void GfxDeviceGLES::ResetTextureUnits()
{
    // With no unit counted as used and no active unit, the next BindTextureName on a unit can skip
    // neither glActiveTexture nor glBindTexture. That is needed whenever the records may no longer
    // match the GL state.
    for (TextureUnit& unit : m_Units)
        unit = TextureUnit();
    m_UnitsUsed = 0;
    m_ActiveUnit = -1;
}

// Only the unit, texture and dimension matter here; the shader type, the second index and the
// trailing float are ignored.
void GfxDeviceGLES::SetTexture(ShaderType, SInt32 unit, SInt32, TextureID texture, TextureDimension dimension, float)
{
    if (unit < 0 || unit >= kTextureUnits)
        return;
    BindTextureName(unit, dimension, GLuint(GetGfxRegisteredNativeTexture(texture)));
}

// On return the unit is the active one, even when the bind itself was skipped because the record
// already matched. An out-of-range unit changes nothing.
void GfxDeviceGLES::BindTextureName(SInt32 unit, SInt32 dimension, UInt32 name)
{
    if (unit < 0 || unit >= kTextureUnits)
        return;
    if (unit != m_ActiveUnit) {
        g_GL.glActiveTexture(GL_TEXTURE0 + GLenum(unit));
        m_ActiveUnit = unit;
    }
    // The old count is read before it is raised, because the record of a unit not reached before
    // proves nothing about GL. With 1 unit used, binding unit 3 raises the count to 4, but 3 < 1
    // fails, so the bind goes out even if the record happens to match.
    const SInt32 used = m_UnitsUsed;
    if (m_UnitsUsed < unit + 1)
        m_UnitsUsed = unit + 1;
    TextureUnit& record = m_Units[unit];
    if (unit < used && record.name == name && record.dimension == dimension)
        return;
    // A dimension with no GL target makes no bind call, yet the record below is still updated.
    const GLenum target = TextureTargetGLES(dimension);
    if (target != 0)
        g_GL.glBindTexture(target, name);
    record.name = name;
    record.dimension = dimension;
}

void GfxDeviceGLES::ForgetTextureUnits()
{
    // A bind changes the active unit only, but deleting a texture unbinds it from every unit that holds it, and
    // the driver hands its name out again: every record goes, at the cost of one bind per unit used.
    for (TextureUnit& unit : m_Units)
        unit.name = ~0u;
}

TextureCombinersHandle GfxDeviceGLES::CreateTextureCombiners(SInt32 count, const Tessary::TextureStage* stages,
                                                             const Tessary::PropertySheet*, bool, bool)
{
    // A set must leave room among the vertex attributes: with a limit of 16, 12 stages pass (12 +
    // 3 < 16) and 13 are refused. A refused set is a null handle, which
    // SetTextureCombinersThreadable ignores.
    if (count < 0 || count + 3 >= GetGraphicsCaps().gles.maxAttributes)
        return nullptr;
    return new TextureCombinerSet{count, stages};
}

void GfxDeviceGLES::DeleteTextureCombiners(TextureCombinersHandle& combiners) { DeleteTextureCombinerSet(combiners); }

// Each stage's texture, placement and constant colour from the properties (then the global ones).
void GfxDeviceGLES::SetTextureCombiners(TextureCombinersHandle combiners, const Tessary::PropertySheet* props)
{
    SetTextureCombinersFromProperties(*this, combiners, props);
}

void GfxDeviceGLES::SetTextureCombinersThreadable(TextureCombinersHandle combiners, const GfxTextureBinding* textures,
                                                  const Vector4f* textureScales, const Vector4f* colors)
{
    const auto* set = static_cast<const TextureCombinerSet*>(combiners);
    if (set == nullptr)
        return;
    // Stages beyond the hardware's units or the four built-in vector slots are dropped: a set of 6
    // on a device with 8 units runs 4.
    const SInt32 count = std::min({set->count, GetGraphicsCaps().maxTextureUnits, SInt32(4)});
    m_FFP.textureUnitCount = count;
    for (SInt32 stage = 0; stage < count; ++stage) {
        SetTexture(kShaderFragment, stage, stage, textures[stage].textureID,
                   TextureDimension(textures[stage].dimension), textures[stage].mipBias);
        m_Units[stage].color = colors[stage];
        m_Units[stage].scaleOffset = textureScales[stage];
        m_FFP.textureDimensions[stage] = textures[stage].dimension;
        m_FFP.colorCombiners[stage] = set->stages[stage].colorCombiner;
        m_FFP.alphaCombiners[stage] = set->stages[stage].alphaCombiner;
    }
    // Without a program the next BeforeDrawCall takes the emulation path, which is where the
    // combiners recorded above are used.
    m_Program = nullptr;
    m_ProgramParams = nullptr;
    // Unit 0 is left active. m_ActiveUnit has to follow the GL call, or BindTextureName would skip
    // a switch it needs and bind to the wrong unit.
    if (m_ActiveUnit != 0) {
        g_GL.glActiveTexture(GL_TEXTURE0);
        m_ActiveUnit = 0;
    }
}

// ---- The pass's programs ----

void GfxDeviceGLES::SetShadersThreadable(GpuProgram* const programs[kShaderTypeCount],
                                         const GpuProgramParameters* const params[kShaderTypeCount],
                                         const UInt8* const paramsBuffer[kShaderTypeCount])
{
    // Only the vertex slot is read, for both the program and its parameters. The casts give null
    // for a null pointer as well as for another type, and either one sends the draw to the
    // emulation. The matrix pointers need no reset there, since BeforeDrawCall sets them itself on
    // that path.
    auto* program = dynamic_cast<GlslGpuProgramGLES*>(programs[kShaderVertex]);
    const auto* set = dynamic_cast<const GpuProgramParameterSet*>(params[kShaderVertex]);
    if (program == nullptr || set == nullptr) {
        m_Program = nullptr;
        m_ProgramParams = nullptr;
        m_ProgramValues.clear();
        return;
    }
    m_Program = program;
    m_ProgramParams = set;
    const size_t size = size_t(set->GetValuesSize());
    m_ProgramValues.resize(size);
    if (size != 0 && paramsBuffer[kShaderVertex] != nullptr)
        std::memcpy(m_ProgramValues.data(), paramsBuffer[kShaderVertex], size);
    ApplyGpuProgramGLES(*program, *set, m_ProgramValues.data());
    // The matrices are not uploaded yet: the world matrix may still change before the draw, so
    // only their destination is noted and UploadDrawMatrices fills it.
    m_MatrixParams = set;
    m_MatrixProgram = &program->GetUniformCache();
}

// A block's values on top of the bound program's: textures, plain vectors and matrices of its own uniforms.
void GfxDeviceGLES::SetMaterialProperties(const MaterialPropertyBlock& block)
{
    // A block needs a program set by SetShadersThreadable before it; emulated passes ignore
    // blocks.
    if (m_Program == nullptr || m_ProgramParams == nullptr)
        return;
    // glUniform calls write to the program in use, so this one must be current before any value is
    // set. The overrides go straight to its uniforms and leave m_ProgramValues untouched.
    UseProgramGLES(m_Program->GetGLProgram());
    const float* values = block.GetBuffer().data();
    for (const MaterialPropertyBlock::Property& property : block.GetProperties()) {
        const float* value = values + property.offset;
        if (property.texDim != 0) {
            const GpuProgramParameterSet::TextureParameter* texture =
                m_ProgramParams->FindTextureParam(property.nameIndex, property.texDim);
            if (texture != nullptr)
                SetTexture(kShaderFragment, texture->index, texture->index,
                           TextureID(MaterialPropertyBlock::GetTextureHandle(property, values)),
                           TextureDimension(property.texDim), 0.0f);
            continue;
        }
        SInt32 buffer = -1;
        const GpuProgramParameterSet::ValueParameter* param =
            m_ProgramParams->FindValueParam(property.nameIndex, &buffer);
        if (param == nullptr || buffer != -1 || param->arraySize != 1)
            continue;  // members of uniform blocks go out with the pass's values
        // Shapes must agree: a vector needs one row on both sides, a matrix four rows on both
        // sides and four columns in the block. Anything else is passed over silently.
        if (param->isMatrix == 0 && param->rowCount == 1 && property.rows == 1)
            m_Program->GetUniformCache().SetVector(param->index, param->type, param->colCount, value);
        else if (param->isMatrix != 0 && param->rowCount == 4 && property.rows == 4 && property.cols == 4)
            m_Program->GetUniformCache().SetMatrix4(param->index, value);
    }
}

// ---- Draw preparation ----

void GfxDeviceGLES::UploadDrawMatrices()
{
    // Uniforms belong to the program object, so each program carries its own stamp. At generation
    // 7, a program stamped 7 is skipped even after others were used in between, while one stamped
    // 5 gets its matrices again.
    if (m_MatrixParams == nullptr || m_MatrixProgram == nullptr || m_MatrixProgram->matrixStamp == m_MatrixGeneration)
        return;
    m_MatrixProgram->matrixStamp = m_MatrixGeneration;
    // Only the matrices the program declares: most read two or three of them, and the inverses cost the most.
    const GpuProgramParameterSet& params = *m_MatrixParams;
    // A negative index means the program does not declare that matrix.
    auto wanted = [&params](int which) { return params.GetBuiltinMatrixParam(which).index >= 0; };
    // Slots behind a failed wanted test are never computed, so their contents must not be relied
    // on.
    Matrix4x4f matrices[kBuiltinInstanceMatrixCount];
    const Matrix4x4f& worldView = GetWorldViewMatrix();
    if (wanted(kShaderInstanceMatMVP))
        MultiplyMatrices4x4(m_Projection.m_Data, worldView.m_Data, matrices[kShaderInstanceMatMVP].m_Data);
    matrices[kShaderInstanceMatMV] = worldView;
    if (wanted(kShaderInstanceMatTransMV)) {
        matrices[kShaderInstanceMatTransMV] = worldView;
        matrices[kShaderInstanceMatTransMV].Transpose();
    }
    if (wanted(kShaderInstanceMatInvTransMV)) {
        Matrix4x4f::InvertAffine(worldView, matrices[kShaderInstanceMatInvTransMV]);
        matrices[kShaderInstanceMatInvTransMV].Transpose();
    }
    matrices[kShaderInstanceMatM] = m_World;
    if (wanted(kShaderInstanceMatInvM))
        Matrix4x4f::InvertAffine(m_World, matrices[kShaderInstanceMatInvM]);
    if (wanted(kShaderInstanceMatNormalMatrix)) {
        // The inverse transpose keeps normals perpendicular to surfaces under uneven scaling: a
        // scale of (2, 1, 1) turns into (0.5, 1, 1).
        Matrix3x3f normal;
        normal.FromMatrix4x4(worldView);
        normal.InvertTranspose();
        Matrix4x4f& normal4 = matrices[kShaderInstanceMatNormalMatrix];
        // The 3x3 result is widened to 4x4 with no translation. Storage is column-major, so column
        // 2, row 1 lands at index 9.
        normal4.SetIdentity();
        for (int column = 0; column < 3; ++column)
            for (int row = 0; row < 3; ++row)
                normal4.m_Data[column * 4 + row] = normal.Get(row, column);
    }
    UploadInstanceMatricesGLES(params, matrices);
}

// The order matters: the built-in values must be written before ApplyFFProgram reads them, the
// matrix destination must be settled before UploadDrawMatrices uses it, and the constant buffers
// are flushed once both are done.
void GfxDeviceGLES::BeforeDrawCall()
{
    ApplyTargets();
    // Called only to refresh the cached product, since UploadDrawMatrices can return before it
    // asks for it.
    GetWorldViewMatrix();
    BuiltinShaderParamValues& values = GetBuiltinParamValues();
    if (m_FFP.lighting) {
        values.SetVectorParam(kVecFFEmission, ToVector(m_Material.emissive));
        values.SetVectorParam(kVecFFAmbient, ToVector(m_Material.ambient));
        values.SetVectorParam(kVecFFDiffuse, ToVector(m_Material.diffuse));
        values.SetVectorParam(kVecFFSpecular, ToVector(m_Material.specular));
        const float shininess = m_Material.shininess;
        values.SetVectorParam(kVecFFShininess, Vector4f(shininess, shininess, shininess, shininess));
        // The halved colours go to slots of their own. Halving in place would darken the lights
        // again at every draw: 0.8 would become 0.4, then 0.2.
        for (SInt32 light = 0; light < m_FFP.lightCount && light < 8; ++light) {
            const Vector4f& color = values.GetVectorParam(kShaderVecLightColor0 + light);
            values.SetVectorParam(kVecFFLightColor0 + light,
                                  Vector4f(color.x * 0.5f, color.y * 0.5f, color.z * 0.5f, color.w * 0.5f));
        }
    }
    if (m_FogParams.mode > 0) {
        const GfxFogParams& fog = m_FogParams;
        values.SetVectorParam(kVecFFFogColor, ToVector(fog.color));
        float x = 0.0f, y = 0.0f;
        // Mode 1 is linear: distance * x + y equals (end - distance) / (end - start). With start
        // 10 and end 60, x is -0.02 and y is 1.2, giving 1 at distance 10 and 0 at 60. When start
        // and end nearly coincide both stay 0, which avoids dividing by almost nothing.
        if (fog.mode == 1 && std::abs(fog.end - fog.start) > 0.0001f) {
            x = -1.0f / (fog.end - fog.start);
            y = fog.end / (fog.end - fog.start);
        }
        values.SetVectorParam(kVecFFFogParams, Vector4f(fog.density * 1.2011224f, fog.density * 1.442695f, x, y));
    }
    values.SetVectorParam(kVecFFAlphaRef, Vector4f(m_AlphaRef, m_AlphaRef, m_AlphaRef, m_AlphaRef));
    if (m_Program == nullptr) {
        values.SetVectorParam(kVecFFConstantColor, ToVector(m_FFColor));
        for (SInt32 stage = 0; stage < m_FFP.textureUnitCount && stage < 4; ++stage) {
            values.SetVectorParam(kVecFFUnitColor0 + stage, m_Units[stage].color);
            values.SetVectorParam(kVecFFTextureST0 + stage, m_Units[stage].scaleOffset);
        }
        // Must be set before the key is made, because the alpha test is part of the state that
        // selects the emulation program. Without a blend state it is 0.
        m_FFP.alphaFunc = m_CurrentBlendState != nullptr ? m_CurrentBlendState->sourceState.alphaTest : 0;
        FFProgramGLES* program = GetFFProgramGLES(MakeFFPKey(m_FFP, m_FogParams.mode > 0 ? m_FogParams.mode : 0));
        if (program == nullptr) {
            // With both pointers null UploadDrawMatrices returns at once, instead of writing into
            // the program of an earlier draw.
            m_MatrixParams = nullptr;
            m_MatrixProgram = nullptr;
        } else {
            ApplyFFProgram(*program, values);
            m_MatrixParams = &program->params;
            m_MatrixProgram = &program->uniforms;
        }
    }
    UploadDrawMatrices();
    ConstantBuffersGLES::Flush();
}

// ---- Buffers ----

IndexBuffer* GfxDeviceGLES::CreateIndexBuffer()
{
    // No GL buffer exists yet; the storage takes one from the pool at its first update or write.
    // Until then GetBuffer answers null, which the draw code has to allow for.
    auto* buffer = new IndexBufferGLES(kBufferStaticIndices);
    LinkBuffer(buffer);
    return buffer;
}

VertexBuffer* GfxDeviceGLES::CreateVertexBuffer()
{
    auto* buffer = new VertexBufferGLES(kBufferStaticVertices);
    LinkBuffer(buffer);
    return buffer;
}

void GfxDeviceGLES::UpdateIndexBuffer(IndexBuffer* buffer, SInt32 usage, SInt32 mode, size_t size, const void* data,
                                      UInt32)
{
    if (buffer == nullptr)
        return;
    // Read before RecordBufferShape receives the new usage. The binding kind is kept while the
    // usage stays the same; a change picks a new kind, and if that differs, the storage gives its
    // GL buffer back to the pool.
    const SInt32 oldUsage = buffer->GetUsage();
    SInt32 binding = static_cast<IndexBufferGLES*>(buffer)->storage.GetBinding();
    if (usage != oldUsage)
        binding = IndexBufferBindingGLES(usage);
    RecordBufferShape(buffer, usage, mode, size);
    static_cast<IndexBufferGLES*>(buffer)->storage.Update(binding, size, data);
}

void GfxDeviceGLES::UpdateVertexBuffer(VertexBuffer* buffer, SInt32 usage, SInt32 mode, size_t size, const void* data,
                                       UInt32)
{
    if (buffer == nullptr)
        return;
    // A buffer that SkinOnGPU moved to the transform feedback kind keeps that kind if it is
    // updated with usage 3, and leaves it with another usage.
    const SInt32 oldUsage = buffer->GetUsage();
    SInt32 binding = static_cast<VertexBufferGLES*>(buffer)->storage.GetBinding();
    if (usage != oldUsage)
        binding = VertexBufferBindingGLES(usage);
    RecordBufferShape(buffer, usage, mode, size);
    static_cast<VertexBufferGLES*>(buffer)->storage.Update(binding, size, data);
}

// The write is bounded by the buffer's recorded size, so UpdateIndexBuffer has to come first.
// EndIndexBufferWrite must follow a non-null result, as that is where the data is unmapped or
// uploaded.
void* GfxDeviceGLES::BeginIndexBufferWrite(IndexBuffer* buffer, size_t offset, size_t size)
{
    return buffer == nullptr
               ? nullptr
               : static_cast<IndexBufferGLES*>(buffer)->storage.BeginWrite(buffer->GetBufferSize(), offset, size);
}

void* GfxDeviceGLES::BeginVertexBufferWrite(VertexBuffer* buffer, size_t offset, size_t size)
{
    return buffer == nullptr
               ? nullptr
               : static_cast<VertexBufferGLES*>(buffer)->storage.BeginWrite(buffer->GetBufferSize(), offset, size);
}

// The usage decides what happens to a shadow copy: for usage 0 it is freed after the upload,
// otherwise it may be kept for the next write.
void GfxDeviceGLES::EndIndexBufferWrite(IndexBuffer* buffer, size_t bytesWritten)
{
    if (buffer != nullptr)
        static_cast<IndexBufferGLES*>(buffer)->storage.EndWrite(buffer->GetUsage(), bytesWritten);
}

void GfxDeviceGLES::EndVertexBufferWrite(VertexBuffer* buffer, size_t bytesWritten)
{
    if (buffer != nullptr)
        static_cast<VertexBufferGLES*>(buffer)->storage.EndWrite(buffer->GetUsage(), bytesWritten);
}

// Can directly follow a draw: the storage's destructor releases the GL buffer to the pool, which
// holds it back while the GPU may still read it.
void GfxDeviceGLES::DeleteIndexBuffer(IndexBuffer* buffer)
{
    if (buffer == nullptr)
        return;
    UnlinkBuffer(buffer);
    delete static_cast<IndexBufferGLES*>(buffer);
}

void GfxDeviceGLES::DeleteVertexBuffer(VertexBuffer* buffer)
{
    if (buffer == nullptr)
        return;
    UnlinkBuffer(buffer);
    // Deleted through the derived type, so that the storage and its GL buffer are released too.
    delete static_cast<VertexBufferGLES*>(buffer);
}

VertexDeclaration* GfxDeviceGLES::GetVertexDeclaration(const ChannelInfoArray& channels)
{
    return m_VertexDeclarations.GetVertexDeclaration(channels);
}

// ---- Drawing ----

namespace {

// Answers 0, GL's name for no buffer, both for a missing stream and for one whose storage has no
// GL buffer yet.
UInt32 VertexStreamName(const VertexStreamSource& source)
{
    const auto* stream = static_cast<const VertexBufferGLES*>(source.buffer);
    return stream != nullptr && stream->storage.GetBuffer() != nullptr ? stream->storage.GetBuffer()->GetName() : 0;
}

}  // namespace

bool GfxDeviceGLES::IsLastVertexInput(const VertexDeclaration* declaration, const VertexStreamSource* streams,
                                      SInt32 streamCount, const ShaderChannelAssignment& channels) const
{
    // A held input was reusable: its declaration's channels all lie within its stream count, so the same
    // declaration and count are too, and the rest is compared as the input was recorded.
    const VertexInput& last = m_VertexInput;
    if (last.declaration != declaration || last.streamCount != streamCount ||
        last.generation != GetAttributeGeneration() || !(last.channels == channels))
        return false;
    // GL names are compared rather than the device buffers, because an update can put another GL
    // buffer behind the same VertexBuffer, and the attributes would still point at the old one.
    for (SInt32 i = 0; i < streamCount; ++i)
        if (last.names[i] != VertexStreamName(streams[i]) || last.strides[i] != streams[i].stride)
            return false;
    return true;
}

void GfxDeviceGLES::DrawBuffers(IndexBuffer* indexBuffer, const VertexStreamSource* streams, SInt32 streamCount,
                                const DrawBuffersRange* ranges, SInt32 rangeCount, VertexDeclaration* declaration,
                                const ShaderChannelAssignment& channels)
{
    if (declaration == nullptr)
        return;
    // The same input as the last draw, with the attributes as it left them, needs no set-up.
    if (!IsLastVertexInput(declaration, streams, streamCount, channels)) {
        // One set-up serves all the ranges, so it is given the largest vertex count: ranges of 100
        // and 250 vertices ask for 250.
        UInt32 maxVertices = 0;
        for (SInt32 i = 0; i < rangeCount; ++i)
            maxVertices = std::max(maxVertices, ranges[i].vertexCount);
        const ChannelInfoArray& layout = static_cast<const VertexDeclarationGLES*>(declaration)->channels;
        VertexInput input;
        input.declaration = declaration;
        input.channels = channels;
        // The record holds at most kMaxVertexStreams names and strides. A draw with more streams
        // still gets all of them set up, but cannot be recognised again, so it is not reusable.
        input.streamCount = std::min(streamCount, SInt32(kMaxVertexStreams));
        bool reusable = streamCount <= kMaxVertexStreams;
        for (SInt32 i = 0; i < input.streamCount; ++i) {
            input.names[i] = VertexStreamName(streams[i]);
            input.strides[i] = streams[i].stride;
        }
        for (SInt32 c = 0; c < kMaxVertexChannels; ++c)
            if (layout[c].dimension != 0 && layout[c].stream >= streamCount)
                reusable = false;  // the default data may have moved to another buffer
        SetVertexAttributesGLES(channels, layout, streams, streamCount, SInt32(maxVertices));
        // Taken after the set-up, which may itself move the generation; a value read earlier might
        // then never match at the next draw.
        input.generation = GetAttributeGeneration();
        m_VertexInput = reusable ? input : VertexInput();
    }
    // Has to precede BeforeDrawCall, since vertex colour is part of the state the emulation key is
    // made from.
    m_FFP.hasVertexColor = channels.GetSourceForTarget(1) == kShaderChannelColor;
    BeforeDrawCall();
    // Comes before the test below, which reads m_DepthTestSkipped. A deferred clear is carried out
    // only for a draw that tests depth or stencil, and before the draw, so that it does not test
    // against old contents.
    SkipDepthTestAtFar();
    const bool depthTested = m_CurrentDepthState->sourceState.depthFunc != kGfxCompareDisabled && !m_DepthTestSkipped;
    if (depthTested || m_CurrentStencilState->sourceState.stencilEnable)
        ClearDeferredDepthStencil();

    // Null has two causes, told apart in the loop: without an index buffer the range is drawn from
    // its vertices, while an index buffer that has no GL buffer draws nothing and adds no
    // primitives.
    DataBufferGLES* indices =
        indexBuffer != nullptr ? static_cast<IndexBufferGLES*>(indexBuffer)->storage.GetBuffer() : nullptr;
    for (SInt32 i = 0; i < rangeCount; ++i) {
        const DrawBuffersRange& range = ranges[i];
        SInt32 n = 0;
        if (indices != nullptr) {
            if (GetCachedBufferBinding(GL_ELEMENT_ARRAY_BUFFER) != indices->GetName())
                g_GL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices->GetName());
            // Indices are 16-bit, and with an element buffer bound the pointer argument is a byte
            // offset into it: index 300 starts at byte 600.
            g_GL.glDrawElements(TopologyGL(range.topology), GLsizei(range.indexCount), GL_UNSIGNED_SHORT,
                                reinterpret_cast<const void*>(uintptr_t(range.firstIndexByte)));
            n = SInt32(range.indexCount);
        } else if (indexBuffer == nullptr) {
            g_GL.glDrawArrays(TopologyGL(range.topology), GLint(range.firstVertex), GLsizei(range.vertexCount));
            n = SInt32(range.vertexCount);
        }
        const SInt32 primitives = PrimitiveCount(range.topology, n);
        ++m_Stats.drawCalls;
        m_Stats.drawPrimitives += primitives;
        m_Stats.drawVertices += SInt32(range.vertexCount);
    }
    ++m_Stats.drawObjects;
    // Done after the draw calls, because this draw could still rely on the depth being at the far
    // plane; once it may have written depth, later ones cannot.
    const GfxDepthStateDesc& depth = m_CurrentDepthState->sourceState;
    if (depth.depthFunc != kGfxCompareDisabled && depth.depthWrite != 0)
        m_DepthAtFar = false;
    // The mark keeps the storage and the pool from reusing the buffer too early. Drawn in frame
    // 10, it counts as in flight in frames 10 and 11 and is free again from frame 12.
    if (indices != nullptr)
        indices->MarkDrawn();
    for (SInt32 i = 0; i < streamCount; ++i) {
        const auto* stream = static_cast<const VertexBufferGLES*>(streams[i].buffer);
        if (stream != nullptr && stream->storage.GetBuffer() != nullptr)
            stream->storage.GetBuffer()->MarkDrawn();
    }
}

// ---- Skinning on the GPU ----

GPUSkinPoseBuffer* GfxDeviceGLES::CreateGPUSkinPoseBuffer()
{
    // A null result is accepted by the other skinning methods, which then do nothing.
    return GetGraphicsCaps().hasGPUSkinning ? new TransformFeedbackSkinPoseBuffer() : nullptr;
}

void GfxDeviceGLES::DeleteGPUSkinPoseBuffer(GPUSkinPoseBuffer* poseBuffer) { delete poseBuffer; }

void GfxDeviceGLES::UpdateSkinPoseBuffer(GPUSkinPoseBuffer* poseBuffer, const Matrix4x4f* bones, SInt32 boneCount)
{
    if (poseBuffer != nullptr)
        ::UpdateSkinPoseBuffer(*static_cast<TransformFeedbackSkinPoseBuffer*>(poseBuffer), bones, boneCount);
}

void GfxDeviceGLES::SkinOnGPU(VertexBuffer* destination, const VertexStreamSource& source,
                              GPUSkinPoseBuffer* poseBuffer, VertexBuffer* skinStream, SInt32 vertexCount,
                              SInt32 bonesPerVertex, UInt32 channelMask, bool flushNow)
{
    if (destination == nullptr || source.buffer == nullptr || poseBuffer == nullptr || skinStream == nullptr)
        return;
    // Gives name 0 for a buffer without GL storage.
    const auto nameOf = [](VertexBuffer* buffer) {
        const DataBufferGLES* data = static_cast<VertexBufferGLES*>(buffer)->storage.GetBuffer();
        return data != nullptr ? data->GetName() : 0u;
    };
    // The output moves to a buffer of its own kind that no draw may still read; the skinning sizes it.
    auto* output = static_cast<VertexBufferGLES*>(destination);
    RecordBufferShape(destination, 3, destination->GetMode(), destination->GetBufferSize());
    // The update can swap the GL buffer, so the destination's name is read only afterwards, in the
    // call below. There is no data to upload, and an empty destination still gets one byte of
    // storage.
    output->storage.Update(kBufferTransformFeedback, std::max<size_t>(destination->GetBufferSize(), 1), nullptr);
    ::SkinOnGPU(nameOf(destination), nameOf(source.buffer), SInt32(source.stride),
                *static_cast<TransformFeedbackSkinPoseBuffer*>(poseBuffer), nameOf(skinStream), vertexCount,
                bonesPerVertex, channelMask, flushNow);
    // Counts as a draw so that the next skinning does not write over output the GPU may be using.
    // Skinned every frame, a destination leaves its buffer of frame 5 in frame 6, and the pool can
    // offer that one again in frame 7.
    output->storage.GetBuffer()->MarkDrawn();
}

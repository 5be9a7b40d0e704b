#pragma once
// GLSL programs of the OpenGL ES devices: one GL program linked from the vertex and fragment stages cut out of
// one source, its active uniforms turned into a parameter set under the engine's names, values uploaded at
// draw time through a per-program cache of the last bits sent, an optional cache of linked program binaries
// (files in "/VexilShaderCache/" of the caches folder), and the binding of a draw's vertex channels to
// attributes. Main thread, on the device's context.
#include "Runtime/GraphicsDevice/GpuProgram.h"
#include "Runtime/Serialization/SerializationTypes.h"

#include <cstddef>
#include <string>

class BuiltinShaderParamValues;
class Matrix4x4f;
class GpuProgramParameterSet;
struct ReferencedPropertyNames;
struct ShaderChannelAssignment;
struct VertexStreamSource;
struct ChannelInfoArray;

// The last value sent to each plain vector uniform (one row, not an array), by location: 16-byte slots
// starting as all ones, so that the first write always uploads. Also holds the program's two shaders.
struct UniformCacheGLES {
    UInt32 (*slots)[4] = nullptr;
    SInt32 slotCount = 0;
    UInt32 (*matrixSlots)[16] = nullptr;
    SInt32 matrixSlotCount = 0;
    UInt32 vertexShader = 0;
    UInt32 fragmentShader = 0;
    // The device's matrix generation whose per-draw matrices this program holds (0: none yet).
    UInt64 matrixStamp = 0;

    // Sized for the largest location of the set's cacheable vectors.
    void Create(const GpuProgramParameterSet& params);
    void Destroy();
    // Uploads 1 to 4 components (type 0 float, 1 integer, 2 boolean) when their bits differ from the slot's.
    void SetVector(SInt32 location, SInt32 type, SInt32 count, const float* value);
    // Uploads a 4 x 4 matrix when its bits differ from the slot's (the per-draw matrices go around it).
    void SetMatrix4(SInt32 location, const float* value);
};

class GlslGpuProgramGLES final : public GpuProgram {
public:
    enum : SInt32 { kKindCode = 6 };

    GlslGpuProgramGLES(const char* source, CreateGpuProgramOutput& output);
    ~GlslGpuProgramGLES() override;

    void ApplyGpuProgram(const GpuProgramParameterSet&, const UInt8*) override {}

    UInt32 GetGLProgram() const { return m_Program; }
    UniformCacheGLES& GetUniformCache() { return m_Uniforms; }
    // Whether the program came out of the binary cache without compiling.
    bool LoadedFromBinaryCache() const { return m_FromBinaryCache; }
    // Whether the fragment stage may leave a pixel unwritten (its text has "discard" anywhere, comments too).
    bool MayDiscard() const { return m_MayDiscard; }

private:
    bool CompileAndLink(const std::string& vertexText, const std::string& fragmentText,
                        ShaderChannelAssignment& channels);

    UInt32 m_Program = 0;
    UniformCacheGLES m_Uniforms;
    bool m_FromBinaryCache = false;
    bool m_MayDiscard = true;
};

// Makes the program current and uploads one draw's prepared values: the global vectors and matrices, then
// each constant buffer's members into the device's uniform buffers, then the textures.
void ApplyGpuProgramGLES(GlslGpuProgramGLES& program, const GpuProgramParameterSet& params, const UInt8* values);

// Builds the parameter set from a linked program's uniform blocks and active uniforms.
void FillParamsFromActiveUniforms(UInt32 program, GpuProgramParameterSet& params, ReferencedPropertyNames* names,
                                  bool bindSamplers);

// Writes the set's vectors and matrices: from the prepared values at *cursor (advanced past them), or, without a
// cursor, from the built-in values by each parameter's built-in index.
void UploadUniforms(UniformCacheGLES& cache, const GpuProgramParameterSet& params,
                    const BuiltinShaderParamValues& builtins, const UInt8** cursor);

// The per-draw matrices the set registered (MVP, model-view, normal matrix...), from the device's values
// indexed as BuiltinShaderInstanceMatrix; the draw path calls this after applying the program.
void UploadInstanceMatricesGLES(const GpuProgramParameterSet& params, const Matrix4x4f* matrices);

// Binds a draw's vertex channels to the GL attributes the assignment feeds: each channel from its stream's
// buffer (a stream index equal to the count reads the device's default data for defaultVertexCount vertices,
// or is skipped without), attributes not fed are disabled. Calls that repeat what GL holds are dropped by the
// call cache.
void SetVertexAttributesGLES(const ShaderChannelAssignment& channels, const ChannelInfoArray& layout,
                             const VertexStreamSource* streams, SInt32 streamCount, SInt32 defaultVertexCount);

// The program-binding cache: glUseProgram only when the program changes. Reset when GL state is invalidated.
void UseProgramGLES(UInt32 program);
void ResetProgramBindingGLES();

// Attribute locations before linking: the attribute-table names found in the vertex text, and the tangent
// when "TANGENT" occurs twice. False (logged) when a location is beyond the device's attributes.
bool BindAttributeLocationsGLES(UInt32 program, const std::string& vertexText, ShaderChannelAssignment& channels);

// Compiles one shader (kind 1 vertex, 2 fragment); prints the text and log on failure.
bool CompileShaderGLES(UInt32 shader, SInt32 kind, const std::string& text);
// Prints a shader's (kind 1, 2) or program's (kind 0) info log, after the text when one is given.
void PrintShaderInfoLogGLES(UInt32 object, SInt32 kind, const char* text);

// The file a program's binary is cached in: the caches folder's "/VexilShaderCache/" and a 32-character key
// of both stage texts; empty when there is no caches folder (no application root), and then nothing is cached.
std::string ProgramBinaryCachePath(const std::string& vertexText, const std::string& fragmentText);

// The GL attribute names and locations programs bind (slots 0 to 11 of a channel assignment).
struct GLESAttribute {
    const char* name;
    SInt32 location;
    const char* channelName;
};
extern const GLESAttribute kGLESAttributes[12];

// The GL uniform buffers programs with uniform blocks read, one per (block name, size), with a copy of their
// bytes; written member by member while values are applied, uploaded and bound on Flush.
namespace ConstantBuffersGLES {
// Makes the record for the block unless it exists; its GL buffer comes at the first Flush that binds it.
void Create(SInt32 nameID, SInt32 size);
// The record for the block, made on first use and bound to the slot at the next Flush; -1 for size 0.
SInt32 SetBindingSlot(SInt32 nameID, SInt32 slot, SInt32 size);
void ResetBindingSlots();
// Copies the bytes into the record; it uploads at the next Flush only when they differ. Ranges outside the
// block are ignored.
void Write(SInt32 record, SInt32 offset, const void* data, SInt32 length);
// Uploads the changed records that are bound and binds each to its slot unless GL holds it there already.
void Flush();
// GL's indexed binding points may hold anything now: the next Flush binds every slot again.
void InvalidateBindings();
// Binds a buffer the records do not own (the skinning's bones; 0 unbinds) at an indexed point, through the
// record of what each point holds, so that the next Flush binds its own buffer there again.
void BindBufferBase(SInt32 slot, UInt32 buffer);
// Deletes every buffer (device destruction).
void Clear();
// The context went and its buffers with it: the records are forgotten without deleting names.
void Forget();
// For tests: the bytes of a record, null when there is none; its GL name; how many records there are.
const UInt8* GetContents(SInt32 record);
UInt32 GetBufferName(SInt32 record);
size_t GetCount();
}  // namespace ConstantBuffersGLES

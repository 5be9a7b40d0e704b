/*
 * Captures the clears and draws that a GL tap reports during a frame, then draws them again
 * straight through GL so that the frame's cost can be timed without the engine. The recorder's Tap
 * reads the live state, program, uniforms, textures and reached vertices of each draw into a
 * GLRecordedFrame, and Take hands that frame over. GLFrameReplay lays all the bytes in two buffers
 * with one vertex array per draw, and DrawFrame walks the calls in order, skipping state that it
 * already set. What cannot be carried is noted in the frame's unsupported text instead of stopping
 * the recording. RunCheckedReplay compares the replay's pixels with the expected ones before it
 * times anything. GL calls run throughout, so the context must be current from recording to the
 * replay's destruction.
 */
#include "Benchmarks/GameRun/GLFrameReplay.h"

#include "Benchmarks/Common/GLESBenchmarkDevice.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/TestSupport/GLDrawTap.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>

namespace {

// ---- What a type takes ----

enum class ReplayWordKind { kFloat, kInt, kUint };

// How a uniform of one GL type is read, compared and set, measured in 4-byte words. The default
// value, with no words, is what an unknown type gets.
struct ReplayUniformShape {
    int words = 0;  // 0: a type the replay does not carry
    ReplayWordKind kind = ReplayWordKind::kFloat;
    int columns = 0;  // a matrix's columns and rows; 0 for vectors
    int rows = 0;
    // The texture target that a sampler type reads; 0 for types that are not samplers.
    // RecordUniforms records a texture binding only when this is set.
    GLenum samplerTarget = 0;
};

// Maps a GL type to its shape. GL names matrices by columns, then rows, so GL_FLOAT_MAT2x3 is 2
// columns of 3 rows and takes 6 words. Types outside the list fall to the default shape, on which
// RecordUniforms refuses the frame.
ReplayUniformShape ReplayShapeOf(GLenum type)
{
    using K = ReplayWordKind;
    switch (type) {
    case GL_FLOAT:
        return {1, K::kFloat};
    case GL_FLOAT_VEC2:
        return {2, K::kFloat};
    case GL_FLOAT_VEC3:
        return {3, K::kFloat};
    case GL_FLOAT_VEC4:
        return {4, K::kFloat};
    // Booleans travel as ints: GL lets them be read and set through the integer calls, so they
    // need no kind of their own.
    case GL_INT:
    case GL_BOOL:
        return {1, K::kInt};
    case GL_INT_VEC2:
    case GL_BOOL_VEC2:
        return {2, K::kInt};
    case GL_INT_VEC3:
    case GL_BOOL_VEC3:
        return {3, K::kInt};
    case GL_INT_VEC4:
    case GL_BOOL_VEC4:
        return {4, K::kInt};
    case GL_UNSIGNED_INT:
        return {1, K::kUint};
    case GL_UNSIGNED_INT_VEC2:
        return {2, K::kUint};
    case GL_UNSIGNED_INT_VEC3:
        return {3, K::kUint};
    case GL_UNSIGNED_INT_VEC4:
        return {4, K::kUint};
    case GL_FLOAT_MAT2:
        return {4, K::kFloat, 2, 2};
    case GL_FLOAT_MAT3:
        return {9, K::kFloat, 3, 3};
    case GL_FLOAT_MAT4:
        return {16, K::kFloat, 4, 4};
    case GL_FLOAT_MAT2x3:
        return {6, K::kFloat, 2, 3};
    case GL_FLOAT_MAT2x4:
        return {8, K::kFloat, 2, 4};
    case GL_FLOAT_MAT3x2:
        return {6, K::kFloat, 3, 2};
    case GL_FLOAT_MAT3x4:
        return {12, K::kFloat, 3, 4};
    case GL_FLOAT_MAT4x2:
        return {8, K::kFloat, 4, 2};
    case GL_FLOAT_MAT4x3:
        return {12, K::kFloat, 4, 3};
    // A sampler's value is one int, the texture unit. Shadow and integer samplers read the same
    // binding point as the plain sampler of their target, so they share its shape.
    case GL_SAMPLER_2D:
    case GL_SAMPLER_2D_SHADOW:
    case GL_INT_SAMPLER_2D:
    case GL_UNSIGNED_INT_SAMPLER_2D:
        return {1, K::kInt, 0, 0, GL_TEXTURE_2D};
    case GL_SAMPLER_CUBE:
    case GL_SAMPLER_CUBE_SHADOW:
    case GL_INT_SAMPLER_CUBE:
    case GL_UNSIGNED_INT_SAMPLER_CUBE:
        return {1, K::kInt, 0, 0, GL_TEXTURE_CUBE_MAP};
    case GL_SAMPLER_3D:
    case GL_INT_SAMPLER_3D:
    case GL_UNSIGNED_INT_SAMPLER_3D:
        return {1, K::kInt, 0, 0, GL_TEXTURE_3D};
    case GL_SAMPLER_2D_ARRAY:
    case GL_SAMPLER_2D_ARRAY_SHADOW:
    case GL_INT_SAMPLER_2D_ARRAY:
    case GL_UNSIGNED_INT_SAMPLER_2D_ARRAY:
        return {1, K::kInt, 0, 0, GL_TEXTURE_2D_ARRAY};
    default:
        return {};
    }
}

// The texture targets the replay keeps a binding of per unit, in this order.
constexpr GLenum kReplayTextureTargets[] = {GL_TEXTURE_2D, GL_TEXTURE_CUBE_MAP, GL_TEXTURE_3D, GL_TEXTURE_2D_ARRAY};
// Must keep the order of kReplayTextureTargets: an index from ReplayTargetIndex picks the binding
// query here and also the slot of a unit in m_BoundTextures.
constexpr GLenum kReplayTextureBindings[] = {GL_TEXTURE_BINDING_2D, GL_TEXTURE_BINDING_CUBE_MAP, GL_TEXTURE_BINDING_3D,
                                             GL_TEXTURE_BINDING_2D_ARRAY};

int ReplayTargetIndex(GLenum target)
{
    for (int i = 0; i < 4; ++i)
        if (kReplayTextureTargets[i] == target)
            return i;
    // Recorded targets come from ReplayShapeOf, which yields just the four in the table, so the
    // search finds them and this fallback to the 2D slot is not reached for them.
    return 0;
}

// Locations an attribute of this type takes.
int ReplayAttributeLocations(GLenum type)
{
    // A matrix attribute takes one location per column whatever its rows: GL_FLOAT_MAT4x2 takes 4
    // locations of two floats. Everything else fits in one.
    switch (type) {
    case GL_FLOAT_MAT2:
    case GL_FLOAT_MAT2x3:
    case GL_FLOAT_MAT2x4:
        return 2;
    case GL_FLOAT_MAT3:
    case GL_FLOAT_MAT3x2:
    case GL_FLOAT_MAT3x4:
        return 3;
    case GL_FLOAT_MAT4:
    case GL_FLOAT_MAT4x2:
    case GL_FLOAT_MAT4x3:
        return 4;
    default:
        return 1;
    }
}

// Bytes of one vertex's attribute.
size_t ReplayAttributeBytes(GLint size, GLenum type)
{
    // Multiplies the component count by the component's width: 3 half floats give 6 bytes. The
    // packed 2_10_10_10 types hold all their components in one 4-byte word, so the count does not
    // matter there. The default covers the 4-byte components, such as floats and ints.
    switch (type) {
    case GL_BYTE:
    case GL_UNSIGNED_BYTE:
        return size_t(size);
    case GL_SHORT:
    case GL_UNSIGNED_SHORT:
    case GL_HALF_FLOAT:
        return size_t(size) * 2;
    case GL_INT_2_10_10_10_REV:
    case GL_UNSIGNED_INT_2_10_10_10_REV:
        return 4;
    default:
        return size_t(size) * 4;
    }
}

// Types other than unsigned byte and unsigned short count as 32-bit indices.
size_t ReplayIndexBytes(GLenum type) { return type == GL_UNSIGNED_BYTE ? 1 : type == GL_UNSIGNED_SHORT ? 2 : 4; }

// Reads length bytes at offset of a buffer, the copy-read binding left as it was; false when GL refuses.
bool ReplayReadBuffer(GLuint buffer, size_t offset, size_t length, unsigned char* out)
{
    // Mapping a range of zero bytes is a GL error, so an empty read succeeds here without touching
    // any binding.
    if (length == 0)
        return true;
    GLint previous = 0;
    // The copy-read target is used because it belongs neither to the vertex array nor to the draw,
    // so the array and element bindings of the draw being recorded stay as they are.
    glGetIntegerv(GL_COPY_READ_BUFFER_BINDING, &previous);
    glBindBuffer(GL_COPY_READ_BUFFER, buffer);
    GLint size = 0;
    glGetBufferParameteriv(GL_COPY_READ_BUFFER, GL_BUFFER_SIZE, &size);
    bool read = false;
    // The range is checked against the buffer's real size first, so a draw that reaches past the
    // end gives false, which the callers turn into a refusal, and not a failed map with a GL error
    // left behind.
    if (offset + length <= size_t(size))
        if (const void* data =
                glMapBufferRange(GL_COPY_READ_BUFFER, GLintptr(offset), GLsizeiptr(length), GL_MAP_READ_BIT)) {
            std::memcpy(out, data, length);
            glUnmapBuffer(GL_COPY_READ_BUFFER);
            read = true;
        }
    glBindBuffer(GL_COPY_READ_BUFFER, GLuint(previous));
    return read;
}

// Asks GL itself for the state and not any engine cache, so the record holds what the call really
// runs with. ApplyState sets these same fields one by one: a field added here needs its line there
// too, or the replay would never apply it.
void ReplayReadState(GLReplayState& s)
{
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &s.framebuffer);
    glGetIntegerv(GL_VIEWPORT, s.viewport.data());
    glGetFloatv(GL_DEPTH_RANGE, s.depthRange.data());
    s.scissorTest = glIsEnabled(GL_SCISSOR_TEST);
    glGetIntegerv(GL_SCISSOR_BOX, s.scissor.data());
    s.blend = glIsEnabled(GL_BLEND);
    glGetIntegerv(GL_BLEND_SRC_RGB, &s.blendFunc[0]);
    glGetIntegerv(GL_BLEND_DST_RGB, &s.blendFunc[1]);
    glGetIntegerv(GL_BLEND_SRC_ALPHA, &s.blendFunc[2]);
    glGetIntegerv(GL_BLEND_DST_ALPHA, &s.blendFunc[3]);
    glGetIntegerv(GL_BLEND_EQUATION_RGB, &s.blendEquation[0]);
    glGetIntegerv(GL_BLEND_EQUATION_ALPHA, &s.blendEquation[1]);
    glGetFloatv(GL_BLEND_COLOR, s.blendColor.data());
    glGetBooleanv(GL_COLOR_WRITEMASK, s.colorMask.data());
    s.depthTest = glIsEnabled(GL_DEPTH_TEST);
    glGetIntegerv(GL_DEPTH_FUNC, &s.depthFunc);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &s.depthMask);
    s.stencilTest = glIsEnabled(GL_STENCIL_TEST);
    // Seven values for the front face, then the same seven for the back. ApplyState relies on this
    // order and splits the array at index 7, so stencil[1] is the front reference and stencil[8]
    // the back one.
    const GLenum stencilQueries[] = {GL_STENCIL_FUNC,
                                     GL_STENCIL_REF,
                                     GL_STENCIL_VALUE_MASK,
                                     GL_STENCIL_FAIL,
                                     GL_STENCIL_PASS_DEPTH_FAIL,
                                     GL_STENCIL_PASS_DEPTH_PASS,
                                     GL_STENCIL_WRITEMASK,
                                     GL_STENCIL_BACK_FUNC,
                                     GL_STENCIL_BACK_REF,
                                     GL_STENCIL_BACK_VALUE_MASK,
                                     GL_STENCIL_BACK_FAIL,
                                     GL_STENCIL_BACK_PASS_DEPTH_FAIL,
                                     GL_STENCIL_BACK_PASS_DEPTH_PASS,
                                     GL_STENCIL_BACK_WRITEMASK};
    for (size_t i = 0; i < 14; ++i)
        glGetIntegerv(stencilQueries[i], &s.stencil[i]);
    s.cullFace = glIsEnabled(GL_CULL_FACE);
    glGetIntegerv(GL_CULL_FACE_MODE, &s.cullFaceMode);
    glGetIntegerv(GL_FRONT_FACE, &s.frontFace);
    s.polygonOffsetFill = glIsEnabled(GL_POLYGON_OFFSET_FILL);
    glGetFloatv(GL_POLYGON_OFFSET_FACTOR, &s.polygonOffset[0]);
    glGetFloatv(GL_POLYGON_OFFSET_UNITS, &s.polygonOffset[1]);
    s.dither = glIsEnabled(GL_DITHER);
    s.alphaToCoverage = glIsEnabled(GL_SAMPLE_ALPHA_TO_COVERAGE);
    s.primitiveRestart = glIsEnabled(GL_PRIMITIVE_RESTART_FIXED_INDEX);
}

// Fills the uniform's words from the program's present value. Its type and location must be set
// beforehand, since the type picks the query and decides how many words GL writes, up to 16 for a
// 4x4 matrix. The program need not be the current one.
void ReplayReadUniform(GLuint program, GLReplayUniform& uniform)
{
    const ReplayUniformShape shape = ReplayShapeOf(uniform.type);
    if (shape.kind == ReplayWordKind::kFloat)
        glGetUniformfv(program, uniform.location, reinterpret_cast<GLfloat*>(uniform.words.data()));
    else if (shape.kind == ReplayWordKind::kInt)
        glGetUniformiv(program, uniform.location, reinterpret_cast<GLint*>(uniform.words.data()));
    else
        glGetUniformuiv(program, uniform.location, uniform.words.data());
}

// Sets one uniform from its stored words. The glUniform calls act on the current program, so the
// caller must have made the uniform's program current; ApplyDraw and the replay's destructor both
// do so first.
void ReplaySetUniform(const GLReplayUniform& uniform)
{
    const ReplayUniformShape shape = ReplayShapeOf(uniform.type);
    const GLint at = uniform.location;
    const auto* f = reinterpret_cast<const GLfloat*>(uniform.words.data());
    const auto* i = reinterpret_cast<const GLint*>(uniform.words.data());
    const GLuint* u = uniform.words.data();
    if (shape.columns != 0) {
        // Columns and rows packed into one decimal number for the switch: 2 columns of 3 rows give
        // 23. The one combination left for the default is 43, a GL_FLOAT_MAT4x3.
        const int key = shape.columns * 10 + shape.rows;
        switch (key) {
        case 22:
            glUniformMatrix2fv(at, 1, GL_FALSE, f);
            break;
        case 33:
            glUniformMatrix3fv(at, 1, GL_FALSE, f);
            break;
        case 44:
            glUniformMatrix4fv(at, 1, GL_FALSE, f);
            break;
        case 23:
            glUniformMatrix2x3fv(at, 1, GL_FALSE, f);
            break;
        case 24:
            glUniformMatrix2x4fv(at, 1, GL_FALSE, f);
            break;
        case 32:
            glUniformMatrix3x2fv(at, 1, GL_FALSE, f);
            break;
        case 34:
            glUniformMatrix3x4fv(at, 1, GL_FALSE, f);
            break;
        case 42:
            glUniformMatrix4x2fv(at, 1, GL_FALSE, f);
            break;
        default:
            glUniformMatrix4x3fv(at, 1, GL_FALSE, f);
            break;
        }
        return;
    }
    // Vectors and scalars, picked by kind and then by word count; the defaults take 4 words.
    // Samplers come through the one-int case, which sets their texture unit.
    switch (shape.kind) {
    case ReplayWordKind::kFloat:
        switch (shape.words) {
        case 1:
            glUniform1fv(at, 1, f);
            break;
        case 2:
            glUniform2fv(at, 1, f);
            break;
        case 3:
            glUniform3fv(at, 1, f);
            break;
        default:
            glUniform4fv(at, 1, f);
            break;
        }
        break;
    case ReplayWordKind::kInt:
        switch (shape.words) {
        case 1:
            glUniform1iv(at, 1, i);
            break;
        case 2:
            glUniform2iv(at, 1, i);
            break;
        case 3:
            glUniform3iv(at, 1, i);
            break;
        default:
            glUniform4iv(at, 1, i);
            break;
        }
        break;
    case ReplayWordKind::kUint:
        switch (shape.words) {
        case 1:
            glUniform1uiv(at, 1, u);
            break;
        case 2:
            glUniform2uiv(at, 1, u);
            break;
        case 3:
            glUniform3uiv(at, 1, u);
            break;
        default:
            glUniform4uiv(at, 1, u);
            break;
        }
        break;
    }
}

bool ReplaySameWords(const GLReplayUniform& a, const GLReplayUniform& b)
{
    // Compares bits, and only as many words as the type uses, so leftover words cannot make two
    // values differ. A float that went from 0.0 to -0.0 counts as changed and is set again, and an
    // unchanged NaN counts as the same.
    return a.type == b.type &&
           std::memcmp(a.words.data(), b.words.data(), size_t(ReplayShapeOf(a.type).words) * 4) == 0;
}

void ReplaySetCap(GLenum cap, GLboolean on)
{
    if (on)
        glEnable(cap);
    else
        glDisable(cap);
}

}  // namespace

size_t GLRecordedFrame::Draws() const
{
    // Counts the calls that are not clears. A draw of zero vertices is still in the list and
    // counts.
    return size_t(std::count_if(calls.begin(), calls.end(), [](const GLReplayCall& call) { return !call.clear; }));
}

// ---- Recording ----

struct GLFrameRecorder::Tap : GLDrawTapListener {
    GLRecordedFrame frame;
    // Declared after the frame on purpose: members are built in order and destroyed in reverse, so
    // the frame exists before the tap is given this listener and outlives the tap.
    GLDrawTap tap{*this};

    // Marks the frame as one the replay cannot reproduce, without ending the recording. The first
    // reason is kept, as later ones may merely follow from it.
    void Refuse(const std::string& why)
    {
        if (frame.unsupported.empty())
            frame.unsupported = why;
    }

    // Records a clear with the full state, because the framebuffer, the scissor and the write
    // masks limit what glClear touches. All three clear values are read whatever the mask says;
    // DrawFrame uses those the mask names.
    void OnClear(uint32_t mask) override
    {
        GLReplayCall call;
        call.clear = true;
        call.clearMask = mask;
        ReplayReadState(call.state);
        glGetFloatv(GL_COLOR_CLEAR_VALUE, call.clearColor.data());
        glGetFloatv(GL_DEPTH_CLEAR_VALUE, &call.clearDepth);
        glGetIntegerv(GL_STENCIL_CLEAR_VALUE, &call.clearStencil);
        frame.calls.push_back(std::move(call));
    }

    void OnDrawArrays(uint32_t mode, int32_t first, int32_t count) override
    {
        GLReplayCall call;
        call.mode = mode;
        call.first = first;
        call.count = count;
        // The last vertex is first + count - 1, so a draw of 6 from 12 reaches vertices 12 to 17.
        // With a first and count of 0 the unsigned subtraction would wrap to a huge number, hence
        // the guard.
        if (count > 0)
            Record(call, size_t(first), size_t(first) + size_t(count) - 1);
        frame.calls.push_back(std::move(call));
    }

    // Copies the indices, then scans them for the lowest and highest vertex they reach, so that
    // Record need not copy whole vertex buffers.
    void OnDrawElements(uint32_t mode, int32_t count, uint32_t type, const void* indices) override
    {
        GLReplayCall call;
        call.mode = mode;
        call.count = count;
        call.indexType = type;
        // A negative count is clamped to 0 before the cast, which would otherwise turn it into an
        // enormous size.
        const size_t bytes = size_t(std::max(count, 0)) * ReplayIndexBytes(type);
        call.indexBytes.resize(bytes);
        GLint elementBuffer = 0;
        glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &elementBuffer);
        // With no element buffer bound, the indices argument is an address in client memory; with
        // one bound, it is a byte offset into that buffer.
        if (elementBuffer == 0)
            std::memcpy(call.indexBytes.data(), indices, bytes);
        else if (!ReplayReadBuffer(GLuint(elementBuffer), reinterpret_cast<size_t>(indices), bytes,
                                   call.indexBytes.data()))
            Refuse("a draw's indices could not be read back");
        // The vertices the indices reach; the restart index reaches none.
        const bool restart = glIsEnabled(GL_PRIMITIVE_RESTART_FIXED_INDEX);
        // Starts as an empty range. If no index counts, lowest stays above highest and Record is
        // skipped below. For 16-bit indices 4, 5, 0xFFFF, 9 with restart on, the range becomes 4
        // to 9.
        size_t lowest = SIZE_MAX, highest = 0;
        for (GLsizei i = 0; i < count; ++i) {
            size_t index = 0, restartIndex = 0;
            if (type == GL_UNSIGNED_BYTE) {
                index = call.indexBytes[size_t(i)];
                restartIndex = 0xFF;
            } else if (type == GL_UNSIGNED_SHORT) {
                uint16_t value;
                // The value is copied out because the indices are kept as plain bytes, and reading
                // them through a wider pointer would break the aliasing rules.
                std::memcpy(&value, &call.indexBytes[size_t(i) * 2], 2);
                index = value;
                restartIndex = 0xFFFF;
            } else {
                uint32_t value;
                std::memcpy(&value, &call.indexBytes[size_t(i) * 4], 4);
                index = value;
                restartIndex = 0xFFFFFFFFu;
            }
            // The highest value of the index type is a restart mark only while the fixed-index
            // restart is enabled; otherwise it is an ordinary vertex and must widen the range.
            if (restart && index == restartIndex)
                continue;
            lowest = std::min(lowest, index);
            highest = std::max(highest, index);
        }
        if (lowest <= highest)
            Record(call, lowest, highest);
        frame.calls.push_back(std::move(call));
    }

    // The draw's state, program, uniforms, textures and the vertices lowest to highest of its attributes.
    void Record(GLReplayCall& call, size_t lowest, size_t highest)
    {
        ReplayReadState(call.state);
        GLint program = 0;
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        call.program = GLuint(program);
        // What follows queries the program, and there is none to ask, so the recording of this
        // draw ends here. The later refusals let it go on, as their queries still work.
        if (program == 0) {
            Refuse("a draw with no program");
            return;
        }
        if (glIsEnabled(GL_RASTERIZER_DISCARD))
            Refuse("a draw with the rasterizer discarding");
        GLint feedback = 0;
        glGetIntegerv(GL_TRANSFORM_FEEDBACK_ACTIVE, &feedback);
        if (feedback != 0)
            Refuse("a draw into transform feedback");
        // Values in uniform blocks live in buffers that the record does not copy, so such a
        // program could not be given its inputs again.
        GLint blocks = 0;
        glGetProgramiv(call.program, GL_ACTIVE_UNIFORM_BLOCKS, &blocks);
        if (blocks != 0)
            Refuse("a program with uniform blocks");
        RecordUniforms(call);
        RecordAttributes(call, lowest, highest);
    }

    // Reads each active uniform of the program, one record per array element, and for samplers
    // also the texture bound at the unit they name.
    void RecordUniforms(GLReplayCall& call)
    {
        GLint active = 0;
        glGetProgramiv(call.program, GL_ACTIVE_UNIFORMS, &active);
        // The loop below switches the active unit to query its bindings, so the present one is
        // kept and put back at the end; otherwise recording would change the state that the engine
        // goes on with.
        GLint activeUnit = 0;
        glGetIntegerv(GL_ACTIVE_TEXTURE, &activeUnit);
        for (GLint u = 0; u < active; ++u) {
            char name[256];
            GLint size = 0;
            GLenum type = 0;
            glGetActiveUniform(call.program, GLuint(u), sizeof(name), nullptr, &size, &type, name);
            const ReplayUniformShape shape = ReplayShapeOf(type);
            if (shape.words == 0) {
                Refuse(std::string("a uniform of a type the replay does not carry: ") + name);
                continue;
            }
            // GL reports an array once, under its first element's name. A name of lights[0] with
            // size 3 is cut to lights, from which lights[0], lights[1] and lights[2] are built and
            // looked up, each with its own location and value.
            std::string base = name;
            if (base.size() > 3 && base.compare(base.size() - 3, 3, "[0]") == 0)
                base.resize(base.size() - 3);
            for (GLint element = 0; element < size; ++element) {
                GLReplayUniform uniform;
                uniform.type = type;
                const std::string elementName = size > 1 ? base + "[" + std::to_string(element) + "]" : name;
                uniform.location = glGetUniformLocation(call.program, elementName.c_str());
                if (uniform.location < 0)
                    continue;  // in a block, or a built-in
                ReplayReadUniform(call.program, uniform);
                call.uniforms.push_back(uniform);
                if (shape.samplerTarget == 0)
                    continue;
                // The sampler's value, just read, is the texture unit. Binding queries answer for
                // the active unit only, so that unit is made active before asking.
                GLReplayTexture texture;
                texture.unit = uniform.words[0];
                texture.target = shape.samplerTarget;
                glActiveTexture(GL_TEXTURE0 + texture.unit);
                GLint bound = 0, sampler = 0;
                glGetIntegerv(kReplayTextureBindings[ReplayTargetIndex(texture.target)], &bound);
                glGetIntegerv(GL_SAMPLER_BINDING, &sampler);
                // A sampler object overrides the texture's own filtering and wrapping. The replay
                // binds textures alone, so the picture could come out different.
                if (sampler != 0)
                    Refuse("a texture read through a sampler object");
                texture.texture = GLuint(bound);
                call.textures.push_back(texture);
            }
        }
        glActiveTexture(GLenum(activeUnit));
    }

    // Records the attributes in two passes: the first notes each location's layout and the byte
    // range the draw reaches, the second copies the ranges and turns the offsets into positions
    // within the call's vertexBytes.
    void RecordAttributes(GLReplayCall& call, size_t lowest, size_t highest)
    {
        GLint active = 0;
        glGetProgramiv(call.program, GL_ACTIVE_ATTRIBUTES, &active);
        // The arrays grouped by the buffer they read (client memory: one group each), each group's bytes kept
        // from its lowest to its highest byte the draw reaches.
        struct Source {
            GLuint buffer;
            size_t low, high;
            std::vector<size_t> attributes;
        };
        std::vector<Source> sources;
        std::vector<size_t> sourceOffsets;  // the attributes' offsets (or client addresses)
        for (GLint a = 0; a < active; ++a) {
            char name[256];
            GLint size = 0;
            GLenum type = 0;
            glGetActiveAttrib(call.program, GLuint(a), sizeof(name), nullptr, &size, &type, name);
            const GLint first = glGetAttribLocation(call.program, name);
            if (first < 0)
                continue;  // a built-in
            // Arrays and matrices spread over consecutive locations, and GL holds array settings
            // per location: an array of two 4x4 matrices takes 4 * 2 = 8, each recorded as an
            // attribute of its own.
            const GLint locations = GLint(ReplayAttributeLocations(type)) * size;
            for (GLint location = first; location < first + locations; ++location) {
                GLReplayAttribute attribute;
                attribute.location = GLuint(location);
                GLint enabled = 0;
                glGetVertexAttribiv(attribute.location, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
                // With its array disabled, a location feeds one constant value to all the
                // vertices. That value is recorded here, and ApplyDraw sets it before the draw.
                if (enabled == 0) {
                    glGetVertexAttribfv(attribute.location, GL_CURRENT_VERTEX_ATTRIB, attribute.generic.data());
                    call.attributes.push_back(attribute);
                    continue;
                }
                attribute.array = true;
                GLint buffer = 0, attributeSize = 0, attributeType = 0, normalized = 0, stride = 0, integer = 0,
                      divisor = 0;
                glGetVertexAttribiv(attribute.location, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &buffer);
                glGetVertexAttribiv(attribute.location, GL_VERTEX_ATTRIB_ARRAY_SIZE, &attributeSize);
                glGetVertexAttribiv(attribute.location, GL_VERTEX_ATTRIB_ARRAY_TYPE, &attributeType);
                glGetVertexAttribiv(attribute.location, GL_VERTEX_ATTRIB_ARRAY_NORMALIZED, &normalized);
                glGetVertexAttribiv(attribute.location, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &stride);
                glGetVertexAttribiv(attribute.location, GL_VERTEX_ATTRIB_ARRAY_INTEGER, &integer);
                glGetVertexAttribiv(attribute.location, GL_VERTEX_ATTRIB_ARRAY_DIVISOR, &divisor);
                void* pointer = nullptr;
                glGetVertexAttribPointerv(attribute.location, GL_VERTEX_ATTRIB_ARRAY_POINTER, &pointer);
                // The byte range below assumes one step per vertex. An attribute with a divisor
                // steps per instance, so the range would not fit it.
                if (divisor != 0)
                    Refuse("an instanced attribute");
                attribute.size = attributeSize;
                attribute.type = GLenum(attributeType);
                attribute.normalized = normalized != 0 ? GL_TRUE : GL_FALSE;
                attribute.integer = integer != 0;
                attribute.stride = stride;
                const size_t bytes = ReplayAttributeBytes(attributeSize, attribute.type);
                // A stride of 0 means tightly packed to GL, so the step is then the attribute's
                // own size. The recorded stride stays 0, which means the same when it is replayed.
                const size_t step = stride != 0 ? size_t(stride) : bytes;
                const size_t offset = reinterpret_cast<size_t>(pointer);
                // From the lowest reached vertex's first byte, aligned down so the copy keeps the alignment.
                const size_t low = (offset + lowest * step) & ~size_t(15);
                // One past the last byte reached. For 12 bytes at offset 12 with stride 32 and
                // vertices 4 to 9, low is 12 + 128 = 140, aligned down to 128, and high is 12 +
                // 288 + 12 = 312.
                const size_t high = offset + highest * step + bytes;
                // Interleaved attributes share a buffer and so a single copy. Buffer 0 never
                // matches: client arrays may lie anywhere in memory, and a range spanning two of
                // them could cross bytes that are not theirs.
                auto source = std::find_if(sources.begin(), sources.end(),
                                           [&](const Source& s) { return buffer != 0 && s.buffer == GLuint(buffer); });
                if (source == sources.end()) {
                    sources.push_back({GLuint(buffer), low, high, {}});
                    // The push may have moved the vector's storage and made the old iterator
                    // invalid, so it is taken again.
                    source = sources.end() - 1;
                } else {
                    source->low = std::min(source->low, low);
                    source->high = std::max(source->high, high);
                }
                // Kept as an index and not a pointer, because call.attributes still grows and may
                // move.
                source->attributes.push_back(call.attributes.size());
                sourceOffsets.push_back(offset);
                attribute.offset = int64_t(sourceOffsets.size() - 1);  // which offset, until the bytes are laid
                call.attributes.push_back(attribute);
            }
        }
        for (const Source& source : sources) {
            // Each group starts at a multiple of 16, such as 48 after 40 bytes. As its low end is
            // a multiple of 16 too, every attribute keeps the alignment it had in its source.
            const size_t at = (call.vertexBytes.size() + 15) & ~size_t(15);
            const size_t length = source.high - source.low;
            call.vertexBytes.resize(at + length);
            if (source.buffer == 0)
                std::memcpy(call.vertexBytes.data() + at, reinterpret_cast<const void*>(source.low), length);
            else if (!ReplayReadBuffer(source.buffer, source.low, length, call.vertexBytes.data() + at))
                Refuse("a draw's vertices could not be read back");
            for (size_t index : source.attributes) {
                GLReplayAttribute& attribute = call.attributes[index];
                const size_t offset = sourceOffsets[size_t(attribute.offset)];
                // Moves the offset from the source to the copy. It may go negative, since vertex 0
                // can lie before the bytes kept: with at 0, offset 12 and low 128 it is -116, and
                // vertex 4 at stride 32 lands on byte 12, just where its data was copied.
                attribute.offset = int64_t(at) + int64_t(offset) - int64_t(source.low);
            }
        }
    }
};

GLFrameRecorder::GLFrameRecorder() : m_Tap(std::make_unique<Tap>()) {}

// Defined here and not in the class because the unique_ptr can only destroy a Tap whose full
// definition is visible.
GLFrameRecorder::~GLFrameRecorder() = default;

bool GLFrameRecorder::IsRecording() const { return m_Tap->tap.IsInstalled(); }

GLRecordedFrame GLFrameRecorder::Take()
{
    GLRecordedFrame frame = std::move(m_Tap->frame);
    // A moved-from frame has no guaranteed content, so it is replaced with an empty one; the next
    // recording then starts with no calls and no refusal.
    m_Tap->frame = {};
    return frame;
}

// ---- Replay ----

// What the replay last set of a program's uniforms, and what the program held before the replay.
struct GLFrameReplay::ProgramUniforms {
    GLuint program = 0;
    // Keyed by location. ApplyDraw compares against it to leave out uniforms that already hold the
    // draw's value.
    std::unordered_map<GLint, GLReplayUniform> set;
    // One value per location, read when the replay is built and written back by its destructor.
    std::vector<GLReplayUniform> found;
};

// Takes the frame over and rewrites it in place: attribute and index offsets become positions in
// the shared buffers. The recorded programs, textures and framebuffers are used by name and not
// copied, so they must outlive the replay.
GLFrameReplay::GLFrameReplay(GLRecordedFrame frame) : m_Frame(std::move(frame))
{
    // Every draw's bytes laid in one vertex and one index buffer, uploaded once.
    std::vector<unsigned char> vertices, indices;
    GLint units = 0;
    for (GLReplayCall& call : m_Frame.calls) {
        if (call.clear)
            continue;
        // A negative offset is legal in the record but cannot be given to GL, so the draw's bytes
        // must start at least this far into the buffer.
        int64_t before = 0;  // how far the attributes' vertex 0 lies before the draw's bytes
        for (const GLReplayAttribute& attribute : call.attributes)
            if (attribute.array)
                before = std::max(before, -attribute.offset);
        size_t at = (vertices.size() + 15) & ~size_t(15);
        // For an offset of -116 the start is pushed to 128 or later. At 128 the attribute's offset
        // becomes 12, and vertex 4 at stride 32 reads byte 140, which is the draw's own byte 12.
        // Rounding to 16 keeps the alignment that the recording preserved.
        at = std::max(at, (size_t(before) + 15) & ~size_t(15));
        vertices.resize(at);
        vertices.insert(vertices.end(), call.vertexBytes.begin(), call.vertexBytes.end());
        for (GLReplayAttribute& attribute : call.attributes)
            if (attribute.array)
                attribute.offset += int64_t(at);
        call.vertexBytes = {};
        // An index type of 0 marks a draw made without indices.
        if (call.indexType != 0) {
            // Rounded up to 4 so that 32-bit indices stay aligned whatever came before: after
            // three 16-bit indices, 6 bytes, the next draw starts at 8.
            call.indexOffset = (indices.size() + 3) & ~size_t(3);
            indices.resize(call.indexOffset);
            indices.insert(indices.end(), call.indexBytes.begin(), call.indexBytes.end());
            call.indexBytes = {};
        }
        for (const GLReplayTexture& texture : call.textures)
            units = std::max(units, GLint(texture.unit) + 1);
        // Sized by the highest location, so a draw using location 5 makes at least 6 entries.
        // ApplyDraw can then index by location without a check.
        for (const GLReplayAttribute& attribute : call.attributes)
            if (m_Generic.size() <= attribute.location)
                m_Generic.resize(attribute.location + 1);
        // The programs' uniforms as the replay found them, handed back at its end.
        auto program = std::find_if(m_Programs.begin(), m_Programs.end(),
                                    [&](const auto& p) { return p->program == call.program; });
        if (program == m_Programs.end()) {
            m_Programs.push_back(std::make_unique<ProgramUniforms>());
            m_Programs.back()->program = call.program;
            program = m_Programs.end() - 1;
        }
        for (const GLReplayUniform& uniform : call.uniforms)
            if (std::none_of((*program)->found.begin(), (*program)->found.end(),
                             [&](const GLReplayUniform& f) { return f.location == uniform.location; })) {
                // The copy supplies the type and location; its words are then overwritten with
                // what the program holds now. The recorded value may differ, since later draws can
                // have changed the uniform after it was captured.
                GLReplayUniform found = uniform;
                ReplayReadUniform(call.program, found);
                (*program)->found.push_back(found);
            }
    }
    // No constant attribute value counts as known yet, so the first draw that needs one sets it.
    m_GenericKnown.assign(m_Generic.size(), false);
    // One entry per texture unit up to the highest used. Its zeros stand for nothing known to be
    // bound, which ApplyDraw relies on.
    m_BoundTextures.assign(size_t(units), {});
    GLuint buffers[2];
    glGenBuffers(2, buffers);
    m_VertexBuffer = buffers[0];
    m_IndexBuffer = buffers[1];
    // The element buffer binding is part of the bound vertex array. Without this, binding the
    // index buffer below would alter whichever array the engine left bound.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, m_VertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size()), vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_IndexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size()), indices.data(), GL_STATIC_DRAW);
    // A second pass, because the vertex arrays can be set up only once the buffers exist and all
    // offsets are final.
    for (GLReplayCall& call : m_Frame.calls) {
        if (call.clear)
            continue;
        glGenVertexArrays(1, &call.vertexArray);
        glBindVertexArray(call.vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, m_VertexBuffer);
        for (const GLReplayAttribute& attribute : call.attributes) {
            if (!attribute.array)
                continue;
            glEnableVertexAttribArray(attribute.location);
            const void* offset = reinterpret_cast<const void*>(size_t(attribute.offset));
            if (attribute.integer)
                glVertexAttribIPointer(attribute.location, attribute.size, attribute.type, attribute.stride, offset);
            else
                glVertexAttribPointer(attribute.location, attribute.size, attribute.type, attribute.normalized,
                                      attribute.stride, offset);
        }
        // This binding is stored in the vertex array, so DrawFrame gets the indices by binding the
        // array alone.
        if (call.indexType != 0)
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_IndexBuffer);
    }
    // Unbound so that later buffer bindings by other code do not change the last draw's array.
    glBindVertexArray(0);
}

GLFrameReplay::~GLFrameReplay()
{
    for (const GLReplayCall& call : m_Frame.calls)
        if (call.vertexArray != 0)
            glDeleteVertexArrays(1, &call.vertexArray);
    const GLuint buffers[2] = {m_VertexBuffer, m_IndexBuffer};
    glDeleteBuffers(2, buffers);
    // The programs belong to the engine, so their uniforms get back the values they held when the
    // replay was built. Each program is made current first, as ReplaySetUniform requires.
    for (const auto& program : m_Programs) {
        glUseProgram(program->program);
        for (const GLReplayUniform& uniform : program->found)
            ReplaySetUniform(uniform);
    }
    glUseProgram(0);
    glActiveTexture(GL_TEXTURE0);
    // The replay set GL state without going through the device, so whatever the device remembers
    // of that state no longer holds.
    GetGfxDeviceGLES()->InvalidateState();
}

void GLFrameReplay::DrawFrame()
{
    // Counted anew for each frame. The first frame has nothing known and sets the most; later ones
    // start from the state the frame before left and count only real differences.
    m_Changes = 0;
    for (const GLReplayCall& call : m_Frame.calls) {
        ApplyState(call.state);
        if (!call.clear) {
            ApplyDraw(call);
            continue;
        }
        // The colour has a known flag because CountPixelsUnlike changes it behind this tracking.
        // The depth and stencil clear values are not touched there, so a plain comparison serves
        // for them.
        if ((call.clearMask & GL_COLOR_BUFFER_BIT) != 0 && (!m_ClearColorKnown || call.clearColor != m_ClearColor)) {
            m_ClearColor = call.clearColor;
            m_ClearColorKnown = true;
            glClearColor(m_ClearColor[0], m_ClearColor[1], m_ClearColor[2], m_ClearColor[3]);
        }
        if ((call.clearMask & GL_DEPTH_BUFFER_BIT) != 0 && call.clearDepth != m_ClearDepth) {
            m_ClearDepth = call.clearDepth;
            glClearDepthf(m_ClearDepth);
        }
        if ((call.clearMask & GL_STENCIL_BUFFER_BIT) != 0 && call.clearStencil != m_ClearStencil) {
            m_ClearStencil = call.clearStencil;
            glClearStencil(m_ClearStencil);
        }
        glClear(call.clearMask);
    }
    // Waits until the GPU has finished, so the time measured around a frame includes its drawing
    // and not just the handing over of commands.
    glFinish();
}

size_t GLFrameReplay::CountPixelsUnlike(const std::vector<unsigned char>& expected, GLuint framebuffer, int width,
                                        int height, int tolerance)
{
    // Fills the whole target with a loud colour first, so that a pixel the replay fails to draw
    // does not pass on what an earlier frame left there. The scissor and the colour mask would
    // confine the clear, hence both are opened.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(1, 0, 1, 0.5f);
    glClear(GL_COLOR_BUFFER_BIT);
    m_Known = false;  // the clear's state is not the replay's
    m_ClearColorKnown = false;
    DrawFrame();
    const std::vector<unsigned char> drawn = ReadFramebufferPixels(framebuffer, width, height);
    size_t unlike = 0;
    // Walks RGBA pixels of 4 bytes. A pixel counts once however many of its channels are off by
    // more than the tolerance: with a tolerance of 2, 200 against 203 differs and 200 against 202
    // does not.
    for (size_t i = 0; i + 3 < drawn.size() && i + 3 < expected.size(); i += 4) {
        bool differs = false;
        for (size_t c = 0; c < 4; ++c)
            differs = differs || std::abs(int(drawn[i + c]) - int(expected[i + c])) > tolerance;
        unlike += differs ? 1 : 0;
    }
    // Pixels drawn beyond the end of the expected picture count as unlike: 400 bytes against 320
    // add 20. An empty expectation therefore fails for every pixel drawn.
    return unlike + (expected.size() < drawn.size() ? (drawn.size() - expected.size()) / 4 : 0);
}

void GLFrameReplay::ApplyState(const GLReplayState& s)
{
    // With nothing known, every field is set whatever m_State holds, because GL's real state may
    // be different.
    const bool all = !m_Known;
    GLReplayState& m = m_State;
    if (!all && s == m)
        return;
    // One change per call whose state differs, however many GL calls that takes.
    ++m_Changes;
    if (all || s.framebuffer != m.framebuffer)
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(s.framebuffer));
    if (all || s.viewport != m.viewport)
        glViewport(s.viewport[0], s.viewport[1], s.viewport[2], s.viewport[3]);
    if (all || s.depthRange != m.depthRange)
        glDepthRangef(s.depthRange[0], s.depthRange[1]);
    if (all || s.scissorTest != m.scissorTest)
        ReplaySetCap(GL_SCISSOR_TEST, s.scissorTest);
    if (all || s.scissor != m.scissor)
        glScissor(s.scissor[0], s.scissor[1], s.scissor[2], s.scissor[3]);
    if (all || s.blend != m.blend)
        ReplaySetCap(GL_BLEND, s.blend);
    if (all || s.blendFunc != m.blendFunc)
        glBlendFuncSeparate(GLenum(s.blendFunc[0]), GLenum(s.blendFunc[1]), GLenum(s.blendFunc[2]),
                            GLenum(s.blendFunc[3]));
    if (all || s.blendEquation != m.blendEquation)
        glBlendEquationSeparate(GLenum(s.blendEquation[0]), GLenum(s.blendEquation[1]));
    if (all || s.blendColor != m.blendColor)
        glBlendColor(s.blendColor[0], s.blendColor[1], s.blendColor[2], s.blendColor[3]);
    if (all || s.colorMask != m.colorMask)
        glColorMask(s.colorMask[0], s.colorMask[1], s.colorMask[2], s.colorMask[3]);
    if (all || s.depthTest != m.depthTest)
        ReplaySetCap(GL_DEPTH_TEST, s.depthTest);
    if (all || s.depthFunc != m.depthFunc)
        glDepthFunc(GLenum(s.depthFunc));
    if (all || s.depthMask != m.depthMask)
        glDepthMask(s.depthMask);
    if (all || s.stencilTest != m.stencilTest)
        ReplaySetCap(GL_STENCIL_TEST, s.stencilTest);
    // One differing value out of the fourteen sends all six stencil calls; back points at the
    // second seven, in the order ReplayReadState wrote them.
    if (all || s.stencil != m.stencil) {
        const GLint* front = s.stencil.data();
        const GLint* back = s.stencil.data() + 7;
        glStencilFuncSeparate(GL_FRONT, GLenum(front[0]), front[1], GLuint(front[2]));
        glStencilFuncSeparate(GL_BACK, GLenum(back[0]), back[1], GLuint(back[2]));
        glStencilOpSeparate(GL_FRONT, GLenum(front[3]), GLenum(front[4]), GLenum(front[5]));
        glStencilOpSeparate(GL_BACK, GLenum(back[3]), GLenum(back[4]), GLenum(back[5]));
        glStencilMaskSeparate(GL_FRONT, GLuint(front[6]));
        glStencilMaskSeparate(GL_BACK, GLuint(back[6]));
    }
    if (all || s.cullFace != m.cullFace)
        ReplaySetCap(GL_CULL_FACE, s.cullFace);
    if (all || s.cullFaceMode != m.cullFaceMode)
        glCullFace(GLenum(s.cullFaceMode));
    if (all || s.frontFace != m.frontFace)
        glFrontFace(GLenum(s.frontFace));
    if (all || s.polygonOffsetFill != m.polygonOffsetFill)
        ReplaySetCap(GL_POLYGON_OFFSET_FILL, s.polygonOffsetFill);
    if (all || s.polygonOffset != m.polygonOffset)
        glPolygonOffset(s.polygonOffset[0], s.polygonOffset[1]);
    if (all || s.dither != m.dither)
        ReplaySetCap(GL_DITHER, s.dither);
    if (all || s.alphaToCoverage != m.alphaToCoverage)
        ReplaySetCap(GL_SAMPLE_ALPHA_TO_COVERAGE, s.alphaToCoverage);
    if (all || s.primitiveRestart != m.primitiveRestart)
        ReplaySetCap(GL_PRIMITIVE_RESTART_FIXED_INDEX, s.primitiveRestart);
    // Remembered only after the comparisons, which need the previous state.
    m = s;
    m_Known = true;
}

void GLFrameReplay::ApplyDraw(const GLReplayCall& call)
{
    // Comes before the uniforms, since setting them acts on the current program.
    if (call.program != m_Program) {
        glUseProgram(call.program);
        m_Program = call.program;
        ++m_Changes;
    }
    for (const GLReplayTexture& texture : call.textures) {
        GLuint& bound = m_BoundTextures[texture.unit][size_t(ReplayTargetIndex(texture.target))];
        // Texture 0 is bound again each time, because a stored 0 may also mean that the unit's
        // binding is not known yet.
        if (bound == texture.texture && bound != 0)
            continue;
        if (m_ActiveUnit != GLint(texture.unit)) {
            glActiveTexture(GL_TEXTURE0 + texture.unit);
            m_ActiveUnit = GLint(texture.unit);
        }
        glBindTexture(texture.target, texture.texture);
        bound = texture.texture;
        ++m_Changes;
    }
    // The search finds an entry for each draw, since the constructor made one for each program in
    // the frame; the result is dereferenced without a check.
    ProgramUniforms& program =
        **std::find_if(m_Programs.begin(), m_Programs.end(), [&](const auto& p) { return p->program == call.program; });
    for (const GLReplayUniform& uniform : call.uniforms) {
        // The first time a location is seen, try_emplace stores the value and added is true, so it
        // is set even though the stored copy already matches. Three draws with one equal value
        // thus send it once.
        auto [last, added] = program.set.try_emplace(uniform.location, uniform);
        if (!added && ReplaySameWords(last->second, uniform))
            continue;
        last->second = uniform;
        ReplaySetUniform(uniform);
        ++m_Changes;
    }
    // Constant attribute values belong to the context and not to the vertex array, so binding the
    // array does not bring them back, and they are tracked across draws by location.
    for (const GLReplayAttribute& attribute : call.attributes) {
        if (attribute.array)
            continue;
        if (m_GenericKnown[attribute.location] && m_Generic[attribute.location] == attribute.generic)
            continue;
        glVertexAttrib4fv(attribute.location, attribute.generic.data());
        m_Generic[attribute.location] = attribute.generic;
        m_GenericKnown[attribute.location] = true;
        ++m_Changes;
    }
    // Brings in the draw's attribute layout and index buffer together. It is bound for each draw
    // and not counted as a change, as every draw has an array of its own.
    glBindVertexArray(call.vertexArray);
    if (call.indexType != 0)
        glDrawElements(call.mode, call.count, call.indexType, reinterpret_cast<const void*>(call.indexOffset));
    else
        glDrawArrays(call.mode, call.first, call.count);
}

bool RunCheckedReplay(benchmark::State& state, GLFrameReplay& replay, const std::vector<unsigned char>& expected,
                      GLuint framebuffer, int width, int height, int tolerance)
{
    // The check runs outside the timed loop and doubles as a warm-up: it draws one full frame, so
    // the timed ones start with the replay's state already known.
    const size_t unlike = replay.CountPixelsUnlike(expected, framebuffer, width, height, tolerance);
    state.counters["mismatched"] = double(unlike);
    // A single pixel beyond the tolerance ends the benchmark with an error and no timing, as the
    // cost of a wrong picture would mean nothing.
    if (unlike != 0) {
        state.SkipWithError(
            ("the replay's picture differs from the engine's frame in " + std::to_string(unlike) + " pixels").c_str());
        return false;
    }
    for (auto _ : state)
        replay.DrawFrame();
    state.counters["draws"] = double(replay.Draws());
    // The count of the last frame drawn, because DrawFrame starts it again each time.
    state.counters["changes"] = double(replay.Changes());
    return true;
}

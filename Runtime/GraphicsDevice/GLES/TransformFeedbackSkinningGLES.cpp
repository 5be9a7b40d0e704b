/*
 * Skins vertices on the GPU by drawing them as points through a generated vertex shader whose
 * outputs transform feedback captures into a destination buffer. UpdateSkinPoseBuffer packs a
 * pose's bones as three rows of four floats and picks what carries them to the shader: plain
 * uniforms, a uniform buffer or a texture, by the device's limits. SkinOnGPU then finds or builds
 * the matching program and queues a job, and FlushTFSkinningJobs draws the queue grouped by
 * program. The update has to come first, as a pose without a method queues nothing. Jobs point at
 * their pose, so it must stay alive and unchanged until the flush.
 */
#include "Runtime/GraphicsDevice/GLES/TransformFeedbackSkinningGLES.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/Matrix4x4.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GLES/GpuProgramGLES.h"
#include "Runtime/GraphicsDevice/GLES/Internal/GLCallCacheGLES.h"
#include "Runtime/GraphicsDevice/GLES/Internal/GLFunctionTable.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

#include <map>

namespace {

// The skinning binds on unit 0 and at uniform-buffer point 0 through the device's records of what GL holds
// there: bound behind them, the next draw whose texture or block matches a record would skip its bind and read
// the bones' texture, a texture of 0 or no block at all.
void BindBoneTexture(GLuint name)
{
    if (GfxDeviceGLES* device = GetGfxDeviceGLES()) {
        device->BindTextureName(0, kTexDim2D, name);
        return;
    }
    g_GL.glActiveTexture(GL_TEXTURE0);  // no device: no records to keep
    g_GL.glBindTexture(GL_TEXTURE_2D, name);
}

// Bones as plain vec4 uniforms. Uniform values belong to a program, so the data waits in m_Data
// until Bind, when the job's program is current.
class UniformTFMethod final : public TFMethod {
public:
    UniformTFMethod() : TFMethod(0) {}
    float* BeginUpdate(SInt32 floatCount) override
    {
        // The size has to match exactly, not just suffice: Bind derives the number of vec4s from
        // it.
        if (SInt32(m_Data.size()) != floatCount)
            m_Data.resize(size_t(floatCount));
        return m_Data.data();
    }
    void EndUpdate() override {}
    void Bind(SInt32 location) override { g_GL.glUniform4fv(location, GLsizei(m_Data.size() / 4), m_Data.data()); }
    void AfterDraw() override {}
    bool Supports(SInt32 n) const override
    {
        // Each bone takes three vec4s, after ten are held back. With 1024 components: 1024 / 4 =
        // 256, less 10 is 246, divided by 3 is 82, so counts up to 81 pass.
        return n < (GetGraphicsCaps().gles.maxVertexUniformComponents / 4 - 10) / 3;
    }

private:
    std::vector<float> m_Data;
};

// Bones in a uniform buffer, re-specified at each update so that writing never waits for earlier draws.
class UniformBufferTFMethod final : public TFMethod {
public:
    UniformBufferTFMethod() : TFMethod(1) { g_GL.glGenBuffers(1, &m_Buffer); }
    ~UniformBufferTFMethod() override { g_GL.glDeleteBuffers(1, &m_Buffer); }
    float* BeginUpdate(SInt32 floatCount) override
    {
        m_Data.resize(size_t(floatCount));
        return m_Data.data();
    }
    void EndUpdate() override
    {
        g_GL.glBindBuffer(GL_UNIFORM_BUFFER, m_Buffer);
        g_GL.glBufferData(GL_UNIFORM_BUFFER, GLsizeiptr(m_Data.size() * 4), m_Data.data(), GL_STREAM_DRAW);
    }
    // The location is not needed: FindOrBuildShader has already tied the program's block to point
    // 0.
    void Bind(SInt32) override { ConstantBuffersGLES::BindBufferBase(0, m_Buffer); }
    void AfterDraw() override {}
    bool Supports(SInt32 n) const override
    {
        const GraphicsCapsGLES& gles = GetGraphicsCaps().gles;
        // A bone is three vec4s of 16 bytes, 48 in all. A block limit of 16384 bytes holds 341
        // bones.
        return gles.useUniformBuffers && gles.maxUniformBlockSize / 48 >= n;
    }

private:
    GLuint m_Buffer = 0;
    std::vector<float> m_Data;
};

// Bones in a float texture, three texels wide with one row per bone. Three textures take turns, so
// that an update after a draw writes to another texture than the one that draw reads.
class TextureTFMethod final : public TFMethod {
public:
    TextureTFMethod() : TFMethod(2) { g_GL.glGenTextures(3, m_Textures); }
    ~TextureTFMethod() override
    {
        g_GL.glDeleteTextures(3, m_Textures);
        // Deleted, the names may come back from the driver for other textures while unit 0 still records one.
        if (GfxDeviceGLES* device = GetGfxDeviceGLES())
            device->ForgetTextureUnits();
    }
    float* BeginUpdate(SInt32 floatCount) override
    {
        // Twelve floats make one bone: 288 floats are 24 bones, hence 24 rows.
        m_Bones = floatCount / 12;
        if (SInt32(m_Data.size()) < floatCount)
            m_Data.resize(size_t(floatCount));
        return m_Data.data();
    }
    void EndUpdate() override
    {
        BindBoneTexture(m_Textures[m_Current]);
        if (m_Heights[m_Current] >= m_Bones) {
            g_GL.glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 3, m_Bones, GL_RGBA, GL_FLOAT, m_Data.data());
        } else {
            // 32-bit float textures are not filterable in plain ES 3.0, and the default minifying
            // filter expects mipmaps. Without nearest filtering and the single level set below,
            // the texture would be incomplete and the shader would not read the bones.
            g_GL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            g_GL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            g_GL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            g_GL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            g_GL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
            g_GL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
            g_GL.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, 3, m_Bones, 0, GL_RGBA, GL_FLOAT, m_Data.data());
            m_Heights[m_Current] = m_Bones;
        }
    }
    void Bind(SInt32) override { BindBoneTexture(m_Textures[m_Current]); }
    void AfterDraw() override
    {
        BindBoneTexture(0);
        // The turn passes after a draw, not after an update: 0, 1, 2, then 0 again. Two updates
        // with no draw between them write to the same texture.
        m_Current = (m_Current + 1) % 3;
    }
    bool Supports(SInt32 n) const override { return n <= GetGraphicsCaps().maxTextureSize; }
    SInt32 CurrentIndex() const override { return m_Current; }

private:
    GLuint m_Textures[3] = {};
    // The height each texture was last allocated with; 0 until its first upload, which therefore
    // allocates.
    SInt32 m_Heights[3] = {};
    SInt32 m_Current = 0;
    SInt32 m_Bones = 0;
    std::vector<float> m_Data;
};

struct ShaderEntry {
    GLuint program = 0;
    GLuint vertexShader = 0;
    // The "bones" uniform for kinds 0 and 2, but the block's index for kind 1.
    GLint location = -1;
};

// One queued draw. The pose is borrowed, not owned, and its method is looked up again at the
// flush, so replacing the method in between would leave the job with a shader written for another
// kind.
struct Job {
    GLuint program;
    UInt32 destination;
    ShaderEntry entry;
    TransformFeedbackSkinPoseBuffer* pose;
    UInt32 sourceBuffer;
    SInt32 sourceStride;
    UInt32 skinBuffer;
    SInt32 vertexCount;
    SInt32 bonesPerVertex;
    UInt32 channelMask;
};

std::map<UInt64, ShaderEntry>& Cache()
{
    static std::map<UInt64, ShaderEntry> cache;
    return cache;
}
// Keyed by program, so that jobs sharing one are drawn one after another; among equal keys the
// order of queuing is kept.
std::multimap<GLuint, Job>& Jobs()
{
    static std::multimap<GLuint, Job> jobs;
    return jobs;
}
// Shared by all the skinning programs. Made on the first build, and again after
// ClearTFSkinningCache has reset it to 0.
GLuint g_FragmentShader = 0;

// ES 3.0 does not link a program without a fragment shader, so this one exists though
// rasterization is off during the skinning.
const char kFragmentShader[] =
    "#version 300 es\n\nprecision lowp float;\nout vec4 outcol;\n"
    "void main(void) { outcol = vec4(1.0, 1.0, 1.0, 1.0); }\n";

bool Compile(GLuint shader, const char* text, const char* what)
{
    g_GL.glShaderSource(shader, 1, &text, nullptr);
    g_GL.glCompileShader(shader);
    GLint ok = 0;
    g_GL.glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != 0)
        return true;
    char log[512] = {};
    g_GL.glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
    ConsolePrintf("ERROR: Unable to compile Transform Feedback %s shader!\n Error log:\n%s", what, log);
    return false;
}

// Null when the shader does not build; the failure is not cached, the job is dropped.
const ShaderEntry* FindOrBuildShader(const TransformFeedbackSkinPoseBuffer& pose, SInt32 bonesPerVertex,
                                     UInt32 channelMask)
{
    const SInt32 kind = pose.method->kind;
    // The fields sit side by side: the mask in bits 0 to 15, bones per vertex from bit 16, the
    // kind from bit 19 and the bone count from bit 25. A mask of 65536 or more, or 8 or more bones
    // per vertex, would run into the next field and could return the wrong program.
    const UInt64 key = UInt64(pose.boneCount) * (UInt64(1) << 25) + UInt64(kind) * (UInt64(1) << 19) +
                       UInt64(bonesPerVertex) * (UInt64(1) << 16) + channelMask;
    const auto found = Cache().find(key);
    if (found != Cache().end())
        return &found->second;
    if (g_FragmentShader == 0) {
        g_FragmentShader = g_GL.glCreateShader(GL_FRAGMENT_SHADER);
        if (!Compile(g_FragmentShader, kFragmentShader, "fragment")) {
            g_GL.glDeleteShader(g_FragmentShader);
            g_FragmentShader = 0;
            return nullptr;
        }
    }
    ShaderEntry entry;
    entry.program = g_GL.glCreateProgram();
    entry.vertexShader = g_GL.glCreateShader(GL_VERTEX_SHADER);
    const std::string text = GenerateTFSkinningShader(pose.boneCount, kind, bonesPerVertex, channelMask);
    bool ok = Compile(entry.vertexShader, text.c_str(), "vertex");
    if (ok) {
        g_GL.glAttachShader(entry.program, entry.vertexShader);
        g_GL.glAttachShader(entry.program, g_FragmentShader);
        const char* varyings[3];
        GLsizei count = 0;
        if (channelMask & 1u)
            varyings[count++] = "out_pos";
        if (channelMask & 2u)
            varyings[count++] = "out_normal";
        if (channelMask & 128u)
            varyings[count++] = "out_tangent";
        // The captured outputs take effect at link time, so this must precede glLinkProgram. Their
        // order, position, normal, tangent, is the layout of the destination's vertices.
        g_GL.glTransformFeedbackVaryings(entry.program, count, varyings, GL_INTERLEAVED_ATTRIBS);
        g_GL.glLinkProgram(entry.program);
        GLint linked = 0;
        g_GL.glGetProgramiv(entry.program, GL_LINK_STATUS, &linked);
        if (linked == 0) {
            char log[512] = {};
            g_GL.glGetProgramInfoLog(entry.program, sizeof(log), nullptr, log);
            ConsolePrintf("ERROR: Unable to link Transform Feedback shader! Error: \n%s", log);
            ok = false;
        }
    }
    if (!ok) {
        g_GL.glDeleteShader(entry.vertexShader);
        g_GL.glDeleteProgram(entry.program);
        return nullptr;
    }
    if (kind == 1) {
        entry.location = GLint(g_GL.glGetUniformBlockIndex(entry.program, "MtxBlock"));
        g_GL.glUniformBlockBinding(entry.program, GLuint(entry.location), 0);
    } else if (kind == 2) {
        entry.location = g_GL.glGetUniformLocation(entry.program, "bones");
        // glUniform1i writes to the current program. The sampler's unit stays with the program, so
        // setting it once here is enough for later draws.
        UseProgramGLES(entry.program);
        g_GL.glUniform1i(entry.location, 0);
    } else {
        entry.location = g_GL.glGetUniformLocation(entry.program, "bones");
    }
    // Map nodes do not move, so the pointer outlasts later insertions; clearing the cache ends it.
    return &Cache().emplace(key, entry).first->second;
}

}  // namespace

// The method's destructor may delete GL objects, so a pose must be destroyed while GL can still be
// called.
TransformFeedbackSkinPoseBuffer::~TransformFeedbackSkinPoseBuffer() { delete method; }

void UpdateSkinPoseBuffer(TransformFeedbackSkinPoseBuffer& pose, const Matrix4x4f* bones, SInt32 boneCount)
{
    // Rounded up to a multiple of 8: 17 bones become 24. The count is compiled into the shader and
    // is part of its cache key, so poses of 17 to 24 bones can share one program.
    const SInt32 n = (boneCount + 7) / 8 * 8;
    // A method is kept while it can hold the new count, even if a fresh choice would pick another.
    if (n != pose.boneCount && pose.method != nullptr && !pose.method->Supports(n)) {
        delete pose.method;
        pose.method = nullptr;
    }
    pose.boneCount = n;
    if (pose.method == nullptr) {
        const GraphicsCapsGLES& gles = GetGraphicsCaps().gles;
        // These tests mirror the Supports methods, in order of preference. Change them together,
        // or a method chosen here could be rejected at the next change of count.
        if (n < (gles.maxVertexUniformComponents / 4 - 10) / 3)
            pose.method = new UniformTFMethod();
        else if (gles.useUniformBuffers && gles.maxUniformBlockSize / 48 >= n)
            pose.method = new UniformBufferTFMethod();
        else
            pose.method = new TextureTFMethod();
    }
    float* out = pose.method->BeginUpdate(n * 12);
    // Only the real bones are written. With 17 bones rounded to 24, rows 17 to 23 keep whatever
    // the storage held, so vertex indices must stay below boneCount.
    for (SInt32 b = 0; b < boneCount; ++b)
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 4; ++column)
                *out++ = bones[b][row + column * 4];
    pose.method->EndUpdate();
}

// Writes the vertex shader for one combination of bone count, carrier and channels. The attribute
// locations, 0, 2 and 3 for the channels, 4 for indices and 5 for weights, must agree with the
// pointers set in FlushTFSkinningJobs, and the output names with the captured ones in
// FindOrBuildShader.
std::string GenerateTFSkinningShader(SInt32 boneCount, SInt32 kind, SInt32 bonesPerVertex, UInt32 channelMask)
{
    const bool normal = (channelMask & 2u) != 0;
    const bool tangent = (channelMask & 128u) != 0;
    std::string s = "#version 300 es\n\nconst int max_bone_count = " + std::to_string(boneCount) +
                    ";\nconst highp float max_bone_count_inv = 1.0 / float(max_bone_count); \n"
                    "const highp float half_texel = 0.5 * max_bone_count_inv; \n"
                    "layout(location=0) in vec3 in_vertex;\n";
    if (normal)
        s += "layout(location=2) in vec3 in_normal;\n";
    if (tangent)
        s += "layout(location=3) in vec4 in_tangent;\n";
    if (bonesPerVertex == 2)
        s += "layout(location=4) in ivec2 in_boneIndices;\nlayout(location=5) in vec2  in_boneWeights;\n";
    else if (bonesPerVertex == 4)
        s += "layout(location=4) in ivec4 in_boneIndices;\nlayout(location=5) in vec4  in_boneWeights;\n";
    else
        s += "layout(location=4) in int in_boneIndices;\n";
    s += "out vec3 out_pos;\n";
    if (normal)
        s += "out vec3 out_normal;\n";
    if (tangent)
        s += "out vec4 out_tangent;\n";
    s += "\n";
    if (kind == 1)
        s += "uniform MtxBlock { vec4 bones[max_bone_count*3]; } Matrices;\n";
    else if (kind == 2)
        s += "uniform sampler2D bones;\n";
    else
        s += "uniform vec4 bones[max_bone_count*3];\n";
    // Each branch leaves the mat4 open after three rows. The texture form samples texel centres:
    // across, 0.166, 0.5 and 0.833 are the middles of three texels; down, bone 2 of 8 gives 2 *
    // 0.125 + 0.0625 = 0.3125, the middle of row 2.
    s += "#define GET_MATRIX(idx) ";
    if (kind == 1)
        s += "mat4( Matrices.bones[int(idx)*3 + 0], Matrices.bones[int(idx)*3 + 1], Matrices.bones[int(idx)*3 + 2]";
    else if (kind == 2)
        s += "mat4("
             "textureLod(bones, vec2(0.166, (float(idx) * max_bone_count_inv) + half_texel), 0.0), "
             "textureLod(bones, vec2(0.5, (float(idx) * max_bone_count_inv) + half_texel), 0.0), "
             "textureLod(bones, vec2(0.833, (float(idx) * max_bone_count_inv) + half_texel), 0.0) ";
    else
        s += "mat4( bones[int(idx)*3 + 0], bones[int(idx)*3 + 1], bones[int(idx)*3 + 2]";
    // Closes the macro with the constant bottom row. The newline after it matters, since a macro
    // definition runs to the end of its line.
    s += ", vec4(0.0, 0.0, 0.0, 1.0))\n\nvoid main(void)\n{\n\tvec4 inpos = vec4(in_vertex.xyz, 1.0);\n";
    if (bonesPerVertex == 2 || bonesPerVertex == 4) {
        // The first bone is always applied; the others are fetched only when their weight is above
        // zero.
        s += " mat4 localToWorldMatrix = GET_MATRIX(in_boneIndices.x) * in_boneWeights[0];\n";
        s += "\tif(in_boneWeights[1] > 0.0)\n";
        s += "\t\tlocalToWorldMatrix += GET_MATRIX(in_boneIndices.y) * in_boneWeights[1] ;\n ";
        if (bonesPerVertex == 4) {
            s += "\tif(in_boneWeights[2] > 0.0)\n";
            s += "\t\tlocalToWorldMatrix += GET_MATRIX(in_boneIndices.z) * in_boneWeights[2] ;\n ";
            s += "\tif(in_boneWeights[3] > 0.0)\n";
            s += "\t\tlocalToWorldMatrix += GET_MATRIX(in_boneIndices.w) * in_boneWeights[3] ;\n ";
        }
    } else {
        s += " mat4 localToWorldMatrix = GET_MATRIX(in_boneIndices);\n";
    }
    // The rows were passed as the columns of mat4, so the matrix is transposed, and putting the
    // vector on the left undoes that. Swapping the operands would break the skinning.
    s += "\tout_pos = (inpos * localToWorldMatrix).xyz;\n\tgl_Position = vec4(out_pos.xyz, 1.0);\n";
    if (normal)
        s += "\tout_normal = normalize( ( vec4(in_normal.xyz, 0.0) * localToWorldMatrix)).xyz;\n";
    if (tangent)
        s += "\tout_tangent = vec4( normalize( ( vec4(in_tangent.xyz, 0.0) * localToWorldMatrix)).xyz, "
             "in_tangent.w);\n";
    s += "}\n";
    return s;
}

// Queues the work; the destination is not filled until a flush, so the source and skin buffers
// must keep their contents until then. A job whose shader fails to build is dropped, yet flushNow
// still draws those queued earlier.
void SkinOnGPU(UInt32 destination, UInt32 sourceBuffer, SInt32 sourceStride, TransformFeedbackSkinPoseBuffer& pose,
               UInt32 skinBuffer, SInt32 vertexCount, SInt32 bonesPerVertex, UInt32 channelMask, bool flushNow)
{
    if (pose.method != nullptr) {
        if (const ShaderEntry* entry = FindOrBuildShader(pose, bonesPerVertex, channelMask))
            Jobs().emplace(entry->program, Job{entry->program, destination, *entry, &pose, sourceBuffer, sourceStride,
                                               skinBuffer, vertexCount, bonesPerVertex, channelMask});
    }
    if (flushNow)
        FlushTFSkinningJobs();
}

void FlushTFSkinningJobs()
{
    if (Jobs().empty())
        return;
    // Vertices are captured but nothing is rasterized. It must be switched off again below, or
    // later draws would produce no pixels.
    g_GL.glEnable(GL_RASTERIZER_DISCARD);
    const SInt32 maxAttributes = GetGraphicsCaps().gles.maxAttributes;
    for (auto& [program, job] : Jobs()) {
        const bool normal = (job.channelMask & 2u) != 0;
        const bool tangent = (job.channelMask & 128u) != 0;
        // Bytes per captured vertex: 12 for the position, 12 for the normal, 16 for the tangent.
        // With all three, 100 vertices need 4000 bytes.
        const SInt32 outStride = 12 + (normal ? 12 : 0) + (tangent ? 16 : 0);
        g_GL.glBindBuffer(GL_TRANSFORM_FEEDBACK_BUFFER, job.destination);
        g_GL.glBufferData(GL_TRANSFORM_FEEDBACK_BUFFER, GLsizeiptr(outStride) * job.vertexCount, nullptr,
                          GL_STREAM_COPY);
        g_GL.glBindBufferBase(GL_TRANSFORM_FEEDBACK_BUFFER, 0, job.destination);
        NoteBufferBinding(GL_TRANSFORM_FEEDBACK_BUFFER, job.destination);  // the generic point moves too
        UseProgramGLES(program);
        // Must follow UseProgramGLES, because the uniform method writes into the current program.
        job.pose->method->Bind(job.entry.location);

        // Clears arrays left enabled by earlier draws or by the previous job, which may have used
        // channels this one lacks. Array 0 is enabled for each job.
        for (SInt32 attribute = 1; attribute < maxAttributes; ++attribute)
            g_GL.glDisableVertexAttribArray(GLuint(attribute));
        g_GL.glBindBuffer(GL_ARRAY_BUFFER, job.sourceBuffer);
        g_GL.glEnableVertexAttribArray(0);
        g_GL.glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, job.sourceStride, nullptr);
        if (normal) {
            g_GL.glEnableVertexAttribArray(2);
            g_GL.glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, job.sourceStride, reinterpret_cast<void*>(12));
        }
        if (tangent) {
            g_GL.glEnableVertexAttribArray(3);
            g_GL.glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, job.sourceStride,
                                       reinterpret_cast<void*>(normal ? 24 : 12));
        }
        const SInt32 bones = job.bonesPerVertex;
        // Four bones take 16 bytes of weights and then 16 of indices, 32 in all; two take 8 and 8.
        // A single bone has just its 4-byte index and no weight.
        const GLsizei skinStride = bones == 1 ? 4 : bones == 2 ? 16 : bones == 4 ? 32 : 1;
        g_GL.glBindBuffer(GL_ARRAY_BUFFER, job.skinBuffer);
        g_GL.glEnableVertexAttribArray(4);
        if (bones == 4 || bones == 2) {
            // The integer form of the call keeps the indices whole for the shader's integer input.
            // They start after the weights, at byte 16 for four bones and byte 8 for two.
            g_GL.glVertexAttribIPointer(4, bones, GL_UNSIGNED_INT, skinStride,
                                        reinterpret_cast<void*>(uintptr_t(bones * 4)));
            g_GL.glEnableVertexAttribArray(5);
            g_GL.glVertexAttribPointer(5, bones, GL_FLOAT, GL_FALSE, skinStride, nullptr);
        } else {
            g_GL.glVertexAttribIPointer(4, 1, GL_UNSIGNED_INT, skinStride, nullptr);
        }

        // Points give one captured vertex for each source vertex, in the same order, so the
        // destination matches the mesh's existing indices.
        g_GL.glBeginTransformFeedback(GL_POINTS);
        g_GL.glDrawArrays(GL_POINTS, 0, job.vertexCount);
        g_GL.glEndTransformFeedback();
        job.pose->method->AfterDraw();
    }
    Jobs().clear();
    for (SInt32 attribute = 1; attribute < maxAttributes; ++attribute)
        g_GL.glDisableVertexAttribArray(GLuint(attribute));
    g_GL.glDisable(GL_RASTERIZER_DISCARD);
    ConstantBuffersGLES::BindBufferBase(0, 0);
    g_GL.glBindVertexArray(0);
    g_GL.glBindBufferBase(GL_TRANSFORM_FEEDBACK_BUFFER, 0, 0);
    NoteBufferBinding(GL_TRANSFORM_FEEDBACK_BUFFER, 0);
    g_GL.glBindTransformFeedback(GL_TRANSFORM_FEEDBACK, 0);
}

// When the context is lost its objects are gone, and their names could belong to new ones, so they
// are forgotten without being deleted. Pending jobs are dropped as well, since they hold names of
// programs that no longer exist.
void ClearTFSkinningCache(bool contextLost)
{
    for (const auto& [key, entry] : Cache()) {
        if (entry.program != 0 && !contextLost)
            g_GL.glDeleteProgram(entry.program);
        if (entry.vertexShader != 0 && !contextLost)
            g_GL.glDeleteShader(entry.vertexShader);
    }
    Cache().clear();
    Jobs().clear();
    if (g_FragmentShader != 0 && !contextLost)
        g_GL.glDeleteShader(g_FragmentShader);
    g_FragmentShader = 0;
}

size_t GetTFSkinningCacheSize() { return Cache().size(); }

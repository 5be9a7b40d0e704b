/*
 * Turns GLSL text into a linked OpenGL ES program, feeds it uniforms and textures on each apply,
 * and points GL's vertex attributes at the vertex streams. Construction splits the source into two
 * stages, loads a cached binary or compiles and links, then reads the active uniforms into the
 * parameter set that later applies walk. Applying consumes one packed block of values whose order
 * must match that set: globals, then constant buffer members, then textures. Shadow copies of the
 * bound program, uniform values and uniform buffers drop repeated GL calls, so GL state changed
 * elsewhere calls for the reset functions here.
 */
#include "Runtime/GraphicsDevice/GLES/GpuProgramGLES.h"

#include "Runtime/Foundation/ApplicationFolders.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/GraphicsDevice/GLES/BuffersGLES.h"
#include "Runtime/GraphicsDevice/GLES/Internal/GLCallCacheGLES.h"
#include "Runtime/GraphicsDevice/GLES/Internal/GLFunctionTable.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GpuProgramParameterSet.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/Internal/GpuProgramCreation.h"
#include "Runtime/Foundation/Matrix4x4.h"
#include "Runtime/Shaders/ShaderChannels.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

// The row number is the channel slot and the second column the GL attribute location. They differ
// from row 4 on because row 3 has no location: TexCoord1 is slot 5 but location 4.
// SetVertexAttributesGLES repeats this mapping as slot - 1, so the two must change together.
const GLESAttribute kGLESAttributes[12] = {
    {"_glesVertex", 0, "Vertex"},
    {"_glesColor", 1, "Color"},
    {"_glesNormal", 2, "Normal"},
    {"_gles_unused__", -1, ""},
    {"_glesMultiTexCoord0", 3, "TexCoord"},
    {"_glesMultiTexCoord1", 4, "TexCoord1"},
    {"_glesMultiTexCoord2", 5, "TexCoord2"},
    {"_glesMultiTexCoord3", 6, "TexCoord3"},
    {"_glesMultiTexCoord4", 7, "TexCoord4"},
    {"_glesMultiTexCoord5", 8, "TexCoord5"},
    {"_glesMultiTexCoord6", 9, "TexCoord6"},
    {"_glesMultiTexCoord7", 10, "TexCoord7"},
};

namespace {

// Uniforms registered under the built-in parameter's name rather than their own.
struct BuiltinTranslation {
    std::string uniform;
    std::string builtin;
};
// Built on first use and never changed afterwards, which lets TranslateUniformName hand out
// pointers into its strings. It holds four lights times four members plus the ambient entry, 17 in
// all.
const std::vector<BuiltinTranslation>& BuiltinTranslations()
{
    static const std::vector<BuiltinTranslation> table = [] {
        std::vector<BuiltinTranslation> entries;
        const char* members[4][2] = {{"diffuse", "vexil_LightColor"},
                                     {"position", "vexil_LightPosition"},
                                     {"spotDirection", "vexil_SpotDirection"},
                                     {"atten", "vexil_LightAtten"}};
        // Light 2's "diffuse" becomes the pair "_glesLightSource[2].diffuse" and
        // "vexil_LightColor2": the index moves from the brackets to the end of the name.
        for (const auto& member : members)
            for (int light = 0; light < 4; ++light)
                entries.push_back({"_glesLightSource[" + std::to_string(light) + "]." + member[0],
                                   member[1] + std::to_string(light)});
        entries.push_back({"_glesLightModel.ambient", "glstate_lightmodel_ambient"});
        return entries;
    }();
    return table;
}

// Returns either a string of the static table or the argument itself. In the second case the
// result lives only as long as the caller's buffer, so it must be used before that buffer takes
// the next name.
const char* TranslateUniformName(const char* name)
{
    for (const BuiltinTranslation& entry : BuiltinTranslations())
        if (entry.uniform == name)
            return entry.builtin.c_str();
    return name;
}

// Mirrors the program GL has in use. Zero can not mean "unknown", because zero is a real binding
// (no program).
GLuint g_CurrentProgram = 0xFFFFFFFFu;  // unknown until the first bind

const char* ShaderName(const CreateGpuProgramOutput& output)
{
    return output.name != nullptr ? output.name : "<unknown>";
}

// Folds each byte in by xor and then multiply, so the order of the bytes counts. Taking the
// running hash as an argument lets one call carry on from another, which is how both shader texts
// end up in one key.
UInt64 HashText(UInt64 hash, const std::string& text)
{
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

// A linked program's binary is tens of kilobytes on the drivers seen; a file past this is no binary of ours.
constexpr size_t kMaxProgramBinaryBytes = 16 * 1024 * 1024;

// The cached binary at path into data. The file is outside input: only a regular file up to the cap is read
// (a named pipe would block start-up for good, a link to /dev/zero grow without end, a huge file cost its
// size in memory), opened without blocking and checked on what was opened. False for a missing or refused
// file; a refused one is said once, and the fresh binary written after compiling takes its place.
bool ReadCachedBinary(const std::string& path, std::vector<UInt8>& data)
{
    data.clear();
    // Opening for reading with O_NONBLOCK returns at once on a pipe that has no writer, so the
    // type check below gets its chance to run.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat info;
    const char* refusal = nullptr;
    if (::fstat(fd, &info) != 0)
        refusal = "can not be examined";
    else if (!S_ISREG(info.st_mode))
        refusal = "is not a regular file";
    else if (info.st_size < 0 || UInt64(info.st_size) > kMaxProgramBinaryBytes)
        refusal = "is larger than a program binary can be";
    if (refusal == nullptr) {
        // The size can change under us: read at most one byte past the cap to tell.
        data.resize(size_t(info.st_size) + 1);
        // The buffer is one byte longer than the reported size, so an unchanged file ends with a
        // read of 0: for 100 bytes the buffer is 101, the first read may give 100 and the next
        // gives 0. At the cap the extra byte shows that the file has grown past it.
        size_t got = 0;
        while (got < data.size()) {
            const ssize_t n = ::read(fd, data.data() + got, data.size() - got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            got += size_t(n);
        }
        // Cuts the buffer to what arrived, so that data.size() is the true length the caller
        // subtracts the format word from.
        data.resize(got);
        if (got > kMaxProgramBinaryBytes)
            refusal = "is larger than a program binary can be";
    }
    ::close(fd);
    if (refusal == nullptr)
        return true;
    data.clear();
    ConsolePrintf("Warning: the shader binary cache file '%s' %s; the program is compiled and the file replaced.\n",
                  path.c_str(), refusal);
    return false;
}

// Written beside the path and renamed over it, so that a reader never sees half a binary and whatever was at
// the path (a refused file, a pipe) is replaced rather than written through.
void WriteCachedBinary(const std::string& path, const std::vector<UInt8>& data)
{
    // The process number keeps two running copies from writing to the same temporary file. Staying
    // in the same folder keeps the rename on one file system, where it swaps the file in a single
    // step.
    const std::string temporary = path + ".tmp" + std::to_string(::getpid());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    // A file that can not be created just means no cache entry; the program in memory is already
    // linked and unaffected.
    if (fd < 0)
        return;
    size_t written = 0;
    while (written < data.size()) {
        const ssize_t n = ::write(fd, data.data() + written, data.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        // An error or a write of no bytes ends the loop, and the length comparison below then
        // marks the file as incomplete.
        if (n <= 0)
            break;
        written += size_t(n);
    }
    // close() stands first in the condition so that it runs even after a short write; its own
    // failure counts as well, since some write errors are reported only there.
    const bool complete = ::close(fd) == 0 && written == data.size();
    if (!complete || std::rename(temporary.c_str(), path.c_str()) != 0)
        ::unlink(temporary.c_str());
}

GLint ProgramInt(GLuint program, GLenum what)
{
    // Starts at 0 because GL leaves the value alone when the query fails. A failed query then
    // reads as "not linked" or "none", which the callers handle.
    GLint value = 0;
    g_GL.glGetProgramiv(program, what, &value);
    return value;
}

// The fragment text with the default float precision after its leading white space and "#" lines.
std::string WithFragmentPrecision(const std::string& text, bool highPrecision)
{
    // GLSL ES wants #version before anything else and #extension before other code, so the
    // precision line can not simply go first. For "#version 100\nvoid main()" the scan stops at
    // the "v" of "void" and the line is inserted there.
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            ++i;
        } else if (c == '#') {
            // Stops on the line end without consuming it; the white space branch takes it on the
            // next round.
            while (i < text.size() && text[i] != '\n')
                ++i;
        } else {
            break;
        }
    }
    return text.substr(0, i) + (highPrecision ? "precision highp float;\n" : "precision mediump float;\n") +
           text.substr(i);
}

// Counts plain substrings, not whole words, so "_glesTANGENT" counts as a "TANGENT".
size_t CountOccurrences(const std::string& text, const char* word)
{
    size_t count = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        ++count;
    return count;
}

}  // namespace

// ---- Program binding ----

void UseProgramGLES(UInt32 program)
{
    // Only binds made through here are known to g_CurrentProgram. After a glUseProgram made
    // elsewhere or a new context, ResetProgramBindingGLES must run first, or a needed bind could
    // be skipped.
    if (program == g_CurrentProgram)
        return;
    g_GL.glUseProgram(program);
    g_CurrentProgram = program;
}

// Goes back to the unknown value, so the next UseProgramGLES reaches GL whichever program it
// names.
void ResetProgramBindingGLES() { g_CurrentProgram = 0xFFFFFFFFu; }

// ---- Info logs and compiling ----

void PrintShaderInfoLogGLES(UInt32 object, SInt32 kind, const char* text)
{
    // Kind 0 reads the log of a program object, 1 that of a vertex shader and other values that of
    // a fragment shader. GL cuts a longer log to the buffer and ends it with a zero.
    char log[4096] = {};
    if (kind == 0)
        g_GL.glGetProgramInfoLog(object, sizeof(log), nullptr, log);
    else
        g_GL.glGetShaderInfoLog(object, sizeof(log), nullptr, log);
    // With an empty log nothing is printed, not even the source text.
    if (log[0] == '\0')
        return;
    if (text != nullptr) {
        ConsolePrintf("-------- failed compiling %s:\n", kind == 1 ? "vertex program" : "fragment shader");
        ConsolePrintLines(text, 1023);
    }
    ConsolePrintf("-------- GLSL error: %s\n\n", log);
}

// Leaves the shader object alive on failure too; its owner deletes it. Only the compile status
// decides the result, so a driver's warnings for a shader that compiled are not printed.
bool CompileShaderGLES(UInt32 shader, SInt32 kind, const std::string& text)
{
    const char* source = text.c_str();
    // A null length array tells GL that the string ends at its zero byte.
    g_GL.glShaderSource(shader, 1, &source, nullptr);
    g_GL.glCompileShader(shader);
    GLint status = 0;
    g_GL.glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (status != 0)
        return true;
    PrintShaderInfoLogGLES(shader, kind, source);
    return false;
}

// Must run before the link, because GL applies attribute locations only when a program is linked.
// It also records in channels which mesh channel feeds which slot, so it is needed for a program
// loaded from the cache as well. Attributes are found by searching the text for their names, not
// by parsing it.
bool BindAttributeLocationsGLES(UInt32 program, const std::string& vertexText, ShaderChannelAssignment& channels)
{
    const SInt32 maxAttributes = GetGraphicsCaps().gles.maxAttributes;
    for (SInt32 slot = 0; slot < 12; ++slot) {
        const GLESAttribute& row = kGLESAttributes[slot];
        if (vertexText.find(row.name) == std::string::npos)
            continue;
        // Reached only for names the text contains, so a device with few attributes fails just the
        // shaders that use too many. With 8 attributes, location 7 passes and location 8 is
        // refused.
        VEXIL_FAIL_IF_V(row.location >= maxAttributes, false,
                        "Shader uses too many vertex attributes for this platform");
        if (row.location < 0)
            continue;
        g_GL.glBindAttribLocation(program, GLuint(row.location), row.name);
        const ShaderChannel channel = ShaderChannelFromName(row.channelName);
        if (channel != kShaderChannelNone)
            channels.Bind(channel, slot);
    }
    // Tangents have no row of their own in the table. Two mentions are required, as a declaration
    // plus a use gives; a lone mention binds nothing.
    if (CountOccurrences(vertexText, "TANGENT") >= 2) {
        // Borrows the first of slots 6 to 10 that no texture coordinate took above, which is why
        // this follows the table loop. If slot 6 is taken and 7 is free, the tangent goes to slot
        // 7 and location 6, the same slot - 1 step the table has.
        for (SInt32 slot = 6; slot <= 10; ++slot) {
            if (channels.GetSourceForTarget(slot) != kShaderChannelNone)
                continue;
            channels.Bind(kShaderChannelTangent, slot);
            g_GL.glBindAttribLocation(program, GLuint(slot - 1), "_glesTANGENT");
            break;
        }
    }
    return true;
}

// The key depends only on the two texts, so an edited shader gets a new file name and old entries
// are never matched by mistake of age. The second hash takes the texts in the opposite order and
// from another start, so a clash needs both halves to agree.
std::string ProgramBinaryCachePath(const std::string& vertexText, const std::string& fragmentText)
{
    // Two independent 64-bit hashes of both texts (the stage boundary included).
    UInt64 a = HashText(14695981039346656037ull, vertexText);
    a = HashText(a ^ 0x5Au, fragmentText);
    UInt64 b = HashText(0x84222325CBF29CE4ull, fragmentText);
    b = HashText(b ^ 0xA5u, vertexText);
    b ^= UInt64(vertexText.size()) * 0x9E3779B97F4A7C15ull;
    // Two 64-bit values of 16 hex digits each, plus the closing zero.
    char key[33];
    std::snprintf(key, sizeof(key), "%016llx%016llx", static_cast<unsigned long long>(a),
                  static_cast<unsigned long long>(b));
    // No caches folder (no user root): no cache, rather than a folder at the top of the file system.
    const std::string caches = GetCachesDirectoryPath();
    return caches.empty() ? caches : caches + "/VexilShaderCache/" + key;
}

// ---- Uniform cache ----

void UniformCacheGLES::Create(const GpuProgramParameterSet& params)
{
    // Releases the arrays of an earlier call, so Create may be repeated for a new parameter set.
    Destroy();
    // Starting at -1 makes a set without fitting parameters come out as zero slots and no
    // allocation. The arrays are indexed by location, so locations 0, 3 and 7 need 8 slots, with
    // the gaps left unused.
    SInt32 largest = -1, largestMatrix = -1;
    for (const GpuProgramParameterSet::ValueParameter& param : params.GetValueParams()) {
        if (param.isMatrix == 0 && param.rowCount == 1 && param.arraySize == 1 && param.index > largest)
            largest = param.index;
        if (param.isMatrix != 0 && param.rowCount == 4 && param.colCount == 4 && param.arraySize == 1 &&
            param.index > largestMatrix)
            largestMatrix = param.index;
    }
    slotCount = largest + 1;
    if (slotCount > 0) {
        slots = new UInt32[slotCount][4];
        // All bits set is a NaN pattern that ordinary values do not have, so the first value sent
        // to each location differs from the slot and reaches GL.
        std::memset(slots, 0xFF, sizeof(UInt32[4]) * size_t(slotCount));
    }
    matrixSlotCount = largestMatrix + 1;
    if (matrixSlotCount > 0) {
        matrixSlots = new UInt32[matrixSlotCount][16];
        std::memset(matrixSlots, 0xFF, sizeof(UInt32[16]) * size_t(matrixSlotCount));
    }
}

// Clears the pointers and counts as well, so a second call does nothing, and a later Set call goes
// straight to GL instead of into freed memory. The shader objects kept in the same struct are left
// to the program's destructor.
void UniformCacheGLES::Destroy()
{
    delete[] slots;
    slots = nullptr;
    slotCount = 0;
    delete[] matrixSlots;
    matrixSlots = nullptr;
    matrixSlotCount = 0;
}

// Skips the GL call when the 16 floats match the last ones bit for bit. This works because GL
// keeps uniform values per program object, so they outlast switches to other programs. The owning
// program must be in use when this is called. A location outside the array, -1 included, bypasses
// the cache; GL ignores uploads to -1.
void UniformCacheGLES::SetMatrix4(SInt32 location, const float* value)
{
    if (location >= 0 && location < matrixSlotCount) {
        if (std::memcmp(matrixSlots[location], value, sizeof(matrixSlots[location])) == 0)
            return;
        std::memcpy(matrixSlots[location], value, sizeof(matrixSlots[location]));
    }
    g_GL.glUniformMatrix4fv(location, 1, GL_FALSE, value);
}

// The slot holds the floats as given, before any conversion, and only the first count of them are
// compared and stored. Type 0 uploads floats; the other types, integer and boolean, go through the
// integer calls.
void UniformCacheGLES::SetVector(SInt32 location, SInt32 type, SInt32 count, const float* value)
{
    if (location >= 0 && location < slotCount) {
        if (std::memcmp(slots[location], value, size_t(count) * 4) == 0)
            return;
        std::memcpy(slots[location], value, size_t(count) * 4);
    }
    if (type == 0) {
        switch (count) {
        case 1:
            g_GL.glUniform1fv(location, 1, value);
            break;
        case 2:
            g_GL.glUniform2fv(location, 1, value);
            break;
        case 3:
            g_GL.glUniform3fv(location, 1, value);
            break;
        default:
            g_GL.glUniform4fv(location, 1, value);
            break;
        }
        return;
    }
    // Rounds toward zero: 2.9 becomes 2 and -2.9 becomes -2.
    GLint ints[4];
    for (SInt32 i = 0; i < count; ++i)
        ints[i] = GLint(std::trunc(value[i]));
    switch (count) {
    case 1:
        g_GL.glUniform1iv(location, 1, ints);
        break;
    case 2:
        g_GL.glUniform2iv(location, 1, ints);
        break;
    case 3:
        g_GL.glUniform3iv(location, 1, ints);
        break;
    default:
        g_GL.glUniform4iv(location, 1, ints);
        break;
    }
}

// ---- Parameters from the linked program ----

void FillParamsFromActiveUniforms(UInt32 program, GpuProgramParameterSet& params, ReferencedPropertyNames* names,
                                  bool bindSamplers)
{
    // For samplers the program must be in use, since glUniform1i writes to the current program.
    // The name buffer is reused for every block and uniform, so a name has to be consumed before
    // the next query.
    const GraphicsCapsGLES& gles = GetGraphicsCaps().gles;
    char name[1024];
    if (gles.hasUniformBuffers) {
        const GLint blocks = ProgramInt(program, GL_ACTIVE_UNIFORM_BLOCKS);
        for (GLint i = 0; i < blocks; ++i) {
            GLsizei length = 0;
            g_GL.glGetActiveUniformBlockName(program, GLuint(i), sizeof(name), &length, name);
            GLint size = 0;
            g_GL.glGetActiveUniformBlockiv(program, GLuint(i), GL_UNIFORM_BLOCK_DATA_SIZE, &size);
            params.AddConstantBuffer(name, size, i);
            // Block i is tied to binding point i, the same number that AddConstantBuffer receives.
            // Flush later binds the buffer to that point.
            g_GL.glUniformBlockBinding(program, GLuint(i), GLuint(i));
        }
    }
    const GLint uniforms = ProgramInt(program, GL_ACTIVE_UNIFORMS);
    for (GLint u = 0; u < uniforms; ++u) {
        GLsizei length = 0;
        GLint arraySize = 0;
        GLenum type = 0;
        g_GL.glGetActiveUniform(program, GLuint(u), sizeof(name), &length, &arraySize, &type, name);
        // The two fog uniforms are left out of the parameter set, so no apply uploads them and
        // they take no space in the value block.
        if (std::strcmp(name, "_vexil_FogParams") == 0 || std::strcmp(name, "_vexil_FogColor") == 0)
            continue;
        // Names starting with "gl_" belong to GLSL itself and have no location to upload to.
        if (std::strncmp(name, "gl_", 3) == 0)
            continue;
        const char* translated = TranslateUniformName(name);

        GLint location = g_GL.glGetUniformLocation(program, name);
        SInt32 constantBuffer = -1;
        GLint arrayStride = 0;
        // A member of a uniform block has no location. Its byte offset within the block stands in
        // for it, and constantBuffer tells the two meanings apart from here on.
        if (location == -1 && gles.hasUniformBuffers) {
            const GLuint index = GLuint(u);
            GLint offset = 0, block = -1;
            g_GL.glGetActiveUniformsiv(program, 1, &index, GL_UNIFORM_OFFSET, &offset);
            g_GL.glGetActiveUniformsiv(program, 1, &index, GL_UNIFORM_BLOCK_INDEX, &block);
            g_GL.glGetActiveUniformsiv(program, 1, &index, GL_UNIFORM_ARRAY_STRIDE, &arrayStride);
            location = offset;
            constantBuffer = block;
        }

        bool endsInIndexZero = false;
        const bool isArray = IsArrayParameterName(name, SInt32(length), arraySize, &endsInIndexZero);
        // Only the first 99 elements are registered; the rest of the array gets no parameters.
        if (isArray && arraySize > 99) {
            VEXIL_ERROR("GLSL: array sizes larger than 99 not supported");
            arraySize = 99;
        }
        std::string base = name;
        if (endsInIndexZero)
            base.erase(base.size() - 3);  // lights[0] -> lights, the element number follows

        // vectorType is 0 for float, 1 for int and 2 for bool; SetVector and ApplyGpuProgramGLES
        // tell only 0 from the rest. If both vectorType stays -1 and matrixSize stays 0, the
        // uniform is not a plain value and may be a sampler.
        SInt32 vectorType = -1, columns = 0, matrixSize = 0;
        switch (type) {
        case GL_FLOAT:
            vectorType = 0;
            columns = 1;
            break;
        case GL_FLOAT_VEC2:
            vectorType = 0;
            columns = 2;
            break;
        case GL_FLOAT_VEC3:
            vectorType = 0;
            columns = 3;
            break;
        case GL_FLOAT_VEC4:
            vectorType = 0;
            columns = 4;
            break;
        case GL_INT:
            vectorType = 1;
            columns = 1;
            break;
        case GL_INT_VEC2:
            vectorType = 1;
            columns = 2;
            break;
        case GL_INT_VEC3:
            vectorType = 1;
            columns = 3;
            break;
        case GL_INT_VEC4:
            vectorType = 1;
            columns = 4;
            break;
        case GL_BOOL:
            vectorType = 2;
            columns = 1;
            break;
        case GL_BOOL_VEC2:
            vectorType = 2;
            columns = 2;
            break;
        case GL_BOOL_VEC3:
            vectorType = 2;
            columns = 3;
            break;
        case GL_BOOL_VEC4:
            vectorType = 2;
            columns = 4;
            break;
        case GL_FLOAT_MAT3:
            matrixSize = 3;
            break;
        case GL_FLOAT_MAT4:
            matrixSize = 4;
            break;
        default:
            break;
        }
        // Registers one value under a given location and name, so that array elements and single
        // values take the same path.
        const auto add = [&](SInt32 at, const char* asName) {
            if (vectorType >= 0)
                params.AddVectorParam(at, vectorType, columns, asName, constantBuffer, names);
            else
                params.AddMatrixParam(at, 0, asName, matrixSize, matrixSize, constantBuffer, names);
        };
        if (vectorType >= 0 || matrixSize > 0) {
            // Each element becomes a parameter of its own: "lights[0]" with three elements gives
            // lights0, lights1 and lights2.
            if (isArray && arraySize >= 2) {
                for (GLint i = 0; i < arraySize; ++i) {
                    const std::string element = base + std::to_string(i);
                    GLint at;
                    if (constantBuffer >= 0) {
                        // Elements in a block lie a fixed stride apart: at offset 64 with stride
                        // 16, element 2 sits at 64 + 2 * 16 = 96.
                        at = location + i * arrayStride;
                    } else {
                        const std::string query = base + "[" + std::to_string(i) + "]";
                        // Outside a block the location of each element is asked for by name rather
                        // than counted up from the first.
                        at = g_GL.glGetUniformLocation(program, query.c_str());
                    }
                    add(at, element.c_str());
                }
            } else {
                // An array of one still drops its brackets, so "x[0]" is registered as "x0". Other
                // names go through the built-in translation.
                add(location, endsInIndexZero ? (base + "0").c_str() : translated);
            }
            continue;
        }
        if (!bindSamplers)
            continue;
        SInt32 dimension = 0;
        switch (type) {
        case GL_SAMPLER_2D:
        case GL_SAMPLER_2D_SHADOW:
            dimension = kTexDim2D;
            break;
        case GL_SAMPLER_3D:
            dimension = kTexDim3D;
            break;
        case GL_SAMPLER_CUBE:
        case GL_SAMPLER_CUBE_SHADOW:
            dimension = kTexDimCUBE;
            break;
        default:
            break;
        }
        // Types that are neither a listed value nor a listed sampler are left without a parameter.
        if (dimension == 0)
            continue;
        // Units are handed out densely in the order the samplers are met: the first gets 0, the
        // next 1. The sampler uniform is set once here, and later applies only change the texture
        // bound to that unit.
        const SInt32 unit = SInt32(params.GetTextureParams().size());
        g_GL.glUniform1i(location, unit);
        params.AddTextureParam(unit, -1, name, dimension, names);
    }
}

// ---- Uploading ----

void UploadUniforms(UniformCacheGLES& cache, const GpuProgramParameterSet& params,
                    const BuiltinShaderParamValues& builtins, const UInt8** cursor)
{
    // With a cursor the values come from the packed block, in parameter order; without one, only
    // built-in parameters are uploaded and the others keep what GL holds. The top two bits of
    // nameIndex tell the kind and the low 30 the index, so 0x80000005 is built-in matrix 5 and
    // 0x40000005 built-in vector 5.
    for (const GpuProgramParameterSet::ValueParameter& param : params.GetValueParams()) {
        const SInt32 builtinIndex = SInt32(UInt32(param.nameIndex) & 0x3FFFFFFFu);
        if (param.isMatrix != 0 || param.arraySize != 1) {
            const float* matrix;
            if (cursor != nullptr) {
                SInt32 words;
                // A matrix record is a word count followed by that many floats, so 16 words take 4
                // + 64 = 68 bytes. The cursor moves by the stored count, not by the shader's
                // matrix size, or every later value would be read from the wrong place.
                std::memcpy(&words, *cursor, 4);
                matrix = reinterpret_cast<const float*>(*cursor + 4);
                *cursor += 4 + size_t(words) * 4;
            } else {
                if ((UInt32(param.nameIndex) & 0xC0000000u) != 0x80000000u || param.nameIndex == -1)
                    continue;  // not a built-in matrix: nothing to read
                matrix = builtins.GetMatrixParam(builtinIndex).m_Data;
            }
            if (param.rowCount == 3 && param.colCount == 3) {
                // The source is laid out as a 4x4 matrix by columns, so elements 3, 7 and 11 are
                // passed over. The 3x3 upload does not use the cache, whose matrix slots are made
                // for 4x4 values only.
                const float m3[9] = {matrix[0], matrix[1], matrix[2], matrix[4], matrix[5],
                                     matrix[6], matrix[8], matrix[9], matrix[10]};
                g_GL.glUniformMatrix3fv(param.index, 1, GL_FALSE, m3);
            } else if (param.isMatrix != 0 && param.arraySize == 1) {
                cache.SetMatrix4(param.index, matrix);
            } else {
                g_GL.glUniformMatrix4fv(param.index, 1, GL_FALSE, matrix);
            }
            continue;
        }
        const float* value;
        if (cursor != nullptr) {
            // A vector record is 16 bytes whatever the shader uses: a vec2 reads 8 of them and the
            // cursor still moves 16.
            value = reinterpret_cast<const float*>(*cursor);
            *cursor += 16;
        } else {
            if ((UInt32(param.nameIndex) & 0xC0000000u) != 0x40000000u)
                continue;  // not a built-in vector
            value = builtins.GetVectorParam(builtinIndex).GetPtr();
        }
        cache.SetVector(param.index, param.type, param.colCount, value);
    }
}

void UploadInstanceMatricesGLES(const GpuProgramParameterSet& params, const Matrix4x4f* matrices)
{
    // Matrices that live in uniform blocks are only written to the shadow copy in the loop. One
    // flush at the end uploads them together, and is skipped when all went out as plain uniforms.
    bool flush = false;
    for (SInt32 which = 0; which < kBuiltinInstanceMatrixCount; ++which) {
        // A negative index means the shader does not use this matrix. The matrices array is
        // indexed by the same number, so it must hold kBuiltinInstanceMatrixCount entries.
        const BuiltinInstanceMatrixParam& param = params.GetBuiltinMatrixParam(which);
        if (param.index < 0)
            continue;
        const float* m = matrices[which].m_Data;
        if (param.buffer != 0) {
            // A member of a uniform block: the owner is the block's position in the list, plus one.
            const std::vector<GpuProgramParameterSet::ConstantBuffer>& buffers = params.GetConstantBuffers();
            // The owner is one-based, so 1 means buffers[0] and a value equal to the size is still
            // valid.
            if (size_t(param.buffer) > buffers.size())
                continue;
            const GpuProgramParameterSet::ConstantBuffer& buffer = buffers[size_t(param.buffer) - 1];
            const SInt32 record = ConstantBuffersGLES::SetBindingSlot(buffer.nameIndex, buffer.bindIndex, buffer.size);
            if (param.rows == 3 && param.columns == 3) {
                // Columns start 16 bytes apart in the block but carry 12 bytes each, so column 1
                // goes to index + 16. The 4 bytes between are not touched.
                for (int column = 0; column < 3; ++column)
                    ConstantBuffersGLES::Write(record, param.index + column * 16, m + column * 4, 12);
            } else {
                ConstantBuffersGLES::Write(record, param.index, m, 64);
            }
            flush = true;
            continue;
        }
        // These plain uniforms go to whichever program is in use, so the program that params
        // describes must be bound before the call.
        if (param.rows == 3 && param.columns == 3) {
            const float m3[9] = {m[0], m[1], m[2], m[4], m[5], m[6], m[8], m[9], m[10]};
            g_GL.glUniformMatrix3fv(param.index, 1, GL_FALSE, m3);
        } else {
            g_GL.glUniformMatrix4fv(param.index, 1, GL_FALSE, m);
        }
    }
    if (flush)
        ConstantBuffersGLES::Flush();
}

// Binds the program and plays the value block back against params, which must be the set the block
// was packed from: nothing in the block says which parameter a record belongs to. A program
// without a GL object is skipped before any value is read.
void ApplyGpuProgramGLES(GlslGpuProgramGLES& program, const GpuProgramParameterSet& params, const UInt8* values)
{
    if (program.GetGLProgram() == 0)
        return;
    UseProgramGLES(program.GetGLProgram());
    GfxDevice& device = GetGfxDevice();
    const UInt8* cursor = values;
    // The cursor passed here is never a null pointer, so built-in parameters too are read from the
    // block and not from the device's current values.
    UploadUniforms(program.GetUniformCache(), params, device.GetBuiltinParamValues(), &cursor);

    // The constant buffers' members follow the globals, in the same record form.
    const std::vector<GpuProgramParameterSet::ConstantBuffer>& buffers = params.GetConstantBuffers();
    if (!buffers.empty()) {
        // Unassigns the buffers of the previous program first; otherwise the flush would bind them
        // as well, and one could land on a point this program uses.
        ConstantBuffersGLES::ResetBindingSlots();
        for (const GpuProgramParameterSet::ConstantBuffer& buffer : buffers) {
            const SInt32 record = ConstantBuffersGLES::SetBindingSlot(buffer.nameIndex, buffer.bindIndex, buffer.size);
            for (const GpuProgramParameterSet::ValueParameter& param : buffer.values) {
                if (param.isMatrix != 0 || param.arraySize != 1) {
                    SInt32 words;
                    std::memcpy(&words, cursor, 4);
                    const float* matrix = reinterpret_cast<const float*>(cursor + 4);
                    cursor += 4 + size_t(words) * 4;
                    if (param.rowCount == 3 && param.colCount == 3) {
                        // std140: three columns padded to four floats.
                        for (int column = 0; column < 3; ++column)
                            ConstantBuffersGLES::Write(record, param.index + column * 16, matrix + column * 4, 12);
                    } else {
                        ConstantBuffersGLES::Write(record, param.index, matrix, 64);
                    }
                } else {
                    if (param.type == 0) {
                        // Floats are copied straight from the record; only the used components are
                        // written, so a neighbour packed behind a vec3 in the block stays intact.
                        ConstantBuffersGLES::Write(record, param.index, cursor, param.colCount * 4);
                    } else {
                        const float* floats = reinterpret_cast<const float*>(cursor);
                        SInt32 ints[4];
                        for (int i = 0; i < param.colCount; ++i)
                            ints[i] = SInt32(std::trunc(floats[i]));
                        // Integer and boolean members are stored as 32-bit integers, after the
                        // same rounding toward zero that SetVector applies.
                        ConstantBuffersGLES::Write(record, param.index, ints, param.colCount * 4);
                    }
                    cursor += 16;
                }
            }
        }
        // Comes after all members are written, so a changed buffer is uploaded once however many
        // of its values differ.
        ConstantBuffersGLES::Flush();
    }

    // Each texture as the parameter set prepared it: ID, mip bias, then the dimension in the low bits of the flags.
    for (const GpuProgramParameterSet::TextureParameter& texture : params.GetTextureParams()) {
        GfxTextureBinding binding;
        // Copied out rather than read in place, so the record need not be aligned for the struct.
        std::memcpy(&binding, cursor, sizeof(binding));
        cursor += sizeof(binding);
        device.SetTexture(kShaderFragment, texture.index, texture.index, binding.textureID,
                          TextureDimension(UInt32(binding.dimension) & 0xFu), binding.mipBias);
    }
}

// ---- The program ----

GlslGpuProgramGLES::GlslGpuProgramGLES(const char* source, CreateGpuProgramOutput& output)
{
    m_ImplementationTag = kKindCode;
    // Empty source leaves the program name at its initial value, and no channel assignment or
    // parameter set is created in the output.
    if (source == nullptr || source[0] == '\0')
        return;
    // Set up front and cleared only on the last line, so that each early return below leaves the
    // program marked as unsupported.
    m_NotSupported = true;

    m_Program = g_GL.glCreateProgram();
    std::string rest;
    // The text is split in two passes: what the first leaves over is searched for the fragment
    // section, and what the second leaves over is put in front of both stages.
    const std::string vertexBody = ExtractIfdefSections("VERTEX", source, &rest);
    std::string common;
    const std::string fragmentBody = ExtractIfdefSections("FRAGMENT", rest.c_str(), &common);
    const std::string vertexText = common + vertexBody;
    const std::string fragmentText = common + fragmentBody;
    // A plain text search, so the word in a comment counts too. The flag says that the shader may
    // discard, not that it does.
    m_MayDiscard = fragmentText.find("discard") != std::string::npos;

    ShaderChannelAssignment& channels = output.CreateChannelAssignment();
    if (!CompileAndLink(vertexText, fragmentText, channels)) {
        PrintShaderInfoLogGLES(m_Program, 0, nullptr);
        ConsolePrintf("Note: Creation of internal variant of shader '%s' failed.\n", ShaderName(output));
        return;
    }

    GpuProgramParameterSet& params = output.CreateParameterSet();
    // The program has to be current before the parameters are filled, because the sampler units
    // are written at that point.
    UseProgramGLES(m_Program);
    FillParamsFromActiveUniforms(m_Program, params, nullptr, true);
    // Makes the records for the blocks ahead of the first apply. A block of the same name and size
    // in another program shares the record.
    for (const GpuProgramParameterSet::ConstantBuffer& buffer : params.GetConstantBuffers())
        GetGfxDevice().CreateConstantBuffer(buffer.nameIndex, buffer.size);
    params.MakeReady();
    m_Uniforms.Create(params);

    // The program stays linked and its parameters stay filled; only the unsupported mark remains.
    if (SInt32(params.GetTextureParams().size()) > GetGraphicsCaps().maxShaderTextureUnits) {
        ConsolePrintf("Warning: Shader '%s' exceeds the number of texture image units, marking as unsupported.\n",
                      ShaderName(output));
        return;
    }
    m_NotSupported = false;
}

bool GlslGpuProgramGLES::CompileAndLink(const std::string& vertexText, const std::string& fragmentText,
                                        ShaderChannelAssignment& channels)
{
    // Tries the cached binary first and compiles when there is none or the driver does not accept
    // it. A program that loads from the cache never gets shader objects, and one that was compiled
    // is stored for the next run. Failure leaves the objects for the destructor to release.
    const GraphicsCaps& caps = GetGraphicsCaps();
    // An empty path means no caching, and it switches off both the lookup here and the store after
    // the link.
    std::string cachePath;
    if (caps.gles.hasProgramBinaryCache)
        cachePath = ProgramBinaryCachePath(vertexText, fragmentText);
    if (!cachePath.empty()) {
        std::vector<UInt8> data;
        // The format word comes first: shorter files are not binaries.
        if (ReadCachedBinary(cachePath, data) && data.size() > 4 &&
            BindAttributeLocationsGLES(m_Program, vertexText, channels)) {
            GLenum format;
            std::memcpy(&format, data.data(), 4);
            g_GL.glProgramBinary(m_Program, format, data.data() + 4, GLsizei(data.size() - 4));
            // The driver may turn down a binary, for example after a driver update. That shows
            // only as a failed link status, and the code then goes on to compile.
            if (ProgramInt(m_Program, GL_LINK_STATUS) != 0) {
                m_FromBinaryCache = true;
                return true;
            }
        }
        // The failed attempt may already have bound channels; the compile path fills them again
        // from an empty assignment.
        channels = ShaderChannelAssignment();
    }

    // Checked before any shader is created, so a device without vertex texture units gives a clear
    // message instead of a driver's compile error.
    VEXIL_FAIL_IF_V(caps.gles.maxVertexTextureUnits == 0 && (vertexText.find("texture2D") != std::string::npos ||
                                                             vertexText.find("tex2D") != std::string::npos),
                    false, "GLES20: vprog textures are used, but not supported.\n");
    // Stored in the member before compiling, so the destructor finds it even if the compile fails.
    m_Uniforms.vertexShader = g_GL.glCreateShader(GL_VERTEX_SHADER);
    BindAttributeLocationsGLES(m_Program, vertexText, channels);
    if (!CompileShaderGLES(m_Uniforms.vertexShader, 1, vertexText))
        return false;
    m_Uniforms.fragmentShader = g_GL.glCreateShader(GL_FRAGMENT_SHADER);
    // Only the compiled text gets the precision line. The cache key is made from the text without
    // it.
    if (!CompileShaderGLES(m_Uniforms.fragmentShader, 2,
                           WithFragmentPrecision(fragmentText, caps.gles.fragmentHighPrecision)))
        return false;
    g_GL.glAttachShader(m_Program, m_Uniforms.vertexShader);
    g_GL.glAttachShader(m_Program, m_Uniforms.fragmentShader);
    g_GL.glLinkProgram(m_Program);
    if (ProgramInt(m_Program, GL_LINK_STATUS) == 0)
        return false;

    if (!cachePath.empty()) {
        const GLint length = ProgramInt(m_Program, GL_PROGRAM_BINARY_LENGTH_OES);
        if (length > 0) {
            // The file is the 4-byte format followed by the binary, the layout the cache lookup
            // above takes apart. A binary of 1000 bytes gives a file of 1004.
            std::vector<UInt8> data(size_t(length) + 4);
            GLenum format = 0;
            GLsizei written = 0;
            g_GL.glGetProgramBinary(m_Program, length, &written, &format, data.data() + 4);
            std::memcpy(data.data(), &format, 4);
            // The driver may write less than the length it announced, and the unused tail must not
            // reach the file.
            data.resize(size_t(written) + 4);
            WriteCachedBinary(cachePath, data);
        }
    }
    return true;
}

// Needs the GL context that the objects were made in to be current. Each name is checked for zero,
// because construction can end at several points and a cached program has no shaders.
GlslGpuProgramGLES::~GlslGpuProgramGLES()
{
    if (m_Uniforms.vertexShader != 0)
        g_GL.glDeleteShader(m_Uniforms.vertexShader);
    if (m_Uniforms.fragmentShader != 0)
        g_GL.glDeleteShader(m_Uniforms.fragmentShader);
    if (m_Program != 0) {
        // GL keeps a deleted program alive while it is in use, so it is unbound first. This also
        // clears g_CurrentProgram: GL may give the same name to a new program, and its first bind
        // would otherwise be skipped.
        if (g_CurrentProgram == m_Program)
            UseProgramGLES(0);
        g_GL.glDeleteProgram(m_Program);
    }
    m_Uniforms.Destroy();
}

// ---- Vertex attributes ----

void SetVertexAttributesGLES(const ShaderChannelAssignment& channels, const ChannelInfoArray& layout,
                             const VertexStreamSource* streams, SInt32 streamCount, SInt32 defaultVertexCount)
{
    // Works in two steps: the slots are gathered into one entry per GL attribute, and then GL is
    // updated from the result. Unfed attributes can thus be disabled before the others are set.
    const GraphicsCapsGLES& gles = GetGraphicsCaps().gles;
    struct Pointer {
        GLuint buffer;
        GLint size;
        GLenum type;
        GLboolean normalized;
        GLsizei stride;
        UInt32 offset;
    };
    // Left uninitialised on purpose of the mask: an entry may be read only if its bit in fed is
    // set.
    Pointer pointers[32];
    UInt32 fed = 0;
    for (SInt32 slot = 0; slot < kVertexAttributeCount; ++slot) {
        if ((channels.targetMap & (1u << slot)) == 0)
            continue;
        const SInt32 channel = channels.channels[slot];
        if (channel < 0 || channel >= kMaxVertexChannels)
            continue;
        const ChannelInfo& info = layout[channel];
        if (info.dimension == 0)
            continue;
        // Tightly typed defaults are floats, not normalized, with the channel's own component
        // count; the format and the slot adjust them below.
        Pointer pointer{0, info.dimension, GL_FLOAT, GL_FALSE, 0, info.offset};
        switch (info.format) {
        case kChannelFormatFloat:
            break;
        case kChannelFormatFloat16:
            pointer.type = gles.halfFloatVertexType;
            break;
        case kChannelFormatColor:
            pointer.type = GL_UNSIGNED_BYTE;
            // A colour is four bytes whatever dimension the channel states.
            pointer.size = 4;
            break;
        case kChannelFormatByte:
            pointer.type = GL_BYTE;
            break;
        case kChannelFormatUInt32:
            pointer.type = GL_UNSIGNED_INT;
            break;
        default:
            VEXIL_ERROR("Unknown channel format!");
            break;
        }
        if (info.stream > streamCount)
            continue;
        // The stream number just past the caller's streams stands for the device's default vertex
        // buffer. With two streams, 0 and 1 are the caller's, 2 is the default and 3 is skipped.
        // Normals and tangents take group 1, other channels group 0.
        if (info.stream == streamCount) {
            if (defaultVertexCount == 0)
                continue;
            const SInt32 group = channel == kShaderChannelNormal || channel == kShaderChannelTangent ? 1 : 0;
            const VertexStreamSource source = GetRealGfxDevice().GetDefaultVertexBuffer(group, defaultVertexCount);
            const auto* buffer = static_cast<const VertexBufferGLES*>(source.buffer);
            if (buffer == nullptr || buffer->storage.GetBuffer() == nullptr)
                continue;
            pointer.buffer = buffer->storage.GetBuffer()->GetName();
            pointer.stride = 8;
        } else {
            const auto* buffer = static_cast<const VertexBufferGLES*>(streams[info.stream].buffer);
            pointer.buffer = buffer != nullptr && buffer->storage.GetBuffer() != nullptr
                                 ? buffer->storage.GetBuffer()->GetName()
                                 : 0;
            pointer.stride = GLsizei(streams[info.stream].stride);
        }
        // Maps the slot back to the location that BindAttributeLocationsGLES gave it: 0 to 2 stay,
        // and 4 to 11 move down by one, so slot 5 feeds attribute 4. Slot 1 and those from 12 up
        // are normalized, which turns a byte of 255 into 1.0.
        SInt32 attribute = 0;
        if (slot == 0 || slot == 2) {
            attribute = slot;
        } else if (slot == 1) {
            attribute = 1;
            pointer.normalized = GL_TRUE;
        } else if (slot == 3) {
            ConsolePrintf("Warning: unspecified texcoord bound\n");
            continue;
        } else if (slot <= 11) {
            attribute = slot - 1;
        } else {
            attribute = slot - 12;
            pointer.normalized = GL_TRUE;
        }
        if (attribute >= gles.maxAttributes) {
            ConsolePrintf("Warning: Exceeds maximum vertex attributes.\n");
            continue;
        }
        // Slots run upwards, so if two map to one attribute the later one wins: slot 13 would
        // replace slot 1 at attribute 1.
        pointers[attribute] = pointer;
        fed |= 1u << attribute;
    }
    // Attribute 0 stays enabled; the rest are enabled exactly when fed, each change reaching GL once.
    for (SInt32 attribute = 1; attribute < gles.maxAttributes && attribute < 32; ++attribute)
        if ((fed & (1u << attribute)) == 0)
            g_GL.glDisableVertexAttribArray(GLuint(attribute));
    for (SInt32 attribute = 0; attribute < gles.maxAttributes && attribute < 32; ++attribute) {
        if ((fed & (1u << attribute)) == 0)
            continue;
        const Pointer& pointer = pointers[attribute];
        // The attribute pointer call records the buffer bound at that moment, so the bind has to
        // come first for each attribute.
        g_GL.glBindBuffer(GL_ARRAY_BUFFER, pointer.buffer);
        g_GL.glEnableVertexAttribArray(GLuint(attribute));
        // With a buffer bound, GL takes this pointer argument as a byte offset into it.
        const void* offset = reinterpret_cast<const void*>(uintptr_t(pointer.offset));
        // The integer call hands the values to the shader as integers. Where the function is not
        // available, the general call converts them to floats.
        if (pointer.type == GL_UNSIGNED_INT && g_GL.glVertexAttribIPointer != nullptr)
            g_GL.glVertexAttribIPointer(GLuint(attribute), pointer.size, pointer.type, pointer.stride, offset);
        else
            g_GL.glVertexAttribPointer(GLuint(attribute), pointer.size, pointer.type, pointer.normalized,
                                       pointer.stride, offset);
    }
}

// Never returns null: a program that failed to build is still an object, marked as unsupported,
// and the caller owns it.
GpuProgram* CreateGlslGpuProgramGLES(const char* glsl, CreateGpuProgramOutput& output)
{
    return new GlslGpuProgramGLES(glsl, output);
}

// ---- Uniform buffers ----

namespace ConstantBuffersGLES {
namespace {
// One uniform buffer and its copy in memory. The GL buffer is made at the first flush that needs
// it, so buffer is 0 until then; a slot of -1 keeps the record out of the flush.
struct Record {
    GLuint buffer = 0;
    std::vector<UInt8> contents;
    bool dirty = true;
    SInt32 slot = -1;
};
constexpr SInt32 kBindingPoints = 16;
// Records are referred to by their position, which stays valid when the vector grows. None is
// removed singly, since that would shift the numbers held in index.
struct Buffers {
    std::map<std::pair<SInt32, SInt32>, SInt32> index;  // (name, size): a packed key collides
    std::vector<Record> records;
    GLuint bindingPoints[kBindingPoints] = {};  // what GL holds at each indexed binding point
};
// Created on first use, so no other static object's start-up order matters.
Buffers& State()
{
    static Buffers buffers;
    return buffers;
}

// The new entry's number is the record count before the push, which is exactly where the record
// lands. Contents start as zeros, so members that are never written have a defined value.
SInt32 FindOrAdd(SInt32 nameID, SInt32 size)
{
    Buffers& state = State();
    auto [it, inserted] = state.index.try_emplace({nameID, size}, SInt32(state.records.size()));
    if (inserted) {
        Record record;
        record.contents.assign(size_t(size), 0);
        state.records.push_back(std::move(record));
    }
    return it->second;
}
}  // namespace

// Makes only the record in memory; no GL call happens here. A repeated call for the same name and
// size changes nothing.
void Create(SInt32 nameID, SInt32 size)
{
    if (size > 0)
        FindOrAdd(nameID, size);
}

// Returns the record number that Write takes. For a size of zero or less it is -1, which Write
// ignores, so callers need not check it.
SInt32 SetBindingSlot(SInt32 nameID, SInt32 slot, SInt32 size)
{
    if (size <= 0)
        return -1;
    const SInt32 record = FindOrAdd(nameID, size);
    State().records[size_t(record)].slot = slot;
    return record;
}

void ResetBindingSlots()
{
    for (Record& record : State().records)
        record.slot = -1;
}

// Changes only the copy in memory; Flush carries it to GL. Equal bytes do not mark the record
// dirty, so unchanged values cost no upload. A write that does not fit is dropped whole: with 64
// bytes of contents, 16 bytes at offset 48 fit and at offset 52 do not.
void Write(SInt32 record, SInt32 offset, const void* data, SInt32 length)
{
    std::vector<Record>& records = State().records;
    if (record < 0 || size_t(record) >= records.size() || offset < 0 || length < 0)
        return;
    Record& target = records[size_t(record)];
    if (size_t(offset) + size_t(length) > target.contents.size())
        return;
    if (std::memcmp(target.contents.data() + offset, data, size_t(length)) == 0)
        return;
    std::memcpy(target.contents.data() + offset, data, size_t(length));
    target.dirty = true;
}

// Brings GL up to date for the records that have a slot. A dirty record without a slot keeps its
// flag and is uploaded by a later flush, once it has one.
void Flush()
{
    Buffers& state = State();
    for (Record& record : state.records) {
        if (record.slot < 0)
            continue;
        if (record.buffer == 0) {
            g_GL.glGenBuffers(1, &record.buffer);
            g_GL.glBindBuffer(GL_UNIFORM_BUFFER, record.buffer);
            g_GL.glBufferData(GL_UNIFORM_BUFFER, GLsizeiptr(record.contents.size()), record.contents.data(),
                              GL_DYNAMIC_DRAW);
            record.dirty = false;
        } else if (record.dirty) {
            g_GL.glBindBuffer(GL_UNIFORM_BUFFER, record.buffer);
            g_GL.glBufferSubData(GL_UNIFORM_BUFFER, 0, GLsizeiptr(record.contents.size()), record.contents.data());
            record.dirty = false;
        }
        // Points at or above kBindingPoints are not tracked, so they are bound again on every
        // flush.
        if (record.slot < kBindingPoints && state.bindingPoints[record.slot] == record.buffer)
            continue;
        g_GL.glBindBufferBase(GL_UNIFORM_BUFFER, GLuint(record.slot), record.buffer);
        NoteBufferBinding(GL_UNIFORM_BUFFER, record.buffer);  // the generic binding point moves too
        if (record.slot < kBindingPoints)
            state.bindingPoints[record.slot] = record.buffer;
    }
}

// Zero is not the name of a real buffer, so after this each slot in use is bound anew at the next
// flush. Contents and GL buffers stay.
void InvalidateBindings() { std::memset(State().bindingPoints, 0, sizeof(State().bindingPoints)); }

// For buffers managed by others. Noting the buffer here makes the next Flush see that its own is
// no longer at this point and bind it again.
void BindBufferBase(SInt32 slot, UInt32 buffer)
{
    if (slot < 0)
        return;
    g_GL.glBindBufferBase(GL_UNIFORM_BUFFER, GLuint(slot), buffer);
    NoteBufferBinding(GL_UNIFORM_BUFFER, buffer);  // the generic binding point moves too
    if (slot < kBindingPoints)
        State().bindingPoints[slot] = buffer;
}

// Deletes the GL buffers before dropping the records, since their names are stored nowhere else.
// Needs a current context, unlike Forget.
void Clear()
{
    for (Record& record : State().records)
        if (record.buffer != 0)
            g_GL.glDeleteBuffers(1, &record.buffer);
    Forget();
}

// Drops the records without a GL call, which suits a context whose buffers are already gone.
// Record numbers obtained earlier are no longer valid.
void Forget()
{
    Buffers& state = State();
    state.records.clear();
    state.index.clear();
    InvalidateBindings();
}

// Gives the copy in memory, which may be ahead of GL until the next flush. The pointer is good
// until the records are cleared.
const UInt8* GetContents(SInt32 record)
{
    const std::vector<Record>& records = State().records;
    if (record < 0 || size_t(record) >= records.size())
        return nullptr;
    return records[size_t(record)].contents.data();
}

// Zero means either an unknown record or one that has not been flushed yet.
UInt32 GetBufferName(SInt32 record)
{
    const std::vector<Record>& records = State().records;
    return record >= 0 && size_t(record) < records.size() ? records[size_t(record)].buffer : 0;
}

// Counts records, including those that have no GL buffer yet.
size_t GetCount() { return State().records.size(); }
}  // namespace ConstantBuffersGLES

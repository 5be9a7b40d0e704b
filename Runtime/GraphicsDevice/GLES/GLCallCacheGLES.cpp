/*
 * Drops redundant buffer binds, vertex pointers and attribute enables before they reach GL.
 * InstallGLCallCache swaps entries of g_GL for wrappers and keeps the replaced ones in s_GL; a
 * wrapper compares its arguments with s_Cache, returns early on a match, and otherwise updates the
 * cache and forwards. Pointer records include the cached array-buffer binding, so binds and
 * pointers have to go through the same table. GL state changed by another route must be reported
 * with NoteBufferBinding or wiped with ResetGLCallCache, or a needed call may be dropped.
 */
#include "Runtime/GraphicsDevice/GLES/Internal/GLCallCacheGLES.h"

#include "Runtime/GraphicsDevice/GLES/Internal/GLFunctionTable.h"

#include <cstring>
#include <vector>

namespace {

struct AttributeRecord {
    const void* pointer = nullptr;
    SInt32 stride = 0;
    // The array buffer bound when the pointer was set: GL ties the attribute to that buffer, so
    // equal offsets into two buffers are different records.
    UInt32 arrayBuffer = 0;
    SInt32 size = 0;
    UInt32 type = 0;
    UInt8 normalized = 0;

    bool operator==(const AttributeRecord&) const = default;
};

enum { kGroupArray, kGroupElement, kGroupUniform, kGroupTransformFeedback, kGroupCopyWrite, kGroupCount };

struct GLCallCache {
    UInt32 bound[kGroupCount] = {};
    std::vector<AttributeRecord> records;
    std::vector<UInt8> enabled;
    // Set where a record is unknown (after a reset or a vertex-array bind): the next call always reaches GL.
    std::vector<UInt8> known;
    std::vector<UInt8> enableKnown;
    // Goes up when an attribute call is forwarded or a record is forgotten, so a caller can
    // compare it with a remembered value to notice a change. Starting at 1 keeps a remembered 0
    // from matching.
    UInt64 attributeGeneration = 1;
};
GLCallCache s_Cache;
GLCallCacheUnderlying s_GL;

int GroupOf(GLenum target)
{
    switch (target) {
    case GL_ELEMENT_ARRAY_BUFFER:
        return kGroupElement;
    case GL_UNIFORM_BUFFER:
        return kGroupUniform;
    case GL_TRANSFORM_FEEDBACK_BUFFER:
        return kGroupTransformFeedback;
    case GL_COPY_WRITE_BUFFER:
        return kGroupCopyWrite;
    default:
        return kGroupArray;
    }
}

void ForgetAttributes()
{
    ++s_Cache.attributeGeneration;
    std::fill(s_Cache.known.begin(), s_Cache.known.end(), UInt8(0));
    std::fill(s_Cache.enableKnown.begin(), s_Cache.enableKnown.end(), UInt8(0));
}

void GL_APIENTRY BindBuffer(GLenum target, GLuint name)
{
    UInt32& cached = s_Cache.bound[GroupOf(target)];
    // Zero in the cache means unbound or unknown alike, so a bind of 0 cannot be skipped.
    if (name != 0 && name == cached)
        return;
    cached = name;
    s_GL.glBindBuffer(target, name);
}

void GL_APIENTRY VertexAttribPointer(GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride,
                                     const void* pointer)
{
    // With 16 records, index 16 bypasses the cache and goes straight to GL.
    if (index < s_Cache.records.size()) {
        const AttributeRecord record{pointer, stride, s_Cache.bound[kGroupArray], size, type, normalized};
        if (s_Cache.known[index] && s_Cache.records[index] == record)
            return;
        s_Cache.records[index] = record;
        s_Cache.known[index] = 1;
    }
    ++s_Cache.attributeGeneration;
    s_GL.glVertexAttribPointer(index, size, type, normalized, stride, pointer);
}

// An integer pointer replaces whatever record the index had.
void GL_APIENTRY VertexAttribIPointer(GLuint index, GLint size, GLenum type, GLsizei stride, const void* pointer)
{
    if (index < s_Cache.known.size())
        s_Cache.known[index] = 0;
    ++s_Cache.attributeGeneration;
    s_GL.glVertexAttribIPointer(index, size, type, stride, pointer);
}

void GL_APIENTRY DeleteBuffers(GLsizei count, const GLuint* names)
{
    for (GLsizei i = 0; i < count; ++i) {
        const GLuint name = names[i];
        if (name == 0)
            continue;
        // With buffer 5 deleted and its name reused, the same pointer arguments would equal the
        // old record and be dropped, though GL needs them for the new buffer.
        for (size_t a = 0; a < s_Cache.records.size(); ++a)
            if (s_Cache.known[a] && s_Cache.records[a].arrayBuffer == name) {
                s_Cache.known[a] = 0;
                ++s_Cache.attributeGeneration;
            }
        // GL unbinds a deleted buffer, and the driver hands its name out again: a later bind of the reused
        // name must reach GL.
        for (UInt32& bound : s_Cache.bound)
            if (bound == name)
                bound = 0;
    }
    s_GL.glDeleteBuffers(count, names);
}

void GL_APIENTRY BindVertexArray(GLuint array)
{
    // The element buffer binding and the attributes belong to the vertex array, so what was cached
    // for the last one says nothing about the next.
    std::memset(s_Cache.bound, 0, sizeof(s_Cache.bound));
    ForgetAttributes();
    s_GL.glBindVertexArray(array);
}

void SetEnabled(GLuint index, UInt8 enable)
{
    if (index < s_Cache.enabled.size()) {
        if (s_Cache.enableKnown[index] && s_Cache.enabled[index] == enable)
            return;
        s_Cache.enabled[index] = enable;
        s_Cache.enableKnown[index] = 1;
    }
    ++s_Cache.attributeGeneration;
    if (enable)
        s_GL.glEnableVertexAttribArray(index);
    else
        s_GL.glDisableVertexAttribArray(index);
}

void GL_APIENTRY EnableAttribute(GLuint index) { SetEnabled(index, 1); }
void GL_APIENTRY DisableAttribute(GLuint index) { SetEnabled(index, 0); }

template <class Entry>
void Wrap(Entry& entry, Entry& underlying, Entry wrapper)
{
    // On a second install over the same table the entry is already the wrapper; saving it as the
    // underlying call would make the wrapper call itself without end.
    if (entry == wrapper)
        return;
    // A table without the entry (an earlier API level) leaves no underlying call from a table loaded before.
    underlying = entry;
    if (entry != nullptr)
        entry = wrapper;
}

}  // namespace

void InstallGLCallCache(SInt32 maxAttributes)
{
    // A zero or negative count leaves the attribute caches empty: those calls are then forwarded
    // unchecked, while buffer binds are still cached.
    const size_t count = maxAttributes > 0 ? size_t(maxAttributes) : 0;
    s_Cache.records.assign(count, AttributeRecord());
    s_Cache.enabled.assign(count, 0);
    s_Cache.known.assign(count, 0);
    s_Cache.enableKnown.assign(count, 0);
    std::memset(s_Cache.bound, 0, sizeof(s_Cache.bound));
    Wrap(g_GL.glBindBuffer, s_GL.glBindBuffer, &BindBuffer);
    Wrap(g_GL.glVertexAttribPointer, s_GL.glVertexAttribPointer, &VertexAttribPointer);
    Wrap(g_GL.glVertexAttribIPointer, s_GL.glVertexAttribIPointer, &VertexAttribIPointer);
    Wrap(g_GL.glDeleteBuffers, s_GL.glDeleteBuffers, &DeleteBuffers);
    Wrap(g_GL.glBindVertexArray, s_GL.glBindVertexArray, &BindVertexArray);
    Wrap(g_GL.glEnableVertexAttribArray, s_GL.glEnableVertexAttribArray, &EnableAttribute);
    Wrap(g_GL.glDisableVertexAttribArray, s_GL.glDisableVertexAttribArray, &DisableAttribute);
}

void ResetGLCallCache()
{
    std::memset(s_Cache.bound, 0, sizeof(s_Cache.bound));
    ForgetAttributes();
}

UInt64 GetAttributeGeneration() { return s_Cache.attributeGeneration; }

GLCallCacheUnderlying& GetGLCallCacheUnderlying() { return s_GL; }

UInt32 GetCachedBufferBinding(UInt32 target) { return s_Cache.bound[GroupOf(target)]; }
// Updates the cache without calling GL, for a binding that has already changed by other means.
void NoteBufferBinding(UInt32 target, UInt32 name) { s_Cache.bound[GroupOf(target)] = name; }

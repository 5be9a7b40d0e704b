#pragma once
// Caching wrappers over the buffer and vertex-attribute entries of the GL function table: a repeated bind of
// the same buffer, an identical attribute pointer or an unchanged attribute enable never reaches GL (the program
// binding has its own, UseProgramGLES). Installed by InitGLESCaps, on the context's thread.
#include "Runtime/Serialization/SerializationTypes.h"

#include "Runtime/GraphicsDevice/GLES/Internal/GLFunctionTable.h"

#include <cstddef>

// Keeps the current table entries as the ones the wrappers call and puts the wrappers in their place; records
// for the given number of attributes, all forgotten.
void InstallGLCallCache(SInt32 maxAttributes);
// Forgets every cached binding, attribute record and enable (GL may have changed behind the device's back).
void ResetGLCallCache();
// The cached binding of a buffer target (GL_ARRAY_BUFFER stands for every target without a group of its own).
UInt32 GetCachedBufferBinding(UInt32 target);
// Advances whenever an attribute pointer or enable reaching GL, or a reset, may have changed what the
// attributes read: a caller that set the attributes up can skip the same set-up while it stays put.
UInt64 GetAttributeGeneration();
// Records a binding GL made as a side effect (glBindBufferBase also binds the target's generic point).
void NoteBufferBinding(UInt32 target, UInt32 name);

// The entries the wrappers call (what was in the table when they were installed); tests put counters here to
// see which calls reach GL.
struct GLCallCacheUnderlying {
    decltype(GLFunctionTable::glBindBuffer) glBindBuffer = nullptr;
    decltype(GLFunctionTable::glVertexAttribPointer) glVertexAttribPointer = nullptr;
    decltype(GLFunctionTable::glVertexAttribIPointer) glVertexAttribIPointer = nullptr;
    decltype(GLFunctionTable::glDeleteBuffers) glDeleteBuffers = nullptr;
    decltype(GLFunctionTable::glBindVertexArray) glBindVertexArray = nullptr;
    decltype(GLFunctionTable::glEnableVertexAttribArray) glEnableVertexAttribArray = nullptr;
    decltype(GLFunctionTable::glDisableVertexAttribArray) glDisableVertexAttribArray = nullptr;
};
GLCallCacheUnderlying& GetGLCallCacheUnderlying();

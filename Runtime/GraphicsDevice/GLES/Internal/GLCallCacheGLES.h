#pragma once
// Caching wrappers over the buffer and vertex-attribute entries of the GL function table: a repeated bind of
// the same buffer, an identical attribute pointer or an unchanged attribute enable never reaches GL. The
// device's state shadow holds the program binding. Installed by InitGLESCaps, on the context's thread.
#include "Runtime/Serialization/SerializationTypes.h"

#include "Runtime/GraphicsDevice/GLES/Internal/GLFunctionTable.h"

#include <cstddef>

// Dirty bits the device keeps for anything a buffer or program binding invalidates.
enum : UInt32 {
    kGLESDirtyVertexInput = 1u << 0,
    kGLESDirtyProgram = 1u << 1,
    kGLESDirtyUniforms = 1u << 2,
    kGLESDirtyAll = kGLESDirtyVertexInput | kGLESDirtyProgram | kGLESDirtyUniforms,
};

// What the device remembers of GL between draws.
struct GLESStateShadow {
    static constexpr UInt32 kUnknownProgram = 0xFFFFFFFFu;
    UInt32 program = kUnknownProgram;
    UInt32 dirtyBits = kGLESDirtyAll;
};

// The state the wrappers mark dirty on a buffer bind (the installed device's, else none).
void SetGLCallCacheShadow(GLESStateShadow* shadow);

// Keeps the current table entries as the ones the wrappers call and puts the wrappers in their place; records
// for the given number of attributes, all forgotten.
void InstallGLCallCache(SInt32 maxAttributes);
// Forgets every cached binding, attribute record and enable (GL may have changed behind the device's back).
void ResetGLCallCache();
// The cached binding of a buffer target (GL_ARRAY_BUFFER stands for every target without a group of its own).
UInt32 GetCachedBufferBinding(UInt32 target);
// Records a binding GL made as a side effect (glBindBufferBase also binds the target's generic point).
void NoteBufferBinding(UInt32 target, UInt32 name);

// The entries the wrappers call (what was in the table when they were installed); tests put counters here to
// see which calls reach GL.
struct GLCallCacheUnderlying {
    decltype(GLFunctionTable::glBindBuffer) glBindBuffer = nullptr;
    decltype(GLFunctionTable::glVertexAttribPointer) glVertexAttribPointer = nullptr;
    decltype(GLFunctionTable::glDeleteBuffers) glDeleteBuffers = nullptr;
    decltype(GLFunctionTable::glBindVertexArray) glBindVertexArray = nullptr;
    decltype(GLFunctionTable::glEnableVertexAttribArray) glEnableVertexAttribArray = nullptr;
    decltype(GLFunctionTable::glDisableVertexAttribArray) glDisableVertexAttribArray = nullptr;
};
GLCallCacheUnderlying& GetGLCallCacheUnderlying();

// Binds the program unless the shadow says it is bound already.
void UseProgramGLES(GLESStateShadow& shadow, UInt32 program);

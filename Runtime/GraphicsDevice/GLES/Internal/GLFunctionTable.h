#pragma once
// The OpenGL ES entry points the device calls, in one table filled when a device is created: 94 core
// OpenGL ES 2.0 functions bound to the library, then 36 entries that OpenGL ES 3.0 has as core functions and
// OpenGL ES 2.0 only through extensions (null when the renderer has none). 130 pointers. Also the optional
// extension entry points both versions look up by name.
#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>

#include <cstddef>

// The core entries, in table order.
// clang-format off
#define VEXIL_GL_CORE_ENTRIES(X) \
    X(glActiveTexture) \
    X(glAttachShader) \
    X(glBindAttribLocation) \
    X(glBindBuffer) \
    X(glBindFramebuffer) \
    X(glBindRenderbuffer) \
    X(glBindTexture) \
    X(glBlendEquationSeparate) \
    X(glBlendFuncSeparate) \
    X(glBufferData) \
    X(glBufferSubData) \
    X(glCheckFramebufferStatus) \
    X(glClear) \
    X(glClearColor) \
    X(glClearDepthf) \
    X(glClearStencil) \
    X(glColorMask) \
    X(glCompileShader) \
    X(glCompressedTexImage2D) \
    X(glCompressedTexSubImage2D) \
    X(glCopyTexSubImage2D) \
    X(glCreateProgram) \
    X(glCreateShader) \
    X(glCullFace) \
    X(glDeleteBuffers) \
    X(glDeleteFramebuffers) \
    X(glDeleteProgram) \
    X(glDeleteRenderbuffers) \
    X(glDeleteShader) \
    X(glDeleteTextures) \
    X(glDepthFunc) \
    X(glDepthMask) \
    X(glDisable) \
    X(glDisableVertexAttribArray) \
    X(glDrawArrays) \
    X(glDrawElements) \
    X(glEnable) \
    X(glEnableVertexAttribArray) \
    X(glFinish) \
    X(glFlush) \
    X(glFramebufferRenderbuffer) \
    X(glFramebufferTexture2D) \
    X(glFrontFace) \
    X(glGenBuffers) \
    X(glGenerateMipmap) \
    X(glGenFramebuffers) \
    X(glGenRenderbuffers) \
    X(glGenTextures) \
    X(glGetActiveAttrib) \
    X(glGetActiveUniform) \
    X(glGetAttribLocation) \
    X(glGetError) \
    X(glGetFramebufferAttachmentParameteriv) \
    X(glGetIntegerv) \
    X(glGetProgramiv) \
    X(glGetProgramInfoLog) \
    X(glGetShaderiv) \
    X(glGetShaderInfoLog) \
    X(glGetString) \
    X(glGetTexParameteriv) \
    X(glGetUniformLocation) \
    X(glGetVertexAttribfv) \
    X(glGetVertexAttribiv) \
    X(glGetVertexAttribPointerv) \
    X(glLinkProgram) \
    X(glPixelStorei) \
    X(glPolygonOffset) \
    X(glReadPixels) \
    X(glRenderbufferStorage) \
    X(glScissor) \
    X(glShaderSource) \
    X(glStencilFunc) \
    X(glStencilFuncSeparate) \
    X(glStencilMask) \
    X(glStencilOp) \
    X(glStencilOpSeparate) \
    X(glTexImage2D) \
    X(glTexParameteri) \
    X(glTexSubImage2D) \
    X(glUniform1fv) \
    X(glUniform1i) \
    X(glUniform1iv) \
    X(glUniform2fv) \
    X(glUniform2iv) \
    X(glUniform3fv) \
    X(glUniform3iv) \
    X(glUniform4fv) \
    X(glUniform4iv) \
    X(glUniformMatrix3fv) \
    X(glUniformMatrix4fv) \
    X(glUseProgram) \
    X(glVertexAttrib4f) \
    X(glVertexAttribPointer) \
    X(glViewport)

// The version-dependent entries after glMapBuffer (2.0 only), in table order: member name, type.
#define VEXIL_GL_VERSION_ENTRIES(X) \
    X(glReadBuffer, decltype(&::glReadBuffer)) \
    X(glTexImage3D, decltype(&::glTexImage3D)) \
    X(glTexSubImage3D, decltype(&::glTexSubImage3D)) \
    X(glGenQueries, decltype(&::glGenQueries)) \
    X(glDeleteQueries, decltype(&::glDeleteQueries)) \
    X(glBeginQuery, decltype(&::glBeginQuery)) \
    X(glEndQuery, decltype(&::glEndQuery)) \
    X(glGetQueryObjectuiv, decltype(&::glGetQueryObjectuiv)) \
    X(glUnmapBuffer, decltype(&::glUnmapBuffer)) \
    X(glDrawBuffers, decltype(&::glDrawBuffers)) \
    X(glBlitFramebuffer, decltype(&::glBlitFramebuffer)) \
    X(glRenderbufferStorageMultisample, decltype(&::glRenderbufferStorageMultisample)) \
    X(glMapBufferRange, decltype(&::glMapBufferRange)) \
    X(glFlushMappedBufferRange, decltype(&::glFlushMappedBufferRange)) \
    X(glBindVertexArray, decltype(&::glBindVertexArray)) \
    X(glDeleteVertexArrays, decltype(&::glDeleteVertexArrays)) \
    X(glGenVertexArrays, decltype(&::glGenVertexArrays)) \
    X(glBeginTransformFeedback, decltype(&::glBeginTransformFeedback)) \
    X(glEndTransformFeedback, decltype(&::glEndTransformFeedback)) \
    X(glBindBufferBase, decltype(&::glBindBufferBase)) \
    X(glTransformFeedbackVaryings, decltype(&::glTransformFeedbackVaryings)) \
    X(glVertexAttribIPointer, decltype(&::glVertexAttribIPointer)) \
    X(glGetActiveUniformsiv, decltype(&::glGetActiveUniformsiv)) \
    X(glGetUniformBlockIndex, decltype(&::glGetUniformBlockIndex)) \
    X(glGetActiveUniformBlockiv, decltype(&::glGetActiveUniformBlockiv)) \
    X(glGetActiveUniformBlockName, decltype(&::glGetActiveUniformBlockName)) \
    X(glUniformBlockBinding, decltype(&::glUniformBlockBinding)) \
    X(glBindTransformFeedback, decltype(&::glBindTransformFeedback)) \
    X(glDeleteTransformFeedbacks, decltype(&::glDeleteTransformFeedbacks)) \
    X(glGenTransformFeedbacks, decltype(&::glGenTransformFeedbacks)) \
    X(glGetProgramBinary, decltype(&::glGetProgramBinary)) \
    X(glProgramBinary, decltype(&::glProgramBinary)) \
    X(glInvalidateFramebuffer, decltype(&::glInvalidateFramebuffer)) \
    X(glTexStorage2D, decltype(&::glTexStorage2D)) \
    X(glTexStorage3D, decltype(&::glTexStorage3D))
// clang-format on

struct GLFunctionTable {
#define VEXIL_GL_CORE_MEMBER(name) decltype(&::name) name;
#define VEXIL_GL_VERSION_MEMBER(name, type) type name;
    VEXIL_GL_CORE_ENTRIES(VEXIL_GL_CORE_MEMBER)
    PFNGLMAPBUFFEROESPROC glMapBuffer;
    VEXIL_GL_VERSION_ENTRIES(VEXIL_GL_VERSION_MEMBER)
#undef VEXIL_GL_CORE_MEMBER
#undef VEXIL_GL_VERSION_MEMBER
};
enum : size_t { kGLCoreEntryCount = 94, kGLFunctionTableEntryCount = 130 };
static_assert(sizeof(GLFunctionTable) == kGLFunctionTableEntryCount * sizeof(void*), "130 entries");

// 11 optional entry points, null unless their extension is listed.
struct GLExtensionFunctions {
    PFNGLPUSHGROUPMARKEREXTPROC glPushGroupMarkerEXT;
    PFNGLPOPGROUPMARKEREXTPROC glPopGroupMarkerEXT;
    PFNGLLABELOBJECTEXTPROC glLabelObjectEXT;
    PFNGLGETOBJECTLABELEXTPROC glGetObjectLabelEXT;
    PFNGLFRAMEBUFFERTEXTURE2DMULTISAMPLEEXTPROC glFramebufferTexture2DMultisample;
    void (*glResolveMultisampleFramebufferAPPLE)();
    void (*glAlphaFuncQCOM)(GLenum func, GLclampf ref);
    PFNGLDEBUGMESSAGECONTROLKHRPROC glDebugMessageControl;
    PFNGLDEBUGMESSAGECALLBACKKHRPROC glDebugMessageCallback;
    PFNGLQUERYCOUNTEREXTPROC glQueryCounter;
    PFNGLGETQUERYOBJECTUI64VEXTPROC glGetQueryObjectui64v;
};
static_assert(sizeof(GLExtensionFunctions) == 11 * sizeof(void*), "11 entries");

// Sync objects (the frame fences): OpenGL ES 3.0's core functions, or GL_APPLE_sync's on 2.0; null without.
struct GLSyncFunctions {
    PFNGLFENCESYNCAPPLEPROC glFenceSync;
    PFNGLCLIENTWAITSYNCAPPLEPROC glClientWaitSync;
    PFNGLDELETESYNCAPPLEPROC glDeleteSync;
};

// The device's tables; the device calls GL through them.
extern GLFunctionTable g_GL;
extern GLExtensionFunctions g_GLExtensions;
extern GLSyncFunctions g_GLSync;

// A symbol of the running program's image (opened once, thread-safely), else the EGL loader's answer, which
// is non-null for any gl name: callers take extension entries only when the extension is listed.
void* GetGLProcAddress(const char* name);

// Clears both tables and binds the core entries; then the version entries of renderer 8 (2.0: extension
// names, looked up when the extension is listed) or 11 (3.0: core), the sync functions and the optional
// extension entries.
void FillGLFunctionTable(int renderer);

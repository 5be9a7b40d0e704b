#include "Runtime/GraphicsDevice/GLES/Internal/GLFunctionTable.h"

#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

#include <EGL/egl.h>
#include <dlfcn.h>

#include <cstring>
#include <mutex>

GLFunctionTable g_GL;
GLExtensionFunctions g_GLExtensions;
GLSyncFunctions g_GLSync;

void* GetGLProcAddress(const char* name)
{
    static void* s_Image = nullptr;
    static std::once_flag s_Opened;
    std::call_once(s_Opened, [] { s_Image = dlopen(nullptr, RTLD_LAZY); });
    if (s_Image != nullptr)
        if (void* symbol = dlsym(s_Image, name))
            return symbol;
    return reinterpret_cast<void*>(eglGetProcAddress(name));
}

namespace {

template <class Function>
void Lookup(Function& entry, const char* name)
{
    entry = reinterpret_cast<Function>(GetGLProcAddress(name));
}

// The entry of an extension's function, only when the extension is listed.
template <class Function>
void LookupFor(Function& entry, const char* extension, const char* name)
{
    if (IsGLExtensionSupported(extension))
        Lookup(entry, name);
}

void FillES3()
{
#define VEXIL_GL_VERSION_CORE(name, type) g_GL.name = &::name;
    VEXIL_GL_VERSION_ENTRIES(VEXIL_GL_VERSION_CORE)  // glMapBuffer has no 3.0 form
#undef VEXIL_GL_VERSION_CORE
}

void FillES2()
{
    LookupFor(g_GL.glMapBuffer, "GL_OES_mapbuffer", "glMapBufferOES");
    LookupFor(g_GL.glUnmapBuffer, "GL_OES_mapbuffer", "glUnmapBufferOES");
    LookupFor(g_GL.glReadBuffer, "GL_NV_read_buffer", "glReadBufferNV");
    LookupFor(g_GL.glTexImage3D, "GL_OES_texture_3D", "glTexImage3DOES");
    LookupFor(g_GL.glTexSubImage3D, "GL_OES_texture_3D", "glTexSubImage3DOES");
    LookupFor(g_GL.glGenQueries, "GL_EXT_disjoint_timer_query", "glGenQueriesEXT");
    LookupFor(g_GL.glDeleteQueries, "GL_EXT_disjoint_timer_query", "glDeleteQueriesEXT");
    LookupFor(g_GL.glBeginQuery, "GL_EXT_disjoint_timer_query", "glBeginQueryEXT");
    LookupFor(g_GL.glEndQuery, "GL_EXT_disjoint_timer_query", "glEndQueryEXT");
    LookupFor(g_GL.glGetQueryObjectuiv, "GL_EXT_disjoint_timer_query", "glGetQueryObjectuivEXT");
    if (IsGLExtensionSupported("GL_NV_draw_buffers"))
        Lookup(g_GL.glDrawBuffers, "glDrawBuffersNV");
    else if (void* core = dlsym(RTLD_DEFAULT, "glDrawBuffers"))  // exported by the library itself
        g_GL.glDrawBuffers = reinterpret_cast<decltype(g_GL.glDrawBuffers)>(core);
    LookupFor(g_GL.glBlitFramebuffer, "GL_NV_framebuffer_blit", "glBlitFramebufferNV");
    LookupFor(g_GL.glMapBufferRange, "GL_EXT_map_buffer_range", "glMapBufferRangeEXT");
    LookupFor(g_GL.glFlushMappedBufferRange, "GL_EXT_map_buffer_range", "glFlushMappedBufferRangeEXT");
    LookupFor(g_GL.glGetProgramBinary, "GL_OES_get_program_binary", "glGetProgramBinaryOES");
    LookupFor(g_GL.glProgramBinary, "GL_OES_get_program_binary", "glProgramBinaryOES");
    LookupFor(g_GL.glInvalidateFramebuffer, "GL_EXT_discard_framebuffer", "glDiscardFramebufferEXT");
    LookupFor(g_GL.glTexStorage2D, "GL_EXT_texture_storage", "glTexStorage2DEXT");
    LookupFor(g_GL.glTexStorage3D, "GL_EXT_texture_storage", "glTexStorage3DEXT");
}

void FillExtensions()
{
    GLExtensionFunctions& ext = g_GLExtensions;
    LookupFor(ext.glPushGroupMarkerEXT, "GL_EXT_debug_marker", "glPushGroupMarkerEXT");
    LookupFor(ext.glPopGroupMarkerEXT, "GL_EXT_debug_marker", "glPopGroupMarkerEXT");
    LookupFor(ext.glLabelObjectEXT, "GL_EXT_debug_label", "glLabelObjectEXT");
    LookupFor(ext.glGetObjectLabelEXT, "GL_EXT_debug_label", "glGetObjectLabelEXT");
    LookupFor(ext.glAlphaFuncQCOM, "GL_QCOM_alpha_test", "glAlphaFuncQCOM");
    if (IsGLExtensionSupported("GL_KHR_debug")) {
        Lookup(ext.glDebugMessageControl, "glDebugMessageControlKHR");
        Lookup(ext.glDebugMessageCallback, "glDebugMessageCallbackKHR");
        if (ext.glDebugMessageControl == nullptr && ext.glDebugMessageCallback == nullptr) {
            Lookup(ext.glDebugMessageControl, "glDebugMessageControl");
            Lookup(ext.glDebugMessageCallback, "glDebugMessageCallback");
        }
    }
    if (IsGLExtensionSupported("GL_EXT_disjoint_timer_query")) {
        Lookup(ext.glQueryCounter, "glQueryCounterEXT");
        Lookup(ext.glGetQueryObjectui64v, "glGetQueryObjectui64vEXT");
    } else if (IsGLExtensionSupported("GL_NV_timer_query")) {
        Lookup(ext.glQueryCounter, "glQueryCounterNV");
        Lookup(ext.glGetQueryObjectui64v, "glGetQueryObjectui64vNV");
    }
}

}  // namespace

void FillGLFunctionTable(int renderer)
{
    std::memset(&g_GL, 0, sizeof(g_GL));
    std::memset(&g_GLExtensions, 0, sizeof(g_GLExtensions));
#define VEXIL_GL_CORE_BIND(name) g_GL.name = &::name;
    VEXIL_GL_CORE_ENTRIES(VEXIL_GL_CORE_BIND)
#undef VEXIL_GL_CORE_BIND
    std::memset(&g_GLSync, 0, sizeof(g_GLSync));
    if (renderer == kGfxRendererOpenGLES30) {
        FillES3();
        g_GLSync = {&::glFenceSync, &::glClientWaitSync, &::glDeleteSync};
    } else {
        FillES2();
        LookupFor(g_GLSync.glFenceSync, "GL_APPLE_sync", "glFenceSyncAPPLE");
        LookupFor(g_GLSync.glClientWaitSync, "GL_APPLE_sync", "glClientWaitSyncAPPLE");
        LookupFor(g_GLSync.glDeleteSync, "GL_APPLE_sync", "glDeleteSyncAPPLE");
    }
    FillExtensions();
}

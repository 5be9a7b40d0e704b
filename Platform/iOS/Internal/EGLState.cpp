/*
 * Keeps two process-wide EGL states, one filled in from outside for a window and one set up here
 * without a window, and decides which of them is used. AcquireEgl prefers the window's state, then
 * a headless one already made, and otherwise tries once to make one: surfaceless first, then a
 * pbuffer. A failed attempt is remembered, and its reason is kept as text for later callers.
 * Nothing here takes a lock.
 */
#include "Platform/iOS/Internal/EGLState.h"

#include "Platform/iOS/Log.h"

#include <EGL/eglext.h>
#include <cstdio>
#include <cstring>

namespace iOS {

namespace {

EglState g_Window;
EglState g_Headless;
bool g_HeadlessTried = false;
char g_FailureReason[96] = "";

// Matches whole names in a space-separated list: EGL_KHR_image is not found in EGL_KHR_image_base,
// since the byte after the match is '_'. A null list holds nothing.
bool HasExtension(const char* list, const char* name)
{
    if (list == nullptr)
        return false;
    size_t length = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += length)
        if ((p == list || p[-1] == ' ') && (p[length] == ' ' || p[length] == '\0'))
            return true;
    return false;
}

bool ChooseConfig(EGLDisplay display, EGLint surfaceType, EGLConfig& config)
{
    const EGLint attributes[] = {EGL_RENDERABLE_TYPE,
                                 EGL_OPENGL_ES2_BIT,
                                 EGL_SURFACE_TYPE,
                                 surfaceType,
                                 EGL_RED_SIZE,
                                 8,
                                 EGL_GREEN_SIZE,
                                 8,
                                 EGL_BLUE_SIZE,
                                 8,
                                 EGL_ALPHA_SIZE,
                                 8,
                                 EGL_NONE};
    EGLint count = 0;
    // eglChooseConfig also succeeds when nothing matches, so the count is checked too.
    return eglChooseConfig(display, attributes, &config, 1, &count) && count > 0;
}

bool InitSurfaceless(EglState& state)
{
    // Asking without a display gives the client extensions, or null where EGL does not support
    // that query, which HasExtension takes as absent.
    if (!HasExtension(eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS), "EGL_MESA_platform_surfaceless"))
        return false;
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr)
        return false;
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr))
        return false;
    EGLConfig config = nullptr;
    // The state will carry no surface, so contexts must be allowed to become current without one.
    if (!HasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context") ||
        !ChooseConfig(display, EGL_PBUFFER_BIT, config)) {
        eglTerminate(display);
        return false;
    }
    // The state is written only after every step has succeeded, so a failure here leaves it
    // untouched for InitPbuffer.
    state.display = display;
    state.config = config;
    state.surface = EGL_NO_SURFACE;
    return true;
}

bool InitPbuffer(EglState& state)
{
    EGLDisplay display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr))
        return false;
    EGLConfig config = nullptr;
    if (!ChooseConfig(display, EGL_PBUFFER_BIT, config))
        return false;
    const EGLint size[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(display, config, size);
    if (surface == EGL_NO_SURFACE)
        return false;
    state.display = display;
    state.config = config;
    state.surface = surface;
    return true;
}

}  // namespace

// The pointer refers to one of the two globals. The window is looked at first on every call, so a
// window set after a failed headless attempt is still found, and clearing it brings an existing
// headless state back.
EglState* AcquireEgl()
{
    if (g_Window.display != EGL_NO_DISPLAY)
        return &g_Window;
    if (g_Headless.display != EGL_NO_DISPLAY)
        return &g_Headless;
    if (g_HeadlessTried)
        return nullptr;
    g_HeadlessTried = true;
    // The headless display stays for the process: contexts made on it may outlive any one application run.
    if (!eglBindAPI(EGL_OPENGL_ES_API) || (!InitSurfaceless(g_Headless) && !InitPbuffer(g_Headless))) {
        std::snprintf(g_FailureReason, sizeof(g_FailureReason), "No EGL display for OpenGL ES (error 0x%04X)",
                      unsigned(eglGetError()));
        LogError("%s", g_FailureReason);
        g_Headless = EglState();
        return nullptr;
    }
    return &g_Headless;
}

const char* EglFailureReason() { return g_FailureReason; }

void SetWindowEgl(EGLDisplay display, EGLConfig config, EGLSurface surface)
{
    g_Window.display = display;
    g_Window.config = config;
    g_Window.surface = surface;
    g_Window.windowed = true;
}

// Only forgets the handles; no EGL object is destroyed here.
void ClearWindowEgl() { g_Window = EglState(); }

}  // namespace iOS

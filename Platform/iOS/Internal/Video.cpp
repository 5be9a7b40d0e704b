/*
 * Opens one window through SDL and passes the EGL display, config and surface behind it on to
 * SetWindowEgl. A static VideoState and a started flag hold everything, and CurrentVideo shows the
 * state only once StartVideo has run to its end. Failures after SDL's video is up go through Fail,
 * which undoes what was made so that StartVideo can be tried again.
 */
#include "Platform/iOS/Internal/Video.h"

#include "Platform/iOS/Application.h"
#include "Platform/iOS/Internal/EGLState.h"

#include <cstdlib>

namespace iOS {

namespace {

VideoState g_Video;
bool g_Started = false;

// Serves a failure at any step once the video subsystem is up: what was not made yet is still null
// and is skipped. SDL's error text is taken first because the clean-up calls may replace it.
void Fail(std::string& why, const char* what)
{
    why = std::string(what) + ": " + SDL_GetError();
    if (g_Video.sdlContext)
        SDL_GL_DeleteContext(g_Video.sdlContext);
    if (g_Video.window)
        SDL_DestroyWindow(g_Video.window);
    g_Video = VideoState();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace

void KeepSDLOffQuitSignals() { SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1"); }

bool StartVideo(const ApplicationConfig& config, std::string& why)
{
    if (g_Started)
        return true;
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        why = "no display (DISPLAY is not set)";
        return false;
    }
    // EGL on X11 so that the contexts are OpenGL ES contexts of the same EGL display; the platform's touches are
    // our own, so SDL must not turn fingers into mouse events or the mouse into fingers.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    KeepSDLOffQuitSignals();
    // The hints above are read as the subsystem and its window come up, so they have to be set by
    // now. On failure there is no subsystem to quit, hence no call to Fail.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        why = std::string("SDL video: ") + SDL_GetError();
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // depth lives in the framebuffer objects the shell makes
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    g_Video.window = SDL_CreateWindow(config.windowTitle.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      config.screenWidth, config.screenHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (g_Video.window == nullptr) {
        Fail(why, "SDL window");
        return false;
    }
    // Tries OpenGL ES 3.0, then 2.0. If neither can be made, sdlContext stays null for the check
    // after the loop.
    for (int major : {3, 2}) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        g_Video.sdlContext = SDL_GL_CreateContext(g_Video.window);
        if (g_Video.sdlContext)
            break;
    }
    if (g_Video.sdlContext == nullptr || SDL_GL_MakeCurrent(g_Video.window, g_Video.sdlContext) != 0) {
        Fail(why, "OpenGL ES context on the window");
        return false;
    }
    g_Video.display = eglGetCurrentDisplay();
    g_Video.surface = eglGetCurrentSurface(EGL_DRAW);
    EGLint configId = 0;
    // EGL gives the context's config only as an ID, so the handle is looked up from it. An ID
    // names a single config, which is why a count other than 1 is a failure.
    eglQueryContext(g_Video.display, eglGetCurrentContext(), EGL_CONFIG_ID, &configId);
    const EGLint byId[] = {EGL_CONFIG_ID, configId, EGL_NONE};
    EGLint count = 0;
    if (g_Video.display == EGL_NO_DISPLAY || g_Video.surface == EGL_NO_SURFACE ||
        !eglChooseConfig(g_Video.display, byId, &g_Video.config, 1, &count) || count != 1) {
        Fail(why, "EGL objects of the window");
        return false;
    }
    SDL_GL_GetDrawableSize(g_Video.window, &g_Video.drawableWidth, &g_Video.drawableHeight);
    // SDL's context only brought EGL up; ours are made on its display and config, current with its surface.
    eglMakeCurrent(g_Video.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    SetWindowEgl(g_Video.display, g_Video.config, g_Video.surface);
    g_Started = true;
    return true;
}

// Tears down in the reverse order of StartVideo: ClearWindowEgl runs while the window's display
// and surface still exist, then the context goes before its window.
void StopVideo()
{
    if (!g_Started)
        return;
    ClearWindowEgl();
    SDL_GL_DeleteContext(g_Video.sdlContext);
    SDL_DestroyWindow(g_Video.window);
    g_Video = VideoState();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    g_Started = false;
}

VideoState* CurrentVideo() { return g_Started ? &g_Video : nullptr; }

}  // namespace iOS

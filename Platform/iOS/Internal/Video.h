#pragma once
// The SDL side of the stand-in: the window with its EGL surface, and SDL's events turned into platform events.
#include "Platform/iOS/Events.h"
#include "Platform/iOS/Geometry.h"

#include <EGL/egl.h>
#include <SDL.h>
#include <string>

namespace iOS {

struct ApplicationConfig;

struct VideoState {
    SDL_Window* window = nullptr;
    SDL_GLContext sdlContext = nullptr;  // SDL's own context; it only brings up EGL on the window
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLConfig config = nullptr;
    EGLSurface surface = EGL_NO_SURFACE;  // the window's
    int drawableWidth = 0;
    int drawableHeight = 0;
};

// Before any part of SDL starts: SDL keeps off SIGINT and SIGTERM, which the application catches itself
// (Application.cpp); SDL's own handlers would turn them into quit events that only a window's pump reads.
void KeepSDLOffQuitSignals();

// Opens SDL's X11 video and a window of the configured size with an OpenGL ES context through EGL.
// False, with the reason, when no display can be opened; nothing is left behind then.
bool StartVideo(const ApplicationConfig& config, std::string& why);
void StopVideo();
VideoState* CurrentVideo();  // null when headless

// screenPoints: the main screen's size in points; scale: its pixels per point. False for events that have no
// platform event (unmapped keys, repeats, other mouse buttons, touch-mirrored mouse events...).
bool TranslateSDLEvent(const SDL_Event& event, Size screenPoints, double scale, PlatformEvent& out);
// The engine's key code for an SDL key, 0 for keys it has no code for.
int EngineKeyCode(SDL_Keycode key);

}  // namespace iOS

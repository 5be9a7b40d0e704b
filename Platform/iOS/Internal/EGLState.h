#pragma once
// The EGL display every context of the stand-in is made on: the window's (through SDL) when windowed, else a
// surfaceless Mesa display, or the default display with a 1x1 pbuffer where surfaceless is not offered.
#include <EGL/egl.h>

namespace iOS {

struct EglState {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLConfig config = nullptr;
    EGLSurface surface = EGL_NO_SURFACE;  // made current with every context: the window's, the pbuffer or none
    bool windowed = false;
};

// Null (logged once per failure) when no EGL display can be set up; EglFailureReason then says why.
EglState* AcquireEgl();
const char* EglFailureReason();  // "" while no set-up has failed
// The window's EGL objects replace the headless ones while the window lives.
void SetWindowEgl(EGLDisplay display, EGLConfig config, EGLSurface surface);
void ClearWindowEgl();

}  // namespace iOS

#pragma once
// The OpenGL ES device as the benchmarks that draw need it: a surfaceless context of its own made current, the
// platform entries the device asks for pointing at it, the device started; and the shell's kind of offscreen
// back buffer. Both live to the end of the process: the context outlasts every benchmark.
#include <GLES3/gl3.h>

// Starts the device once; false when no OpenGL ES 3 context or device could be made.
bool StartGLESBenchmarkDevice();

// A size x size colour and depth-stencil back buffer, made as the shell makes its own: through the device's
// platform entries.
struct GLESBenchmarkBackBuffer {
    GLuint framebuffer = 0, color = 0, depth = 0;
};
GLESBenchmarkBackBuffer MakeGLESBenchmarkBackBuffer(int size);

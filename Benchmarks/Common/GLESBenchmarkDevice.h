#pragma once
// The OpenGL ES device as the benchmarks that draw need it: a surfaceless context of its own made current, the
// platform entries the device asks for pointing at it, the device started; and the shell's kind of offscreen
// back buffer. Both live to the end of the process: the context outlasts every benchmark.
#include <GLES3/gl3.h>

namespace benchmark {
class State;
}

// Starts the device once; false when no OpenGL ES 3 context or device could be made.
bool StartGLESBenchmarkDevice();

// A size x size colour and depth-stencil back buffer, made as the shell makes its own: through the device's
// platform entries.
struct GLESBenchmarkBackBuffer {
    GLuint framebuffer = 0, color = 0, depth = 0;
};
GLESBenchmarkBackBuffer MakeGLESBenchmarkBackBuffer(int size);

// The pixels of the framebuffer's lower-left size x size square with any colour channel lit: two benchmarks
// that must draw the same picture light the same count. GL's read binding is left as it was.
double CountLitPixels(GLuint framebuffer, int size);
// Reads the picture after the timed loop into the counter "pixels" and refuses the run when no pixel is lit:
// a frame that draws nothing measures nothing but its clear.
void CountPicture(benchmark::State& state, GLuint framebuffer, int size);

#pragma once
// The OpenGL ES device as the benchmarks that draw need it: a surfaceless context of its own made current, the
// platform entries the device asks for pointing at it, the device started; and the shell's kind of offscreen
// back buffer. Both live to the end of the process: the context outlasts every benchmark.
#include <GLES3/gl3.h>

#include <cstddef>
#include <string>
#include <vector>

namespace benchmark {
class State;
}
struct RenderSurfaceBase;

// Starts the device once; false when no OpenGL ES 3 context or device could be made.
bool StartGLESBenchmarkDevice();

// A size x size colour and depth-stencil back buffer, made as the shell makes its own: through the device's
// platform entries. Making one makes it the device's back buffer.
struct GLESBenchmarkBackBuffer {
    GLuint framebuffer = 0, color = 0, depth = 0;
    RenderSurfaceBase* colorSurface = nullptr;
    RenderSurfaceBase* depthSurface = nullptr;
};
GLESBenchmarkBackBuffer MakeGLESBenchmarkBackBuffer(int size);
// The same of width x height (a player's screen).
GLESBenchmarkBackBuffer MakeGLESBenchmarkBackBuffer(int width, int height);
// Makes the buffer the device's back buffer again: a rig made after another takes the device's back buffer, so
// each rig hands it back to its own before it draws.
void UseGLESBenchmarkBackBuffer(const GLESBenchmarkBackBuffer& buffer);

// What a rig that draws a frame starts with: a temporary folder as the application's root with the file system
// registry, the device (StartGLESBenchmarkDevice), a size x size back buffer, the device's frame begun and the
// global shader properties made. False when the folder or the device could not be made.
bool StartGLESBenchmarkFrame(int size, GLESBenchmarkBackBuffer& backBuffer);

// The pixels of the framebuffer's lower-left size x size square with any colour channel lit: two benchmarks
// that must draw the same picture light the same count. GL's read binding is left as it was.
double CountLitPixels(GLuint framebuffer, int size);
// The framebuffer's lower-left width x height pixels as RGBA bytes, rows bottom first; GL's read binding is left as
// it was.
std::vector<unsigned char> ReadFramebufferPixels(GLuint framebuffer, int width, int height);
// Reads the picture after the timed loop into the counter "pixels" and refuses the run when no pixel is lit:
// a frame that draws nothing measures nothing but its clear.
void CountPicture(benchmark::State& state, GLuint framebuffer, int size);

// The flat blended program the batched-frame benchmarks draw with, as the engine's shader text: named name, its
// one colour _Color (1, 1, 1, 0.5), the vertex's position (already in clip space) at "vertex". The bare GL draw
// below compiles the same two stages alone.
std::string FlatQuadShaderSource(const char* name);

// The bare GL frame a batched engine frame is judged against: each iteration binds the framebuffer, clears colour,
// depth and stencil as a camera does, uploads the vertices (the position the first three floats of each stride
// bytes) and the 16-bit indices as the batch does, draws them in one call and waits for the GPU. Then it counts
// the picture (CountPicture), sets the counter "draws" to 1 and tells the device its state was touched.
void RunBareGLQuadFrames(benchmark::State& state, GLuint framebuffer, int size, const void* vertices,
                         size_t vertexBytes, GLsizei stride, const std::vector<unsigned short>& indices);

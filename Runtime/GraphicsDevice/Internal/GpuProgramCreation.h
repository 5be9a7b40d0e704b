#pragma once
// The back ends' program constructors that GfxDevice::CreateGpuProgram calls for a source meant for the
// device's renderer: the OpenGL ES GLSL program from the text after the prefix, the Metal program from the
// whole source. Null when the program class cannot be made.
class GpuProgram;
struct CreateGpuProgramOutput;

GpuProgram* CreateGlslGpuProgramGLES(const char* glsl, CreateGpuProgramOutput& output);
GpuProgram* CreateMetalGpuProgram(const char* source, CreateGpuProgramOutput& output);

// Stand-ins for the program classes that are not built yet: each answers "no program" until its back end
// defines the constructor, and then this file loses the corresponding definition.
#include "Runtime/GraphicsDevice/Internal/GpuProgramCreation.h"

GpuProgram* CreateMetalGpuProgram(const char*, CreateGpuProgramOutput&) { return nullptr; }

#include "Runtime/GraphicsDevice/GpuProgramParameters.h"

GpuProgramParameters::~GpuProgramParameters() = default;

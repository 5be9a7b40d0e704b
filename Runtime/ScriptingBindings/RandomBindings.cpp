// The script layer's random numbers, drawn from the process-wide generator. The generator is not locked: these
// run on the main thread only.
#include "Runtime/ScriptingBindings/Internal/BindingSupport.h"

#include "Runtime/Foundation/GlobalRandom.h"

namespace VexilEngine::Bindings {

float Random_Range(float min, float max) { return RandomRange(*GetGlobalRandom(), min, max); }

// The maximum is exclusive; equal bounds give the bound without drawing.
int32_t Random_RandomRangeInt(int32_t min, int32_t max) { return RandomRange(*GetGlobalRandom(), min, max); }

float Random_get_value() { return GetGlobalRandom()->NextFloat01(); }

}  // namespace VexilEngine::Bindings

// libFuzzer entry: each input is one control byte for the device, then a shader source, run through the build
// rig (ShaderBuildRig.h): parsed, built, its subshaders chosen and every pass applied and hashed. Any input
// must build or be refused without a crash, a hang, a leak or undefined behaviour.
#include "Runtime/Tessary/Fuzz/ShaderBuildRig.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Tessary::ShaderBuildRig* s_Rig = new Tessary::ShaderBuildRig;
    s_Rig->Run(data, size);
    return 0;
}

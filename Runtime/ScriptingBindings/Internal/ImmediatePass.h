#pragma once
// The pass a script set up last through Material.SetPass, for the immediate draws that follow it (a mesh drawn
// now draws with these channels). Stays until the next successful SetPass. Main thread.
#include <cstdint>

struct ShaderChannelAssignment;

namespace VexilEngine::Bindings {

struct ImmediatePass {
    int32_t shaderInstanceID = 0;  // 0: no pass set up yet
    int32_t pass = -1;
    const ShaderChannelAssignment* channels = nullptr;
};

ImmediatePass& CurrentImmediatePass();

}  // namespace VexilEngine::Bindings

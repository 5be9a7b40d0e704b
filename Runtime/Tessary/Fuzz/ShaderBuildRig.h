#pragma once
// What the build fuzz target runs per input, shared with the test that replays its kept inputs. An input is one
// control byte, then a shader source. The source is parsed and built on a recording device, its subshaders
// chosen, and every pass applied and hashed. The control byte steers the device: bit k (0 to 5) fails the
// input's k-th program compile (bit 5 every one after the fifth too), bit 6 makes the compiled programs
// unsupported, bit 7 fails texture combiners. Fallbacks, dependencies and use-passes find the built-in
// shaders and a few shaders of the rig's own (one of them found but failed to build); a pass whose programs
// cannot run draws with the built-in error shader's pass. Constant buffers are allocated at the size asked
// for: one outside the engine's limit stops the run.
#include <cstddef>
#include <cstdint>
#include <memory>

namespace Tessary {

class ShaderBuildRig {
public:
    // Installs the rig's device, global properties, capabilities and shader lookups; the destructor takes
    // them away again.
    ShaderBuildRig();
    ~ShaderBuildRig();
    ShaderBuildRig(const ShaderBuildRig&) = delete;
    ShaderBuildRig& operator=(const ShaderBuildRig&) = delete;

    // Whether the input's shader built (an empty input builds nothing).
    bool Run(const uint8_t* data, size_t size);

    struct State;

private:
    std::unique_ptr<State> m_State;
};

}  // namespace Tessary

#pragma once
// The material pass that GL immediate geometry and Graphics.DrawMeshNow draw with: the shader and vertex
// channels of the last successful SetPass of a material. The Material bindings record it; it stays until the next
// record. Main thread.
#include <cstdint>

class Shader;
struct ShaderChannelAssignment;

// The channels must live as long as the shader (the shader's own pass data).
void RecordImmediatePass(const Shader* shader, const ShaderChannelAssignment* channels);
// The recorded channels, or null when nothing was recorded or the recorded shader is gone.
const ShaderChannelAssignment* GetImmediatePassChannels();

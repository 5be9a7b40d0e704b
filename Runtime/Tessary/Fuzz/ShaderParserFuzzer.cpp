// libFuzzer entry: each input is parsed as a shader source. The parser must accept or refuse any input
// without a crash, a hang or undefined behaviour.
#include "Runtime/Tessary/ParserShader.h"
#include "Runtime/Tessary/ShaderErrors.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Tessary::ShaderErrors errors;
    std::unique_ptr<Tessary::ParserShader> shader =
        Tessary::ParseShaderSource(reinterpret_cast<const char*>(data), size, 8, errors);
    (void)shader;
    return 0;
}

#pragma once
// Draws a texture over a framebuffer of its own size, texel for texel, and reads the result back: how the
// video tests see what a texture really holds. The current context is used; GL errors fail the test through
// the KHR_debug callback when it is installed.
#include <array>
#include <cstdint>
#include <vector>

namespace TextureDraw {

// RGBA bytes of the w x h framebuffer, rows bottom first.
std::vector<std::array<uint8_t, 4>> DrawTexture(uint32_t texture, int w, int h);

}  // namespace TextureDraw

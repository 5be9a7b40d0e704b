#include "Runtime/GraphicsDevice/GraphicsCaps.h"

#include <unistd.h>

namespace {

float PhysicalMemoryMB()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0)
        return 0.0f;
    return float(double(pages) * double(pageSize) / (1024.0 * 1024.0));
}

}  // namespace

GraphicsCaps::GraphicsCaps()
{
    for (int i = 0; i < kTexFormatCount; ++i)
        textureFormatSupport[i] = i <= kTexFormatYUY2;
    for (bool& supported : renderTextureFormatSupport)
        supported = false;
    renderTextureFormatSupport[kRTFormatDefault] = true;
    renderTextureFormatSupport[kRTFormatDefaultHDR] = true;
}

GraphicsCaps& GetGraphicsCaps()
{
    static GraphicsCaps s_Caps;
    return s_Caps;
}

void FinishGraphicsCaps(GraphicsCaps& caps)
{
    const float memory = PhysicalMemoryMB();
    caps.renderPath2Usable = caps.shaderLevel >= 30 && caps.hasRenderToTexture &&
                             caps.renderTextureFormatSupport[kRTFormatDepth] && caps.hasDepthStencilTexture &&
                             caps.hasStencil && (memory >= 450.0f || memory == 0.0f);
    // Deferred shading writes its four surface targets in one pass.
    caps.renderPath3Usable = caps.renderPath2Usable && caps.allowsRenderPath3 && caps.maxRenderTargets >= 4;
}

float GetPhysicalMemoryMBForCaps() { return PhysicalMemoryMB(); }

const char* GetGpuCapabilityErrorText() { return ""; }

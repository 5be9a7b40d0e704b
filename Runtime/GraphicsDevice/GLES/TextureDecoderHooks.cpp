#include "Runtime/GraphicsDevice/GLES/TextureDecoderHooks.h"

#include "Runtime/Foundation/SeamTable.h"

namespace {
TextureDecoderHooks s_Hooks;
const SeamTableRegistration kSeamTables(s_Hooks);
}  // namespace

void SetTextureDecoderHooks(const TextureDecoderHooks& hooks, const char* owner)
{
    InstallSeamTable(s_Hooks, hooks, owner);
}
const TextureDecoderHooks& GetTextureDecoderHooks() { return s_Hooks; }

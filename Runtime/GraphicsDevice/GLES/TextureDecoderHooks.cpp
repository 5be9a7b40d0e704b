#include "Runtime/GraphicsDevice/GLES/TextureDecoderHooks.h"

#include "Runtime/Foundation/SeamTable.h"

namespace {
TextureDecoderHooks s_Hooks;
}

void SetTextureDecoderHooks(const TextureDecoderHooks& hooks) { InstallSeamTable(s_Hooks, hooks); }
const TextureDecoderHooks& GetTextureDecoderHooks() { return s_Hooks; }

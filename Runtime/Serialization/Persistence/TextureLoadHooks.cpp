#include "Runtime/Serialization/Persistence/TextureLoadHooks.h"

namespace {

void NoUpload() {}
ProceduralMaterialQueue* NoQueue() { return nullptr; }
void NoBatch(ProceduralMaterialQueue*) {}
bool BatchFinished(ProceduralMaterialQueue*) { return true; }
void NoUpdate(ProceduralMaterialQueue*, bool) {}

constexpr TextureLoadHooks kDefaultHooks = {&NoUpload, &NoQueue, &NoBatch, &BatchFinished, &NoUpdate};
TextureLoadHooks gHooks = kDefaultHooks;

}  // namespace

TextureLoadHooks& GetTextureLoadHooks() { return gHooks; }
void ResetTextureLoadHooks() { gHooks = kDefaultHooks; }

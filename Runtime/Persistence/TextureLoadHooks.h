#pragma once
// Installed by the texture objects at start-up (InstallTextureObjectHooks), with the procedural materials'
// entries handed in (InstallProceduralHooks); until then the defaults answer.
// What loading needs of the texture subsystem, which sits above this library: the upload of textures whose
// image data a loading thread finished, and the procedural-material queue whose materials carry the number of
// the load that created them. The defaults upload nothing and report no queue, so the other entries are not
// reached until a queue exists.
class ProceduralMaterialQueue;

struct TextureLoadHooks {
    // Main thread: uploads the textures a loading thread finished.
    void (*uploadPendingTextures)() = [] {};
    // The procedural-material queue, or null when there is none.
    ProceduralMaterialQueue* (*getProceduralMaterialQueue)() = []() -> ProceduralMaterialQueue* { return nullptr; };
    // Loading thread, before each load: the queue's load batch counter moves on by one.
    void (*beginLoadBatch)(ProceduralMaterialQueue* queue) = [](ProceduralMaterialQueue*) {};
    // False while an item of the current batch still waits.
    bool (*isBatchFinished)(ProceduralMaterialQueue* queue) = [](ProceduralMaterialQueue*) { return true; };
    // Main thread: hands finished procedural textures to their materials.
    void (*updateProceduralMaterialQueue)(ProceduralMaterialQueue* queue, bool stopping) = [](ProceduralMaterialQueue*,
                                                                                              bool) {};
};

const TextureLoadHooks& GetTextureLoadHooks();
// SetTextureLoadHooks({.uploadPendingTextures = &Upload, ...}): an omitted or null entry keeps what is installed.
void SetTextureLoadHooks(const TextureLoadHooks& hooks, const char* owner = __builtin_FILE());
void ResetTextureLoadHooks();

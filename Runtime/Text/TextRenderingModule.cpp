/*
 * Ties the lifetime of cached text meshes to the engine: a frame callback purges old entries, and
 * a finished level load or the module's clean-up flushes them all.
 */
#include "Runtime/Text/TextRenderingModule.h"

#include "Runtime/Objects/GlobalCallbacks.h"
#include "Runtime/Objects/ModuleCallbacks.h"
#include "Runtime/Player/PlayerFrameCallbacks.h"
#include "Runtime/Text/TextMeshCache.h"
#include "Runtime/Text/TextRegistration.h"

namespace {

// RegisterModule takes a registration callback, but the classes are already registered directly
// beside that call, so this one does nothing.
void TextModuleNoRegistration() {}
void TextModuleFlushCache() { TextRenderingPrivate::TextMeshCache::Flush(); }
void TextModulePurgeCache() { TextRenderingPrivate::TextMeshCache::Purge(); }

}  // namespace

void InitializeTextRenderingModule()
{
    GetPlayerFrameCallbacks().slots[kFrameCallbackTextRendering] = &TextModulePurgeCache;
    GetGlobalCallbacks().levelLoadingCompleted.Register(&TextModuleFlushCache);
}

void CleanupTextRenderingModule()
{
    // Both hooks are removed before the final flush; Unregister needs the same function pointer
    // that Register was given.
    GetPlayerFrameCallbacks().slots[kFrameCallbackTextRendering] = nullptr;
    GetGlobalCallbacks().levelLoadingCompleted.Unregister(&TextModuleFlushCache);
    TextRenderingPrivate::TextMeshCache::Flush();
}

void RegisterTextRenderingModule()
{
    RegisterTextClassLifecycles();
    RegisterModule(&TextModuleNoRegistration, &InitializeTextRenderingModule, &CleanupTextRenderingModule);
}

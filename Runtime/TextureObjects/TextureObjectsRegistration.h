#pragma once
// The classes of the texture objects library and the seams it fills, for the engine's start-up.
#include "Runtime/Player/PlayerTextureHooks.h"
#include "Runtime/Persistence/TextureLoadHooks.h"
#include "Runtime/Textures/TextureBaseHooks.h"

// The texture classes and Sprite: their class lifecycles, to run before InitializeClassRegistry.
void RegisterTextureObjectClassLifecycles();
// Entries of this library's tables that a library above it answers (the procedural materials' reload, load
// batches and frame step): installed beside this library's own, as this library is those tables' one owner.
struct TextureObjectHookAdditions {
    TextureBaseHooks base;
    TextureLoadHooks loading;
    PlayerTextureHooks player;
};

// Fills the texture base's device seam, the device's texture-limit entries, the loading thread's texture upload,
// the player's temporary render textures and built-in textures, the texture environments' view of textures and
// the device's software decoding of compressed formats, with the additions given. Installing again with more
// additions keeps what the earlier install filled.
void InstallTextureObjectHooks(const TextureObjectHookAdditions& additions = {});

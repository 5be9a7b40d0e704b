#pragma once
// A full-corridor colour flash (green at a safe zone, other colours for hits and spells) that fades in, holds,
// fades out and destroys itself.

#include "Packages/SpriteToolkit/Sprite.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/ClassRecord.h"

namespace Game {

struct CorridorFlash : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(CorridorFlash);
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, _sprite, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, targetAlpha, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, alphaTimeIn, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, alphaTimeOut, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, timeAlphaHold, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Color, _flashColor, .Flags(Transil::kFieldPrivate));

    // The flash in that colour; with the flag set it starts at alpha 0 at once.
    void Go(bool flag, VexilEngine::Color color);
    void DoFadeIn(float alpha);
    // Destroys the flash object.
    void FlashComplete();
    void Start() {}
};

// At most one persistent corridor flash alive.
struct PersistentFlashManager {
    static CorridorFlash* CurrentPersistentFlash;
    // Destroys the registered flash, if it still exists, and keeps the new one.
    static void Register(CorridorFlash* flash);
};

}  // namespace Game

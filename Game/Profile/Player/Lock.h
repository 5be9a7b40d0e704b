#pragma once
// A padlock (on a run's chest, on the reward screen's treasure bar): two halves that burst apart when it opens,
// each with a white flash.
#include "Packages/SpriteToolkit/Sprite.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/PhysicsAPI.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"

#include "Platform/Transil/Coroutine.h"

namespace Game {

struct Lock : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(Lock);
    TRANSIL_DECLARE_FIELD(VexilEngine::Rigidbody*, TopHalf, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Rigidbody*, BottomHalf, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, TopHalfSprite, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, BottomHalfSprite, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, TopFlash, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, BottomFlash, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Material*, whiteoutMaterial, .Flags(Transil::kFieldPublic));

    // Starts the opening: the flashes, the halves' burst, the flashes gone after 0.116 s, the lock gone 0.8 s on.
    void Unlock();
    Transil::Enumerator DoUnlock();
    // Colours both halves.
    void SetColor(VexilEngine::Color color);
    // The top half's alpha (1 without a top half).
    float GetA();
};

}  // namespace Game

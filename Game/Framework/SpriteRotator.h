#pragma once
// SpriteRotator scrolls a row of sprites sideways without end, like a conveyor: a sprite past the limit moves back
// by the row's length (or a fixed amount). EnterTransition is the full-screen cover that fades in with the camera's
// zoom on the way into the run and fades out once the run's level has loaded.
#include "Packages/SpriteToolkit/Sprite.h"
#include "Packages/SpriteToolkit/ToolkitCamera.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/HashCollections.h"

namespace Game {

using RotatorSpeeds = Transil::Dictionary<SpriteToolkit::sk2dSprite*, float>*;

struct SpriteRotator : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(SpriteRotator);
    TRANSIL_DECLARE_FIELD(Transil::Array<SpriteToolkit::sk2dSprite*>*, sprites, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, rotateAtAX, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, moveSpeed, .Flags(Transil::kFieldPublic));
    // -999 switches the per-sprite speed factor off.
    TRANSIL_DECLARE_FIELD(float, minMoveRange, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, ignoreTimeScale, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, forceTranslate, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, forceTranslateAmount, .Flags(Transil::kFieldPublic));
    // The limit is a lower one.
    TRANSIL_DECLARE_FIELD(bool, otherWay, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, DoPerlin, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(RotatorSpeeds, speedDict, .Flags(Transil::kFieldPublic));

    void Ctor();
    void Start() {}
    void Update();
    // The sprite's own wrap factor, drawn once from [0.75, 1.25]; 1 while the factor is off.
    float Rejig(SpriteToolkit::sk2dSprite* theSprite);
    void SetColors(VexilEngine::Color color);
};

struct EnterTransition : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(EnterTransition);
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dBaseSprite*, sprite, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dCamera*, theCamera, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, live, .Flags(Transil::kFieldPublic));

    void Start();
    void Rise();
    // Clear at zoom 1.75 and below, opaque from 8.75.
    void Update();
    // Level 1 (the run): fades the cover out and goes.
    void OnLevelWasLoaded(int32_t level);
};

}  // namespace Game

#pragma once
// The board's visual helpers without game rules: the pooled flash over a tile (glow near a match, full white
// when it dies), the board's background pulse, the table of texture coordinates the break effects show the
// broken tile's pieces with (the effect itself is Foes/ExplodeBreaky.h) and the doom countdown's marker.
#include "Game/Framework/Curves.h"
// The break effect grew with the run's foes.

#include "Packages/DistanceFieldText/SdfTextMesh.h"
#include "Packages/SpriteToolkit/Sprite.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Collections.h"
#include "Platform/Transil/Coroutine.h"
#include "Platform/Transil/Delegate.h"

namespace VexilEngine {
struct ParticleSystem;
}

namespace Game {

struct ExplodeBreaky;

struct Tile;

struct TileFlash : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(TileFlash);
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, theSprite, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, targetAlpha, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, alphaTime, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, preglowModRange, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, currentPreglowMod, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, everyOther, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, current, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(HSBColor, flashStartColor, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(HSBColor, flashFinishColor, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, baseFrameDelay, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, TimeToRemainFullFlash, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, doingFrameFlash, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, suspendPreglow, .Flags(Transil::kFieldPublic));

    void Ctor();
    void Update();
    void Preglow(float amount);
    void DoFrameFlash(int32_t frameDelayBonus, Transil::Action<>* callback);
    Transil::Enumerator FrameFlash(int32_t frameDelayBonus, Transil::Action<>* callback);
    void Flash(Transil::Action<>* onComplete);
    void DoFadeIn(float alpha);
    void FlashComplete(Transil::Action<>* onComplete);
    void ReturnToPool();
    void SetSpriteColor(VexilEngine::Color c);
    // From the pool "Flashes" when it exists, else a fresh copy of the prefab.
    static TileFlash* SpawnFlash(VexilEngine::Vector3 position);
    static void DespawnFlash(TileFlash* flash);
};

struct TileBackFlasher : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(TileBackFlasher);
    TRANSIL_DECLARE_FIELD(VexilEngine::Color, currentColor, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, theSprite, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, decrement, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, pulseIncrement, .Flags(Transil::kFieldPublic));

    void Ctor();
    void Start();
    void Pulse(VexilEngine::Color c);
    Transil::Enumerator FadeAway();
    void Apply();
};

// One piece's texture coordinates, one per vertex.
struct UVSet : Transil::Object {
    TRANSIL_CLASS(UVSet);
    TRANSIL_DECLARE_FIELD(Transil::Array<VexilEngine::Vector2>*, theList, .Flags(Transil::kFieldPublic));
};

struct SubmeshList : Transil::Object {
    TRANSIL_CLASS(SubmeshList);
    TRANSIL_DECLARE_FIELD(Transil::List<UVSet*>*, theList, .Flags(Transil::kFieldPublic));
    void Ctor() { theList = Transil::List<UVSet*>::New(); }
};

using TileNameMap = Transil::Dictionary<Transil::String*, Transil::String*>;
using TileUVTable = Transil::Dictionary<Transil::String*, SubmeshList*>;
using TileUVLookupMap = Transil::Dictionary<int32_t, TileUVTable*>;

struct TileInfo : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(TileInfo);
    TRANSIL_DECLARE_FIELD(TileNameMap*, vt, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(ExplodeBreaky*, testTile, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::List<ExplodeBreaky*>*, BrokenTiles, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(TileUVLookupMap*, TileUVLookup, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::List<Transil::String*>*, vtKeys, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::List<Transil::String*>*, vtValues, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::List<Transil::String*>*, lookupKeys, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::List<SubmeshList*>*, lookupValues, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::List<int32_t>*, breakyKeys, .Flags(Transil::kFieldPublic));
    static TileInfo* instance;

    static TileInfo* Get();
    void Awake() { CreateLookup(); }
    // Pairs of unequal length are read up to the shorter one (logged).
    void CreateLookup();
};

// A sprite's texture rectangle, and its pixel sizes on an atlas w wide (rounded half away from zero).
struct SpriteBounds : Transil::Object {
    TRANSIL_CLASS(SpriteBounds);
    TRANSIL_DECLARE_FIELD(float, _left, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, _right, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, _top, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, _bottom, .Flags(Transil::kFieldPrivate));
    void Ctor(float left, float top, float right, float bottom);
    int32_t GetX(int32_t w);
    int32_t GetY(int32_t w);
    int32_t GetLeft(int32_t w);
    int32_t GetBottom(int32_t w);
    int32_t GetTop(int32_t w);
    int32_t GetRight(int32_t w);
};

// The doom countdown's marker over a tile: its seconds counted down whole, its flash flickering, and at zero a
// burst of its particles and the tile destroyed through the match handler.
struct DoomIndicator : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(DoomIndicator);
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, DoomText, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, flashSprite, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::ParticleSystem*, DoomParticles, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, TimeToDoom, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Tile*, myTile, .Flags(Transil::kFieldPublic));

    void Ctor() { TimeToDoom = 10.0f; }
    void GoWith(Tile* tile, float time);
    Transil::Enumerator DoomFlash();
    Transil::Enumerator DoomCountdown();
    // The seconds left, rounded up, on the text.
    void ShowTimeLeft();
};

}  // namespace Game

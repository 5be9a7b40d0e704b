#pragma once
// A chest in a room of the lane: engaged by the party, it shows a row of padlocks that key matches take off (a
// lock pick takes them all); the last one opens it, and it pays out currency and loot items before the party
// runs on.
#include "Game/Run/Lane/CorridorCollidable.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Collections.h"
#include "Platform/Transil/Coroutine.h"

namespace VexilEngine {
struct ParticleSystem;
}  // namespace VexilEngine

namespace SpriteToolkit {
struct sk2dSprite;
}  // namespace SpriteToolkit

namespace Game {

struct Lock;

// `Handled` (of the base) is set when the chest opens.
struct Chest : CorridorCollidable {
    TRANSIL_CLASS(Chest);
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, ChestSprite, .Flags(Transil::kFieldPublic));
    // 1 small, 2 medium, 3 large, 4 star.
    TRANSIL_DECLARE_FIELD(int32_t, ChestLevel, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, LockCount, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, SpaceBetweenLocks, .Flags(Transil::kFieldPublic));
    // The closed locks, first to open first; null until they are made.
    TRANSIL_DECLARE_FIELD(Transil::Queue<Lock*>*, LocksRemaining, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Color, BaseLockColor, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::ParticleSystem*, UltraParticles, .Flags(Transil::kFieldPublic));
    // Doubled loot.
    TRANSIL_DECLARE_FIELD(bool, IsUltra, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, doneInitialEngaged, .Flags(Transil::kFieldPublic));

    void Ctor();
    void Init(int32_t level);
    void SetEngagedSlot();
    // Takes up to `count` locks off; true when this call opened the chest.
    bool Unlock(int32_t count);
    void SetLocks();
    void LocksSeekToCorrect(float extraDelay);
    void OpenChest();
    Transil::Enumerator ShowLoot();
    void SetClosedSprite();
    void SetOpenSprite();
    void Update();

    // The closed and open pictures of a level ("SmallChest_Closed" for 1 and any unknown level).
    static Transil::String* ClosedSpriteName(int32_t level);
    static Transil::String* OpenSpriteName(int32_t level);
    // The locks of a level before the modifiers, and their tint.
    static int32_t LockCountFor(int32_t level);
    static VexilEngine::Color LockColorFor(int32_t level);
    // The slide's delay of the i-th lock (0, 0.1, 0.18, 0.24, ...).
    static float LockSlideDelay(int32_t index);
    // The back-out ease of the slide (overshoots past 1).
    static float LockSlideEase(float t);
};

}  // namespace Game

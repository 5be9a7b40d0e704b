#pragma once
// The departure of the finale, from the confirmation to the take-off: letterbox bars close in, the hub's interface
// fades, the camera frames the boat, the boat jumps, turns about and lands, the crew raises the anchor and rows;
// the boat then passes the scenery of the ten dungeons from the tenth to the first, faster each time; at the first
// time nearly stops (0.001, then down to 1e-8) while the player taps the wind bar full (600, 480 upright; it
// drains 10.4 a real second), the title's five words punch in and a hidden figure shows up and pushes the bar
// (to 83, 88, 93 and 96 %, even when that is lower); past 0.999 the boat takes off, the profile records the flight
// (saved), the time scale is 1 again and the flight (FlightRunner.h) begins.
//
// The riverside and the crew member are looked up when the sequence needs them and held by the coroutine.
//
// Everything is a coroutine of the runner. While time stands nearly still the wind's drain, the fades, the tap
// effects and the figure's timers run on the unscaled frame time, never on the scaled time divided by the scale,
// which loses all precision at 1e-8.
#include "Game/Framework/RollChart.h"

#include "Packages/DistanceFieldText/SdfTextMesh.h"
#include "Packages/SpriteToolkit/Sprite.h"
#include "Packages/SpriteToolkit/UI/UIFeedback.h"

#include "Runtime/ScriptingAPI/AnimationAPI.h"
#include "Runtime/ScriptingAPI/NativeValueWrappers.h"
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/ParticleAPI.h"
#include "Runtime/ScriptingAPI/YieldInstructions.h"  // the deck monsters' wander coroutine

#include "Platform/Transil/Array.h"
#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Collections.h"
#include "Platform/Transil/Coroutine.h"

namespace Game {

struct Ark;
struct BoatMob;
struct BoatShopkeeper;
struct EventArgs;
struct FlightRunner;
struct SimpleButton;

// A tap effect and the real time it was made at.
using CheekyParticle = Tuple<float, VexilEngine::ParticleSystem*>;
using CheekyParticleEntries = Transil::List<CheekyParticle>*;

#define PREFLIGHT_FIELD(Type, name) TRANSIL_DECLARE_FIELD(Type, name, .Flags(Transil::kFieldPublic))

struct PreflightRunner : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(PreflightRunner);
    PREFLIGHT_FIELD(SpriteToolkit::sk2dSprite*, LowerBar);
    PREFLIGHT_FIELD(SpriteToolkit::sk2dSprite*, UpperBar);
    PREFLIGHT_FIELD(SpriteToolkit::sk2dSprite*, FadeToBlacker);
    PREFLIGHT_FIELD(Transil::List<BoatMob*>*, WanderMobs);
    PREFLIGHT_FIELD(Transil::Array<BoatShopkeeper*>*, Shopkeepers);
    PREFLIGHT_FIELD(VexilEngine::GameObject*, Harkener);
    PREFLIGHT_FIELD(VexilEngine::ParticleSystem*, FirstBreathParticles);
    PREFLIGHT_FIELD(VexilEngine::ParticleSystem*, GoParticles);
    PREFLIGHT_FIELD(VexilEngine::ParticleSystem*, HarkenerParticles);
    // Units a second added by every transit mover; negative ends them all.
    PREFLIGHT_FIELD(float, CurrentBoatSpeed);
    PREFLIGHT_FIELD(Ark*, TheArk);
    PREFLIGHT_FIELD(int32_t, CurrentDungeon);
    // The wind bar's thresholds fired so far, 0 to 10.
    PREFLIGHT_FIELD(int32_t, Triggers);
    PREFLIGHT_FIELD(VexilEngine::GameObject*, WindTapParent);
    PREFLIGHT_FIELD(SpriteToolkit::sk2dUIProgressBar*, ProgressBar);
    PREFLIGHT_FIELD(SimpleButton*, WindButton);
    PREFLIGHT_FIELD(VexilEngine::Vector3, WindButtonPos);
    PREFLIGHT_FIELD(float, amountTapped);
    PREFLIGHT_FIELD(float, tapRequired);
    PREFLIGHT_FIELD(SdfText::SdfTextMesh*, PunchMesh);
    // Above 1 shows as opaque.
    PREFLIGHT_FIELD(float, punchAlpha);
    PREFLIGHT_FIELD(VexilEngine::AnimationCurve*, TakeFlightX);
    PREFLIGHT_FIELD(VexilEngine::AnimationCurve*, TakeFlightY);
    PREFLIGHT_FIELD(VexilEngine::AnimationCurve*, TakeFlightRot);
    PREFLIGHT_FIELD(FlightRunner*, FlightRunnerPrefab);
    PREFLIGHT_FIELD(VexilEngine::ParticleSystem*, tapParticles);
    PREFLIGHT_FIELD(CheekyParticleEntries, CheekyParticleList);

    // The bar's share past which a row fires, the value of Triggers it needs (its index), and what it does.
    struct WindThreshold {
        float above;
        int32_t word;     // the title word shown (1 to 5), or 0
        float wordAlpha;  // the word's starting alpha
        float boost;      // the share of the bar the figure sets, or below 0 for none
        float hideAfter;  // real seconds the figure shows, or below 0 when it does not show
    };
    static const WindThreshold kWindThresholds[10];

    void Ctor();
    void Start();
    void Update() {}
    Transil::Enumerator FlipBoat();
    Transil::Enumerator BoatTransit();
    Transil::Enumerator DoJumpModBoos();
    Transil::Enumerator DoSpeedSwitches();
    Transil::Enumerator OpenTheWind();
    Transil::Enumerator CheekyParticles();
    Transil::Enumerator HideHarkenerAgain(float time);
    Transil::Enumerator TakeFlight();
    void windButton_OnTap(Transil::Object* sender, EventArgs* e);
    // Degrees of the view's roll at the dungeon: 6, 8, 9, 10, 10, 12, 12, 10, 8, 6 for 1 to 10, else 1.
    static float GetRotForDungeonIndex(int32_t index);
    // The title's words in capitals, 1 to 5.
    static Transil::String* TitleWord(int32_t word);

private:
    void Stroke(int32_t particles);
    void EverybodyJump();
    // The sky sprite's transform, or null.
    VexilEngine::Transform* Sky();
    // The wind button's and bar's alpha.
    void FadeWind(float alpha);
    // The wind collected as a share of the full bar, and the bar showing it.
    float WindShare();
    void ShowWind();
    // Fires the row the share has passed, when its turn has come; returns the row fired or null.
    const WindThreshold* FireThreshold(float share);
    Transil::Enumerator PunchWord(const WindThreshold* row);
};

#undef PREFLIGHT_FIELD

}  // namespace Game

#pragma once
// The flight: the closing credits in the sky. The boat, shrunk and mirrored, rises high above the hub and drifts
// there; after a pirate alarm a marker shows the flight's progress (time, up to 0.35 after 90 s; the redeemed iron
// levels, up to 0.3; the popped balloons, up to 0.35); thirteen credit balloons cross the screen one after another,
// each attacked by a monster team of the player's collection (CreditBaloon.h); then the fly-away and the end card.
// The flight changes nothing in the profile: the take-off saved the flight already.
#include "Game/Hub/Boat/VeryEnder.h"

#include "Packages/DistanceFieldText/SdfTextMesh.h"
#include "Packages/SpriteToolkit/Sprite.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/ParticleAPI.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Coroutine.h"

namespace Game {

struct Ark;
struct CreditBaloon;
struct TeamAttacker;

#define FLIGHT_FIELD(Type, name) TRANSIL_DECLARE_FIELD(Type, name, .Flags(Transil::kFieldPublic))

struct FlightRunner : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(FlightRunner);
    // The prefab's reference; the flight works on the scene's "MainWind".
    FLIGHT_FIELD(VexilEngine::ParticleSystem*, MainWind);
    FLIGHT_FIELD(Ark*, TheArk);
    FLIGHT_FIELD(float, YStart);
    FLIGHT_FIELD(float, YTarget);
    FLIGHT_FIELD(SpriteToolkit::sk2dSprite*, BarBack);
    FLIGHT_FIELD(SpriteToolkit::sk2dSprite*, HeaderSprite);
    FLIGHT_FIELD(float, FlightProgress);
    FLIGHT_FIELD(float, BoatProgress);
    // A thirteenth for each popped balloon.
    FLIGHT_FIELD(float, BoffProgress);
    FLIGHT_FIELD(SpriteToolkit::sk2dSprite*, warningback);
    FLIGHT_FIELD(SdfText::SdfTextMesh*, WarningText);
    FLIGHT_FIELD(float, TimeUpdating);
    FLIGHT_FIELD(CreditBaloon*, BaloonPrefab);
    FLIGHT_FIELD(TeamAttacker*, TheAttacker);
    FLIGHT_FIELD(Game::VeryEnder*, VeryEnder);
    FLIGHT_FIELD(float, TimeEnding);
    FLIGHT_FIELD(VexilEngine::Vector3, ArkHomePosition);
    // Not zero: the drifting boat's local place (the fly-away animation drives it).
    FLIGHT_FIELD(VexilEngine::Vector3, ArkFlyAwayPosition);
    FLIGHT_FIELD(bool, readyForNext);

    // One credit of the roll. A credit without header is one text (the first); second lines that come from the
    // profile are the clear time, the tiles smashed and the rank.
    enum class CreditLine : int32_t { Text, ClearTime, TilesSmashed, Rank };
    struct Credit {
        const char* header;  // null: a single text, below
        const char* second;
        CreditLine secondFrom;
        const char* third;
        const char* payload;
        const char* team;
        const char* taunt;
    };
    static constexpr int32_t kCreditCount = 13;
    static const Credit kCredits[kCreditCount];
    static const char* const kSingleCredit;

    void Ctor();
    void Start();
    void Update() {}
    void GoNext() { readyForNext = true; }
    void SetForProgress();
    // The rank title of a clear time in seconds (whole seconds count).
    static Transil::String* GetRank(float clearSeconds);
    // The clear time as hh:mm:ss of whole seconds, days and a point in front from one day on.
    static Transil::String* ClearTimeText(float clearSeconds);
    Transil::Enumerator FlightRun();
    Transil::Enumerator PlaceArk();
    Transil::Enumerator PirateWarning();
    Transil::Enumerator ProgressUpdate();
    Transil::Enumerator CreditBoffs();
    Transil::Enumerator NextSpinner();
    // The second line of a credit.
    static Transil::String* SecondLineOf(const Credit& credit);
};

#undef FLIGHT_FIELD

}  // namespace Game

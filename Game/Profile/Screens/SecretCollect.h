#pragma once
// The announcement of a monster that joined through a hidden deed (SecretCollectNotifier: a flash, two banners
// sliding in, the monster fading in and saying its lines letter by letter, all in real time while the game's time
// is held almost still), the hub's jump counter that recruits "Robber" on the eleventh jump (JumpTracker), and the
// faint "Ninja" figure of the scenery that joins when tapped (HiddenNinja). A recruit is saved at once.

#include "Packages/DistanceFieldText/SdfTextMesh.h"
#include "Packages/SpriteToolkit/Sprite.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Coroutine.h"

namespace Game {

struct EventArgs;
struct FingerTappable;

struct MobTemplate;

struct SecretCollectNotifier : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(SecretCollectNotifier);
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, SecretText, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, CollectText, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, MobSprite, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, SayText, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, ColorBack, .Flags(Transil::kFieldPublic));
    // While set the time scale is forced to 0.00001 after every frame.
    TRANSIL_DECLARE_FIELD(bool, slowTime, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, sayEvery, .Flags(Transil::kFieldPrivate));

    // The held time scale.
    static constexpr float kSlowTimeScale = 0.00001f;

    void Ctor() { sayEvery = 2; }
    void Start() {}
    void Update() {}
    void LateUpdate();
    // Gone mid-announcement (a scene load): the time scale and panning come back.
    void OnDestroy();
    // Starts GoWithForReal; sayText holds the lines, separated by "|".
    void GoWith(MobTemplate* mob, Transil::String* sayText);
    Transil::Enumerator GoWithForReal(MobTemplate* mob, Transil::String* sayText);
    // Types one line into SayText, then holds it 1 to 1.6 s by its length.
    Transil::Enumerator RevealText(Transil::String* text);

private:
    void Release();
};

struct JumpTracker : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(JumpTracker);
    TRANSIL_DECLARE_FIELD(int32_t, Jumps, .Flags(Transil::kFieldPublic));
    // Wired in the scene; the prefab registry's is used.
    TRANSIL_DECLARE_FIELD(SecretCollectNotifier*, CollectPrefab, .Flags(Transil::kFieldPublic));

    void Start() { Jumps = 0; }
    void Update() {}
    // One jump of the crew character; true when it recruited "Robber" (the eleventh, unless already captured).
    bool NotifyJump();
};

struct HiddenNinja : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(HiddenNinja);
    TRANSIL_DECLARE_FIELD(FingerTappable*, MyTappable, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SecretCollectNotifier*, collect, .Flags(Transil::kFieldPrivate));

    // Present only while docked at dungeon 7 and until "Ninja" is captured.
    void Start();
    void Update() {}
    void MyTappable_OnTap(Transil::Object* sender, EventArgs* e);
    Transil::Enumerator DoIt();
};

// Instantiates the registry's announcement, records the monster as captured, saves the profile and starts the
// announcement with the monster's template and lines. Null (logged) without the registry's prefab.
SecretCollectNotifier* AnnounceSecretRecruit(const char* mobName, const char* lines);

}  // namespace Game

#pragma once
// The voyage's map: the routes already sailed drawn, this voyage's beads lighting one by one (2.75 s after the
// fade-in, then every 0.75 s), the play time at each dock reached ("{hours:00}:{minutes:00}" of the summed dock
// times, whole days dropped), the recruits counted, the masts', sails' and east wind's quests ticked or crossed,
// and a shrouded destination revealed. It waits for a touch of finger 0 (one made while the beads come counts)
// after the last bead, then fades away and stays, transparent.

#include "Packages/DistanceFieldText/SdfTextMesh.h"
#include "Packages/SpriteToolkit/Sprite.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"

#include "Platform/Transil/Array.h"
#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Coroutine.h"

namespace Game {

struct DungeonTemplate;
struct InfoPair;

// One route of beads on the map, towards one dungeon, in the order they light up.
struct BeadList : Transil::Object {
    TRANSIL_CLASS(BeadList);
    TRANSIL_DECLARE_FIELD(Transil::String*, DestinationDungeon, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::Array<SpriteToolkit::sk2dSprite*>*, Beads, .Flags(Transil::kFieldPublic));
};

struct TheMap : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(TheMap);
    TRANSIL_DECLARE_FIELD(Transil::Array<BeadList*>*, DungeonBeads, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::Array<SdfText::SdfTextMesh*>*, DungeonTimes, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, MapSprite, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, ToJailShroud, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, ToPagodaShroud, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, OriginBead, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(InfoPair*, RecruitedPair, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(InfoPair*, MastsPair, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(InfoPair*, SailsPair, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(InfoPair*, WindPair, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, AnimComplete, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, Tapped, .Flags(Transil::kFieldPublic));

    void Start() {}
    void Update() {}
    // Dresses the map for the voyage to the dungeon (the side panels' labels outlined) and starts its progression.
    void TransitionToDungeon(DungeonTemplate* dungeon);
    Transil::Enumerator DoProgression(BeadList* beady, SdfText::SdfTextMesh* TargetTimeText,
                                      SpriteToolkit::sk2dSprite* ShroudToFade);
    Transil::Enumerator SineFinal(SpriteToolkit::sk2dSprite* nextBead);
    Transil::Enumerator WaitForCompleteInput();
    void FadeAway(float p);
    Transil::Enumerator DoFadeOut(float p);
    void FadeAllElements(float progress);
    // "hh:mm" of the seconds: the hours without whole days, then the minutes.
    static Transil::String* DockTimeText(int64_t seconds);
};

}  // namespace Game

#pragma once
// The panel of a safe zone: it slides in over the corridor with the dungeon's name and the new segment's numeral,
// shows the difficulty and quality and the up to four active modifiers, spins a slot-machine roll through the
// eligible modifiers, lands on one, applies it and slides out again.

#include "Packages/DistanceFieldText/SdfTextMesh.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Collections.h"
#include "Platform/Transil/Coroutine.h"

namespace Game {

struct Dungeon;
struct DungeonModifierTemplate;
struct FancyCounter;

using ModifierMeshArray = Transil::Array<SdfText::SdfTextMesh*>;
using ModifierCandidates = Transil::List<DungeonModifierTemplate*>;

struct DungeonUpdater : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(DungeonUpdater);
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, HeaderText, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(FancyCounter*, DifficultyCounter, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(FancyCounter*, QualityCounter, .Flags(Transil::kFieldPublic));
    // One text a modifier slot (4).
    TRANSIL_DECLARE_FIELD(ModifierMeshArray*, ModifierMeshes, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, homePos, .Flags(Transil::kFieldPublic));
    static DungeonUpdater* instance;

    static DungeonUpdater* Get();
    void Start() {}
    void Update() {}
    void RollNewSegment(int32_t segment);
    void SetHeaderText(Dungeon* dungeon, int32_t segment);
    static void SetModifierMesh(SdfText::SdfTextMesh* mesh, DungeonModifierTemplate* mod);
    Transil::Enumerator DoSegementRoll(Dungeon* dungeon);
    // "II" for anything below 3, "III" to "XII", "???" above 12.
    static Transil::String* SegmentNumeral(int32_t segment);
    // The modifiers whose group no active modifier has and whose phase is open, each once, phase 1 twice.
    static ModifierCandidates* Candidates(Dungeon* dungeon, int32_t phase);
    // A candidate named other than the one shown; after a bounded number of draws a repeat is accepted (a list of
    // one name). Null for an empty list.
    static DungeonModifierTemplate* DrawDifferent(ModifierCandidates* candidates, Transil::String* shown);
};

}  // namespace Game

// Complete the types of the fields above (these headers reach back to this one).

#pragma once
// The earlier game's results as handed over: the best score, ace level and time there, the gold and experience
// at its end and seven achievements. Kept in the profile as the best of every import (CombineWith).
#include "Runtime/ScriptingAPI/EngineObjects.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/TimeSpan.h"

namespace Game {

struct QuillmarkImportData : Transil::Object {
    TRANSIL_CLASS(QuillmarkImportData);
    TRANSIL_DECLARE_FIELD(bool, Initialised, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, Failed, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, BestAllTimeScore, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, BestAceLevel, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::TimeSpan, BestTime, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, DidFarstrider, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, DidTheMarlo, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, DidTavernbound, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, EndGold, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, EndExperience, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, DidKingsblade, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, DidBrightmail, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, DidHoldfast, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, DidStarmetal, .Flags(Transil::kFieldPublic));

    // One line per field: a label, the value (flags "True" / "False", the time as [d.]hh:mm:ss), a line break.
    Transil::String* FriendlyPrint();
    // This record (the new import) merged with the stored one: other when this is not initialised, this when
    // other is null or not initialised, else this with the larger numbers, the shorter time and every flag set
    // in either.
    QuillmarkImportData* CombineWith(QuillmarkImportData* other);
};

}  // namespace Game

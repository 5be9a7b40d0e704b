#pragma once
// The priory's answer, held by the helm's dungeon select until the next run uses it: the verdict, the modifier
// given to the next run (null when the drawn tier had none left to give), the quality boost in percent, the tier
// (0 best to 3) and the pool ("Gold", "Power" or "Thought") it came from.

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/String.h"

namespace Game {

struct DungeonModifierTemplate;

struct OfferingResult : Transil::Object {
    TRANSIL_CLASS(OfferingResult);
    TRANSIL_DECLARE_FIELD(Transil::String*, ResultText, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(DungeonModifierTemplate*, Modifier, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, QualityBoost, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, tier, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::String*, pool, .Flags(Transil::kFieldPublic));
};

}  // namespace Game

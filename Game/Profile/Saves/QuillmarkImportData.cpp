/*
 * Turns an import record into readable text and merges two such records into one. Both methods are
 * registered with the class below; the two local helpers only serve the printing. The merge may
 * change the record it is called on or hand back the other one untouched, so a caller has to keep
 * the returned pointer.
 */
#include "Game/Profile/Saves/QuillmarkImportData.h"

#include "Platform/Transil/String.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace Game {

TRANSIL_DEFINE_CLASS(QuillmarkImportData, "", "QuillmarkImportData", "Game", Transil::Object)
{
    TRANSIL_METHOD(FriendlyPrint);
    TRANSIL_METHOD(CombineWith);
}

namespace {

std::string ImportDataFlag(bool value) { return value ? "True" : "False"; }

std::string ImportDataTime(Transil::TimeSpan span)
{
    // Integer division drops the fraction towards zero, so a span of less than a second either way
    // prints as 00:00:00 without a sign.
    int64_t seconds = span.m_Ticks / Transil::TimeSpan::kTicksPerSecond;
    std::string sign;
    if (seconds < 0) {
        sign = "-";
        // The remainders below would each carry the minus sign if the value stayed negative.
        seconds = -seconds;
    }
    const int64_t days = seconds / 86400;
    char text[64];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600 % 24),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    // 93784 seconds give 1 day and 02:03:04, printed as "1.02:03:04"; below one day the day part
    // is left out.
    return sign + (days > 0 ? std::to_string(days) + "." : std::string()) + text;
}

}  // namespace

Transil::String* QuillmarkImportData::FriendlyPrint()
{
    std::string text;
    auto line = [&text](const char* label, const std::string& value) { text += label + value + "\n"; };
    line("Best All Time Score: ", std::to_string(BestAllTimeScore));
    line("Best Ace Level: ", std::to_string(BestAceLevel));
    line("Best Time: ", ImportDataTime(BestTime));
    line("Achieved Farstrider: ", ImportDataFlag(DidFarstrider));
    line("Acheived The Marlo: ", ImportDataFlag(DidTheMarlo));
    line("Achieved Tavernbound: ", ImportDataFlag(DidTavernbound));
    line("End Gold: ", std::to_string(EndGold));
    line("End Experience ", std::to_string(EndExperience));
    line("Achieved Kingsblade: ", ImportDataFlag(DidKingsblade));
    line("Acheived Brightmail: ", ImportDataFlag(DidBrightmail));
    line("Achieved Holdfast: ", ImportDataFlag(DidHoldfast));
    line("Achieved Starmetal: ", ImportDataFlag(DidStarmetal));
    return Transil::String::New(text);
}

QuillmarkImportData* QuillmarkImportData::CombineWith(QuillmarkImportData* other)
{
    // Tested first, so two uninitialised records give this one; neither early return changes a
    // record.
    if (other == nullptr || !other->Initialised)
        return this;
    if (!Initialised)
        return other;
    // From here this record is updated in place and other is only read. Failed is not merged: this
    // record keeps its own.
    BestAllTimeScore = std::max(BestAllTimeScore, other->BestAllTimeScore);
    BestAceLevel = std::max(BestAceLevel, other->BestAceLevel);
    EndGold = std::max(EndGold, other->EndGold);
    EndExperience = std::max(EndExperience, other->EndExperience);
    if (other->BestTime.m_Ticks < BestTime.m_Ticks)
        BestTime = other->BestTime;
    DidFarstrider = DidFarstrider || other->DidFarstrider;
    DidTheMarlo = DidTheMarlo || other->DidTheMarlo;
    DidTavernbound = DidTavernbound || other->DidTavernbound;
    DidKingsblade = DidKingsblade || other->DidKingsblade;
    DidBrightmail = DidBrightmail || other->DidBrightmail;
    DidHoldfast = DidHoldfast || other->DidHoldfast;
    DidStarmetal = DidStarmetal || other->DidStarmetal;
    Initialised = true;
    return this;
}

}  // namespace Game

/*
 * Registers Quest and its callable methods with the runtime, marks a quest complete while a run is
 * live, and gathers its extra pay into a dictionary.
 */
#include "Game/Framework/Quest.h"

#include "Game/Framework/AreaHooks.h"
#include "Game/Framework/GameEnums.h"

namespace Game {

TRANSIL_DEFINE_CLASS(Quest, "", "Quest", "Game", Transil::Object)
{
    TRANSIL_METHOD(IsQuestComplete);
    TRANSIL_METHOD(SetComplete);
    TRANSIL_METHOD(ForceSetComplete);
    TRANSIL_METHOD(GetAdditionalRewards);
}

void Quest::SetComplete(bool p)
{
    if (RunArea().runLive())
        IsComplete = true;
}

CurrencyRewards* Quest::GetAdditionalRewards()
{
    auto* rewards = CurrencyRewards::New();
    // Zero amounts add no key, so a quest paying nothing yields an empty dictionary, not null.
    if (AdditionalGold != 0)
        rewards->Add(CurrencyType::Gold, AdditionalGold);
    if (AdditionalPower != 0)
        rewards->Add(CurrencyType::Power, AdditionalPower);
    if (AdditionalThought != 0)
        rewards->Add(CurrencyType::Thought, AdditionalThought);
    if (AdditionalDust != 0)
        rewards->Add(CurrencyType::Dust, AdditionalDust);
    return rewards;
}

}  // namespace Game

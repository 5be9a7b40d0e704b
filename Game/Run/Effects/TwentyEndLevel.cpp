#include "Game/Run/Effects/TwentyEndLevel.h"

#include "Runtime/ScriptingAPI/YieldInstructions.h"

#include <cmath>

namespace Game {

TRANSIL_DEFINE_CLASS(TwentyEndLevel, "", "TwentyEndLevel", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Go);
    TRANSIL_METHOD(Tot);
    TRANSIL_METHOD(TweenStuffAway);
    TRANSIL_METHOD(collectReward_OnTap);
    TRANSIL_METHOD(retryDungeon_OnTap);
    TRANSIL_METHOD(returnHomeButton_OnTap);
    TRANSIL_METHOD(HandleCollect);
    TRANSIL_METHOD(HandleRestartDungeon);
    TRANSIL_METHOD(PurgeDungeonToken);
}

void TwentyEndLevel::Ctor()
{
    offscreenAmount = 10.0f;
    completedQuests = Transil::List<Quest*>::New();
}

void TwentyEndLevel::Go() {}
Transil::Enumerator TwentyEndLevel::Tot() { co_return; }
float TwentyEndLevel::TweenStuffAway() { return 0.0f; }
void TwentyEndLevel::collectReward_OnTap(Transil::Object*, EventArgs*) {}
void TwentyEndLevel::retryDungeon_OnTap(Transil::Object*, EventArgs*) {}
void TwentyEndLevel::returnHomeButton_OnTap(Transil::Object*, EventArgs*) {}
Transil::Enumerator TwentyEndLevel::HandleCollect() { co_return; }
Transil::Enumerator TwentyEndLevel::HandleRestartDungeon() { co_return; }
void TwentyEndLevel::PurgeDungeonToken() {}
int32_t TwentyEndLevel::RunDistance(float totalDistanceRan)
{
    return static_cast<int32_t>(std::round(2.0 * static_cast<double>(totalDistanceRan)));
}
void TwentyEndLevel::SettleRun(InteractionController*, DungeonCompleteData*) {}
TwentyEndLevel* TwentyEndLevel::ShowEndScreen() { return nullptr; }

}  // namespace Game

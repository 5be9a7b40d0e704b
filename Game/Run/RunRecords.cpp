#include "Game/Run/RunRecords.h"

#include "Game/Framework/DungeonModel.h"
#include "Game/Framework/Repository.h"
#include "Game/Profile/ThePlayer.h"

#include "Platform/Transil/String.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"

#include <string>

TRANSIL_DEFINE_ENUM(Game::AttackSource, "", "AttackSource", "Game")
{
    b.Value("SwordTile", 0).Value("StaffTile", 1).Value("Fireball", 2).Value("ArrowSpell", 3);
    b.Value("ShellReflect", 4).Value("Doruzarore", 5);
}

namespace Game {

TRANSIL_DEFINE_CLASS(AttackEvents, "", "AttackEvents", "Game", Transil::Object) {}
TRANSIL_DEFINE_CLASS(Mob, "", "Mob", "Game", VexilEngine::TransilBehaviour) {}
TRANSIL_DEFINE_CLASS(Filter, "", "Filter", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Get);
    TRANSIL_METHOD(Init);
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(ExtraDifficulty);
    TRANSIL_METHOD(MaxQuests);
}
TRANSIL_DEFINE_CLASS(TwoLineNotification, "", "TwoLineNotification", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(SetTexts);
}
TRANSIL_DEFINE_CLASS(InfoTracker, "", "InfoTracker", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Get);
    TRANSIL_METHOD(SilentBoost);
}

Filter* Filter::Get() { return VexilEngine::Object::FindObjectOfType<Filter>(); }

void Filter::Ctor()
{
    swordTileChance = 1.0f;
    staffTileChance = 1.0f;
    keyTileChance = 1.0f;
    allowMultiplierTiles = true;
    allowThreeTimesMulti = true;
    statefulResetAmount = 100;
    foodTastiness = 1.0f;
}

void TwoLineNotification::SetTexts(Transil::String* top, Transil::String* bottom)
{
    topText = top;
    bottomText = bottom;
    const std::string line = Transil::String::ToUtf8(top) + " / " + Transil::String::ToUtf8(bottom);
    VexilEngine::Debug::Log(Transil::String::New(line.c_str()));
}

InfoTracker* InfoTracker::Get() { return VexilEngine::Object::FindObjectOfType<InfoTracker>(); }

int32_t Filter::MaxQuests()
{
    ThePlayer* player = ThePlayer::Get();
    if (player != nullptr && player->data != nullptr &&
        player->HasBoughtArtifact(Transil::String::New("VadadozoScope")))
        return 3;
    Repository* repo = Repository::Get();
    Quest* first = nullptr;
    const bool firstDone =
        repo != nullptr && repo->AllQuests != nullptr && repo->AllQuests->TryGetValue(1, first) && first->IsComplete;
    return firstDone ? 2 : 1;
}

}  // namespace Game

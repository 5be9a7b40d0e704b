#include "Game/Run/RunRecords.h"

#include "Game/Framework/DungeonModel.h"

TRANSIL_DEFINE_ENUM(Game::AttackSource, "", "AttackSource", "Game")
{
    b.Value("SwordTile", 0).Value("StaffTile", 1).Value("Fireball", 2).Value("ArrowSpell", 3);
    b.Value("ShellReflect", 4).Value("Doruzarore", 5);
}

namespace Game {

TRANSIL_DEFINE_CLASS(AttackEvents, "", "AttackEvents", "Game", Transil::Object) {}
TRANSIL_DEFINE_CLASS(Mob, "", "Mob", "Game", VexilEngine::TransilBehaviour) {}
TRANSIL_DEFINE_CLASS(TileMatch, "", "TileMatch", "Game", Transil::Object) { TRANSIL_METHOD(GetMatchType); }
TRANSIL_DEFINE_CLASS(RoomController, "", "RoomController", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Get);
    TRANSIL_METHOD(Init);
}
TRANSIL_DEFINE_CLASS(Filter, "", "Filter", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Get);
    TRANSIL_METHOD(Init);
    TRANSIL_METHOD(ExtraDifficulty);
}

RoomController* RoomController::Get() { return VexilEngine::Object::FindObjectOfType<RoomController>(); }

void RoomController::Init(Dungeon* dungeon) { m_PreparedFor = dungeon; }

Filter* Filter::Get() { return VexilEngine::Object::FindObjectOfType<Filter>(); }

}  // namespace Game

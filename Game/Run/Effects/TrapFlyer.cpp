#include "Game/Run/Effects/TrapFlyer.h"

#include "Game/Run/Board/TileVisuals.h"

#include "Platform/Transil/String.h"

namespace Game {

TRANSIL_DEFINE_CLASS(TrapEffect, "", "TrapEffect", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Go).Virtual();
    TRANSIL_METHOD(Update);
}
TRANSIL_DEFINE_CLASS(SwordTrapEffect, "", "SwordTrapEffect", "Game", TrapEffect) { TRANSIL_METHOD(Start); }
TRANSIL_DEFINE_CLASS(StaffTrapEffect, "", "StaffTrapEffect", "Game", TrapEffect) { TRANSIL_METHOD(Start); }
TRANSIL_DEFINE_CLASS(KeyTrapEffect, "", "KeyTrapEffect", "Game", TrapEffect) { TRANSIL_METHOD(Start); }
TRANSIL_DEFINE_CLASS(ShieldTrapEffect, "", "ShieldTrapEffect", "Game", TrapEffect) { TRANSIL_METHOD(Start); }
TRANSIL_DEFINE_CLASS(TrapFlyer, "", "TrapFlyer", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(GoAs);
    TRANSIL_METHOD(JourneyToTarget);
    TRANSIL_METHOD(SpawnEffect);
    TRANSIL_METHOD(Disarm);
    TRANSIL_METHOD(ZoomAway);
    TRANSIL_METHOD(KillExpiredTrap);
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(TileTypeToTrapName);
    TRANSIL_METHOD(TrapNameToTileName);
}

void SwordTrapEffect::Start() {}
void StaffTrapEffect::Start() {}
void KeyTrapEffect::Start() {}
void ShieldTrapEffect::Start() {}

void TrapFlyer::Start() {}
void TrapFlyer::GoAs(TileType) {}
Transil::Enumerator TrapFlyer::JourneyToTarget() { co_return; }
void TrapFlyer::SpawnEffect() {}
void TrapFlyer::Disarm(bool) {}
void TrapFlyer::ZoomAway() {}
void TrapFlyer::KillExpiredTrap() { VexilEngine::Object::Destroy(get_gameObject()); }
void TrapFlyer::Update() {}
std::vector<TileType> TrapFlyer::CandidateTypes(int32_t) { return {TileType::Key}; }
Transil::String* TrapFlyer::TileTypeToTrapName(TileType) { return Transil::String::New("???"); }
Transil::String* TrapFlyer::TrapNameToTileName(Transil::String*) { return Transil::String::New("??"); }

}  // namespace Game

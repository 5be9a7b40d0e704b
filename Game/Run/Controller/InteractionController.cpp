#include "Game/Run/Controller/InteractionController.h"

#include "Game/Run/RunRecords.h"

#include "Platform/Transil/String.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"

TRANSIL_DEFINE_ENUM(Game::CharacterState, "", "CharacterState", "Game")
{
    b.Value("Running", 0).Value("Engaged", 1).Value("Acting", 2);
}

TRANSIL_DEFINE_ENUM(Game::TutorialState, "", "TutorialState", "Game")
{
    b.Value("None", 0).Value("AllowDeath", 1).Value("FullRestriction", 2);
}

TRANSIL_DEFINE_ENUM(Game::AttackSource, "", "AttackSource", "Game")
{
    b.Value("SwordTile", 0).Value("StaffTile", 1).Value("Fireball", 2).Value("ArrowSpell", 3);
    b.Value("ShellReflect", 4).Value("Doruzarore", 5);
}

namespace Game {

TRANSIL_DEFINE_CLASS(MatchAttack, "", "MatchAttack", "Game", Transil::Object) { TRANSIL_CONSTRUCTOR(Ctor); }

TRANSIL_DEFINE_CLASS(Attack, "", "Attack", "Game", Transil::Object) { TRANSIL_CONSTRUCTOR(Ctor); }

TRANSIL_DEFINE_CLASS(InteractionController, "", "InteractionController", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Get);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(NotifyAction);
    TRANSIL_METHOD(GetSafeEngagedName);
    TRANSIL_METHOD(FinishStartJuice);
    TRANSIL_METHOD(ForwardAnimation);
    TRANSIL_METHOD(ContinueRunning);
    TRANSIL_METHOD(DoFreezeWobble);
    TRANSIL_METHOD(DoPotionDrinks);
    TRANSIL_METHOD(GoPotion);
}

TRANSIL_DEFINE_CLASS(EngagementWatcher, "", "EngagementWatcher", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(OnTriggerEnter);
}

InteractionController* InteractionController::instance = nullptr;

void MatchAttack::Ctor(TileType type, int32_t tiles, int32_t multiplierSteps)
{
    tileType = type;
    length = tiles;
    multipliers = multiplierSteps;
}

void Attack::Ctor(AttackSource source) { AttackType = source; }

InteractionController* InteractionController::Get()
{
    if (!VexilEngine::Object::op_Implicit(instance))
        instance = VexilEngine::Object::FindObjectOfType<InteractionController>();
    return instance;
}

void InteractionController::Ctor()
{
    ProgressMultiplier = 0.018f;
    DecrementMultiplier = 0.012f;
    doingStartJuice = true;
    queuedActions = Transil::New<MatchAttackQueue>();
    ActiveTraps = TrapFlyerList::New();
}

void InteractionController::Start() {}
void InteractionController::Update() {}
void InteractionController::ProcessQueues() {}
void InteractionController::DoProgressMoves() {}
VexilEngine::Vector3 InteractionController::GetPositionForProgress(float) { return {}; }
void InteractionController::PotentiallyEngage(VexilEngine::TransilBehaviour* collidable)
{
    EngagedCollidable = collidable;
    CurrentCharacterState = CharacterState::Engaged;
}

void InteractionController::NotifyAction(TileType type, int32_t length, int32_t multipliers)
{
    if (heardActions == nullptr)
        heardActions = Transil::List<MatchAttack*>::New();
    heardActions->Add(Transil::New<MatchAttack>(type, length, multipliers));
    const std::string line = "NotifyAction(" + std::string(TileTypeText(type)) + ", " + std::to_string(length) + ", " +
                             std::to_string(multipliers) + ")";
    VexilEngine::Debug::Log(Transil::String::New(line.c_str()));
}

Transil::Enumerator InteractionController::ForwardAnimation(MatchAttack*) { co_return; }
Transil::Enumerator InteractionController::ContinueRunning(float) { co_return; }
void InteractionController::Boost(float amount) { Progress += amount; }
void InteractionController::FlashAndBoost(float amount) { Progress += amount; }
void InteractionController::BoostToMin(float amount) { Progress = std::max(Progress + amount, amount); }
void InteractionController::NotifyComponentComplete(VexilEngine::TransilBehaviour*) {}
void InteractionController::NotifyChestAndLootComplete(VexilEngine::TransilBehaviour*) {}
void InteractionController::NotifyChestComplete() {}
void InteractionController::CorridorFlash() {}

Transil::String* InteractionController::GetSafeEngagedName()
{
    if (!VexilEngine::Object::op_Implicit(EngagedCollidable))
        return Transil::String::New("None");
    return EngagedCollidable->get_name();
}

void InteractionController::DoStartJuice() {}
void InteractionController::FinishStartJuice() { doingStartJuice = false; }
int32_t InteractionController::QueuedCount() { return queuedActions->get_Count(); }
bool InteractionController::NotifyEnemyHasHitPlayer(float) { return false; }
void InteractionController::RemoveShield(int32_t) {}
void InteractionController::ForceShieldBoost(int32_t amount) { currentShield = amount; }
void InteractionController::FreezeCharacter(float) {}
Transil::Enumerator InteractionController::DoFreezeWobble(int32_t) { co_return; }
void InteractionController::ShockPlayer(float) {}
void InteractionController::ShellUp() {}
void InteractionController::RegisterTrap(VexilEngine::TransilBehaviour* trap) { ActiveTraps->Add(trap); }
void InteractionController::ClearTraps() { ActiveTraps->Clear(); }
void InteractionController::UpdateCharTimers() {}
Transil::Enumerator InteractionController::DoPotionDrinks() { co_return; }
Transil::Enumerator InteractionController::GoPotion(Transil::String*) { co_return; }
void InteractionController::EndTheRun() {}
void InteractionController::AddMatchShields(int32_t, int32_t) {}
void InteractionController::DisarmTrapsOfType(TileType) {}
void InteractionController::FlashCorridor(VexilEngine::Color, float, float, float, float) {}
void InteractionController::ShowSmallText(const char*) {}

void EngagementWatcher::OnTriggerEnter(VexilEngine::Collider*) {}

}  // namespace Game

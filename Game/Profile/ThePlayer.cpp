#include "Game/Profile/ThePlayer.h"

#include "Platform/Transil/Guid.h"
#include "Platform/Transil/String.h"

namespace Game {

TRANSIL_DEFINE_CLASS(PlayerData, "", "PlayerData", "Game", Transil::Object) { TRANSIL_CONSTRUCTOR(Ctor); }

TRANSIL_DEFINE_CLASS(ThePlayer, "", "ThePlayer", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Get);
    TRANSIL_METHOD(Init);
    TRANSIL_METHOD(Awake);
    TRANSIL_METHOD(CompileSword);
    TRANSIL_METHOD(CompileStaff);
    TRANSIL_METHOD(CompileShield);
    TRANSIL_METHOD(CompileSpell);
}

ThePlayer* ThePlayer::instance = nullptr;
bool ThePlayer::initialised = false;

void PlayerData::Ctor()
{
    id = Transil::Guid::NewGuid().ToStringImpl();
    DungeonsUnlocked = Transil::New<Transil::List<Transil::String*>>();
    completedQuests = Transil::Dictionary<int32_t, bool>::New();
    AchievementsDone = Transil::Dictionary<Transil::String*, bool>::New();
}

ThePlayer* ThePlayer::Get()
{
    if (!VexilEngine::Object::op_Implicit(instance))
        instance = VexilEngine::Object::FindObjectOfType<ThePlayer>();
    return instance;
}

void ThePlayer::Init()
{
    if (initialised)
        return;
    initialised = true;
    if (Get() == nullptr)
        Transil::New<VexilEngine::GameObject>(Transil::String::New("ThePlayer"))->AddComponent<ThePlayer>();
    if (ThePlayer* player = Get(); player != nullptr && player->data == nullptr)
        player->data = Transil::New<PlayerData>();
}

void ThePlayer::Awake()
{
    if (data == nullptr)
        data = Transil::New<PlayerData>();
    CompileSword();
    CompileStaff();
    CompileShield();
    m_Compiles = 0;
}

void ThePlayer::CompileSword()
{
    ++m_Compiles;
    SwordName = Transil::String::New("Sword");
    SwordMinDamage = 1;
    SwordMaxDamage = 3;
    SwordCritChance = 0.3f;
}

void ThePlayer::CompileStaff()
{
    ++m_Compiles;
    StaffName = Transil::String::New("Staff");
    StaffMinDamage = 1;
    StaffMaxDamage = 3;
    StaffCritChance = 0.3f;
}

void ThePlayer::CompileShield()
{
    ++m_Compiles;
    ShieldName = Transil::String::New("Shield");
    ShieldMaxAmount = 3;
    ShieldsPerMatch = 1;
}

}  // namespace Game

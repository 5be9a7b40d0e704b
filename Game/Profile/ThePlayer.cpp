#include "Game/Profile/ThePlayer.h"

#include "Platform/Transil/Guid.h"

namespace Game {

TRANSIL_DEFINE_CLASS(PlayerData, "Game", "PlayerData", "Game", Transil::Object) { TRANSIL_CONSTRUCTOR(Ctor); }

TRANSIL_DEFINE_CLASS(ThePlayer, "Game", "ThePlayer", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Get);
    TRANSIL_METHOD(Init);
    TRANSIL_METHOD(Awake);
    TRANSIL_METHOD(OnDestroy);
    TRANSIL_METHOD(CompileSword);
    TRANSIL_METHOD(CompileStaff);
    TRANSIL_METHOD(CompileShield);
    TRANSIL_METHOD(CompileSpell);
}

void PlayerData::Ctor()
{
    id = Transil::Guid::NewGuid().ToStringImpl();
    DungeonsUnlocked = Transil::List<Transil::String*>::New();
    completedQuests = CompletedQuests::New();
}

namespace {
ThePlayer* s_ThePlayerCache = nullptr;
}

ThePlayer* ThePlayer::Get()
{
    if (s_ThePlayerCache == nullptr || !VexilEngine::Object::op_Implicit(s_ThePlayerCache))
        s_ThePlayerCache = VexilEngine::Object::FindObjectOfType<ThePlayer>();
    return s_ThePlayerCache;
}

void ThePlayer::ClearCache() { s_ThePlayerCache = nullptr; }

void ThePlayer::OnDestroy()
{
    if (s_ThePlayerCache == this)
        s_ThePlayerCache = nullptr;
}

void ThePlayer::Init()
{
    if (Get() != nullptr)
        return;
    auto* holder = Transil::New<VexilEngine::GameObject>(Transil::String::New("ThePlayer"));
    holder->AddComponent<ThePlayer>();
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

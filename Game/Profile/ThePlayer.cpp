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
    if (ThePlayer* player = Get(); player != nullptr && player->data == nullptr)
        player->data = Transil::New<PlayerData>();
}

void ThePlayer::Awake()
{
    if (data == nullptr)
        data = Transil::New<PlayerData>();
}

}  // namespace Game

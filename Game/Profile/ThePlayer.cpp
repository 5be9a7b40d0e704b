#include "Game/Profile/ThePlayer.h"

#include "Game/Profile/QuestEvents.h"

#include "Platform/Transil/Exception.h"
#include "Platform/Transil/Guid.h"
#include "Platform/Transil/String.h"

#include <string>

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
    TRANSIL_METHOD(HasDoneTutorial);
    TRANSIL_METHOD(SetTutorialDone);
    TRANSIL_METHOD(SetLibraryEntryDiscovered);
    TRANSIL_METHOD(GetVisualLevelFor);
    TRANSIL_METHOD(AddCurrency);
    TRANSIL_METHOD(AddLootItem);
    TRANSIL_METHOD(Flush);
}

TRANSIL_DEFINE_CLASS(TutorialBase, "", "TutorialBase", "Game", VexilEngine::TransilBehaviour) {}

bool ThePlayer::IgnoreTutorials = false;

ThePlayer* ThePlayer::instance = nullptr;
bool ThePlayer::initialised = false;

void PlayerData::Ctor()
{
    id = Transil::Guid::NewGuid().ToStringImpl();
    DungeonsUnlocked = Transil::New<Transil::List<Transil::String*>>();
    completedQuests = Transil::Dictionary<int32_t, bool>::New();
    AchievementsDone = Transil::Dictionary<Transil::String*, bool>::New();
    savedItems = Transil::List<SpecialType>::New();
    tutorialsDone = Transil::Dictionary<int32_t, bool>::New();
    libraryDiscovered = Transil::Dictionary<Transil::String*, bool>::New();
    lootItems = Transil::List<Transil::String*>::New();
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

bool ThePlayer::HasDoneTutorial(int32_t lesson)
{
    if (IgnoreTutorials)
        return true;
    bool done = false;
    return data != nullptr && data->tutorialsDone != nullptr && data->tutorialsDone->TryGetValue(lesson, done) && done;
}

void ThePlayer::SetTutorialDone(int32_t lesson, bool done)
{
    if (data != nullptr && data->tutorialsDone != nullptr)
        data->tutorialsDone->set_Item(lesson, done);
}

void ThePlayer::SetLibraryEntryDiscovered(Transil::String* entry)
{
    if (data != nullptr && data->libraryDiscovered != nullptr && entry != nullptr)
        data->libraryDiscovered->set_Item(entry, true);
}

Transil::String* ThePlayer::GetVisualLevelFor(TileType type)
{
    int32_t level = 0;
    if (type == TileType::Sword)
        level = data != nullptr ? data->SwordLevel : 0;
    else if (type == TileType::Staff)
        level = data != nullptr ? data->StaffLevel : 0;
    else if (type == TileType::Shield)
        level = data != nullptr ? data->ShieldLevel : 0;
    return Transil::String::New(level == 0 ? "" : std::to_string(level).c_str());
}

void ThePlayer::AddCurrency(CurrencyType type, int32_t amount, bool notify)
{
    if (notify)
        if (QuestObserver* observer = QuestObserver::Get(); VexilEngine::Object::op_Implicit(observer)) {
            auto* gained = Transil::New<CurrencyGainedData>();
            gained->type = type;
            gained->amount = amount;
            observer->NotifyCurrencyGainedOpened(gained);
        }
    switch (type) {
    case CurrencyType::Gold:
        data->CurrentGold += amount;
        break;
    case CurrencyType::Dust:
        data->CurrentDust += amount;
        break;
    case CurrencyType::Power:
        data->CurrentPower += amount;
        break;
    case CurrencyType::Thought:
        data->CurrentThought += amount;
        break;
    default:
        Transil::ThrowArgumentOutOfRange("currencyType");
    }
}

void ThePlayer::AddLootItem(LootTemplate* item)
{
    if (data != nullptr && data->lootItems != nullptr && item != nullptr)
        data->lootItems->Add(item->LootName);
}

}  // namespace Game

/*
 * Runs a chest from its set-up to its last drop. Init fixes the level and the ultra state, on
 * which the sprites, locks and loot depend. The padlocks are made late, by the first engagement or
 * the first Unlock, and wait in a queue whose order is also their order on screen. Unlock takes
 * locks from the front; once the queue is empty, OpenChest marks the chest Handled, reports to the
 * quest observer and starts the ShowLoot coroutine, which pays out drop by drop and finally
 * notifies the interaction controller.
 */
#include "Game/Run/Foes/Chest.h"

#include "Game/Framework/ContentTemplates.h"
#include "Game/Framework/DungeonModel.h"
#include "Game/Framework/GameEnums.h"
#include "Game/Framework/Helpers.h"
#include "Game/Framework/ItemNotification.h"
#include "Game/Framework/PlayerBar.h"
#include "Game/Framework/PrefabManager.h"
#include "Game/Framework/Quest.h"
#include "Game/Framework/ScriptShortcuts.h"
#include "Game/Profile/Player/Lock.h"
#include "Game/Profile/ProfilePrefabs.h"
#include "Game/Profile/QuestEvents.h"
#include "Game/Profile/Quests/QuestObserver.h"
#include "Game/Profile/ThePlayer.h"
#include "Game/Profile/TutorialSeams.h"
#include "Game/Run/Controller/Filter.h"
#include "Game/Run/Controller/InteractionController.h"
#include "Game/Run/Foes/Internal/FoesCommon.h"
#include "Game/Run/Lane/CorridorCollidable.h"
#include "Game/Run/Lane/RoomController.h"

#include "Packages/SpriteToolkit/Sprite.h"
#include "Packages/Tween/ComponentTweens/HashTween.h"

#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/ParticleAPI.h"
#include "Runtime/ScriptingAPI/YieldInstructions.h"

#include "Platform/Transil/CoreClasses.h"

#include <algorithm>

using Packages::HashTween;
using Transil::BoxValue;
using VexilEngine::Color;
using VexilEngine::Object;
using VexilEngine::Vector3;

namespace Game {

using Foes::RunFilter;

TRANSIL_DEFINE_CLASS(Chest, "", "Chest", "Game", CorridorCollidable)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Init);
    // Registered as a virtual under "SetEngaged", a name that differs from the C++ one, so the two
    // have to be kept paired here.
    TRANSIL_METHOD_AS(SetEngagedSlot, "SetEngaged").Virtual();
    TRANSIL_METHOD(Unlock);
    TRANSIL_METHOD(SetLocks);
    TRANSIL_METHOD(LocksSeekToCorrect);
    TRANSIL_METHOD(OpenChest);
    TRANSIL_METHOD(ShowLoot);
    TRANSIL_METHOD(SetClosedSprite);
    TRANSIL_METHOD(SetOpenSprite);
    TRANSIL_METHOD(Update);
}

void Chest::Ctor() { SpaceBetweenLocks = 0.35f; }

// The default covers level 1 and everything outside 2 to 4. A level of 5 would thus show the small
// chest here while LockCountFor gives it 4 locks, so callers should stay within 1 to 4.
// OpenSpriteName has to follow the same mapping.
Transil::String* Chest::ClosedSpriteName(int32_t level)
{
    switch (level) {
    case 2:
        return Key("MediumChest_Closed");
    case 3:
        return Key("LargeChest_Closed");
    case 4:
        return Key("StarChest_Closed");
    default:
        return Key("SmallChest_Closed");
    }
}

Transil::String* Chest::OpenSpriteName(int32_t level)
{
    switch (level) {
    case 2:
        return Key("MediumChest_Open");
    case 3:
        return Key("LargeChest_Open");
    case 4:
        return Key("StarChest_Open");
    default:
        return Key("SmallChest_Open");
    }
}

int32_t Chest::LockCountFor(int32_t level) { return level <= 2 ? 2 : (level == 3 ? 3 : 4); }

Color Chest::LockColorFor(int32_t level)
{
    if (level <= 1)
        return {1.0f, 0.65f, 0.0f, 1.0f};
    if (level == 2)
        return Color::get_white();
    if (level == 3)
        return {0.95f, 0.85f, 0.0f, 1.0f};
    return {0.95f, 0.55f, 0.95f, 1.0f};
}

// Adds up shrinking steps, so the locks follow each other ever more closely: indexes 0 to 3 wait
// 0, 0.1, 0.18 and 0.24 seconds.
float Chest::LockSlideDelay(int32_t index)
{
    float delay = 0.0f;
    for (int32_t i = 0; i < index; ++i)
        delay += 0.1f - 0.02f * float(i);
    return delay;
}

// An ease-out that overshoots and settles back: 0 gives 0, 0.5 gives about 1.09, 1 gives exactly
// 1. The result may exceed 1, so a lock runs a little past its place before it rests there.
float Chest::LockSlideEase(float t)
{
    const float u = t - 1.0f;
    return u * u * (2.70158f * u + 1.70158f) + 1.0f;
}

// Has to run before the locks exist, since SetLocks reads ChestLevel once and a later change of
// level would not alter the locks already made.
void Chest::Init(int32_t level)
{
    ChestLevel = level;
    Filter* filter = RunFilter();
    Dungeon* dungeon = Dungeon::GetCurrentDungeon();
    IsUltra = false;
    // The draw runs from 1 to 100, so the values 96 to 100 win: 5 in 100, and only with the token
    // held and a dungeon quality of at least 150.
    if (filter != nullptr && filter->HasToken(Key("Uberchests")) && dungeon != nullptr &&
        dungeon->CurrentQuality >= 150)
        IsUltra = VexilEngine::Random::Range(1, 101) > 95;
    RoomController* rooms = RoomController::Get();
    // A quest can force an ultra chest of level 4 whatever the draw above gave. DoneUltraMythic is
    // kept on the dungeon, not on the chest, so this happens once per dungeon, on the first chest
    // initialised beyond the distance.
    if (Alive(rooms) && rooms->liveDistanceRan > 65.0f && dungeon != nullptr && !dungeon->DoneUltraMythic &&
        dungeon->CurrentlyIncludedQuests != nullptr) {
        for (Quest* quest : *dungeon->CurrentlyIncludedQuests) {
            if (quest != nullptr && quest->UltraMythicForce) {
                dungeon->DoneUltraMythic = true;
                ChestLevel = 4;
                IsUltra = true;
                break;
            }
        }
    }
    if (IsUltra && Alive(UltraParticles)) {
        UltraParticles->get_gameObject()->SetActive(true);
        UltraParticles->Play();
    }
    // Comes last because the forced case may have raised ChestLevel to 4.
    SetClosedSprite();
}

void Chest::SetClosedSprite()
{
    if (Alive(ChestSprite))
        ChestSprite->SetSpriteByName(ClosedSpriteName(ChestLevel));
}

void Chest::SetOpenSprite()
{
    if (Alive(ChestSprite))
        ChestSprite->SetSpriteByName(OpenSpriteName(ChestLevel));
}

// Acts on the first engagement only. The locks may already be there if Unlock came first, and
// making them again would put a second set on the chest. Lesson 5 has to wait for a chest engaged
// after lesson 4 is done.
void Chest::SetEngagedSlot()
{
    if (doneInitialEngaged)
        return;
    doneInitialEngaged = true;
    if (LocksRemaining == nullptr)
        SetLocks();
    if (ThePlayer* player = ThePlayer::Get(); player != nullptr && !player->HasDoneTutorial(4))
        TutorialBase::SpawnUnlessDone(4);
    else
        TutorialBase::SpawnUnlessDone(5);
}

void Chest::SetLocks()
{
    LocksRemaining = Transil::Queue<Lock*>::New();
    LockCount = LockCountFor(ChestLevel);
    BaseLockColor = LockColorFor(ChestLevel);
    if (Filter* filter = RunFilter())
        LockCount += filter->ChestExtraLocks();
    ProfilePrefabs* prefabs = ProfilePrefabs::Get();
    for (int32_t i = 0; i < LockCount; ++i) {
        Lock* lock = nullptr;
        if (Alive(prefabs) && Alive(prefabs->LockPrefab)) {
            lock = Object::Instantiate<Lock>(prefabs->LockPrefab);
        } else {
            // Without the padlock's prefab the lock still counts; it only has no halves to show.
            auto* holder = Transil::New<VexilEngine::GameObject>(Key("Lock"));
            lock = holder->AddComponent<Lock>();
        }
        lock->get_transform()->set_parent(get_transform());
        // All locks start at one point to the right of the row, 3.1 with the default spacing of
        // 0.35, and with alpha 0. The parent is set first so that this position is relative to the
        // chest.
        lock->get_transform()->set_localPosition(Vector3{SpaceBetweenLocks * 6.0f + 1.0f, 0.6f, 0.0f});
        LocksRemaining->Enqueue(lock);
        lock->SetColor(ExtensionMethods::WithA(BaseLockColor, 0.0f));
    }
    LocksSeekToCorrect(0.0f);
}

// Sends each queued lock to the place its queue index gives it: 0.6, 0.95, 1.3 and so on at the
// default spacing. After a dequeue every index drops by one, so the rest close up to the left. A
// destroyed lock is skipped but still takes up its index.
void Chest::LocksSeekToCorrect(float extraDelay)
{
    if (LocksRemaining == nullptr)
        return;
    int32_t i = 0;
    for (Lock* lock : *LocksRemaining) {
        const int32_t index = i++;
        if (!Alive(lock))
            continue;
        // Read at call time, so a lock caught in the middle of a slide carries on from where it is
        // instead of jumping.
        const Vector3 start = lock->get_transform()->get_localPosition();
        const Vector3 target{0.6f + float(index) * SpaceBetweenLocks, 0.6f, 0.0f};
        const Color base = BaseLockColor;
        auto* step = Transil::NewDelegateFromLambda<Transil::Action<Transil::Object*>>(
            [lock, start, target, base](Transil::Object* value) {
                if (!Alive(lock))
                    return;
                const float e = LockSlideEase(Transil::UnboxValue<float>(value));
                lock->get_transform()->set_localPosition(
                    Vector3{start.x + e * (target.x - start.x), start.y + e * (target.y - start.y), start.z});
                // The larger alpha wins, so a lock fades in on its first slide and does not fade
                // out and in again on later ones.
                lock->SetColor(ExtensionMethods::WithA(base, std::max(e, lock->GetA())));
            });
        VexilEngine::GameObject* target0 = lock->get_gameObject();
        // Without this an earlier slide would go on writing its old target into the same
        // transform.
        HashTween::Stop(target0);
        HashTween::ValueTo(
            target0,
            HashTween::HashOf(Key("from"), BoxValue(0.0f), Key("to"), BoxValue(1.0f), Key("speed"), BoxValue(6.0f),
                              Key("delay"), BoxValue(LockSlideDelay(index) + extraDelay), Key("easetype"),
                              Key("linear"), Key("onupdatetarget"), get_gameObject(), Key("onupdate"), step));
    }
}

// Returns true only for the call that opens the chest. False means either that locks remain or
// that the chest was opened before.
bool Chest::Unlock(int32_t count)
{
    if (Handled)
        return false;
    if (LocksRemaining == nullptr)
        SetLocks();
    Filter* filter = RunFilter();
    // The draw starts at 1, so a chance of 0 never wins. A win raises count to all the remaining
    // locks, and the loop below then empties the queue.
    if (VexilEngine::Random::Range(1, 101) < (filter != nullptr ? filter->LockpickChance() : 0)) {
        count = LocksRemaining->get_Count();
        Foes::ShowSmallNotice("Lockpick!", get_transform()->get_position());
    }
    for (int32_t i = 0; i < count && LocksRemaining->get_Count() > 0; ++i) {
        Lock* lock = LocksRemaining->Dequeue();
        if (Alive(lock))
            lock->Unlock();
        LocksSeekToCorrect(0.3f);
    }
    if (LocksRemaining->get_Count() > 0) {
        Foes::PlaySound("KeyTry", 1.0f);
        return false;
    }
    Foes::PlaySound("KeyOpen2", 0.4f);
    OpenChest();
    return true;
}

void Chest::OpenChest()
{
    // Set before anything else: it turns further Unlock calls away, so the loot is paid once, and
    // it stops the engaged timer in Update.
    Handled = true;
    SetOpenSprite();
    if (QuestObserver* quests = QuestObserver::Get(); Alive(quests)) {
        auto* data = Transil::New<ChestOpenData>();
        data->timeEngaged = TimeEngaged;
        data->wasUltra = IsUltra;
        quests->NotifyChestOpened(data);
    }
    StartCoroutine(ShowLoot());
}

Transil::Enumerator Chest::ShowLoot()
{
    int32_t items = VexilEngine::Random::Range(0, 2);
    if (ChestLevel == 3)
        items = VexilEngine::Random::Range(1, 3);
    else if (ChestLevel == 4)
        items = VexilEngine::Random::Range(2, 4);
    // A chest that drew no item gets one currency drop, so even the smallest chest yields
    // something. Levels 2 to 4 replace this number with their own range.
    int32_t currencies = items == 0 ? 1 : 0;
    if (ChestLevel == 2)
        currencies = VexilEngine::Random::Range(2, 3);
    else if (ChestLevel == 3)
        currencies = VexilEngine::Random::Range(3, 5);
    else if (ChestLevel == 4)
        currencies = VexilEngine::Random::Range(5, 7);
    Filter* filter = RunFilter();
    if (filter != nullptr && filter->ChestsAreRich()) {
        // Drawn one after the other: in one expression the order of the two draws would be the compiler's.
        currencies += VexilEngine::Random::Range(1, 3);
        currencies += VexilEngine::Random::Range(1, 2);
    }
    if (IsUltra) {
        // The minimums apply before doubling: a small chest with 1 item and no currency becomes 2
        // items and 4 currency drops.
        currencies = 2 * std::max(currencies, 2);
        items = 2 * std::max(items, 1);
    }
    const int32_t total = items + currencies;
    const float pause = 0.7f - std::clamp(0.7f - 0.03f * float(total), 0.1f, 0.25f);
    float pitch = 1.0f;
    for (int32_t n = 1; n <= total; ++n) {
        // Mixes the two kinds by coin flip while both are left; once one runs out, the other fills
        // the remaining turns. As total is their sum, both counters reach 0 on the last turn.
        const bool currency = items == 0 || (currencies > 0 && VexilEngine::Random::Range(0, 2) == 1);
        ItemNotification* notice = nullptr;
        PrefabManager* prefabs = PrefabManager::Get();
        if (Alive(prefabs) && Alive(prefabs->ItemNotificationPrefab)) {
            notice = Object::Instantiate<ItemNotification>(prefabs->ItemNotificationPrefab);
            notice->get_transform()->set_parent(get_transform());
            notice->get_transform()->set_position(
                ExtensionMethods::OnLayer(get_transform()->get_position(), Layers::CorridorNotifications));
            // Gives each notice a depth of its own, so that notices at the same spot do not share
            // a plane.
            notice->get_transform()->Translate(0.0f, 0.0f, -0.01f * float(n));
        }
        Foes::PlaySound("ChestLoot", 1.0f, pitch);
        pitch += 0.08f;
        Dungeon* dungeon = Dungeon::GetCurrentDungeon();
        ThePlayer* player = ThePlayer::Get();
        if (currency) {
            // Counted down even when no dungeon or chart is there to roll on, since the choice of
            // kind above relies on the counters matching the turns left.
            --currencies;
            if (dungeon != nullptr && dungeon->ChestCurrencyRollchart != nullptr) {
                const CurrencyType type = dungeon->ChestCurrencyRollchart->Roll();
                // The cast drops the fraction: 7 at a modifier of 1.5 pays 10.
                const int32_t amount = int32_t(float(dungeon->GetCurrencyAmountFor(type, ChestLevel)) *
                                               (filter != nullptr ? filter->GoldAmountMod() : 1.0f));
                if (Alive(notice))
                    notice->GoWith(type, amount);
                if (PlayerBar* bar = PlayerBar::Get(); Alive(bar))
                    bar->FlashCurrency(type);
                if (player != nullptr)
                    player->AddCurrency(type, amount, true);
            }
        } else {
            --items;
            if (dungeon != nullptr && dungeon->LootRollchart != nullptr) {
                LootTemplate* item = dungeon->LootRollchart->Roll();
                // Rerolls are spent only while the item is Common. With 2 rerolls the chart is
                // rolled at most three times, and the last result stands even if Common.
                for (int32_t rerolls = filter != nullptr ? filter->LootRerolls() : 0;
                     rerolls > 0 && item != nullptr && item->Rarity == LootRarity::Common; --rerolls)
                    item = dungeon->LootRollchart->Roll();
                if (Alive(notice) && item != nullptr)
                    notice->GoWith(item);
                if (player != nullptr && item != nullptr)
                    player->AddLootItem(item);
            }
        }
        co_yield Transil::New<VexilEngine::WaitForSeconds>(pause);
    }
    // Reached only after the pause that follows the last drop, so the controller hears of
    // completion well after Handled was set.
    if (InteractionController* party = InteractionController::Get(); Alive(party))
        party->NotifyChestAndLootComplete(this);
}

void Chest::Update()
{
    if (IsEngaged && !Handled)
        TimeEngaged += VexilEngine::Time::get_deltaTime();
}

}  // namespace Game

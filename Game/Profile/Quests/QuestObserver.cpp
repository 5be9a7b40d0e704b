/*
 * Passes run events from the Notify methods to the quests of the current dungeon, through one
 * template that is told which handler slot to call. Matches and item uses are first noted in the
 * observer's lists and logged, then dispatched. The end of the dungeon is dispatched like the
 * other events and then settled, so a quest completed by its last handler still counts. Settlement
 * writes to the profile and the repository in memory and flushes the player once at its end.
 */
#include "Game/Profile/Quests/QuestObserver.h"

#include "Game/Framework/AreaHooks.h"
#include "Game/Framework/ContentTemplates.h"
#include "Game/Framework/DungeonModel.h"
#include "Game/Framework/GameEnums.h"
#include "Game/Framework/Quest.h"
#include "Game/Framework/Repository.h"
#include "Game/Profile/QuestEvents.h"
#include "Game/Profile/ThePlayer.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"

#include "Platform/Transil/String.h"

#include <string>

namespace Game {

TRANSIL_DEFINE_CLASS(QuestObserver, "", "QuestObserver", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Get);
    TRANSIL_METHOD(NotifyMobKill);
    TRANSIL_METHOD(NotifyMobStatusChange);
    TRANSIL_METHOD(NotifyArtifactFound);
    TRANSIL_METHOD(NotifyChestOpened);
    TRANSIL_METHOD(NotifyCurrencyGainedOpened);
    TRANSIL_METHOD(NotifyTrapTerminated);
    TRANSIL_METHOD(NotifyTileMatched);
    TRANSIL_METHOD(NotifyItemUsed);
    TRANSIL_METHOD(NotifyShieldChange);
    TRANSIL_METHOD(NotifyDoruzaroreUse);
    TRANSIL_METHOD(NotifyDungeonComplete);
}

TRANSIL_DEFINE_CLASS(QuestWatcher, "", "QuestWatcher", "Game", VexilEngine::TransilBehaviour) {}

QuestObserver* QuestObserver::instance = nullptr;

namespace {

// Every included quest's handler in the slot, in list order.
template <class E>
void QuestBusDispatch(QuestEventHandler* Quest::*slot, E* data)
{
    // Looked up for each event, so nothing is kept between runs and a new dungeon's quests are
    // served at once.
    Dungeon* dungeon = Dungeon::GetCurrentDungeon();
    if (dungeon == nullptr || dungeon->CurrentlyIncludedQuests == nullptr)
        return;
    Transil::List<Quest*>* quests = dungeon->CurrentlyIncludedQuests;
    // The count is taken before the first handler runs: a quest that a handler appends does not
    // hear the event that added it.
    const int32_t count = quests->Count();
    for (int32_t i = 0; i < count; ++i) {
        Quest* quest = quests->get_Item(i);
        if (quest == nullptr)
            continue;
        if (QuestEventHandler* handler = quest->*slot)
            handler->Invoke(data);
    }
}

// A null entry counts as not open, so it cannot hold back the next dungeon.
bool QuestBusIsOpen(Quest* quest) { return quest != nullptr && !quest->IsComplete; }

void QuestBusSettle()
{
    Dungeon* dungeon = Dungeon::GetCurrentDungeon();
    Repository* repository = Repository::Get();
    ThePlayer* player = ThePlayer::Get();
    // Everything the settlement touches is checked before the first write, so it either runs with
    // all four present or changes and saves nothing.
    if (dungeon == nullptr || repository == nullptr || player == nullptr || player->data == nullptr) {
        VexilEngine::Debug::LogError(Transil::String::New(
            "The run's quests were not settled: the dungeon, the repository or the profile is missing"));
        return;
    }
    PlayerData* profile = player->data;
    std::string settled;
    if (Transil::List<Quest*>* included = dungeon->CurrentlyIncludedQuests) {
        for (int32_t i = 0; i < included->Count(); ++i) {
            Quest* quest = included->get_Item(i);
            if (quest == nullptr || !quest->IsComplete)
                continue;
            // Written by key, so settling the same quest again leaves a single entry.
            profile->completedQuests->set_Item(quest->QuestIndex, true);
            // Builds the list for the log line: quests 3 and 7 give "3, 7", and an empty string is
            // logged as "none".
            settled += (settled.empty() ? "" : ", ") + std::to_string(quest->QuestIndex);
            Quest* listed = nullptr;
            // The included quest need not be the repository's own object, so the repository's
            // entry is marked too. The unlock check below reads only the repository and would
            // otherwise still see the quest as open.
            if (repository->AllQuests != nullptr && repository->AllQuests->TryGetValue(quest->QuestIndex, listed))
                listed->SetComplete(true);
            else
                VexilEngine::Debug::LogWarning(Transil::String::New(
                    "The completed quest " + std::to_string(quest->QuestIndex) + " is not in the repository"));
            // For a capture quest UnlockInformation is the key under which the profile stores the
            // captured mob.
            if (quest->questType == QuestType::Capture)
                profile->capturedMobs->set_Item(quest->UnlockInformation, true);
        }
    }
    VexilEngine::Debug::Log(Transil::String::New(
        ("Quests settled: " + (settled.empty() ? std::string("none") : settled) + " complete").c_str()));
    if (dungeon->Template != nullptr) {
        int32_t open = 0;
        // Counts all of the dungeon's quests in the repository, not just those included in this
        // run. It has to come after the loop above, which marks the ones just completed.
        for (Quest* quest : *repository->getQuestsForDungeon(dungeon->Template->DungeonIndex))
            open += QuestBusIsOpen(quest) ? 1 : 0;
        if (open == 0) {
            // Dungeons open in index order: finishing index 1 looks up index 2. After the last
            // index the lookup gives null and nothing is unlocked.
            if (DungeonTemplate* next = repository->GetDungeonByIndex(dungeon->Template->DungeonIndex + 1)) {
                next->IsUnlocked = true;
                VexilEngine::Debug::Log(Transil::String::Concat(
                    Transil::String::Concat(Transil::String::New("All Quests complete! Making sure "),
                                            next->DungeonName),
                    Transil::String::New(" is unlocked!")));
                // IsUnlocked above changes the loaded template; this call records the name with
                // the player, and so must precede the flush.
                player->SetDungeonUnlocked(next->DungeonName);
            }
        }
    }
    // Reached even when no quest was completed or no dungeon unlocked, so each settlement that
    // passes the first check flushes the profile.
    player->Flush();
}

}  // namespace

QuestObserver* QuestObserver::Get()
{
    // The engine's own validity test decides, not a pointer comparison; whenever it fails, the
    // scene is searched again.
    if (!VexilEngine::Object::op_Implicit(instance))
        instance = VexilEngine::Object::FindObjectOfType<QuestObserver>();
    return instance;
}

void QuestObserver::NotifyMobKill(Transil::Object* data) { QuestBusDispatch(&Quest::OnMobKill, data); }
void QuestObserver::NotifyMobStatusChange(Transil::Object* data) { QuestBusDispatch(&Quest::OnMobStatusChange, data); }
void QuestObserver::NotifyArtifactFound(ArtifactFoundData* data) { QuestBusDispatch(&Quest::OnArtifactFound, data); }
void QuestObserver::NotifyChestOpened(ChestOpenData* data) { QuestBusDispatch(&Quest::OnChestOpen, data); }
void QuestObserver::NotifyCurrencyGainedOpened(CurrencyGainedData* data)
{
    QuestBusDispatch(&Quest::OnCurrencyGained, data);
}
void QuestObserver::NotifyTrapTerminated(TrapTerminatedData* data) { QuestBusDispatch(&Quest::OnTrapTerminated, data); }
void QuestObserver::NotifyTileMatched(Transil::Object* data)
{
    // Both lists are created together and grow together, so entry i of one belongs to entry i of
    // the other.
    if (heardMatches == nullptr) {
        heardMatches = Transil::List<Transil::Object*>::New();
        heardTileCounts = Transil::List<int32_t>::New();
    }
    heardMatches->Add(data);
    // Measured before the dispatch and stored as a number, because the record's own list does not
    // keep its tiles.
    const AreaMatchSizes sizes = RunArea().matchSizes(data);
    heardTileCounts->Add(sizes.tiles);
    const std::string line = "NotifyTileMatched(" + std::to_string(sizes.matches) + " matches, " +
                             std::to_string(sizes.tiles) + " tiles, chain " + std::to_string(sizes.chain) + ")";
    VexilEngine::Debug::Log(Transil::String::New(line.c_str()));
    QuestBusDispatch(&Quest::OnTileMatched, data);
}

void QuestObserver::NotifyItemUsed(ItemUsedData* data)
{
    // Created on the first use, so a reader finds null, not an empty list, until an item has been
    // used.
    if (heardItems == nullptr)
        heardItems = Transil::List<ItemUsedData*>::New();
    heardItems->Add(data);
    VexilEngine::Debug::Log(Transil::String::Concat(Transil::String::New("NotifyItemUsed "),
                                                    data != nullptr ? data->ItemName : Transil::String::New("")));
    QuestBusDispatch(&Quest::OnItemUsed, data);
}
void QuestObserver::NotifyShieldChange(ShieldChangeData* data) { QuestBusDispatch(&Quest::OnShieldChange, data); }
void QuestObserver::NotifyDoruzaroreUse(DoruzaroreData* data) { QuestBusDispatch(&Quest::OnDoruzarore, data); }

void QuestObserver::NotifyDungeonComplete(DungeonCompleteData* data)
{
    Dungeon* dungeon = Dungeon::GetCurrentDungeon();
    // The same check as in the dispatch, repeated here because without it the settlement would
    // still run and save when there is no quest list.
    if (dungeon == nullptr || dungeon->CurrentlyIncludedQuests == nullptr)
        return;
    // The handlers go first: a quest may be completed by this very event, and the settlement reads
    // IsComplete only once.
    QuestBusDispatch(&Quest::OnDungeonComplete, data);
    QuestBusSettle();
}

}  // namespace Game

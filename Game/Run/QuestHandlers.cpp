// The quests' objective handlers: one case per quest, the run's events it listens to and the test that completes
// it. The thresholds are the handlers' own, which differ from some objective texts ("Breaker" completes on the 17th
// crate tile, "Lockdown" counts Sword tiles).
#include "Game/Framework/GameEnums.h"
#include "Game/Framework/Quest.h"
#include "Game/Profile/QuestEvents.h"
#include "Game/Run/Controller/InteractionController.h"
#include "Game/Run/Foes/Mob.h"
#include "Game/Run/Lane/RoomController.h"
#include "Game/Run/Matching/MatchHelper.h"
#include "Game/Run/QuestHandlers.h"
#include "Game/Run/RunQuestEvents.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"

#include <string>

namespace Game {

namespace {

using Transil::String;

bool QuestNamed(String* name, const char* literal) { return String::Equals(name, String::New(literal)); }

// The handlers stay attached after completion, so a count that has passed its threshold leads here
// again on a later event.
void QuestDone(Quest* q) { q->SetComplete(true); }

// E selects the event type. The body is copied into the handler with its captured numbers and the
// quest pointer, and the event is null-checked before the body sees it.
template <class E, class F>
QuestEventHandler* QuestHandler(Quest* q, F body)
{
    return QuestEventHandlerFor<E>([q, body](E* e) { body(q, Transil::CheckNull(e)); });
}

// A null match or one without a tile list counts as 0, which lets the loops below pass entries on
// unchecked.
int32_t QuestTileCount(TileMatch* match)
{
    return match != nullptr && match->matchedTiles != nullptr ? match->matchedTiles->Count() : 0;
}

// The tile counts of the event's matches of one type (None: every match).
int32_t QuestTilesOf(TileMatchData* e, TileType type)
{
    // Lengths are added per match, so a tile shared by a row match and a column match counts
    // twice: two Sword runs of three that cross add 6, although they cover five tiles.
    int32_t tiles = 0;
    if (e->info != nullptr)
        for (TileMatch* match : *e->info)
            if (match != nullptr && (type == TileType::None || match->GetMatchType() == type))
                tiles += QuestTileCount(match);
    return tiles;
}

int32_t QuestMatchCount(TileMatchData* e) { return e->info != nullptr ? e->info->Count() : 0; }

// Matches of the event with at least `tiles` tiles.
int32_t QuestLongMatches(TileMatchData* e, int32_t tiles)
{
    int32_t count = 0;
    if (e->info != nullptr)
        for (TileMatch* match : *e->info)
            if (QuestTileCount(match) >= tiles)
                ++count;
    return count;
}

// Stops at the first attack that passes. A null or empty history answers false, so a caller that
// negates the result treats a missing history as a pass.
template <class P>
bool QuestAnyAttack(Transil::List<AttackEvents*>* history, P test)
{
    if (history != nullptr)
        for (AttackEvents* attack : *history)
            if (attack != nullptr && test(attack))
                return true;
    return false;
}

// Takes the entry at the end of the list. Callers must test for null, which stands for a missing
// history, an empty one or a null last entry.
AttackEvents* QuestLastAttack(Transil::List<AttackEvents*>* history)
{
    return history != nullptr && history->Count() > 0 ? history->get_Item(history->Count() - 1) : nullptr;
}

// The history of the monster that ended the run; null when something else ended it.
Transil::List<AttackEvents*>* QuestLosingHistory(DungeonCompleteData* e)
{
    // The cast gives null when the collidable is not a Mob, and the callers then see no attacks at
    // all.
    Mob* mob = e->losingCollidable != nullptr ? Transil::As<Mob>(e->losingCollidable) : nullptr;
    return mob != nullptr ? mob->history : nullptr;
}

// The handler keeps the pointer and not the text, so the name must be a string literal or live as
// long as the handler. The slot is assigned, not added to: a second helper for the same event on
// one quest would replace the first.
void QuestArtifact(Quest* q, const char* artifact)
{
    q->OnArtifactFound = QuestHandler<ArtifactFoundData>(q, [artifact](Quest* quest, ArtifactFoundData* e) {
        if (QuestNamed(e->ArtifactName, artifact))
            QuestDone(quest);
    });
}

// Every kill counts, whatever the mob. The increment comes before the comparison, so with needed =
// 6 and a register starting at 0 the sixth kill completes the quest.
void QuestKillCount(Quest* q, int32_t needed)
{
    q->OnMobKill = QuestHandler<MobKilledData>(q, [needed](Quest* quest, MobKilledData*) {
        if (++quest->Register1 >= needed)
            QuestDone(quest);
    });
}

void QuestKillNamed(Quest* q, const char* mob)
{
    q->OnMobKill = QuestHandler<MobKilledData>(q, [mob](Quest* quest, MobKilledData* e) {
        if (QuestNamed(e->MobName, mob))
            QuestDone(quest);
    });
}

void QuestChestCount(Quest* q, int32_t needed)
{
    q->OnChestOpen = QuestHandler<ChestOpenData>(q, [needed](Quest* quest, ChestOpenData*) {
        if (++quest->Register1 >= needed)
            QuestDone(quest);
    });
}

void QuestCurrency(Quest* q, CurrencyType type, int32_t needed)
{
    q->OnCurrencyGained = QuestHandler<CurrencyGainedData>(q, [type, needed](Quest* quest, CurrencyGainedData* e) {
        // Other currencies leave the sum alone. One gain can jump past the threshold, hence >=
        // below: with 21 needed, gains of 10, 10 and 5 complete at 25.
        if (e->type == type)
            quest->Register1 += e->amount;
        if (quest->Register1 >= needed)
            QuestDone(quest);
    });
}

// Tiles of one type add to R1; complete from `needed` on.
void QuestTiles(Quest* q, TileType type, int32_t needed)
{
    q->OnTileMatched = QuestHandler<TileMatchData>(q, [type, needed](Quest* quest, TileMatchData* e) {
        quest->Register1 += QuestTilesOf(e, type);
        if (quest->Register1 >= needed)
            QuestDone(quest);
    });
}

// Events with at least `matches` matches count; complete from `needed` on.
void QuestMultiMatches(Quest* q, int32_t matches, int32_t needed)
{
    q->OnTileMatched = QuestHandler<TileMatchData>(q, [matches, needed](Quest* quest, TileMatchData* e) {
        // An event adds at most one, however many matches it holds: with matches = 2, an event of
        // five matches still counts once.
        if (QuestMatchCount(e) >= matches)
            ++quest->Register1;
        if (quest->Register1 >= needed)
            QuestDone(quest);
    });
}

// Each match of at least `tiles` tiles counts; complete from `needed` on.
void QuestLongMatchCount(Quest* q, int32_t tiles, int32_t needed)
{
    q->OnTileMatched = QuestHandler<TileMatchData>(q, [tiles, needed](Quest* quest, TileMatchData* e) {
        // Here one event can add several: two matches of five in the same event are enough for a
        // quest that needs two.
        quest->Register1 += QuestLongMatches(e, tiles);
        if (quest->Register1 >= needed)
            QuestDone(quest);
    });
}

void QuestDisarmCount(Quest* q, int32_t needed)
{
    q->OnTrapTerminated = QuestHandler<TrapTerminatedData>(q, [needed](Quest* quest, TrapTerminatedData* e) {
        if (e->wasDisarmed)
            ++quest->Register1;
        if (quest->Register1 >= needed)
            QuestDone(quest);
    });
}

// The test is a plain function pointer, so only lambdas without captures fit. It sees the event
// but not the quest; a case that needs the registers writes its own handler.
void QuestRunEnd(Quest* q, bool (*test)(DungeonCompleteData*))
{
    q->OnDungeonComplete = QuestHandler<DungeonCompleteData>(q, [test](Quest* quest, DungeonCompleteData* e) {
        if (test(e))
            QuestDone(quest);
    });
}

// Nothing is carried over between kills: a single kill has to pass the whole test.
void QuestKill(Quest* q, bool (*test)(MobKilledData*))
{
    q->OnMobKill = QuestHandler<MobKilledData>(q, [test](Quest* quest, MobKilledData* e) {
        if (test(e))
            QuestDone(quest);
    });
}

void QuestTrap(Quest* q, bool (*test)(TrapTerminatedData*))
{
    q->OnTrapTerminated = QuestHandler<TrapTerminatedData>(q, [test](Quest* quest, TrapTerminatedData* e) {
        if (test(e))
            QuestDone(quest);
    });
}

void QuestItem(Quest* q, bool (*test)(ItemUsedData*))
{
    q->OnItemUsed = QuestHandler<ItemUsedData>(q, [test](Quest* quest, ItemUsedData* e) {
        if (test(e))
            QuestDone(quest);
    });
}

// A named function because the kill test and the run-end test of one quest share it. Both
// conditions must hold for the same attack.
bool QuestFrozenFireball(AttackEvents* attack) { return attack->source == AttackSource::Fireball && attack->WasFrozen; }

}  // namespace

// A flat dispatch on purpose, one case per quest: the events it listens to and the test that completes it. Each
// case reads as the quest's own line of the quest list, so the cases stay side by side rather than in steps.
void QuestHandlersOf(Quest* q)
{
    // A case assigns just the slots it names. The other slots and both registers keep what the
    // quest already holds, so running this again replaces handlers without resetting a count.
    switch (q->QuestIndex) {
    case 1:
        QuestRunEnd(q, [](DungeonCompleteData*) { return true; });
        break;
    case 2:
        QuestItem(q, [](ItemUsedData*) { return true; });
        break;
    case 3:
        QuestKillNamed(q, "Pharoah");
        break;
    case 4:
        q->OnShieldChange = QuestHandler<ShieldChangeData>(q, [](Quest* quest, ShieldChangeData* e) {
            // Tested only when a shield change arrives, so a shield that is already full does not
            // complete the quest by itself.
            if (e->NewShield == e->MaxShield)
                QuestDone(quest);
        });
        break;
    case 5:
        QuestRunEnd(q, [](DungeonCompleteData* e) { return e->FinalSegment >= 2; });
        break;
    case 6:
        q->OnArtifactFound = QuestHandler<ArtifactFoundData>(q, [](Quest* quest, ArtifactFoundData* e) {
            // The wanted name comes from the quest's own UnlockInformation, read when the event
            // arrives, instead of a literal as in the other artifact quests.
            if (String::Equals(e->ArtifactName, quest->UnlockInformation))
                QuestDone(quest);
        });
        break;
    case 7:
        q->OnTileMatched = QuestHandler<TileMatchData>(q, [](Quest* quest, TileMatchData* e) {
            quest->Register1 += QuestTilesOf(e, TileType::Crate);
            // Matches of three bring the sum to 3, 6, 9, 12, 15 and 18, so the sixth completes the
            // quest.
            if (quest->Register1 > 16)
                QuestDone(quest);
        });
        break;
    case 8:
        QuestItem(q, [](ItemUsedData* e) { return QuestNamed(e->ItemName, "Fireball"); });
        break;
    case 9:
        QuestChestCount(q, 3);
        break;
    case 10:
        q->OnTileMatched = QuestHandler<TileMatchData>(q, [](Quest* quest, TileMatchData* e) {
            // One match has to reach five tiles on its own; two matches of three in one event do
            // not count as six.
            if (QuestLongMatches(e, 5) > 0)
                QuestDone(quest);
        });
        break;
    case 11:
        QuestKill(q, [](MobKilledData* e) { return e->DamagingMobHits == 0; });
        break;
    case 12:
        // Strictly more: a run of exactly 78.0 fails, whereas case 51 accepts exactly 130.0.
        QuestRunEnd(q, [](DungeonCompleteData* e) { return e->TimeRunning > 78.0f; });
        break;
    case 13:
        QuestCurrency(q, CurrencyType::Power, 21);
        break;
    case 14:
        QuestArtifact(q, "DoruzaRore");
        break;
    case 15:
        QuestTrap(q, [](TrapTerminatedData* e) { return e->wasDisarmed; });
        break;
    case 16:
        QuestMultiMatches(q, 2, 8);
        break;
    case 17:
        QuestTiles(q, TileType::Staff, 39);
        break;
    case 18:
        q->OnMobKill = QuestHandler<MobKilledData>(q, [](Quest* quest, MobKilledData* e) {
            // The damage of the whole attack history is added at each kill and carried over to the
            // next. The total must exceed 200: kills worth 120 and 80 stop at exactly 200, and one
            // more point of damage at a later kill completes it.
            if (e->history != nullptr)
                for (AttackEvents* attack : *e->history)
                    if (attack != nullptr)
                        quest->Register1 += attack->Damage;
            if (quest->Register1 > 200)
                QuestDone(quest);
        });
        break;
    case 19:
        QuestRunEnd(q, [](DungeonCompleteData* e) { return e->DistanceTravelled >= 111; });
        break;
    case 20:
        QuestCurrency(q, CurrencyType::Gold, 90);
        break;
    case 21:
        QuestArtifact(q, "Ruby Lens");
        break;
    case 22:
        QuestMultiMatches(q, 3, 2);
        break;
    case 23:
        q->OnDoruzarore = QuestHandler<DoruzaroreData>(q, [](Quest* quest, DoruzaroreData*) { QuestDone(quest); });
        break;
    case 24:
        QuestTrap(q, [](TrapTerminatedData* e) { return e->wasDisarmed && !e->ReachedPlayer; });
        break;
    case 25:
        QuestArtifact(q, "Satchel");
        break;
    case 26:
        QuestKillCount(q, 6);
        break;
    case 27:
        q->OnMobKill = QuestHandler<MobKilledData>(q, [](Quest* quest, MobKilledData* e) {
            // Other mobs leave the count unchanged. The handler is written out because
            // QuestKillNamed completes on the first kill of that name.
            if (QuestNamed(e->MobName, "Muck Beetle"))
                ++quest->Register1;
            if (quest->Register1 >= 3)
                QuestDone(quest);
        });
        break;
    case 28:
        QuestKill(q, [](MobKilledData* e) {
            // Only the final attack is judged. A kill without a recorded attack does not pass, and
            // a longer match earlier in the fight does not help.
            AttackEvents* last = QuestLastAttack(e->history);
            return last != nullptr && last->TileLength >= 4;
        });
        break;
    case 29:
        // A part of the name is enough, so several items can qualify, unlike case 8, which wants
        // the exact name. The null test must come first because Contains is called on the name.
        QuestItem(
            q, [](ItemUsedData* e) { return e->ItemName != nullptr && e->ItemName->Contains(String::New("Shock")); });
        break;
    case 30:
        QuestArtifact(q, "Brackel Masts");
        break;
    case 31:
        QuestTiles(q, TileType::Sword, 41);
        break;
    case 32:
        QuestKillNamed(q, "Troll");
        break;
    case 33:
        QuestChestCount(q, 4);
        break;
    case 34:
        QuestKill(q, [](MobKilledData* e) {
            // Passes when no recorded attack came from a Sword tile, which includes a kill whose
            // history is null or empty.
            return !QuestAnyAttack(e->history, [](AttackEvents* a) { return a->source == AttackSource::SwordTile; });
        });
        break;
    case 35:
        // Any five uses count, including the same item used again.
        q->OnItemUsed = QuestHandler<ItemUsedData>(q, [](Quest* quest, ItemUsedData*) {
            if (++quest->Register1 >= 5)
                QuestDone(quest);
        });
        break;
    case 36:
        QuestArtifact(q, "Wavewood Bow");
        break;
    case 37:
        q->OnMobStatusChange = QuestHandler<MobStatusChangeData>(q, [](Quest* quest, MobStatusChangeData* e) {
            // The mob and its template are tested before the name is read, and the order of the &&
            // chain keeps a null from being followed.
            if (e->TheMob != nullptr && e->TheMob->m_Template != nullptr &&
                QuestNamed(e->TheMob->m_Template->MobName, "Flamethrower") && e->WasFrozen)
                QuestDone(quest);
        });
        break;
    case 38:
        QuestItem(q, [](ItemUsedData* e) {
            // Register belongs to the event and not to the quest, so one use must reach 10 by
            // itself; uses do not add up.
            return e->ItemName != nullptr && e->ItemName->Contains(String::New("Bomb")) && e->Register >= 10;
        });
        break;
    case 39:
        QuestCurrency(q, CurrencyType::Gold, 200);
        break;
    case 40:
        QuestArtifact(q, "Ring of Concentration");
        break;
    case 41:
        QuestTrap(q, [](TrapTerminatedData* e) { return e->trapType == TileType::Key && !e->wasDisarmed; });
        break;
    case 42:
        QuestCurrency(q, CurrencyType::Thought, 36);
        break;
    case 43:
        QuestRunEnd(q, [](DungeonCompleteData* e) { return e->FinalSegment >= 3; });
        break;
    case 44:
        QuestTrap(q, [](TrapTerminatedData* e) { return e->wasDisarmed && e->wasReleased; });
        break;
    case 45:
        QuestLongMatchCount(q, 4, 10);
        break;
    case 46:
        QuestTiles(q, TileType::Shield, 38);
        break;
    case 47:
        // Two ways to complete, on two different slots so that neither replaces the other. A
        // killed mob needs an attack of at least 188 in its history, the mob that ended the run
        // only 150, so an attack of 160 counts only in the second case.
        QuestKill(q, [](MobKilledData* e) {
            return QuestAnyAttack(e->history, [](AttackEvents* a) { return a->Damage >= 188; });
        });
        QuestRunEnd(q, [](DungeonCompleteData* e) {
            return QuestAnyAttack(QuestLosingHistory(e), [](AttackEvents* a) { return a->Damage >= 150; });
        });
        break;
    case 48:
        QuestKillCount(q, 6);
        break;
    case 49:
        QuestArtifact(q, "Lucky Coin");
        break;
    case 50:
        QuestKill(q, [](MobKilledData* e) { return e->WasEnchanted; });
        break;
    case 51:
        QuestRunEnd(q, [](DungeonCompleteData* e) { return e->TimeRunning >= 130.0f; });
        break;
    case 52:
        QuestKill(q, [](MobKilledData* e) { return e->KillTime <= 3.0f; });
        break;
    case 53:
        QuestArtifact(q, "Cloudwoven Sails");
        break;
    case 54:
        QuestKill(q, [](MobKilledData* e) { return QuestNamed(e->MobName, "Orc") && e->WasShocked; });
        break;
    case 55:
        q->OnChestOpen = QuestHandler<ChestOpenData>(q, [](Quest* quest, ChestOpenData* e) {
            if (e->wasUltra)
                QuestDone(quest);
        });
        break;
    case 56:
        // Both sums are kept in one handler because two QuestCurrency calls would share a slot.
        // Each needs its own amount and a surplus does not carry over: 50 Power with 33 Thought is
        // still incomplete.
        q->OnCurrencyGained = QuestHandler<CurrencyGainedData>(q, [](Quest* quest, CurrencyGainedData* e) {
            if (e->type == CurrencyType::Power)
                quest->Register1 += e->amount;
            if (e->type == CurrencyType::Thought)
                quest->Register2 += e->amount;
            if (quest->Register1 >= 33 && quest->Register2 >= 34)
                QuestDone(quest);
        });
        break;
    case 57:
        QuestArtifact(q, "Fastefire Flights");
        break;
    case 58:
        QuestDisarmCount(q, 3);
        break;
    case 59:
        QuestLongMatchCount(q, 5, 2);
        break;
    case 60:
        // Distance must exceed 150, so exactly 150 fails, while case 19 accepts exactly 111.
        QuestRunEnd(q, [](DungeonCompleteData* e) { return e->DistanceTravelled > 150; });
        break;
    case 61:
        q->OnMobStatusChange = QuestHandler<MobStatusChangeData>(q, [](Quest* quest, MobStatusChangeData* e) {
            // Freezes are counted, not mobs: the event's mob is not looked at, so the same one
            // frozen again adds another.
            if (e->WasFrozen)
                ++quest->Register1;
            if (quest->Register1 >= 3)
                QuestDone(quest);
        });
        break;
    case 62:
        // The same attack test runs on a killed mob's history and, at the end of the run, on the
        // history of the mob that ended it.
        QuestKill(q, [](MobKilledData* e) { return QuestAnyAttack(e->history, &QuestFrozenFireball); });
        QuestRunEnd(q,
                    [](DungeonCompleteData* e) { return QuestAnyAttack(QuestLosingHistory(e), &QuestFrozenFireball); });
        break;
    case 63:
        q->OnMobStatusChange = QuestHandler<MobStatusChangeData>(q, [](Quest* quest, MobStatusChangeData* e) {
            // Both flags must be set on the same event; a freeze and a shock reported apart do not
            // add up.
            if (e->WasFrozen && e->AlreadyShocked)
                QuestDone(quest);
        });
        break;
    case 64:
        QuestRunEnd(q, [](DungeonCompleteData* e) { return e->FinalQuality >= 170; });
        break;
    case 65:
        QuestArtifact(q, "Luckier Coin");
        break;
    case 66:
        QuestArtifact(q, "Sling");
        break;
    case 67:
        QuestTiles(q, TileType::Sword, 57);
        break;
    case 68:
        q->OnItemUsed = QuestHandler<ItemUsedData>(q, [](Quest* quest, ItemUsedData* e) {
            VexilEngine::Debug::Log(String::New("Bwoo Bwoop! " + (e->ItemName ? e->ItemName->ToUtf8() : "") + "used!"));
            RoomController* rooms = RoomController::Get();
            // The value 88 serves as a mark that an item was used while currentSegment was 1. Uses
            // in other segments, or with no room controller, leave the register alone. The run-end
            // handler must compare with the same number.
            if (rooms != nullptr && rooms->currentSegment == 1)
                quest->Register1 = 88;
        });
        q->OnDungeonComplete = QuestHandler<DungeonCompleteData>(q, [](Quest* quest, DungeonCompleteData* e) {
            // Completes only if the mark was never set and the run got to segment 2 or beyond.
            // Nothing here clears the mark, so it holds for as long as the register is kept.
            if (quest->Register1 != 88 && e->FinalSegment >= 2)
                QuestDone(quest);
        });
        break;
    case 69:
        QuestChestCount(q, 6);
        break;
    case 70:
        QuestKillCount(q, 6);
        break;
    case 71:
        // Reads MobHits, where case 11 reads DamagingMobHits, so the two quests depend on
        // different counters.
        QuestKill(q, [](MobKilledData* e) { return QuestNamed(e->MobName, "Reaper") && e->MobHits == 0; });
        break;
    case 72:
        // None lifts the type filter, so tiles of every match add up to 360; matches of three
        // alone would take 120.
        QuestTiles(q, TileType::None, 360);
        break;
    case 73:
        QuestArtifact(q, "Luckiest Coin");
        break;
    case 74:
        QuestMultiMatches(q, 3, 3);
        break;
    case 75:
        QuestDisarmCount(q, 5);
        break;
    case 76:
        QuestKill(q, [](MobKilledData* e) {
            AttackEvents* last = QuestLastAttack(e->history);
            // As in case 28, the last attack alone decides, here by its TileMulti value.
            return last != nullptr && last->TileMulti >= 2;
        });
        break;
    case 77:
        QuestCurrency(q, CurrencyType::Gold, 500);
        break;
    case 78:
        QuestArtifact(q, "East Wind");
        break;
    default:  // 79 to 82: found artifacts never complete them
        // Any index without a case of its own, 0 included, gets this empty handler too; it
        // replaces whatever the slot held.
        q->OnArtifactFound = QuestHandler<ArtifactFoundData>(q, [](Quest*, ArtifactFoundData*) {});
        break;
    }
}

}  // namespace Game

/*
 * Pays out a match once its tiles have been told to die, and scores the glow of matches that are
 * still waiting. MatchHandler's processing coroutine calls ProcessMatch, which reports the match
 * to the run controller first and then pays power, thought or crate finds according to its type.
 * The visualiser works apart from that: it rescores on the matcher's recalculated event and again
 * in Update, and CurrentVisuals remembers which matches it has lit so that they can be put out
 * when a new set is found.
 */
#include "Game/Run/Matching/MatchActions.h"

#include "Game/Framework/ContentTemplates.h"
#include "Game/Framework/Curves.h"
#include "Game/Framework/DungeonModel.h"
#include "Game/Framework/GameEnums.h"
#include "Game/Framework/ItemNotification.h"
#include "Game/Framework/Jukebox.h"
#include "Game/Framework/PlayerBar.h"
#include "Game/Framework/PrefabManager.h"
#include "Game/Framework/ScriptShortcuts.h"
#include "Game/Profile/ThePlayer.h"
#include "Game/Run/Board/BoardTypes.h"
#include "Game/Run/Board/TheGrid.h"
#include "Game/Run/Board/Tile.h"
#include "Game/Run/Controller/Filter.h"
#include "Game/Run/Controller/InteractionController.h"
#include "Game/Run/Matching/MatchHelper.h"

#include "Runtime/ScriptingAPI/InputClasses.h"

#include <algorithm>

namespace Game {

using VexilEngine::Object;
using VexilEngine::Vector3;

TRANSIL_DEFINE_CLASS(MatchToActioner, "", "MatchToActioner", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Get);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(ProcessMatch);
}

TRANSIL_DEFINE_CLASS(MatchVisualiserHelper, "", "MatchVisualiserHelper", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(matcher_MatchesRecalculated);
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(DoUpdate);
    TRANSIL_METHOD(GetProximityScore);
}

MatchToActioner* MatchToActioner::instance = nullptr;

namespace {

void ActionFlash(CurrencyType type)
{
    // Without a live bar the flash is skipped; the payment does not depend on it.
    if (PlayerBar* bar = PlayerBar::Get(); Alive(bar))
        bar->FlashCurrency(type);
}

// Returns null when there is no prefab to show, so callers test the result before filling it in.
// The notice is destroyed five seconds after it appears.
ItemNotification* ActionNotice(Tile* tile)
{
    PrefabManager* prefabs = PrefabManager::Get();
    if (!Alive(prefabs) || !Alive(prefabs->ItemNotificationPrefab))
        return nullptr;
    Vector3 at = tile->get_transform()->get_position();
    at.z = Layers::BoardNotification;
    auto* notice = Transil::Cast<ItemNotification>(
        Object::Instantiate(prefabs->ItemNotificationPrefab, at, VexilEngine::Quaternion::get_identity()));
    Object::Destroy(notice->get_gameObject(), 5.0f);
    return notice;
}

}  // namespace

MatchToActioner* MatchToActioner::Get()
{
    // The search is repeated when the cached actioner is no longer alive, and the result can still
    // be null, so callers check it.
    if (!Alive(instance))
        instance = Object::FindObjectOfType<MatchToActioner>();
    return instance;
}

void MatchToActioner::Start() { interacter = Object::FindObjectOfType<InteractionController>(); }

int32_t MatchToActioner::CountMultipliers(TileMatch* match)
{
    int32_t multipliers = 1;
    for (Tile* tile : *Transil::CheckNull(match->matchedTiles)) {
        // The test is for null, not Alive: matches are processed frames after their tiles were
        // told to die, and those tiles still count.
        if (tile == nullptr)
            continue;
        if (tile->multi == MultiplierType::Double)
            multipliers += 1;
        else if (tile->multi == MultiplierType::Triple)
            multipliers += 2;
    }
    return multipliers;
}

void MatchToActioner::ProcessMatch(TileMatch* match)
{
    const TileType type = match->GetMatchType();
    const int32_t length = match->matchedTiles->Count();
    const int32_t multipliers = CountMultipliers(match);
    if (!Alive(interacter))
        interacter = InteractionController::Get();
    // The controller hears about the match whatever its type; the branches below add only what is
    // paid here.
    if (Alive(interacter))
        interacter->NotifyAction(type, length, multipliers);
    Filter* filter = Filter::Get();
    ThePlayer* player = ThePlayer::Get();
    if (type == TileType::Power || type == TileType::Thought) {
        const CurrencyType currency = type == TileType::Power ? CurrencyType::Power : CurrencyType::Thought;
        ActionFlash(currency);
        const int32_t bonus = Alive(filter) ? filter->BonusPowerAndThought() : 0;
        // A plain match of three pays (1 + 3 - 3) x 3 = 3. Four tiles pay (1 + 4 - 3) x 3 = 6, and
        // three tiles with one Double and a bonus of 2 pay (2 + 3 - 3) x 5 = 10.
        if (Alive(player))
            player->AddCurrency(currency, (multipliers + length - 3) * (3 + bonus), true);
        return;
    }
    if (type != TileType::Crate)
        return;
    for (Tile* tile : *match->matchedTiles) {
        // The match type skips wild tiles, so a crate match can hold tiles that are not crates;
        // they roll nothing. Neither does a crate that already turned into a special.
        if (tile == nullptr || tile->TileType != TileType::Crate || tile->didContain)
            continue;
        // The upper bound is exclusive, so r is 0 to 100 and a hit on 100 is 1 in 101.
        const int32_t r = VexilEngine::Random::Range(0, 101);
        if (r == 100 && Alive(filter) && filter->LootItemsInCrates()) {
            if (Jukebox* jukebox = Jukebox::Get(); Alive(jukebox))
                jukebox->PlayWithPitch(Transil::String::New("MobMoney"), 1.0f, 1.0f);
            ItemNotification* notice = ActionNotice(tile);
            Dungeon* dungeon = Dungeon::GetCurrentDungeon();
            // The loot roll has already been won here, so without a roll chart the crate is
            // finished and does not go on to the dust roll.
            if (dungeon == nullptr || dungeon->LootRollchart == nullptr)
                continue;
            LootTemplate* item = dungeon->LootRollchart->Roll();
            if (notice != nullptr) {
                if (Alive(notice->itemMesh))
                    notice->itemMesh->set_fontSize(6.0f);
                notice->GoWith(item);
            }
            if (Alive(player))
                player->AddLootItem(item);
        } else if (Alive(filter) && filter->CratesHaveDust() && VexilEngine::Random::Range(0, 101) == 100) {
            // Dust has its own 1 in 101 roll, reached when the loot roll missed or loot is off.
            // One crate therefore gives loot or dust, not both.
            ItemNotification* notice = ActionNotice(tile);
            if (notice != nullptr) {
                if (Alive(notice->currencyMesh))
                    notice->currencyMesh->set_fontSize(6.0f);
                notice->GoWith(CurrencyType::Dust, 1);
            }
            ActionFlash(CurrencyType::Dust);
            if (Alive(player))
                player->AddCurrency(CurrencyType::Dust, 1, true);
        }
    }
}

void MatchVisualiserHelper::Start()
{
    matcher = MatchHelper::Find();
    if (Alive(matcher))
        matcher->add_MatchesRecalculated(
            Transil::NewDelegate<MatchesRecalculatedHandler, &MatchVisualiserHelper::matcher_MatchesRecalculated>(
                this));
    grid = TheGrid::Get();
    CurrentVisuals = TileMatchList::New();
}

// Puts out the tiles lit for the previous set, then scores the new one. The zeroing has to come
// first, or a tile that belongs to both sets would end up dark.
void MatchVisualiserHelper::matcher_MatchesRecalculated(Transil::Object*, Transil::Object*)
{
    if (CurrentVisuals == nullptr)
        CurrentVisuals = TileMatchList::New();
    for (TileMatch* match : *CurrentVisuals)
        for (Tile* tile : *match->matchedTiles)
            if (Alive(tile))
                tile->SetMatchPendingAmount(0.0f);
    CurrentVisuals->Clear();
    DoUpdate();
}

void MatchVisualiserHelper::DoUpdate()
{
    if (!Alive(matcher) || matcher->currentMatches == nullptr)
        return;
    if (CurrentVisuals == nullptr)
        CurrentVisuals = TileMatchList::New();
    // CurrentVisuals keeps its own references because JustInTimeMatcher empties currentMatches
    // after handing a batch over, and those tiles must still be reachable for the next reset.
    for (TileMatch* match : *matcher->currentMatches) {
        if (!CurrentVisuals->Contains(match))
            CurrentVisuals->Add(match);
        const float score = GetProximityScore(match);
        for (Tile* tile : *match->matchedTiles)
            if (Alive(tile))
                tile->SetMatchPendingAmount(score);
    }
}

// The tile farthest from its cell sets the score for the whole match, so one dragged tile dims all
// of them. At distance 0 the score is 1; at 0.5 it is 1 - sin(pi / 4), about 0.29.
float MatchVisualiserHelper::GetProximityScore(TileMatch* match)
{
    if (!Alive(grid))
        grid = TheGrid::Get();
    float d = 0.0f;
    for (Tile* tile : *match->matchedTiles) {
        if (!Alive(tile))
            continue;
        IntVector2* cell = tile->get_LogicalPosition();
        d = std::max(d, Vector3::Distance(tile->get_transform()->get_position(),
                                          grid->GetPhysicalPositionForLogical(cell->x, cell->y)));
    }
    return Curves::easeOutSine(1.0f, 0.0f, d);
}

}  // namespace Game

/*
 * Takes found matches off the board and times what follows from them. JustInTimeMatcher waits
 * until the prevention semaphore is free, recalculates if it was held, and hands the pending list
 * to MatchHandler::DestroyMatches. That call updates the chain, tells the quest observer, shakes
 * the camera, starts the tiles dying two frames apart per match, and launches coroutines that
 * later show notices, pay through MatchToActioner, request friction and check for refills. Crates
 * share one falling threshold, statefulRollChance, which decides when one turns into a special.
 */
#include "Game/Run/Matching/MatchHandler.h"

#include "Game/Framework/DungeonModel.h"
#include "Game/Framework/GameEnums.h"
#include "Game/Framework/Jukebox.h"
#include "Game/Framework/PrefabManager.h"
#include "Game/Framework/Quest.h"
#include "Game/Framework/Repository.h"
#include "Game/Framework/ScriptShortcuts.h"
#include "Game/Framework/Shakes.h"
#include "Game/Profile/Quests/QuestObserver.h"
#include "Game/Profile/ThePlayer.h"
#include "Game/Profile/TutorialSeams.h"
#include "Game/Run/Board/BoardTypes.h"
#include "Game/Run/Board/TheGrid.h"
#include "Game/Run/Board/Tile.h"
#include "Game/Run/Board/TileGenerator.h"
#include "Game/Run/Board/TileVisuals.h"
#include "Game/Run/Controller/Filter.h"
#include "Game/Run/Controller/RunEventLog.h"
#include "Game/Run/Controller/RunHud.h"
#include "Game/Run/Matching/Fricter.h"
#include "Game/Run/Matching/MatchActions.h"
#include "Game/Run/Matching/MatchHelper.h"
#include "Game/Run/RunPrefabs.h"
#include "Game/Run/RunQuestEvents.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/YieldInstructions.h"

#include "Platform/Transil/Exception.h"

#include <algorithm>
#include <string>

namespace Game {

using VexilEngine::Object;
using VexilEngine::Vector3;

TRANSIL_DEFINE_CLASS(JustInTimeMatcher, "", "JustInTimeMatcher", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_FIELD(handler).Flags(Transil::kFieldPublic);
    TRANSIL_METHOD(Get);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(RelinquishLock);
}

TRANSIL_DEFINE_CLASS(MatchHandler, "", "MatchHandler", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Get);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(DestroyMatches);
    TRANSIL_METHOD(SingleTileDestroy);
    TRANSIL_METHOD(RelinquishLock);
}

JustInTimeMatcher* JustInTimeMatcher::instance = nullptr;
MatchHandler* MatchHandler::instance = nullptr;

namespace {

Transil::String* HandlerKey(const char* text) { return Transil::String::New(text); }

// With no live player the answer is false, the same as a lesson not yet done.
bool HandlerHasDone(int32_t lesson)
{
    ThePlayer* player = ThePlayer::Get();
    return Alive(player) && player->HasDoneTutorial(lesson);
}

// Returns null without a prefab. The notice is destroyed two seconds after it appears.
TwoLineNotification* HandlerNotice(TwoLineNotification* prefab, Vector3 at, Transil::String* top,
                                   Transil::String* bottom)
{
    if (!Alive(prefab))
        return nullptr;
    auto* notice =
        Transil::Cast<TwoLineNotification>(Object::Instantiate(prefab, at, VexilEngine::Quaternion::get_identity()));
    notice->SetTexts(top, bottom);
    Object::Destroy(notice->get_gameObject(), 2.0f);
    return notice;
}

}  // namespace

JustInTimeMatcher* JustInTimeMatcher::Get()
{
    if (!Alive(instance))
        instance = Object::FindObjectOfType<JustInTimeMatcher>();
    return instance;
}

void JustInTimeMatcher::Start()
{
    grid = TheGrid::Get();
    handler = MatchHandler::Get();
    matcher = MatchHelper::Find();
    lastSemaphoreCount = 0;
}

void JustInTimeMatcher::Update()
{
    if (MatchPreventionSemaphore::AreMatchesAllowed() && Alive(matcher) && Alive(handler)) {
        // A count left over from the last frame means something held the board until now, such as
        // falling tiles, so the old matches may be out of date. This is how a match made by a
        // refill is found.
        if (lastSemaphoreCount != 0) {
            matcher->RecalculateMatches(false);
            lastSemaphoreCount = 0;
        }
        TileMatchList* matches = matcher->currentMatches;
        if (matches != nullptr && matches->Count() > 0) {
            // Tiles stay locked against acquisition for 0.4 seconds from the handover.
            Tile::GlobalAcquireLock = true;
            StartCoroutine(RelinquishLock(0.4f));
            handler->DestroyMatches(matches);
            // This is the matcher's own list. Left full, it would hand the same matches over again
            // in the next allowed frame.
            matches->Clear();
        }
    }
    // Read after the handover, and also in frames where matching was blocked, so any preventer
    // raised meanwhile causes a recalculation once the count is back to zero.
    lastSemaphoreCount = MatchPreventionSemaphore::semaphoreCount;
}

Transil::Enumerator JustInTimeMatcher::RelinquishLock(float seconds)
{
    co_yield Transil::New<VexilEngine::WaitForSeconds>(seconds);
    Tile::GlobalAcquireLock = false;
}

Transil::Enumerator MatchHandler::RelinquishLock(float seconds)
{
    co_yield Transil::New<VexilEngine::WaitForSeconds>(seconds);
    Tile::GlobalAcquireLock = false;
}

MatchHandler* MatchHandler::Get()
{
    if (!Alive(instance))
        instance = Object::FindObjectOfType<MatchHandler>();
    return instance;
}

void MatchHandler::Start()
{
    grid = TheGrid::Get();
    refiller = Object::FindObjectOfType<GridRefiller>();
    flasher = Object::FindObjectOfType<TileBackFlasher>();
    shaker = Shaker::Get();
    // The threshold starts at the same amount it returns to after a special.
    if (Filter* filter = Filter::Get(); Alive(filter))
        statefulRollChance = filter->StatefulResetAmount();
}

void MatchHandler::Update()
{
    // Clamping at zero is what makes the exact comparison below reliable. Once the window runs
    // out, the next batch starts a new chain at 1.
    ChainTimer = std::max(0.0f, ChainTimer - VexilEngine::Time::get_deltaTime());
    if (ChainTimer == 0.0f)
        ChainCount = 0;
}

// Needs at least one match, because n divides the sum of the midpoints; JustInTimeMatcher checks
// the count before calling. Everything that reads the caller's list directly happens before this
// returns, while the coroutines work from the copied matches.
void MatchHandler::DestroyMatches(TileMatchList* matches)
{
    const int32_t n = matches->Count();
    if (Alive(flasher))
        flasher->Pulse(VexilEngine::Color{1, 1, 1, 1});
    ++ChainCount;
    // The window grows with the chain: 0.85 seconds after the first batch, 0.9 after the second,
    // and the full 1.0 from the fourth on.
    ChainTimer = std::min(1.0f, 0.8f + 0.05f * static_cast<float>(ChainCount));
    // Told before any tile dies, with ChainCount already including this batch.
    if (QuestObserver* observer = QuestObserver::Get(); Alive(observer)) {
        auto* data = Transil::New<TileMatchData>();
        data->info = matches;
        data->ChainCount = ChainCount;
        observer->NotifyTileMatched(data);
    }
    float magnitude = VexilEngine::Random::Range(0.02f, 0.04f);
    if (n >= 2)
        magnitude += 0.02f;
    for (TileMatch* match : *matches)
        if (match->matchedTiles->Count() >= 4)
            magnitude += 0.02f;
    // ChainCount is at least 1 here, so a lone match of three that starts a chain shakes by 0.04
    // to 0.06. The chain's share stops growing at 0.2.
    magnitude += 0.02f * static_cast<float>(std::min(10, ChainCount));
    if (!Alive(shaker))
        shaker = Shaker::Get();
    if (Alive(shaker))
        shaker->RequestCameraShake(shaker->XY * magnitude, 0.2f, JuicePriority::Important, false);
    Vector3 centre{0, 0, 0};
    for (TileMatch* match : *matches)
        centre = centre + match->GetMidpoint();
    centre = centre * (1.0f / static_cast<float>(n));
    int32_t longMatches = 0;
    bool attacking = false;
    // The batch is handed on as a copy: the matcher empties its own list right after this call.
    auto* batch = TileMatchList::New();
    for (TileMatch* match : *matches)
        batch->Add(match);
    // Match k starts dying at frame 2k and acts at 2k + 2. With two matches, the first acts at
    // frame 2, just as the second starts dying, and the second acts at frame 4. Only the first
    // match may show the notice for the whole batch.
    for (int32_t k = 0; k < n; ++k) {
        TileMatch* match = batch->get_Item(k);
        DestroyMatch(match, 2 * k);
        StartCoroutine(MatchDestroyProcessing(2 * (k + 1), match, n, k > 0 && n > 1, centre));
        if (match->matchedTiles->Count() > 3)
            ++longMatches;
        const TileType type = match->GetMatchType();
        if (type == TileType::Sword || type == TileType::Staff)
            attacking = true;
    }
    // A first batch of one key match scores 1 + 0 + 1 - 1 = 1 and slows the game. A single sword
    // match scores the same but is let through at full speed, since attacks need a score above 3,
    // for example two matches of which one is long: 2 + 2 + 1 - 1 = 4.
    const int32_t score = std::min(10, n + 2 * longMatches + ChainCount - 1);
    if (score > 3 || !attacking)
        StartCoroutine(WaitThenFrict(2 * n, score));
    // Frame 2n is also when the last match acts; the friction comes one frame later.
    StartCoroutine(DoRefills(2 * n));
}

// Clears the cell only while the grid still holds this very tile there. A tile can belong to a row
// match and a column match, and on the second visit its cell may already hold something else.
void MatchHandler::EmptyCellOf(Tile* tile)
{
    if (!Alive(grid))
        grid = TheGrid::Get();
    IntVector2* cell = tile->get_LogicalPosition();
    if (cell != nullptr && cell->x >= 0 && cell->y >= 0 && cell->x <= grid->GridX && cell->y <= grid->GridY &&
        grid->GetTileAt(cell->x, cell->y) == tile)
        grid->SetTileAt(cell, nullptr);
}

// Offers the lessons tied to the match type, then sends each live tile off. Cells of ordinary
// tiles are emptied at once even though the death waits for the offset, so the refiller can
// already see the holes.
void MatchHandler::DestroyMatch(TileMatch* match, int32_t offset)
{
    const TileType type = match->GetMatchType();
    if (type == TileType::Shield && !HandlerHasDone(11)) {
        Dungeon* dungeon = Dungeon::GetCurrentDungeon();
        bool included = false;
        if (dungeon != nullptr && dungeon->CurrentlyIncludedQuests != nullptr)
            for (Quest* quest : *dungeon->CurrentlyIncludedQuests)
                included = included || (quest != nullptr && quest->QuestIndex == 4);
        Repository* repo = Repository::Get();
        // Quest 4 opens the shield lesson either by being part of this dungeon or by being
        // complete already.
        const bool done = Alive(repo) && repo->AllQuests != nullptr && repo->AllQuests->ContainsKey(4) &&
                          repo->GetQuestByIndex(4)->IsQuestComplete();
        if (included || done)
            TutorialBase::SpawnUnlessDone(11);
    } else if ((type == TileType::Power || type == TileType::Thought) && !HandlerHasDone(12)) {
        Dungeon* dungeon = Dungeon::GetCurrentDungeon();
        if (dungeon != nullptr && dungeon->Template != nullptr && dungeon->Template->DungeonIndex >= 2)
            TutorialBase::SpawnUnlessDone(12);
    }
    // Lowered once for the whole match before any crate rolls, so its crates all benefit. From
    // 100, three crates leave 97, and a roll of 98, 99 or 100 wins.
    if (type == TileType::Crate)
        statefulRollChance -= match->matchedTiles->Count();
    if (Jukebox* jukebox = Jukebox::Get(); Alive(jukebox)) {
        if (type == TileType::Crate)
            jukebox->PlayCrateBreak(offset);
        else if (type != TileType::None)
            jukebox->PlayStandardBreak(offset);
    }
    for (Tile* tile : *match->matchedTiles) {
        if (!Alive(tile))
            continue;
        if (tile->TileType == TileType::Crate) {
            // Crates are not emptied here, because a special may take over the cell; the call
            // below settles both the cell and the death.
            TryToGenerateCrateContents(offset, tile);
        } else {
            EmptyCellOf(tile);
            tile->Die(offset);
        }
    }
}

Transil::String* MatchHandler::MultiMatchTopText(int32_t amount)
{
    switch (amount) {
    case 2:
        return HandlerKey("Double");
    case 3:
        return HandlerKey("Triple");
    case 4:
        return HandlerKey("Multi");
    case 5:
        return HandlerKey("Mega");
    // Reached from six matches up, since the notice is shown only for batches of two or more.
    default:
        return HandlerKey("Ultra");
    }
}

Transil::String* MatchHandler::LongRunTopText(int32_t length)
{
    switch (length) {
    case 4:
        return HandlerKey("4 in a row!");
    case 5:
        return HandlerKey("5 IN A ROW!");
    case 6:
        return HandlerKey("6 IN A ROW!");
    default:
        return HandlerKey("IMPOSSIBLE MATCH!");
    }
}

Transil::String* MatchHandler::LongRunBottomText(int32_t length, TileType type)
{
    // Anything other than four gets the higher wording, so lengths of six and more read the same
    // as five.
    const bool four = length == 4;
    switch (type) {
    case TileType::Sword:
    case TileType::Staff:
        return HandlerKey(four ? "Double Damage" : "Triple Damage");
    case TileType::Key:
        return HandlerKey(four ? "Double Unlock" : "Triple Unlock");
    case TileType::Shield:
        return HandlerKey(four ? "Double Shield" : "Triple Shield");
    case TileType::Crate:
        return HandlerKey(four ? "Double Chance" : "Triple Chance");
    case TileType::Power:
        return HandlerKey(four ? "2x Power!" : "4x Power!");
    case TileType::Thought:
        return HandlerKey(four ? "2x Thought" : "4x Thought");
    case TileType::None:
    case TileType::Special:
    case TileType::Wild:
        return HandlerKey("");
    }
    // A value outside the listed types throws instead of showing the blank line that None, Special
    // and Wild get.
    Transil::ThrowArgumentOutOfRange("type");
}

Transil::Enumerator MatchHandler::MatchDestroyProcessing(int32_t delay, TileMatch* match, int32_t amount, bool suppress,
                                                         Vector3 centre)
{
    // Each null yield waits one frame.
    for (int32_t i = 0; i < std::max(0, delay); ++i)
        co_yield nullptr;
    RunPrefabs* prefabs = RunPrefabs::Get();
    // The batch notice sits at the average midpoint of all its matches, so one is enough; suppress
    // is set for every match after the first.
    if (amount > 1 && !suppress && Alive(prefabs))
        HandlerNotice(prefabs->MultiMatchNotification, Vector3{centre.x, centre.y, Layers::BoardNotification},
                      MultiMatchTopText(amount), HandlerKey("Match"));
    const int32_t length = match->matchedTiles->Count();
    if (length > 3) {
        Transil::String* bottom = LongRunBottomText(length, match->GetMatchType());
        if (Alive(prefabs)) {
            const Vector3 mid = match->GetMidpoint();
            // The small depth offset keeps this notice from lying at the same depth as the batch
            // notice.
            HandlerNotice(prefabs->LongBoardNotification, Vector3{mid.x, mid.y, Layers::BoardNotification - 0.1f},
                          LongRunTopText(length), bottom);
        }
        // The boost is the same 4 for any length from five up; with the horn unlocked, a stored 70
        // becomes 74.
        if (length >= 5)
            if (InfoTracker* hud = InfoTracker::Get(); Alive(hud))
                hud->SilentBoost(4.0f);
    }
    // Paying comes last, two frames after this match's tiles started to die.
    if (MatchToActioner* actioner = MatchToActioner::Get(); Alive(actioner))
        actioner->ProcessMatch(match);
}

Transil::Enumerator MatchHandler::WaitThenFrict(int32_t delay, int32_t score)
{
    // One frame more than the delay, so for n matches the slowdown starts at frame 2n + 1, after
    // the last one has acted.
    for (int32_t i = 0; i < delay + 1; ++i)
        co_yield nullptr;
    // The duration follows the score: 0.14 seconds at 1, 0.26 at 4, and 0.5 at the highest score
    // of 10.
    if (Fricter* fricter = Fricter::Get(); Alive(fricter))
        fricter->RequestFriction(fricter->NormalDestruction, JuicePriority::Important,
                                 std::min(0.1f + 0.04f * static_cast<float>(score), 0.5f));
}

Transil::Enumerator MatchHandler::DoRefills(int32_t delay)
{
    for (int32_t i = 0; i < delay; ++i)
        co_yield nullptr;
    if (!Alive(refiller))
        refiller = Object::FindObjectOfType<GridRefiller>();
    if (!Alive(refiller))
        co_return;
    // The refiller's own update has mostly closed the holes by now: this step fills what is left.
    RunEventLog::Event("MatchHandler.DoRefills({0} frames on)", delay);
    refiller->CheckForRefills();
}

// Destroys one tile outside any match and returns whatever its cell holds afterwards: a special
// from a crate, a refilled tile, or null. There is no chain, notice or payment on this path.
Tile* MatchHandler::SingleTileDestroy(Tile* tile)
{
    if (!Alive(tile))
        return nullptr;
    if (!Alive(grid))
        grid = TheGrid::Get();
    // Taken before the tile dies, because the same cell is read again at the end.
    IntVector2* cell = tile->get_LogicalPosition();
    EmptyCellOf(tile);
    tile->Die(0);
    if (tile->TileType == TileType::Crate) {
        // A crate broken singly lowers the threshold by 4, where one in a match lowers it by 1.
        statefulRollChance -= 4;
        TryToGenerateCrateContents(0, tile);
    }
    if (!Alive(refiller))
        refiller = Object::FindObjectOfType<GridRefiller>();
    // Comes after the crate's roll, so a special already occupies the cell when the refiller looks
    // for holes.
    if (Alive(refiller))
        refiller->CheckForRefills();
    return grid->GetTileAt(cell->x, cell->y);
}

// Rolls one crate against the threshold. On a win a special takes its cell and the crate dies at
// once; otherwise the cell is emptied and the crate dies at the given offset.
void MatchHandler::TryToGenerateCrateContents(int32_t offset, Tile* crate)
{
    bool forceArrow = false;
    if (HandlerHasDone(10) && !HandlerHasDone(8) && !Alive(Object::FindObjectOfType<TutorialBase>())) {
        // The player cannot be null here, since lesson 10 counts as done only with a live player.
        ThePlayer::Get()->SetTutorialDone(8, true);
        // Recorded first, so the lesson is spawned as done.
        TutorialBase::Spawn(8);
        // Any roll from 1 to 100 beats -1, so the lesson's crate wins unless the filter allows no
        // items.
        statefulRollChance = -1;
        forceArrow = true;
    }
    Filter* filter = Filter::Get();
    // Evaluated after the lesson step above, so the crate that triggers lesson 8 already counts as
    // allowed. Until that lesson is done, crates hold nothing.
    const bool noItems = !HandlerHasDone(8) || (Alive(filter) && filter->HasNoItems());
    const int32_t r = VexilEngine::Random::Range(1, 101);
    if (r > statefulRollChance && !crate->didContain && !noItems) {
        // Reset before the remaining crates of the match roll. With a reset amount of 100 they
        // cannot win, so a match gives at most one special.
        statefulRollChance = Alive(filter) ? filter->StatefulResetAmount() : 100;
        TileGenerator* gen = TileGenerator::Get();
        Tile* special =
            forceArrow ? gen->GenerateSpecialOfType(SpecialType::Spell_Arrow) : gen->GenerateRandomSpecial();
        if (special->SpecialType == SpecialType::Bomb_Crate)
            rollSinceLastCrate = 0;
        special->get_transform()->set_position(crate->get_transform()->get_position());
        IntVector2* cell = crate->get_LogicalPosition();
        if (!Alive(grid))
            grid = TheGrid::Get();
        // Overwrites the crate's entry in the grid, which is why EmptyCellOf is not called on this
        // branch: the cell now belongs to the special.
        grid->SetTileAt(cell, special);
        special->set_LogicalPosition(cell);
        PrefabManager* prefabs = PrefabManager::Get();
        if (Alive(prefabs) && Alive(prefabs->CrateItemParticles)) {
            auto* particles = Transil::Cast<VexilEngine::GameObject>(Object::Instantiate(prefabs->CrateItemParticles));
            particles->get_transform()->set_parent(special->get_transform());
            particles->get_transform()->set_localPosition(Vector3{0, 0, -1});
            Object::Destroy(particles, 2.0f);
        }
        // Keeps ProcessMatch from rolling dust or loot for this crate, and stops a second match
        // that shares it from rolling again.
        crate->didContain = true;
        // Shifts the dying crate slightly in depth so that it does not coincide with the special
        // at the same position.
        crate->get_transform()->Translate(Vector3{0, 0, 0.02f});
        crate->Die(0);
        return;
    }
    // A crate that already gave a special is left alone: it is dying, and its cell holds the
    // special.
    if (!crate->didContain) {
        EmptyCellOf(crate);
        crate->Die(offset);
    }
}

}  // namespace Game

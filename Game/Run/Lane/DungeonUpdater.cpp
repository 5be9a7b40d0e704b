/*
 * Announces a new dungeon segment on a sliding panel and rolls one modifier into the dungeon.
 * RollNewSegment fills the header and counters from the current dungeon, parks the panel to the
 * right and starts DoSegementRoll, which does the rest over several seconds: it reserves a slot,
 * slides in, flips through random candidates, writes the last one drawn into the dungeon and
 * slides out. Candidates decides what may come up and DrawDifferent picks from it. The panel and
 * the coroutine share homePos, which has to be set before the coroutine starts.
 */
#include "Game/Run/Lane/DungeonUpdater.h"

#include "Game/Framework/ContentTemplates.h"
#include "Game/Framework/Curves.h"
#include "Game/Framework/DungeonModel.h"
#include "Game/Framework/FancyCounter.h"
#include "Game/Framework/Helpers.h"
#include "Game/Framework/Jukebox.h"
#include "Game/Framework/PrefabManager.h"
#include "Game/Framework/Repository.h"
#include "Game/Framework/ScriptShortcuts.h"
#include "Game/Profile/ThePlayer.h"
#include "Game/Run/Controller/Filter.h"
#include "Game/Run/Foes/RoomOverlays.h"
#include "Game/Run/Lane/RoomGenerator.h"
#include "Game/Run/Locator.h"

#include "Packages/DistanceFieldText/SdfTextMesh.h"
#include "Packages/Tween/ComponentTweens/HashTween.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"
#include "Runtime/ScriptingAPI/YieldInstructions.h"

#include "Platform/Transil/String.h"

namespace Game {

using Packages::HashTween;
using Transil::String;
using VexilEngine::Color;
using VexilEngine::Object;
using VexilEngine::Vector3;

TRANSIL_DEFINE_CLASS(DungeonUpdater, "", "DungeonUpdater", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Get);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(RollNewSegment);
    TRANSIL_METHOD(SetHeaderText);
    TRANSIL_METHOD(SetModifierMesh);
    TRANSIL_METHOD(DoSegementRoll);
}

DungeonUpdater* DungeonUpdater::instance = nullptr;

namespace {

// Draws for a name other than the one shown before a repeat is taken: with two or more names a run of this many
// repeats has a chance below 2^-64, and a list of one name would otherwise never let the roll end.
constexpr int32_t kMaxModifierRedraws = 64;

void SetRendererEnabled(VexilEngine::Component* mesh, bool enabled)
{
    if (auto* renderer = mesh->GetComponent<VexilEngine::Renderer>(); Object::op_Implicit(renderer))
        renderer->set_enabled(enabled);
}

// The delay lets moves be queued on one target: DoSegementRoll gives its second move a delay equal
// to the duration of the first.
void MoveTween(VexilEngine::GameObject* target, Vector3 to, float time, float delay, const char* ease)
{
    HashTween::MoveTo(target,
                      HashTween::HashOf(Key("position"), Transil::BoxValue(to), Key("time"), Transil::BoxValue(time),
                                        Key("delay"), Transil::BoxValue(delay), Key("easetype"), Key(ease)));
}

}  // namespace

DungeonUpdater* DungeonUpdater::Get()
{
    // The engine's own test is used instead of a plain null check, so a panel that was destroyed
    // is looked up again. The result is null when the scene has none.
    if (!Object::op_Implicit(instance))
        instance = Object::FindObjectOfType<DungeonUpdater>();
    return instance;
}

String* DungeonUpdater::SegmentNumeral(int32_t segment)
{
    static const char* const kNumerals[] = {"III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII"};
    // This test comes first because the table ends at 12. Index 0 stands for segment 3, so segment
    // 12 reads index 9, the last entry.
    if (segment > 12)
        return Key("???");
    if (segment >= 3)
        return Key(kNumerals[segment - 3]);
    return Key("II");
}

void DungeonUpdater::SetHeaderText(Dungeon* dungeon, int32_t segment)
{
    String* name = Transil::CheckNull(Transil::CheckNull(dungeon)->Template)->DungeonName;
    Transil::CheckNull(HeaderText)->set_text(String::Concat(String::Concat(name, Key(" ")), SegmentNumeral(segment)));
}

void DungeonUpdater::SetModifierMesh(SdfText::SdfTextMesh* mesh, DungeonModifierTemplate* mod)
{
    SetRendererEnabled(Transil::CheckNull(mesh), true);
    mesh->set_text(Transil::CheckNull(mod)->ModifierName);
    if (mod->Positivity > 0)
        mesh->set_color(Color::get_green());
    else if (mod->Positivity == 0)
        mesh->set_color(Color::get_yellow());
    else
        mesh->set_color(Color::get_red());
}

void DungeonUpdater::RollNewSegment(int32_t segment)
{
    Dungeon* dungeon = Dungeon::GetCurrentDungeon();
    SetHeaderText(dungeon, segment);
    // Both counters start at the values from before the roll; the coroutine raises them with
    // BoostTo once the modifier has landed.
    Transil::CheckNull(DifficultyCounter)->currentValue = dungeon->CurrentDifficulty;
    DifficultyCounter->SetMesh(dungeon->CurrentDifficulty);
    Transil::CheckNull(QualityCounter)->currentValue = dungeon->CurrentQuality;
    QualityCounter->SetMesh(dungeon->CurrentQuality);
    const Vector3 middle = Locator::MiddleOfCorridor();
    // Computed afresh for each roll, because the coroutine shifts homePos by 1 when the screen is
    // not in portrait. Keeping the old value would move the panel further right with every
    // segment.
    homePos = Vector3{middle.x, middle.y, Layers::CorridorNotifications};
    get_transform()->set_position(homePos);
    get_transform()->Translate(Vector3{10.0f, 0.0f, 0.0f});
    StartCoroutine(DoSegementRoll(dungeon));
}

ModifierCandidates* DungeonUpdater::Candidates(Dungeon* dungeon, int32_t phase)
{
    auto* activeGroups = Transil::List<int32_t>::New();
    if (ModifierList* current = Transil::CheckNull(dungeon)->CurrentModifiers)
        for (DungeonModifierTemplate* mod : *current)
            if (mod != nullptr)
                activeGroups->Add(mod->ModifierGroup);
    auto* candidates = ModifierCandidates::New();
    Repository* repository = Transil::CheckNull(Repository::Get());
    for (DungeonModifierTemplate* mod : *Transil::CheckNull(repository->GetAllDungeonModifiers())) {
        // An active modifier blocks its whole group, itself included, so it cannot be rolled a
        // second time. That also holds for the one that a full panel is about to replace.
        if (activeGroups->Contains(mod->ModifierGroup) || mod->ModifierUnlockPhase > phase)
            continue;
        candidates->Add(mod);
        // The second entry doubles the weight. With one phase 1 and one phase 2 modifier the list
        // has three entries, and the first is drawn two times out of three.
        if (mod->ModifierUnlockPhase == 1)
            candidates->Add(mod);
    }
    return candidates;
}

DungeonModifierTemplate* DungeonUpdater::DrawDifferent(ModifierCandidates* candidates, String* shown)
{
    const int32_t count = Transil::CheckNull(candidates)->get_Count();
    if (count == 0)
        return nullptr;
    DungeonModifierTemplate* pick = nullptr;
    for (int32_t draw = 0; draw < kMaxModifierRedraws; ++draw) {
        // The integer Range leaves out its upper end, so the draw is a valid index from 0 to count
        // - 1.
        pick = candidates->get_Item(VexilEngine::Random::Range(0, count));
        // Names are compared, not list positions, so the second entry of a doubled modifier counts
        // as a repeat too.
        if (!String::Equals(pick->ModifierName, shown))
            return pick;
    }
    return pick;
}

Transil::Enumerator DungeonUpdater::DoSegementRoll(Dungeon* dungeon)
{
    const float inTime = 0.4f;
    const float easeTime = 6.2f;
    const float timeToRoll = 2.5f;
    const float tickEvery = 0.04f;
    if (!Locator::Portrait())
        homePos = homePos + Vector3{1.0f, 0.0f, 0.0f};
    if (dungeon->CurrentModifiers == nullptr)
        dungeon->CurrentModifiers = ModifierList::New();
    ModifierList* current = dungeon->CurrentModifiers;
    for (int32_t i = 0; i < 4; ++i) {
        SdfText::SdfTextMesh* mesh = Transil::CheckNull(ModifierMeshes)->Get(i);
        if (i < current->get_Count() && current->get_Item(i) != nullptr)
            SetModifierMesh(mesh, current->get_Item(i));
        else
            SetRendererEnabled(Transil::CheckNull(mesh), false);
    }
    Filter* filter = Filter::Get();
    // Without a filter the roll is limited to modifiers of phase 1.
    ModifierCandidates* candidates = Candidates(dungeon, Object::op_Implicit(filter) ? filter->ModifierPhase() : 1);
    // No eligible modifier: the panel still slides through, nothing is added and no slot is taken.
    const bool anyCandidate = candidates->get_Count() > 0;
    // The slot is settled before the first wait. A free slot is held by a null entry, so that
    // set_Item has a place to write to later; with four modifiers active, a random one of them
    // will be overwritten.
    int32_t slot = -1;
    if (anyCandidate) {
        if (current->get_Count() < 4) {
            slot = current->get_Count();
            current->Add(nullptr);
        } else {
            slot = VexilEngine::Random::Range(0, 4);
        }
    }
    co_yield Transil::New<VexilEngine::WaitForSeconds>(0.2f);
    PlayClip("SwishIn", 0.6f);
    MoveTween(get_gameObject(), homePos + Vector3{0.2f, 0.0f, 0.0f}, inTime, 0.0f, "easeOutExpo");
    MoveTween(get_gameObject(), homePos + Vector3{-0.2f, 0.0f, 0.0f}, easeTime, inTime, "linear");
    co_yield Transil::New<VexilEngine::WaitForSeconds>(inTime + 0.4f);
    if (anyCandidate) {
        SdfText::SdfTextMesh* mesh = ModifierMeshes->Get(slot);
        SetRendererEnabled(mesh, true);
        DungeonModifierTemplate* shown = nullptr;
        float timeRolling = 0.0f;
        float lastTick = 0.0f;
        while (timeRolling < timeToRoll) {
            // The tick follows eased progress, not time. A circular ease-out rises steeply and
            // then flattens, so names change quickly at first and slowly at the end: the last 0.04
            // of progress takes about 0.7 of the 2.5 seconds.
            const float progress = Curves::easeOutCirc(0.0f, 1.0f, timeRolling / timeToRoll);
            if (progress > lastTick + tickEvery) {
                lastTick = progress;
                // Passing the text on display makes the next name differ from it whenever the list
                // has another, so that a tick is seen as a change.
                shown = DrawDifferent(candidates, mesh->get_text());
                PlayClip("ModifierChange", 0.5f);
                SetModifierMesh(mesh, shown);
            }
            timeRolling += VexilEngine::Time::get_deltaTime();
            co_yield nullptr;
        }
        co_yield Transil::New<VexilEngine::WaitForSeconds>(VexilEngine::Random::Range(0.2f, 0.25f));
        // The first pass has progress 0 and draws nothing. If one very long frame then uses up the
        // whole rolling time, no name was drawn yet, so one is drawn here; the list is known not
        // to be empty.
        if (shown == nullptr)
            shown = DrawDifferent(candidates, nullptr);
        PlayClip("ModifierAdded", 0.5f);
        SetModifierMesh(mesh, shown);
        HashTween::PunchScale(
            mesh->get_gameObject(),
            HashTween::HashOf(Key("amount"), Transil::BoxValue(Vector3{1.1f, 1.1f, 1.1f}), Key("time"),
                              Transil::BoxValue(1.0f), Key("easetype"), Key("easeInCirc")));
        // The changes add up over the run: nothing is subtracted for a modifier whose slot is
        // overwritten.
        dungeon->CurrentDifficulty += shown->DifficultyMod;
        dungeon->CurrentQuality += shown->QualityMod;
        current->set_Item(slot, shown);
        if (Object::op_Implicit(filter))
            filter->RegisterEffect(shown->ModifierName);
        if (ThePlayer* player = ThePlayer::Get(); Object::op_Implicit(player))
            player->SetLibraryEntryDiscovered(shown->ModifierName);
        co_yield Transil::New<VexilEngine::WaitForSeconds>(0.4f);
        // The cast keeps the fraction: a change of 10 passes 0.2, where integer division would
        // pass 0.
        DifficultyCounter->BoostTo(dungeon->CurrentDifficulty, static_cast<float>(shown->DifficultyMod) / 50.0f,
                                   Transil::NewDelegateFromLambda<CounterColorReader>(
                                       [](int32_t value) { return Helpers::GetColorForDifficulty(value); }),
                                   nullptr, false);
        QualityCounter->BoostTo(dungeon->CurrentQuality, static_cast<float>(shown->QualityMod) / 50.0f, nullptr,
                                nullptr, false);
        // The checks run after set_Item, when the new modifier is already in the dungeon's list.
        if (MistyChecker* misty = Object::FindObjectOfType<MistyChecker>(); Object::op_Implicit(misty))
            misty->Check();
        if (DarkChecker* dark = Object::FindObjectOfType<DarkChecker>(); Object::op_Implicit(dark))
            dark->Check();
        if (RoomGenerator* generator = Object::FindObjectOfType<RoomGenerator>(); Object::op_Implicit(generator))
            generator->CheckUpdates();
    }
    co_yield Transil::New<VexilEngine::WaitForSeconds>(3.5f);
    PlayClip("SwishOut", 0.6f);
    MoveTween(get_gameObject(), homePos + Vector3{-12.0f, 0.0f, 0.0f}, 0.8f, 0.0f, "easeOutExpo");
}

}  // namespace Game

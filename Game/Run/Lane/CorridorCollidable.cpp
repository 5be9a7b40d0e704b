/*
 * Counts engagement time for things the party meets on the lane, and runs the artifact crate from
 * engagement to its reward. Engaging a crate rolls one or two tile contracts and phases them in by
 * coroutine. Matches then count the contracts down, and the one that brings the last open count to
 * zero marks the crate handled and starts the closing coroutine, which removes the contracts, lets
 * the crate bounce and fade, and tells the quest observer. The contracts' CurrentAmount and the
 * isSingle flag are the state these steps share, so a roll has to come before any match.
 */
#include "Game/Run/Lane/CorridorCollidable.h"

#include "Game/Framework/Bouncedown.h"
#include "Game/Framework/DungeonModel.h"
#include "Game/Framework/Fades.h"
#include "Game/Framework/FancyCounter.h"
#include "Game/Framework/GameEnums.h"
#include "Game/Framework/Helpers.h"
#include "Game/Framework/Jukebox.h"
#include "Game/Framework/ScriptShortcuts.h"
#include "Game/Profile/QuestEvents.h"
#include "Game/Profile/Quests/QuestObserver.h"
#include "Game/Run/Controller/InteractionController.h"
#include "Game/Run/Controller/RunHud.h"

#include "Packages/SpriteToolkit/Sprite.h"
#include "Packages/Tween/ComponentTweens/HashTween.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"
#include "Runtime/ScriptingAPI/YieldInstructions.h"

#include "Platform/Transil/Exception.h"
#include "Platform/Transil/String.h"

#include <cmath>
#include <string>

namespace Game {

using Packages::HashTween;
using Transil::String;
using VexilEngine::Color;
using VexilEngine::Object;
using VexilEngine::Random;
using VexilEngine::Vector3;

TRANSIL_DEFINE_CLASS(CorridorCollidable, "", "CorridorCollidable", "Game", VexilEngine::TransilBehaviour)
{
    // SetEngaged calls through this slot. A derived class takes it over by recording a virtual
    // method under the same name, as CorridorArtifact does to reach Init.
    TRANSIL_METHOD_AS(SetEngagedSlot, "SetEngaged").Virtual();
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Update);
}

TRANSIL_DEFINE_CLASS(CorridorArtifact, "", "CorridorArtifact", "Game", CorridorCollidable)
{
    TRANSIL_FIELD(FirstContract).Flags(Transil::kFieldPublic);
    TRANSIL_FIELD(SecondContract).Flags(Transil::kFieldPublic);
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD_AS(SetEngagedSlot, "SetEngaged").Virtual();
    TRANSIL_METHOD(Init);
    TRANSIL_METHOD(WillAccept);
    TRANSIL_METHOD(NotifyTiles);
    TRANSIL_METHOD(GetTileMod);
    TRANSIL_METHOD(PhaseInContracts);
    TRANSIL_METHOD(FinishArtifact);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Update);
}

namespace {

}  // namespace

void CorridorCollidable::SetEngagedSlot() { VexilEngine::Debug::LogError(Key("BWOOP BWOOP THIS SHOULDNT HAPPEN")); }

// Handled stops the count even if IsEngaged stays set. CorridorArtifact records an empty Update of
// its own in place of this one.
void CorridorCollidable::Update()
{
    if (!IsEngaged || Handled)
        return;
    TimeEngaged += VexilEngine::Time::get_deltaTime();
    VexilEngine::Debug::Log(String::New(("engaged now " + std::to_string(TimeEngaged)).c_str()));
}

void CorridorArtifact::Ctor() {}

// The switch has no default: a value outside the listed ones falls through to the throw instead of
// getting a factor by accident. A new tile type has to be added to one of the two groups.
float CorridorArtifact::GetTileMod(TileType type)
{
    switch (type) {
    case TileType::None:
    case TileType::Sword:
    case TileType::Staff:
    case TileType::Key:
    case TileType::Special:
    case TileType::Wild:
        return 1.0f;
    case TileType::Shield:
    case TileType::Crate:
    case TileType::Power:
    case TileType::Thought:
        return 0.7f;
    }
    Transil::ThrowArgumentOutOfRange("firstTileType");
}

// Rolls types and amounts first and starts the coroutine last, so the contracts can be queried as
// soon as this returns.
void CorridorArtifact::Init()
{
    // Range excludes its upper end for integers, so the roll is 1 to 100 and 80 to 100 gives a
    // single contract: 21 in 100.
    isSingle = Random::Range(1, 101) > 79;
    TileType pool[4] = {TileType::Sword, TileType::Staff, TileType::Shield, TileType::Key};
    int32_t poolSize = 4;
    if (String::Equals(ContainedArtifact, Key("Idol")) || String::Equals(ContainedArtifact, Key("East Wind"))) {
        isSingle = false;
        // Drops the last entry of the pool, so Key has to stay at the end of the array for these
        // two artifacts never to ask for it.
        poolSize = 3;
    }
    const TileType first = pool[Random::Range(0, poolSize)];
    Dungeon* dungeon = Dungeon::GetCurrentDungeon();
    // Without a dungeon or template the index is 0 and the bonus m below is 0. Index 5 gives 5 /
    // 13 * 4 = 1.54, rounded to 2; index 13 gives 4.
    const int32_t index = Alive(dungeon) && dungeon->Template != nullptr ? dungeon->Template->DungeonIndex : 0;
    // Mathf.RoundToInt: halves to even.
    const int32_t m = static_cast<int32_t>(std::nearbyint(static_cast<float>(index) / 13.0f * 4.0f));
    ContractDisplay* one = Transil::CheckNull(FirstContract);
    one->ofType = first;
    const float mod1 = GetTileMod(first);
    if (isSingle) {
        // The upper end is exclusive and the scaled bounds are cut to whole numbers. With m = 4 a
        // sword asks for 10 to 12 tiles, a shield for 4 + 4 to 4 + 6, so 8 or 9.
        one->CurrentAmount =
            Random::Range(m + static_cast<int32_t>(6.0f * mod1), m + static_cast<int32_t>(9.0f * mod1));
    } else {
        TileType second = first;
        // Ends because the pool holds at least three different types. NotifyTiles relies on the
        // two types differing.
        while (second == first)
            second = pool[Random::Range(0, poolSize)];
        const float mod2 = GetTileMod(second);
        // Each contract of a pair asks for less than a single one: with m = 0, 4 or 5 tiles, a
        // shield 2 or 3.
        one->CurrentAmount =
            Random::Range(m + static_cast<int32_t>(4.0f * mod1), m + static_cast<int32_t>(6.0f * mod1));
        ContractDisplay* two = Transil::CheckNull(SecondContract);
        two->ofType = second;
        two->CurrentAmount =
            Random::Range(m + static_cast<int32_t>(4.0f * mod2), m + static_cast<int32_t>(6.0f * mod2));
        two->Init();
    }
    // Each display has its type and amount before its own Init is called, and is set up before the
    // phasing in begins.
    one->Init();
    StartCoroutine(PhaseInContracts());
}

Transil::Enumerator CorridorArtifact::PhaseInContracts()
{
    const Vector3 at = get_transform()->get_position();
    ContractDisplay* one = FirstContract;
    ContractDisplay* two = SecondContract;
    // Hides the second contract's parent for a single crate, and shows it again if a later roll
    // gives a pair.
    if (Alive(two) && Alive(two->TheParent))
        two->TheParent->SetActive(!isSingle);
    one->get_gameObject()->SetActive(true);
    if (Alive(one->TheParent))
        one->TheParent->get_transform()->set_position(at);
    // A lone contract sits nearer the middle; the first of a pair moves left to make room for the
    // second at 0.262.
    one->targetPos = isSingle ? Vector3{-0.168f, 0.708f, -0.15f} : Vector3{-0.512f, 0.708f, -0.15f};
    one->PhaseIn();
    // A single crate ends here, so it needs no second contract at all.
    if (isSingle)
        co_return;
    if (Alive(two->TheParent)) {
        two->TheParent->get_transform()->set_position(at);
        // Shrunk to a hundredth before the wait, so the parent is not at full size while the first
        // contract phases in alone.
        two->TheParent->get_transform()->set_localScale(Vector3{0.01f, 0.01f, 0.01f});
    }
    two->targetPos = Vector3{0.262f, 0.708f, -0.15f};
    co_yield Transil::New<VexilEngine::WaitForSeconds>(0.2f);
    two->PhaseIn();
}

// A contract at zero refuses further tiles. The second one counts for a pair alone, because a
// single roll leaves its type and amount untouched.
bool CorridorArtifact::WillAccept(TileType type)
{
    if (Alive(FirstContract) && FirstContract->ofType == type && FirstContract->CurrentAmount > 0)
        return true;
    return !isSingle && Alive(SecondContract) && SecondContract->ofType == type && SecondContract->CurrentAmount > 0;
}

// The caller has checked that the contract is alive and still open. The result is true when
// neither contract asks for more.
bool CorridorArtifact::CountDown(ContractDisplay* contract, MatchAttack* attack, bool second)
{
    const int32_t amount = contract->CurrentAmount - attack->length * attack->multipliers;
    // Surplus tiles are lost, not carried over: 5 asked and 3 * 3 = 9 matched gives -4, stored as
    // 0. Completion is tested by equality with 0.
    contract->CurrentAmount = amount > 0 ? amount : 0;
    if (second)
        VexilEngine::Debug::Log(String::New(
            ("received matchattack for second, decrementing to " + std::to_string(contract->CurrentAmount)).c_str()));
    if (Alive(contract->Fancy)) {
        const bool done = contract->CurrentAmount == 0;
        auto* green = Transil::NewDelegateFromLambda<CounterColorReader>([](int32_t) { return Color::get_green(); });
        auto* white = Transil::NewDelegateFromLambda<CounterColorReader>([](int32_t) { return Color::get_white(); });
        contract->Fancy->BoostTo(contract->CurrentAmount, 0.7f, green, done ? green : white, false);
    }
    // What the other contract still asks for. A single crate has no other, so 0 is taken and its
    // own zero completes it.
    const int32_t other = second ? FirstContract->CurrentAmount
                                 : (!isSingle && Alive(SecondContract) ? SecondContract->CurrentAmount : 0);
    return contract->CurrentAmount == 0 && other == 0;
}

bool CorridorArtifact::NotifyTiles(MatchAttack* attack)
{
    if (Handled || attack == nullptr)
        return false;
    bool complete = false;
    // A match goes to one contract at most, the first being tried before the second.
    if (Alive(FirstContract) && FirstContract->ofType == attack->tileType && FirstContract->CurrentAmount > 0)
        complete = CountDown(FirstContract, attack, false);
    else if (!isSingle && Alive(SecondContract) && SecondContract->ofType == attack->tileType &&
             SecondContract->CurrentAmount > 0)
        complete = CountDown(SecondContract, attack, true);
    if (!complete)
        return false;
    // Set before the coroutine starts, so that a match arriving during its 0.8 seconds of waits
    // cannot finish the crate twice.
    Handled = true;
    StartCoroutine(FinishArtifact());
    return true;
}

Transil::Enumerator CorridorArtifact::FinishArtifact()
{
    co_yield Transil::New<VexilEngine::WaitForSeconds>(0.2f);
    for (ContractDisplay* contract : {FirstContract, SecondContract}) {
        if (!Alive(contract))
            continue;
        // Flattens the contract in 0.4 seconds; the destruction 2 seconds from now leaves the
        // tween time to end.
        HashTween::ScaleTo(contract->get_gameObject(), Vector3{1.0f, 0.0f, 1.0f}, 0.4f);
        Object::Destroy(contract->get_gameObject(), 2.0f);
    }
    co_yield Transil::New<VexilEngine::WaitForSeconds>(0.2f);
    PlayClip("ChoirAah", 1.0f);
    if (Alive(CrateSprite)) {
        auto* bounce = CrateSprite->get_gameObject()->AddComponent<Bouncedown>();
        bounce->distanceUp = 1.2f;
        bounce->timeToApex = 1.0f;
        auto* fade = CrateSprite->get_gameObject()->AddComponent<FadeSprite>();
        fade->spriteToFade = CrateSprite;
        fade->SetParams(1.0f, 0.0f, 0.8f);
    }
    // Lets the bounce and fade get under way before the quest hears of the artifact, 0.8 seconds
    // after the completing match.
    co_yield Transil::New<VexilEngine::WaitForSeconds>(0.4f);
    auto* found = Transil::New<ArtifactFoundData>();
    found->ArtifactName = ContainedArtifact;
    if (QuestObserver* quests = QuestObserver::Get(); Alive(quests))
        quests->NotifyArtifactFound(found);
}

}  // namespace Game

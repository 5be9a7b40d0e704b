/*
 * Runs a trap from its arrival over the lane to its hit on the party. TrapFlyer::Start picks a
 * kind and hands it to GoAs, which dresses the flyer, registers it with the run and starts the
 * JourneyToTarget coroutine; that coroutine ends in SpawnEffect, where a payload effect is
 * instantiated and does its work in its own Start. Disarm can cut in until the payload has fired.
 * The flags immune, reached, released, disarmed and triggered carry the state between these steps
 * and into the records sent to the quests.
 */
#include "Game/Run/Effects/TrapFlyer.h"

#include "Game/Framework/DungeonModel.h"
#include "Game/Framework/GameEnums.h"
#include "Game/Framework/Helpers.h"
#include "Game/Framework/Jukebox.h"
#include "Game/Framework/PrefabManager.h"
#include "Game/Profile/QuestEvents.h"
#include "Game/Profile/Quests/QuestObserver.h"
#include "Game/Profile/ThePlayer.h"
#include "Game/Run/Board/TileVisuals.h"
#include "Game/Run/Controller/Filter.h"
#include "Game/Run/Controller/InteractionController.h"
#include "Game/Run/Effects/Internal/EffectsCommon.h"
#include "Game/Run/Foes/ExplodeBreaky.h"
#include "Game/Run/Lane/RoomController.h"
#include "Game/Run/Locator.h"

#include "Packages/DistanceFieldText/SdfTextMesh.h"
#include "Packages/SpriteToolkit/SpriteCollectionData.h"
#include "Packages/Tween/ComponentTweens/HashTween.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/VectorMath.h"
#include "Runtime/ScriptingAPI/YieldInstructions.h"

#include "Platform/Transil/String.h"

#include <string>

using Packages::EaseType;
using Packages::HashTween;
using Transil::BoxValue;
using Transil::String;
using VexilEngine::GameObject;
using VexilEngine::Object;
using VexilEngine::Vector3;

namespace Game {

TRANSIL_DEFINE_CLASS(TrapEffect, "", "TrapEffect", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Go).Virtual();
    TRANSIL_METHOD(Update);
}
TRANSIL_DEFINE_CLASS(SwordTrapEffect, "", "SwordTrapEffect", "Game", TrapEffect) { TRANSIL_METHOD(Start); }
TRANSIL_DEFINE_CLASS(StaffTrapEffect, "", "StaffTrapEffect", "Game", TrapEffect) { TRANSIL_METHOD(Start); }
TRANSIL_DEFINE_CLASS(KeyTrapEffect, "", "KeyTrapEffect", "Game", TrapEffect) { TRANSIL_METHOD(Start); }
TRANSIL_DEFINE_CLASS(ShieldTrapEffect, "", "ShieldTrapEffect", "Game", TrapEffect) { TRANSIL_METHOD(Start); }
// JourneyToTarget is started and stopped through its name as a string, and KillExpiredTrap is
// named as a tween's completion callback, so a rename here has to be made in those strings too.
TRANSIL_DEFINE_CLASS(TrapFlyer, "", "TrapFlyer", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(GoAs);
    TRANSIL_METHOD(JourneyToTarget);
    TRANSIL_METHOD(SpawnEffect);
    TRANSIL_METHOD(Disarm);
    TRANSIL_METHOD(ZoomAway);
    TRANSIL_METHOD(KillExpiredTrap);
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(TileTypeToTrapName);
    TRANSIL_METHOD(TrapNameToTileName);
}

namespace {

String* TrapKey(const char* key) { return String::New(key); }

void TrapLog(const std::string& line) { VexilEngine::Debug::Log(String::New(line.c_str())); }

// The multiplier on each payload's strength. Without a live Filter it falls back to 1, so the
// effects keep their base strength.
float TrapPowerMod()
{
    Filter* filter = Filter::Get();
    return Object::op_Implicit(filter) ? filter->TrapPowerMod() : 1.0f;
}

// Logs the hit and emits a burst from the effect's own particle system when it has one. A count of
// 0 leaves just the log line, which is how the sword uses it.
void Bang(TrapEffect* effect, int32_t particles)
{
    TrapLog("BANG!");
    if (particles > 0 && Object::op_Implicit(effect->BangParticles))
        effect->BangParticles->Emit(particles);
}

}  // namespace

void SwordTrapEffect::Start()
{
    Bang(this, 0);
    InteractionController* party = EffectsParty();
    // It scrolls with the lane.
    if (RoomController* rooms = RoomController::Get();
        Object::op_Implicit(rooms) && Object::op_Implicit(rooms->RoomParent))
        get_transform()->set_parent(rooms->RoomParent->get_transform());
    // The sword switches on continuous emission here, in place of the one-off burst of 4 that the
    // other kinds ask of Bang.
    if (Object::op_Implicit(BangParticles))
        BangParticles->set_enableEmission(true);
    Dungeon* dungeon = Dungeon::GetCurrentDungeon();
    // Without a dungeon or its template the hit is scaled as in dungeon 1, so it is weakened
    // rather than lost.
    const int32_t index =
        Object::op_Implicit(dungeon) && dungeon->Template != nullptr ? dungeon->Template->DungeonIndex : 1;
    // Damage grows with the dungeon: index 4 at a trap power of 1 gives 4 x 1.5 = 6, and a power
    // of 0.5 halves that to 3.
    if (party != nullptr)
        party->NotifyEnemyHasHitPlayer(static_cast<float>(index) * 1.5f * TrapPowerMod());
}

void StaffTrapEffect::Start()
{
    Bang(this, 4);
    EffectsPlay("Shock");
    if (InteractionController* party = EffectsParty(); party != nullptr)
        party->ShockPlayer(10.0f * TrapPowerMod());
}

void KeyTrapEffect::Start()
{
    Bang(this, 4);
    if (InteractionController* party = EffectsParty(); party != nullptr)
        party->FreezeCharacter(9.0f * TrapPowerMod());
}

void ShieldTrapEffect::Start()
{
    Bang(this, 4);
    EffectsPlay("MagicFail");
    Filter* filter = Filter::Get();
    // The loss is a share of the maximum, not of the shields now held. The cast truncates: a
    // maximum of 3 gives 2.1 and asks for 2, while a maximum of 1 gives 0.7 and asks for 0.
    // Without a filter the maximum counts as 0.
    const int32_t maxShields = Object::op_Implicit(filter) ? filter->MaxShields() : 0;
    if (InteractionController* party = EffectsParty(); party != nullptr)
        party->RemoveShield(static_cast<int32_t>(TrapPowerMod() * 0.7f * static_cast<float>(maxShields)));
}

// Start draws an entry of this list with equal chance, so a kind listed twice is twice as likely.
// No branch returns an empty list, which Start relies on when it indexes the result.
std::vector<TileType> TrapFlyer::CandidateTypes(int32_t dungeonIndex)
{
    if (dungeonIndex <= 6)
        return {TileType::Key, TileType::Sword};
    // Dungeon 7 favours the two kinds that are new to it: shield and staff come up 2 times in 6
    // each, key and sword once in 6 each.
    if (dungeonIndex == 7)
        return {TileType::Shield, TileType::Staff, TileType::Shield, TileType::Staff, TileType::Key, TileType::Sword};
    return {TileType::Shield, TileType::Staff, TileType::Key, TileType::Sword};
}

// These names are also the keys under which GoAs marks the library entry as discovered, and
// TrapNameToTileName matches them letter for letter, so the three places have to change together.
Transil::String* TrapFlyer::TileTypeToTrapName(TileType type)
{
    switch (type) {
    case TileType::Sword:
        return TrapKey("Sword Trap");
    case TileType::Staff:
        return TrapKey("Shock Trap");
    case TileType::Key:
        return TrapKey("Ice Trap");
    case TileType::Shield:
        return TrapKey("Disarm Trap");
    default:
        return TrapKey("???");
    }
}

Transil::String* TrapFlyer::TrapNameToTileName(Transil::String* name)
{
    const std::string text = name != nullptr ? String::ToUtf8(name) : std::string();
    TrapLog("t is  >" + text + "<");
    if (text == "Sword Trap")
        return TrapKey("Tile_Sword");
    if (text == "Ice Trap")
        return TrapKey("Tile_Key");
    if (text == "Shock Trap")
        return TrapKey("Tile_Staff");
    if (text == "Disarm Trap")
        return TrapKey("Tile_Shield");
    return TrapKey("??");
}

void TrapFlyer::Start()
{
    Dungeon* dungeon = Dungeon::GetCurrentDungeon();
    const int32_t index =
        Object::op_Implicit(dungeon) && dungeon->Template != nullptr ? dungeon->Template->DungeonIndex : 1;
    const std::vector<TileType> candidates = CandidateTypes(index);
    // The upper bound of the integer Range is exclusive, so passing the size keeps the index
    // within the list.
    TrapType = candidates[VexilEngine::Random::Range(0, static_cast<int32_t>(candidates.size()))];
    // Until lesson 13 is done, or when there is no player, the draw is overridden with the ice
    // trap. This has to stay ahead of GoAs, which fixes the sprite and the library entry by the
    // type.
    ThePlayer* player = ThePlayer::Get();
    if (!Object::op_Implicit(player) || !player->HasDoneTutorial(13))
        TrapType = TileType::Key;
    GoAs(TrapType);
}

// Sets everything that depends on the kind and then launches the flyer. The type is stored first
// because SpawnEffect and Disarm read it later from TrapType, not from an argument.
void TrapFlyer::GoAs(TileType type)
{
    TrapType = type;
    if (Object::op_Implicit(PayloadSprite))
        PayloadSprite->SetSpriteByName(Helpers::GetSpriteForTileType(type));
    TrapLog("Going As!");
    if (ThePlayer* player = ThePlayer::Get(); Object::op_Implicit(player))
        player->SetLibraryEntryDiscovered(TileTypeToTrapName(type));
    if (InteractionController* party = EffectsParty(); party != nullptr)
        party->RegisterTrap(this);
    // The flight starts 1 unit right of and 1 above the rank-up position. The coroutine takes its
    // start point from the transform, so the flyer must be placed before it is started.
    const Vector3 rankUp = Locator::RankUpPosition();
    get_transform()->set_position(Vector3{rankUp.x + 1.0f, rankUp.y + 1.0f, Layers::TrapFlyerLayer});
    // Started by name so that Disarm can stop it by the same name.
    StartCoroutine(TrapKey("JourneyToTarget"));
}

// The whole flight in order: head for the party, hover, dip, wait, drop the payload, fire it and
// leave. At a time modifier of 1 the payload fires about 2.6 + 0.6 + 1.0 + 0.31 = 4.51 s after the
// start.
Transil::Enumerator TrapFlyer::JourneyToTarget()
{
    auto* watcher = Object::FindObjectOfType<EngagementWatcher>();
    VexilEngine::Transform* character = Object::op_Implicit(watcher) ? watcher->get_transform() : nullptr;
    if (character != nullptr)
        get_transform()->set_parent(character);
    Filter* filter = Filter::Get();
    // The modifier stretches or shortens just the approach: 0.5 gives 1.3 s. At 0 the loop below
    // is skipped altogether, so the division by headingTime cannot meet a zero.
    const float headingTime = 2.6f * (Object::op_Implicit(filter) ? filter->TrapTimeMod() : 1.0f);
    TrapLog("Should be heading for 2.6 but its filtered to " +
            String::ToUtf8(Transil::ObjectToString(BoxValue(headingTime))));
    float elapsed = 0.0f;
    const Vector3 start = get_transform()->get_position();
    while (elapsed < headingTime) {
        // The target's x is read again on each frame, so the flyer still closes in on a character
        // that moves during the approach. Without a watcher it aims at its own starting x.
        const float targetX = Object::op_Implicit(watcher) ? watcher->get_transform()->get_position().x : start.x;
        const Vector3 target{targetX, get_transform()->get_position().y, Layers::TrapFlyerLayer};
        get_transform()->set_position(Vector3::Lerp(start, target, elapsed / headingTime));
        InteractionController* party = EffectsParty();
        // A paused run holds the trap in the air.
        if (party == nullptr || !party->ActionPause)
            elapsed += VexilEngine::Time::get_deltaTime();
        co_yield nullptr;
    }
    // The last pass of the loop stops short of the full distance, since its fraction is below 1.
    // This snaps the flyer onto the centre line of its parent, the character.
    ExtensionMethods::SetLocalX(get_transform(), 0.0f);
    reached = true;
    co_yield Transil::New<VexilEngine::WaitForSeconds>(0.6f);
    if (Object::op_Implicit(PayloadSprite))
        HashTween::MoveBy(PayloadSprite->get_gameObject(),
                          HashTween::HashOf(TrapKey("y"), BoxValue(-0.04f), TrapKey("time"), BoxValue(0.15f),
                                            TrapKey("easetype"), BoxValue(EaseType::easeOutBack)));
    // Set at the start of the dip, more than a second before the payload falls, so a disarm in
    // that stretch is still possible and is reported as one of a released trap.
    released = true;
    co_yield Transil::New<VexilEngine::WaitForSeconds>(1.0f);
    if (Object::op_Implicit(ReleaseParticles))
        ReleaseParticles->Emit(15);
    if (Object::op_Implicit(PayloadSprite))
        HashTween::MoveBy(PayloadSprite->get_gameObject(),
                          HashTween::HashOf(TrapKey("y"), BoxValue(-0.75f), TrapKey("time"), BoxValue(0.3f),
                                            TrapKey("easetype"), BoxValue(EaseType::easeInSine)));
    // Just longer than the 0.3 s fall, so the effect appears where the payload has come to rest.
    co_yield Transil::New<VexilEngine::WaitForSeconds>(0.31f);
    // Must come before the payload sprite is destroyed, because the effect is placed at the
    // sprite's position.
    SpawnEffect();
    if (Object::op_Implicit(PayloadSprite))
        Object::Destroy(PayloadSprite->get_gameObject());
    HashTween::MoveTo(get_gameObject(),
                      HashTween::HashOf(TrapKey("x"), BoxValue(Locator::LevelFailPosition().x - 3.0f), TrapKey("time"),
                                        BoxValue(0.3f), TrapKey("easetype"), BoxValue(EaseType::easeInSine)));
}

// Settles the drop in three steps: the dodge roll, the check for an earlier disarm, then the
// report to the quests and the effect itself.
void TrapFlyer::SpawnEffect()
{
    const int32_t roll = VexilEngine::Random::Range(1, 101);
    Filter* filter = Filter::Get();
    // Despite its name this is the chance of being hit. Rolls run from 1 to 100, so 80 lets rolls
    // 81 to 100 dodge, one in five, and the fallback of 100 rules a dodge out.
    const int32_t lightfoot = Object::op_Implicit(filter) ? filter->LightfootChance() : 100;
    if (roll > lightfoot) {
        EffectsPlay("Dodge");
        PrefabManager* prefabs = PrefabManager::Get();
        InteractionController* party = EffectsParty();
        if (Object::op_Implicit(prefabs) && Object::op_Implicit(prefabs->GenericSmallNotifier) && party != nullptr &&
            Object::op_Implicit(party->CharacterParent)) {
            auto* text = Transil::Cast<SdfText::SdfTextMesh>(Object::Instantiate(prefabs->GenericSmallNotifier));
            text->get_transform()->set_position(
                ExtensionMethods::OnLayer(party->CharacterParent->get_position(), Layers::CorridorNotifications));
            text->set_text(TrapKey("Lightfoot!"));
        }
        // A dodge sets both flags, which closes the trap to a later Disarm, and returns before the
        // quests are told.
        disarmed = true;
        triggered = true;
        return;
    }
    if (disarmed)
        return;
    triggered = true;
    if (QuestObserver* quests = QuestObserver::Get(); Object::op_Implicit(quests)) {
        auto* record = Transil::New<TrapTerminatedData>();
        record->trapType = TrapType;
        record->wasReleased = released;
        record->ReachedPlayer = reached;
        record->wasDisarmed = false;
        quests->NotifyTrapTerminated(record);
    }
    // The last branch takes whatever is not sword, staff or key, so a type outside the four kinds
    // would use the shield's prefab.
    TrapEffect* prefab = TrapType == TileType::Sword   ? SwordEffectPrefab
                         : TrapType == TileType::Staff ? StaffEffectPrefab
                         : TrapType == TileType::Key   ? KeyEffectPrefab
                                                       : ShieldEffectPrefab;
    // By now the trap counts as triggered and the quests have heard of it; a missing prefab costs
    // just the effect, and the error names the one to add.
    if (!Object::op_Implicit(prefab)) {
        const char* wanted = TrapType == TileType::Sword   ? "SwordTrapEffect"
                             : TrapType == TileType::Staff ? "StaffTrapEffect"
                             : TrapType == TileType::Key   ? "KeyTrapEffect"
                                                           : "ShieldTrapEffect";
        VexilEngine::Debug::LogError(String::New(
            (std::string("The trap has no effect prefab for its kind: no prefab named ") + wanted).c_str()));
        return;
    }
    const Vector3 at = Object::op_Implicit(PayloadSprite) ? PayloadSprite->get_transform()->get_position()
                                                          : get_transform()->get_position();
    Object::Instantiate(prefab, at, VexilEngine::Quaternion::get_identity());
}

// Takes the trap out of play: shatters the payload, tells the quests unless silent, ends the
// flight and sends the flyer off. An immune trap, or one that has fired or been dodged, ignores
// the call.
void TrapFlyer::Disarm(bool silent)
{
    if (immune || triggered)
        return;
    EffectsPlay("BulbBreak");
    if (Object::op_Implicit(explodePrefab) && Object::op_Implicit(PayloadSprite)) {
        auto* burst = Transil::Cast<ExplodeBreaky>(Object::Instantiate(explodePrefab));
        burst->get_transform()->set_position(
            ExtensionMethods::FurtherForwardBy(PayloadSprite->get_transform()->get_position(), 0.1f));
        burst->get_transform()->set_localScale(Vector3{0.33f, 0.33f, 1.0f});
        // The payload is hidden rather than destroyed, because its current sprite definition is
        // still needed to tell the burst which picture to break up.
        if (auto* renderer = PayloadSprite->GetComponent<VexilEngine::Renderer>(); Object::op_Implicit(renderer))
            renderer->set_enabled(false);
        SpriteToolkit::sk2dSpriteDefinition* shown = PayloadSprite->GetCurrentSpriteDef();
        burst->Splode(shown != nullptr ? shown->name : TrapKey(""));
    }
    disarmed = true;
    if (!silent)
        if (QuestObserver* quests = QuestObserver::Get(); Object::op_Implicit(quests)) {
            auto* record = Transil::New<TrapTerminatedData>();
            record->trapType = TrapType;
            record->wasDisarmed = true;
            record->wasReleased = released;
            quests->NotifyTrapTerminated(record);
        }
    // The flight has to stop before the exit starts: it would go on setting the flyer's position
    // against the tween, and would later reach SpawnEffect.
    StopCoroutine(TrapKey("JourneyToTarget"));
    ZoomAway();
}

// The tween gets a speed instead of a time, so the length of the exit depends on how far the flyer
// still is from x = -5. On arrival it calls KillExpiredTrap on this same object.
void TrapFlyer::ZoomAway()
{
    HashTween::MoveTo(
        get_gameObject(),
        HashTween::HashOf(TrapKey("x"), BoxValue(-5.0f), TrapKey("speed"), BoxValue(0.5f), TrapKey("oncomplete"),
                          TrapKey("KillExpiredTrap"), TrapKey("oncompletetarget"), get_gameObject()));
}

void TrapFlyer::KillExpiredTrap() { Object::Destroy(get_gameObject()); }

void TrapFlyer::Update()
{
    if (!Object::op_Implicit(PerlinParent))
        return;
    // Both noise coordinates are the same, so the bob walks along a diagonal of the noise field,
    // giving a smooth offset of roughly 0 to 0.06. It moves PerlinParent and not the flyer itself,
    // so it does not overwrite the position set by the flight.
    const float t = VexilEngine::Time::get_timeSinceLevelLoad();
    ExtensionMethods::SetLocalY(PerlinParent->get_transform(),
                                0.06f * VexilEngine::Mathf::PerlinNoise(2.0f * t + 88.0f, 2.0f * t + 88.0f));
}

}  // namespace Game

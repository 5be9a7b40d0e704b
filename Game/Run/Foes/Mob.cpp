/*
 * Carries a corridor monster from set-up through fighting to its payout. Init turns a template
 * into live health and attack timing and rolls an enchantment; Update then runs the status timers,
 * the health effects and the attack timer. Damage arrives through Hit or as burn ticks in Update,
 * and both routes lead to DoDeath, which the Handled flag keeps from running twice and which
 * starts DoLoot. Init has to come first, because Update and Hit stop early while there is no
 * template.
 */
#include "Game/Run/Foes/Mob.h"

#include "Game/Framework/ContentTemplates.h"
#include "Game/Framework/DungeonModel.h"
#include "Game/Framework/Fades.h"
#include "Game/Framework/GameEnums.h"
#include "Game/Framework/Helpers.h"
#include "Game/Framework/ItemNotification.h"
#include "Game/Framework/PlayerBar.h"
#include "Game/Framework/PrefabManager.h"
#include "Game/Framework/Quest.h"
#include "Game/Framework/Repository.h"
#include "Game/Framework/ScriptShortcuts.h"
#include "Game/Framework/Shakes.h"
#include "Game/Profile/ProfilePrefabs.h"
#include "Game/Profile/Quests/QuestObserver.h"
#include "Game/Profile/Screens/SecretCollect.h"
#include "Game/Profile/ThePlayer.h"
#include "Game/Profile/TutorialSeams.h"
#include "Game/Run/Controller/Filter.h"
#include "Game/Run/Controller/InteractionController.h"
#include "Game/Run/Controller/RunEventLog.h"
#include "Game/Run/Foes/Internal/FoesCommon.h"
#include "Game/Run/Foes/MonsterHits.h"
#include "Game/Run/Lane/CorridorCollidable.h"
#include "Game/Run/Matching/Fricter.h"
#include "Game/Run/RunPrefabs.h"
#include "Game/Run/RunQuestEvents.h"

#include "Packages/SpriteToolkit/Sprite.h"
#include "Packages/SpriteToolkit/UI/UIFeedback.h"

#include "Runtime/ScriptingAPI/AnimationAPI.h"
#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/NativeValueWrappers.h"
#include "Runtime/ScriptingAPI/ParticleAPI.h"
#include "Runtime/ScriptingAPI/PhysicsAPI.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"
#include "Runtime/ScriptingAPI/YieldInstructions.h"

#include "Platform/Transil/Exception.h"

#include <string>

using VexilEngine::Color;
using VexilEngine::Object;
using VexilEngine::Vector3;

namespace Game {

using Foes::RunFilter;
using Foes::TextIs;

// The record of one hit. Hit creates it, TakeDamage fills in the damage and statuses and adds it
// to the monster's history, and DoDeath and DoLoot read it back.
TRANSIL_DEFINE_CLASS(AttackEvents, "", "AttackEvents", "Game", Transil::Object) {}

// For the quest event records of a kill and a run's end (Run/RunQuestEvents.h names the attack only).
TRANSIL_PUBLISH_TYPE(Transil::List<AttackEvents*>*);

TRANSIL_DEFINE_CLASS(Enchant, "", "Enchant", "Game", VexilEngine::TransilBehaviour) { TRANSIL_METHOD(GoWith); }

TRANSIL_DEFINE_CLASS(Mob, "", "Mob", "Game", CorridorCollidable)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Init);
    TRANSIL_METHOD(Hit);
    TRANSIL_METHOD(Burnt);
    TRANSIL_METHOD(Shocked);
    TRANSIL_METHOD(FlashFrozen);
    TRANSIL_METHOD(RestoreToFullHealth);
    TRANSIL_METHOD_AS(SetEngagedSlot, "SetEngaged").Virtual();
    TRANSIL_METHOD(AttackApex);
    TRANSIL_METHOD(AttackFinished);
    TRANSIL_METHOD(DoDeath);
    TRANSIL_METHOD(DoLoot);
    TRANSIL_METHOD(DoWhiteFlash);
    TRANSIL_METHOD(LittleKnockback);
    TRANSIL_METHOD(UpdateHealthBar);
    TRANSIL_METHOD(RollEnchant);
    TRANSIL_METHOD(EnchantWith);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Update);
}

namespace {

constexpr float kWandererAlpha = 0.6f;

// Without a filter no token counts as held, so callers need no null check before asking.
bool HasToken(Filter* filter, const char* token) { return filter != nullptr && filter->HasToken(Key(token)); }

// Turns a destroyed controller into a plain null, so callers compare with nullptr only.
InteractionController* Party()
{
    InteractionController* party = InteractionController::Get();
    return Alive(party) ? party : nullptr;
}

void DiscoverLibraryEntry(Transil::String* name)
{
    if (ThePlayer* player = ThePlayer::Get(); player != nullptr && name != nullptr)
        player->SetLibraryEntryDiscovered(name);
}

float CurrencyModifier(Filter* filter, CurrencyType currency)
{
    if (filter == nullptr)
        return 1.0f;
    switch (currency) {
    case CurrencyType::Gold:
        return filter->GoldAmountMod();
    case CurrencyType::Dust:
        return filter->DustAmountMod();
    case CurrencyType::Power:
        return filter->PowerAmountMod();
    case CurrencyType::Thought:
        return filter->ThoughtAmountMod();
    }
    // Reached only by a currency outside the four cases, which is then paid unmodified.
    return 1.0f;
}

}  // namespace

// ---- Enchant ----

Color Enchant::ColorFor(EnchantType type)
{
    switch (type) {
    case EnchantType::Power:
        return {0.3f, 0.5f, 1.0f, 1.0f};
    case EnchantType::Life:
        return {0.4f, 1.0f, 0.4f, 1.0f};
    case EnchantType::Iron:
        return {1.0f, 1.0f, 1.0f, 1.0f};
    case EnchantType::Magic:
        return {1.0f, 0.3f, 0.5f, 1.0f};
    }
    Transil::ThrowArgumentOutOfRange("type");
}

void Enchant::GoWith(EnchantType type)
{
    // The colour is looked up before the type is stored, so an unknown type throws here and leaves
    // the mark's old type in place.
    const Color color = ColorFor(type);
    MyEnchantType = type;
    // A mark built by EnchantWith without the prefab has no particles to colour, yet its type
    // still counts for HasEnchant.
    if (Alive(EnchantParticles))
        EnchantParticles->set_startColor(color);
}

// ---- Set-up ----

void Mob::Ctor()
{
    history = Transil::List<AttackEvents*>::New();
    MaxRangedAttackDistance = 6.0f;
}

void Mob::Init(MobTemplate* mobTemplate)
{
    if (mobTemplate == nullptr) {
        VexilEngine::Debug::LogError(Key("Mob.Init: no monster template"));
        return;
    }
    m_Template = mobTemplate;
    if (Alive(mySprite))
        mySprite->SetSpriteByName(m_Template->SpriteName);
    if (Alive(HealthBar))
        HealthBar->get_gameObject()->SetActive(false);
    Filter* filter = RunFilter();
    // The product is cut to a whole number: 45 health with a modifier of 1.5 is 67.5 and becomes
    // 67. StartHP keeps this value as the full mark for the health bar.
    StartHP = CurrentHP =
        int32_t(float(m_Template->MobHealth) * (filter != nullptr ? filter->MobStartHealthMod() : 1.0f));
    const float speed = filter != nullptr ? filter->EnemyAttackSpeed() : 1.0f;
    // Speed shortens the wait: an interval of 3 seconds at speed 1.5 becomes 2 seconds.
    MyAttackInterval = m_Template->AttackInterval * (1.0f / speed);
    // The timer starts at a random point of the interval, so monsters created together do not all
    // attack in step.
    timeSinceLastAttack = VexilEngine::Random::Range(0.0f, MyAttackInterval);
    // The box is sized from the sprite's bounds, so this has to follow the change of sprite above;
    // otherwise the width would be that of the previous picture. A sprite 1.2 wide gives a box 2.0
    // wide.
    if (auto* box = GetComponent<VexilEngine::BoxCollider>(); Alive(box) && Alive(mySprite)) {
        if (VexilEngine::Renderer* renderer = mySprite->GetComponent<VexilEngine::Renderer>(); Alive(renderer))
            box->set_size(Vector3{renderer->get_bounds().get_size().x + 0.8f, 1.0f, 0.2f});
    }
    RollEnchant();
    if (IsWanderer && Alive(mySprite))
        mySprite->set_color(ExtensionMethods::WithA(mySprite->get_color(), kWandererAlpha));
}

// Picks at most one enchantment, trying the sources in a fixed order: the monster's own name, the
// run's modifiers, the quest, then chance. The first that applies ends the search, so moving a
// step changes which one wins.
void Mob::RollEnchant()
{
    if (m_Template == nullptr)
        return;
    if (TextIs(m_Template->MobName, "Geltower")) {
        EnchantWith(EnchantType::Life);
        return;
    }
    Filter* filter = RunFilter();
    struct ByModifier {
        EnchantType type;
        const char* entry;
    };
    static constexpr ByModifier kByModifier[] = {{EnchantType::Life, "Life Enchant"},
                                                 {EnchantType::Magic, "Magic Enchant"},
                                                 {EnchantType::Power, "Power Enchant"},
                                                 {EnchantType::Iron, "Iron Enchant"}};
    // The table order is the priority: with both Life and Iron active in the filter, the monster
    // gets Life.
    for (const ByModifier& rule : kByModifier) {
        if (filter != nullptr && filter->HasMonstersEnchantedWith(rule.type)) {
            EnchantWith(rule.type);
            DiscoverLibraryEntry(Key(rule.entry));
            return;
        }
    }
    VexilEngine::Debug::Log(Key("Checkig Mob Quest"));
    Dungeon* dungeon = Dungeon::GetCurrentDungeon();
    if (dungeon != nullptr && dungeon->CurrentlyIncludedQuests != nullptr) {
        for (Quest* quest : *dungeon->CurrentlyIncludedQuests) {
            if (quest == nullptr || !TextIs(quest->Title, "Spellbreaker"))
                continue;
            // Counts the monsters set up while the quest is included. From 0 the first three bring
            // it to 1, 2 and 3 and go on to the chance roll below; the fourth makes it 4 and gets
            // Iron.
            ++quest->Register1;
            VexilEngine::Debug::Log(Key("Got a spellbreaker, enchanting"));
            if (quest->Register1 > 3) {
                EnchantWith(EnchantType::Iron);
                // Puts the counter far below the threshold, so the monsters that follow do not set
                // off the quest's enchantment again.
                quest->Register1 = -9999;
                return;
            }
        }
    }
    // A missing dungeon or template counts as index 0, which is below 5 and so rules out a chance
    // enchantment.
    const int32_t index = dungeon != nullptr && dungeon->Template != nullptr ? dungeon->Template->DungeonIndex : 0;
    if (index >= 5 && VexilEngine::Random::Range(1, 101) >= 94)
        EnchantWith(EnchantType(VexilEngine::Random::Range(0, 3)));
}

void Mob::EnchantWith(EnchantType type)
{
    if (type == EnchantType::Iron && Alive(HealthBar) && Alive(HealthBar->slicedSpriteBar))
        HealthBar->slicedSpriteBar->set_color(Color::get_grey());
    RunPrefabs* prefabs = RunPrefabs::Get();
    Enchant* mark = nullptr;
    if (Alive(prefabs) && Alive(prefabs->EnchantIndicator)) {
        mark = Object::Instantiate<Enchant>(prefabs->EnchantIndicator);
    } else {
        // Without the mark's prefab the enchantment still holds; only its particles are missing.
        auto* holder = Transil::New<VexilEngine::GameObject>(Key("Enchant"));
        mark = holder->AddComponent<Enchant>();
    }
    // Hung on the sprite when there is one, so the mark follows the sprite's own movement, such as
    // the shift in LittleKnockback.
    VexilEngine::Transform* parent = Alive(mySprite) ? mySprite->get_transform() : get_transform();
    mark->get_transform()->set_parent(parent);
    mark->get_transform()->set_localPosition(Vector3{0.0f, 0.0f, -0.04f});
    // The mark is the only place where the enchantment is kept. HasEnchant asks it for its type,
    // so destroying the mark also ends the effects on damage, healing and blows.
    MyEnchant = mark;
    mark->GoWith(type);
}

bool Mob::HasEnchant(EnchantType type) { return Alive(MyEnchant) && MyEnchant->MyEnchantType == type; }

// Worked out anew for each blow, so a change in the filter takes effect at once. An attack of 10
// with a neutral filter and a Power mark gives 15.
float Mob::BlowDamage()
{
    if (m_Template == nullptr)
        return 0.0f;
    Filter* filter = RunFilter();
    float damage = m_Template->AttackDamage * (filter != nullptr ? filter->MobHitDamageMod() : 1.0f);
    if (HasEnchant(EnchantType::Power))
        damage *= 1.5f;
    return damage;
}

// ---- Per frame ----

void Mob::Update()
{
    const float dt = VexilEngine::Time::get_deltaTime();
    // While frozen, everything below stands still: burn and shock timers, healing, time engaged
    // and the attack timer. The frame that uses up the last of the freeze also returns, so the
    // thaw happens on the next one.
    if (freezeTime > 0.0f) {
        freezeTime -= dt;
        return;
    }
    if (burningTime > 0.0f)
        burningTime -= dt;
    if (shockTime > 0.0f)
        shockTime -= dt;
    // The flag outlives the timer by design of this check: it marks a freeze whose end still has
    // to be handled, so the tint is restored once and not on every frame.
    if (frozen && freezeTime <= 0.0f) {
        freezeTime = 0.0f;
        frozen = false;
        RestoreTint();
    }
    if (burning && burningTime <= 0.0f) {
        burningTime = 0.0f;
        burning = false;
        RestoreTint();
    }
    if (shocked && shockTime <= 0.0f) {
        shockTime = 0.0f;
        shocked = false;
        if (Alive(CurrentShockParticles)) {
            // Emission stops now, but the object stays for 3 more seconds so that particles
            // already in the air can fade out.
            CurrentShockParticles->set_enableEmission(false);
            Object::Destroy(CurrentShockParticles->get_gameObject(), 3.0f);
        }
        // Cleared at once, so a new shock during those 3 seconds makes its own particles instead
        // of relying on the set that is about to go.
        CurrentShockParticles = nullptr;
    }
    // Placed after the status timers on purpose of order: a dead monster still loses its tint and
    // shock particles in time, but no longer heals, burns or attacks.
    if (Handled || m_Template == nullptr)
        return;
    HealthEffectsTick += dt;
    // Healing and burning work in steps of just over a second. The counter goes back to zero, so
    // whatever ran past the second is dropped.
    if (HealthEffectsTick > 1.0f) {
        HealthEffectsTick = 0.0f;
        const int32_t maxHealth = m_Template->MobHealth;
        if (HasEnchant(EnchantType::Life)) {
            // Heals 4 percent of the template's health, cut to whole points: a template of 60
            // gives 2.4, so 2 points a step, while one of 20 gives 0.8 and heals nothing.
            CurrentHP = std::min(CurrentHP + int32_t(float(maxHealth) * 0.04f), maxHealth);
            UpdateHealthBar();
        }
        if (burning) {
            Filter* filter = RunFilter();
            const bool burns = filter == nullptr || filter->AllowBurnDOT();
            // A burn takes 6 percent of the template's health times FireResist, so a higher
            // FireResist means more damage. With 110 health, a factor of 0.5 gives 3.3 and costs 3
            // points.
            const int32_t damage = burns ? int32_t(m_Template->FireResist * (float(maxHealth) * 0.06f)) : 0;
            CurrentHP -= damage;
            ShowNumber(Element::Fire, float(damage));
            // A negative FireResist would turn the burn into healing; this keeps it from passing
            // the template's health.
            CurrentHP = std::min(CurrentHP, maxHealth);
            UpdateHealthBar();
        }
    }
    if (IsEngaged)
        TimeEngaged += dt;
    // Catches deaths by burning, which do not pass through Hit. The party is notified, since no
    // caller is waiting for a return value.
    if (CurrentHP <= 0) {
        DoDeath(true);
        return;
    }
    InteractionController* party = Party();
    // A pause holds only the attack timer; the statuses, health effects and time engaged above
    // have already advanced.
    if (party != nullptr && party->ActionPause)
        return;
    timeSinceLastAttack += dt;
    if (!(timeSinceLastAttack > MyAttackInterval))
        return;
    auto* animation = GetComponent<VexilEngine::Animation>();
    // Ranged monsters attack without being engaged, unlike the melee branch below.
    if (TextIs(m_Template->MobType, "Ranged")) {
        if (party == nullptr || party->dead)
            return;
        ++TotalHits;
        // The timer restarts before the distance is checked, so a monster out of reach waits a
        // full interval before it tries again.
        timeSinceLastAttack = 0.0f;
        if (!Alive(party->CharacterParent))
            return;
        const Vector3 from = get_transform()->get_position();
        const Vector3 to = party->CharacterParent->get_position();
        if (Vector3::Distance(from, to) > MaxRangedAttackDistance)
            return;
        currentlyAttacking = true;
        if (Alive(animation))
            animation->Play(Key("RangedMonsterAttack"));
        PrefabManager* prefabs = PrefabManager::Get();
        if (!Alive(prefabs) || !Alive(prefabs->EnemyProjectile))
            return;
        auto* thrown = Transil::Cast<VexilEngine::GameObject>(Object::Instantiate(prefabs->EnemyProjectile));
        thrown->get_transform()->set_position(from + Vector3::get_up() * 0.3f);
        auto* flight = thrown->GetComponent<ParabolicMovement>();
        auto* projectile = thrown->GetComponent<Projectile>();
        // Target and thrower are set before DoAnimation starts the flight, so the flight begins
        // with both in place.
        if (Alive(flight))
            flight->set_Target(to + Vector3::get_up() * 0.3f);
        if (Alive(projectile))
            projectile->SetThrower(this);
        if (Alive(flight))
            flight->DoAnimation(m_Template, this);
        return;
    }
    // The timer is not reset here, so it keeps growing while a melee monster waits. Once engaged,
    // such a monster can strike on its next unpaused frame.
    if (!IsEngaged || party == nullptr || party->dead)
        return;
    ++TotalHits;
    timeSinceLastAttack = 0.0f;
    // Starts the swing only. The damage is dealt in AttackApex, and the flag stays up until
    // AttackFinished, which keeps LittleKnockback from starting meanwhile.
    currentlyAttacking = true;
    if (Alive(animation))
        animation->Play(Key("MonsterAttack"));
}

// ---- Attacks on the party ----

void Mob::AttackApex()
{
    // A monster killed in the middle of its swing deals no damage.
    if (Handled || m_Template == nullptr)
        return;
    const float damage = BlowDamage();
    // Counts only the blows the party reports as having landed, while TotalHits counts each attack
    // begun. The shake below comes either way.
    if (InteractionController* party = Party(); party != nullptr && party->NotifyEnemyHasHitPlayer(damage))
        ++DamagingHits;
    if (m_Template->IsBoss)
        Foes::ShakeCamera(JuicePriority::Important, true, Vector3::get_left() * 0.3f, 0.4f);
    else
        Foes::ShakeCamera(JuicePriority::Important, true, Vector3::get_left() * 0.2f, 0.3f);
}

void Mob::AttackFinished()
{
    currentlyAttacking = false;
    // A frozen monster is left without its idle animation, in keeping with FlashFrozen, which
    // stops that clip.
    if (frozen)
        return;
    if (auto* animation = GetComponent<VexilEngine::Animation>(); Alive(animation))
        animation->Play(Key("MonsterIdle"));
}

// ---- Hits ----

bool Mob::Hit(Attack* attack)
{
    if (Handled)
        return false;
    if (attack == nullptr || m_Template == nullptr) {
        VexilEngine::Debug::LogError(Key("Mob.Hit: no attack or no template"));
        return false;
    }
    Filter* filter = RunFilter();
    // The Iron enchantment lets 70 percent of the damage through. The factor is applied by each
    // kind of attack for itself, and not all of them use it.
    const float f = HasEnchant(EnchantType::Iron) ? 0.7f : 1.0f;
    const AttackSource source = attack->AttackType;
    auto* record = Transil::New<AttackEvents>();
    record->source = source;
    int32_t damage = 0;
    if (source == AttackSource::SwordTile || source == AttackSource::StaffTile) {
        const bool sword = source == AttackSource::SwordTile;
        // The bonuses that follow are applied one after another, each cut to whole points, so
        // their order can change the result. A roll of 50 with the sword bonus gives 57.5, so 57;
        // a shocked target makes that 79.8, so 79.
        damage = filter != nullptr ? filter->RollAttackDamage(attack) : attack->length * attack->TileMultiplier;
        if (HasToken(filter, "SwordRangedBonus") && TextIs(m_Template->Special, "Ranged"))
            damage = int32_t(float(damage) * 1.15f);
        if (shocked)
            damage = int32_t(float(damage) * 1.4f);
        if (HasToken(filter, "StaffBossBonus") && TextIs(m_Template->Special, "Boss"))
            damage = int32_t(float(damage) * 1.2f);
        const int32_t roll = VexilEngine::Random::Range(0, 101);
        // Without a filter the chance stays 0, and since the roll is never below 0 and the
        // comparison is strict, no critical can happen.
        float chance =
            filter != nullptr ? (sword ? filter->SwordCriticalChance() : filter->StaffCriticalChance()) : 0.0f;
        if (shocked && filter != nullptr && filter->ShockBonusCrit())
            chance += 25.0f;
        if (filter != nullptr && filter->HasSling() && TextIs(m_Template->MobType, "Boss"))
            chance += 10.0f;
        if (chance > float(roll)) {
            // A critical doubles the damage; the tokens raise that to 3 for the sword or 2.25 for
            // the staff. A staff hit of 40 thus becomes 80, or 90 with its token.
            float multiplier = 2.0f;
            if (sword && HasToken(filter, "SwordCritRange"))
                multiplier = 3.0f;
            if (sword && HasToken(filter, "SwordRage")) {
                if (InteractionController* party = Party()) {
                    party->Progress += 0.01f;
                    party->DoProgressMoves();
                }
            }
            if (!sword && HasToken(filter, "StaffCrit"))
                multiplier = 2.25f;
            Foes::ShowSmallNotice("Critical!", get_transform()->get_position());
            damage = int32_t(float(damage) * multiplier);
            Foes::ShakeCamera(JuicePriority::OutragouslyImportant, true, Vector3::get_right() * 0.25f, 0.3f);
        } else {
            Foes::ShakeCamera(JuicePriority::OutragouslyImportant, true, Vector3::get_right() * 0.1f, 0.2f);
        }
        if (sword) {
            Foes::PlaySound("PhysicalHit");
            // Resistance first, then Iron, with a cut after each: 79 at a PhysicalResist of 0.5 is
            // 39.5, so 39, and Iron makes that 27.3, so 27.
            damage = int32_t(f * float(int32_t(float(damage) * m_Template->PhysicalResist)));
            ShowNumber(Element::Physical, float(damage));
        } else {
            Foes::PlaySound("MagicHit");
            damage = int32_t(f * float(int32_t(float(damage) * m_Template->MagicResist)));
            ShowNumber(Element::Magical, float(damage));
            // Three rolls in turn; the first that lands with its token held applies and ends them.
            if (VexilEngine::Random::Range(0, 101) >= 99 && HasToken(filter, "StaffFreeze")) {
                Foes::PlaySound("FreezeStart");
                FlashFrozen(5.0f);
            } else if (VexilEngine::Random::Range(0, 101) >= 99 && HasToken(filter, "StaffFire")) {
                Foes::PlaySound("FireballHit");
                Burnt(4.0f);
            } else if (VexilEngine::Random::Range(0, 101) >= 99 && HasToken(filter, "StaffShock")) {
                Foes::PlaySound("Shock");
                Shocked(6.0f);
            }
        }
        record->TileLength = attack->length;
        record->TileMulti = attack->TileMultiplier;
        // A status set by the staff just above is already in force here, so the record shows the
        // hit that froze the monster as having struck it frozen.
        if (TakeDamage(record, damage)) {
            // The party is not notified from here; the caller learns of the kill through the true
            // returned below.
            DoDeath(false);
            // Comes after DoDeath, which has already changed the sprite, so the flash copies the
            // dead picture.
            StartCoroutine(DoWhiteFlash(0.2f));
            if (Alive(GotHitParticles))
                GotHitParticles->Play();
            return true;
        }
        StartCoroutine(DoWhiteFlash(0.2f));
        StartCoroutine(LittleKnockback());
        if (Alive(GotHitParticles))
            GotHitParticles->Play();
        // Also brings the bar into view after the first hit that is survived, since Init hides it.
        UpdateHealthBar();
        return false;
    }

    // Preset attacks have no criticals, token bonuses or knockback, and a source not listed below
    // deals its damage unchanged and shows no number.
    damage = attack->PresetDamage;
    float flashTime = 0.2f;
    bool flashes = true;
    switch (source) {
    case AttackSource::ArrowSpell:
        // Arrows meet both PhysicalResist and Iron: 30 at a resistance of 0.5 is 15, and Iron
        // makes that 10.5, so 10.
        damage = int32_t(f * float(int32_t(float(damage) * m_Template->PhysicalResist)));
        ShowNumber(Element::Physical, float(damage));
        break;
    case AttackSource::ShellReflect:
        // Reflected damage takes the spell bonus alone; neither a resistance nor Iron reduces it.
        damage = int32_t(float(damage) * (filter != nullptr ? filter->SpellDamageBonus() : 1.0f));
        ShowNumber(Element::Magical, float(damage));
        break;
    case AttackSource::Fireball:
        // All factors are multiplied before a single cut: 20 with a modifier of 1.25 against Iron
        // is 17.5, so 17. FireResist plays no part here, only in the burn ticks.
        damage = int32_t(float(damage) * (filter != nullptr ? filter->GlobalMagicMod() : 1.0f) * f);
        ShowNumber(Element::Fire, float(damage));
        flashes = false;
        break;
    case AttackSource::Doruzarore: {
        Foes::PlaySound("PhysicalHit");
        // Iron still counts, but PhysicalResist does not, although the number is shown as
        // physical.
        damage = int32_t(f * float(damage));
        ShowNumber(Element::Physical, float(damage));
        Foes::ShakeCamera(JuicePriority::MostImportant, true, Vector3::get_right() * 0.2f, 0.2f);
        if (PrefabManager* prefabs = PrefabManager::Get(); Alive(prefabs) && Alive(prefabs->BigFlash)) {
            FullScreenFlash* flash = Object::Instantiate<FullScreenFlash>(prefabs->BigFlash);
            flash->alphaTarget = 0.1f;
            flash->endTime = 0.15f;
            flash->Flash();
        }
        flashTime = 0.16f;
        break;
    }
    default:
        break;
    }
    if (TakeDamage(record, damage)) {
        // Unlike the tile branch, this one notifies the party itself, besides returning true.
        DoDeath(true);
        if (flashes)
            StartCoroutine(DoWhiteFlash(flashTime));
        return true;
    }
    if (flashes)
        StartCoroutine(DoWhiteFlash(flashTime));
    UpdateHealthBar();
    return false;
}

// Books a hit and tells whether it was fatal. The record must be in the history before DoDeath
// runs, which reads it for the Wraith. Damage is stored in full even beyond the health left: 12
// against 5 is recorded as 12 and leaves -7.
bool Mob::TakeDamage(AttackEvents* record, int32_t damage)
{
    record->Damage = damage;
    record->WasFrozen = frozen;
    record->WasBurning = burning;
    record->WasShocked = shocked;
    history->Add(record);
    CurrentHP -= damage;
    RunEventLog::Event("Mob.Hit({0}, {1}, damage {2}, health {3})", m_Template->MobName, record->source, damage,
                       CurrentHP);
    return CurrentHP < 1;
}

void Mob::ShowNumber(Element element, float amount)
{
    if (Alive(hitEmitter))
        hitEmitter->GoWith(element, amount);
}

// ---- Statuses ----

void Mob::RaiseStatusChange(bool toFrozen, bool toShocked, bool toBurning)
{
    QuestObserver* quests = QuestObserver::Get();
    if (!Alive(quests))
        return;
    auto* data = Transil::New<MobStatusChangeData>();
    data->TheMob = this;
    data->WasFrozen = toFrozen;
    data->WasShocked = toShocked;
    data->WasBurning = toBurning;
    data->AlreadyFrozen = frozen;
    data->AlreadyShocked = shocked;
    data->AlreadyBurning = burning;
    quests->NotifyMobStatusChange(data);
}

void Mob::Tint(Color color)
{
    if (!Alive(mySprite))
        return;
    mySprite->set_color(color);
    // The status colours and white are fully opaque, so a wanderer's transparency has to be put
    // back after each tint.
    if (IsWanderer)
        mySprite->set_color(ExtensionMethods::WithA(color, kWandererAlpha));
}

void Mob::RestoreTint() { Tint(Color::get_white()); }

void Mob::Burnt(float seconds)
{
    RaiseStatusChange(false, false, true);
    // Time adds up: a second burn of 4 seconds with 3 left makes 7.
    burningTime += seconds;
    burning = true;
    // Fire and frost exclude each other: each clears the other's flag and timer. Clearing the
    // freeze timer also lets Update move on at once. Shock can exist beside either.
    frozen = false;
    freezeTime = 0.0f;
    Tint(Color{1.0f, 0.6f, 0.0f, 1.0f});
}

void Mob::Shocked(float seconds)
{
    RaiseStatusChange(false, true, false);
    shockTime += seconds;
    shocked = true;
    // A shock on a monster already shocked only lengthens the time; the particles in place are
    // kept, not doubled.
    if (Alive(CurrentShockParticles))
        return;
    PrefabManager* prefabs = PrefabManager::Get();
    if (!Alive(prefabs) || !Alive(prefabs->ShockParticles))
        return;
    CurrentShockParticles = Object::Instantiate<VexilEngine::ParticleSystem>(prefabs->ShockParticles);
    CurrentShockParticles->get_transform()->set_parent(Alive(mySprite) ? mySprite->get_transform() : get_transform());
    CurrentShockParticles->get_transform()->set_localPosition(Vector3{0.0f, 0.2f, -0.04f});
}

void Mob::FlashFrozen(float seconds)
{
    RaiseStatusChange(true, false, false);
    if (auto* animation = GetComponent<VexilEngine::Animation>(); Alive(animation)) {
        VexilEngine::AnimationClip* clip = animation->get_clip();
        // Only the idle clip is stopped; with any other clip the animation is left running.
        if (Alive(clip) && TextIs(clip->get_name(), "MonsterIdle"))
            animation->Stop();
    }
    Filter* filter = RunFilter();
    // The modifier stretches only the added time: 5 seconds at 1.2 add 6 to what is left.
    freezeTime += (filter != nullptr ? filter->FreezeTimeMod() : 1.0f) * seconds;
    frozen = true;
    burning = false;
    burningTime = 0.0f;
    Tint(Color{0.0f, 0.35f, 1.0f, 1.0f});
    if (filter != nullptr && filter->FreezeShouldPermaslow())
        MyAttackInterval *= 1.4f;
}

void Mob::RestoreToFullHealth()
{
    if (m_Template == nullptr)
        return;
    Filter* filter = RunFilter();
    // StartHP is worked out again as well, so the bar's full mark follows the filter's present
    // modifier.
    StartHP = CurrentHP =
        int32_t(float(m_Template->MobHealth) * (filter != nullptr ? filter->MobStartHealthMod() : 1.0f));
}

// ---- Engagement and death ----

void Mob::SetEngagedSlot()
{
    // From now on Update counts TimeEngaged, later reported as the kill time, and a melee monster
    // may attack.
    IsEngaged = true;
    TutorialBase::SpawnUnlessDone(2);
    if (m_Template != nullptr)
        DiscoverLibraryEntry(m_Template->MobName);
}

// Ends the monster once: later calls return at the first check, so the loot and the kill report
// are not started twice. With `notify` false the caller has to tell the party itself. Without a
// template the monster is only marked as handled, with no loot and no report.
void Mob::DoDeath(bool notify)
{
    if (Handled)
        return;
    // Set before any other call, so that code reached from here, such as the party's notification,
    // cannot start a second death.
    Handled = true;
    if (m_Template == nullptr)
        return;
    if (Alive(mySprite))
        mySprite->SetSpriteByName(m_Template->DeadSpriteName);
    if (Alive(HealthBar))
        HealthBar->get_gameObject()->SetActive(false);
    if (auto* collider = GetComponent<VexilEngine::Collider>(); Alive(collider))
        collider->set_enabled(false);
    // A Wraith is captured if no sword tile, staff tile or Doruzarore hit is in its history.
    // Arrows, fireballs and reflected damage do not spoil it, and burn ticks never enter the
    // history.
    if (TextIs(m_Template->MobName, "Wraith")) {
        bool struck = false;
        for (AttackEvents* e : *history)
            struck = struck ||
                     (e != nullptr && (e->source == AttackSource::SwordTile || e->source == AttackSource::StaffTile ||
                                       e->source == AttackSource::Doruzarore));
        ThePlayer* player = ThePlayer::Get();
        if (!struck && player != nullptr && player->data != nullptr && player->data->capturedMobs != nullptr) {
            player->data->capturedMobs->set_Item(Key("Wraith"), true);
            ProfilePrefabs* prefabs = ProfilePrefabs::Get();
            Repository* repository = Repository::Get();
            if (Alive(prefabs) && Alive(prefabs->CollectPrefab) && repository != nullptr) {
                SecretCollectNotifier* notice = Object::Instantiate<SecretCollectNotifier>(prefabs->CollectPrefab);
                notice->GoWith(repository->GetMobByName(Key("Wraith")),
                               Key("You have mastered magic|We will fight together"));
            }
        }
    }
    if (notify)
        if (InteractionController* party = Party())
            party->NotifyComponentComplete(this);
    if (auto* animation = GetComponent<VexilEngine::Animation>(); Alive(animation))
        animation->Stop();
    auto* data = Transil::New<MobKilledData>();
    data->MobName = m_Template->MobName;
    data->history = history;
    data->MobHits = TotalHits;
    data->DamagingMobHits = DamagingHits;
    data->KillTime = TimeEngaged;
    // The statuses are copied now because Update goes on clearing them after death, and a boss's
    // payout takes long enough for that to happen before the report is sent.
    data->WasBurning = burning;
    data->WasFrozen = frozen;
    data->WasShocked = shocked;
    data->WasEnchanted = Alive(MyEnchant);
    StartCoroutine(DoLoot(data));
}

// Pays out the loot, then reports the kill. DoDeath starts it only with a template set, which the
// log line inside the loop relies on.
Transil::Enumerator Mob::DoLoot(MobKilledData* data)
{
    const int32_t instances = m_Template != nullptr && m_Template->IsBoss ? VexilEngine::Random::Range(4, 7) : 1;
    for (int32_t i = 0; i < instances; ++i) {
        // Fetched again on each round, because other code can run during the wait between two
        // payments.
        Dungeon* dungeon = Dungeon::GetCurrentDungeon();
        if (dungeon != nullptr && dungeon->ChestCurrencyRollchart != nullptr) {
            const CurrencyType currency = dungeon->ChestCurrencyRollchart->Roll();
            // Cut to whole units after the modifier: 7 at 1.5 is 10.5 and pays 10.
            const int32_t amount =
                int32_t(float(dungeon->GetCurrencyAmountFor(currency, 99)) * CurrencyModifier(RunFilter(), currency));
            PrefabManager* prefabs = PrefabManager::Get();
            if (Alive(prefabs) && Alive(prefabs->ItemNotificationPrefab)) {
                ItemNotification* notice = Object::Instantiate<ItemNotification>(prefabs->ItemNotificationPrefab);
                notice->get_transform()->set_parent(get_transform());
                notice->get_transform()->set_position(
                    ExtensionMethods::OnLayer(get_transform()->get_position(), Layers::CorridorNotifications));
                notice->get_transform()->Translate(0.0f, 0.0f, -0.01f);
                notice->GoWith(currency, amount);
            }
            Foes::PlaySound("ChestLoot");
            if (PlayerBar* bar = PlayerBar::Get(); Alive(bar))
                bar->FlashCurrency(currency);
            RunEventLog::Event("Mob.Payout({0}, {1} of {2})", m_Template->MobName, i + 1, instances);
            // The payment does not depend on the notice above, so it is made even when the prefab
            // is absent.
            if (ThePlayer* player = ThePlayer::Get()) {
                RunEventLog::Event("AddCurrency({0}, {1})", currency, amount);
                player->AddCurrency(currency, amount, true);
            }
        }
        // A boss waits after each payment, the last included, so four payments delay the kill
        // report by about 0.6 seconds. A single payment does not wait at all.
        if (instances > 1)
            co_yield Transil::New<VexilEngine::WaitForSeconds>(0.15f);
    }
    // The list of hits is built only for the log, so this work is skipped when the log is off.
    if (RunEventLog::Enabled()) {
        std::string hits;
        for (AttackEvents* e : *data->history)
            if (e != nullptr)
                hits += (hits.empty() ? "" : ", ") +
                        Transil::String::ToUtf8(Transil::String::Format("{0} {1}", e->source, e->Damage));
        RunEventLog::Event("NotifyMobKill({0}, history: {1})", data->MobName, hits.c_str());
    }
    if (QuestObserver* quests = QuestObserver::Get(); Alive(quests))
        quests->NotifyMobKill(data);
}

// ---- Feedback ----

Transil::Enumerator Mob::DoWhiteFlash(float frictionTime)
{
    PrefabManager* prefabs = PrefabManager::Get();
    if (!Alive(prefabs) || !Alive(prefabs->NoColliderSimpleSprite) || !Alive(mySprite))
        co_return;
    SpriteToolkit::sk2dSprite* copy = Object::Instantiate<SpriteToolkit::sk2dSprite>(prefabs->NoColliderSimpleSprite);
    copy->get_transform()->set_parent(mySprite->get_transform());
    // Farther out on the same axis than the enchantment mark and the shock particles, which sit at
    // -0.04.
    copy->get_transform()->set_localPosition(Vector3{0.0f, 0.0f, -0.1f});
    copy->SetSpriteInCollection(mySprite->get_Collection(), mySprite->get_spriteId());
    if (VexilEngine::Renderer* renderer = copy->GetComponent<VexilEngine::Renderer>();
        Alive(renderer) && Alive(MobFlashMaterial))
        renderer->set_material(MobFlashMaterial);
    // Waits a frame with the copy in place before the friction is requested.
    co_yield nullptr;
    if (Fricter* fricter = Fricter::Get(); Alive(fricter))
        fricter->RequestFriction(fricter->MobHitCurve, JuicePriority::CriticallyImportant, frictionTime);
    co_yield Transil::New<VexilEngine::WaitForSeconds>(0.01f);
    // The copy is a child of the sprite and may have been destroyed with it during the wait.
    if (Alive(copy))
        Object::Destroy(copy->get_gameObject());
}

Transil::Enumerator Mob::LittleKnockback()
{
    // Checked only at the start: an attack that begins during the knockback does not break it off.
    if (currentlyAttacking || !Alive(mySprite))
        co_return;
    VexilEngine::Transform* sprite = mySprite->get_transform();
    const Vector3 start = sprite->get_localPosition();
    float elapsed = 0.0f;
    while (elapsed < 0.8f) {
        // The sprite can be destroyed between frames, so it is tested again before each move.
        if (!Alive(sprite))
            co_return;
        // The curve is read over 0 to 1 across 0.8 seconds, so 0.2 seconds in it is read at 0.25.
        // Without a curve the sprite stays where it is.
        const float offset = KnockbackCurve != nullptr ? KnockbackCurve->Evaluate(elapsed / 0.8f) : 0.0f;
        sprite->set_localPosition(Vector3{start.x + offset * 1.0f, start.y, start.z});
        co_yield nullptr;
        elapsed += VexilEngine::Time::get_deltaTime();
    }
    if (Alive(sprite))
        sprite->set_localPosition(start);
}

void Mob::UpdateHealthBar()
{
    if (!Alive(HealthBar))
        return;
    HealthBar->get_gameObject()->SetActive(true);
    // Both numbers become floats before the division, as whole numbers would give 0 for any
    // partial health: 30 of 40 shows as 0.75. A StartHP of 0 shows an empty bar instead of
    // dividing by zero.
    HealthBar->set_Value(StartHP != 0 ? float(CurrentHP) / float(StartHP) : 0.0f);
}

}  // namespace Game

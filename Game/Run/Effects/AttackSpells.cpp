#include "Game/Run/Effects/AttackSpells.h"

#include "Game/Run/BoardSeams.h"
#include "Game/Run/RunRecords.h"

namespace Game {

TRANSIL_DEFINE_CLASS(FireballSpell, "", "FireballSpell", "Game", Spell)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(OnTriggerEnter);
    TRANSIL_METHOD(DoFlash);
    TRANSIL_METHOD(Expire);
}
TRANSIL_DEFINE_CLASS(FlashFreeze, "", "FlashFreeze", "Game", Spell)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(DoFreeze);
    TRANSIL_METHOD(OnTriggerEnter);
}
TRANSIL_DEFINE_CLASS(Spell_Shock, "", "Spell_Shock", "Game", Spell)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Go);
    TRANSIL_METHOD(AcquireAllTargets);
    TRANSIL_METHOD(AcquireSingleTarget);
}
TRANSIL_DEFINE_CLASS(Spell_Arrow, "", "Spell_Arrow", "Game", Spell)
{
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Go);
    TRANSIL_METHOD(DoArrowHit);
    TRANSIL_METHOD(HandleArrowHit);
    TRANSIL_METHOD(Frict);
}

void FireballSpell::Start() {}
void FireballSpell::OnTriggerEnter(VexilEngine::Collider*) {}
Transil::Enumerator FireballSpell::DoFlash(Mob*) { co_return; }
void FireballSpell::Expire() { VexilEngine::Object::Destroy(get_gameObject()); }

void FlashFreeze::Ctor()
{
    blizzardTime = 5.0f;
    collidingMobs = Transil::List<Mob*>::New();
}
void FlashFreeze::Start() {}
Transil::Enumerator FlashFreeze::DoFreeze() { co_return; }
void FlashFreeze::OnTriggerEnter(VexilEngine::Collider*) {}

void Spell_Shock::Ctor() { TargetMobs = Transil::List<Mob*>::New(); }
void Spell_Shock::Go() {}
void Spell_Shock::AcquireAllTargets() {}
void Spell_Shock::AcquireSingleTarget() {}

void Spell_Arrow::Go() {}
void Spell_Arrow::DoArrowHit() {}
Transil::Enumerator Spell_Arrow::HandleArrowHit() { co_return; }
void Spell_Arrow::Frict() {}
int32_t Spell_Arrow::BaseDamage(bool wavewood, bool fast) { return fast ? 86 : wavewood ? 45 : 14; }

Mob* SpellTargetAhead() { return nullptr; }

}  // namespace Game

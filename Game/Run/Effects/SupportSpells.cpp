#include "Game/Run/Effects/SupportSpells.h"

#include "Runtime/ScriptingAPI/NativeValueWrappers.h"

#include "Platform/Transil/String.h"

namespace Game {

TRANSIL_DEFINE_CLASS(Spell_Shell, "", "Spell_Shell", "Game", Spell)
{
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Go);
    TRANSIL_METHOD(ShieldBoost);
}
TRANSIL_DEFINE_CLASS(Spell_Food, "", "Spell_Food", "Game", Spell)
{
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(DoTheBoost);
    TRANSIL_METHOD(DoFade);
    TRANSIL_METHOD(DoGeltowerSpecial);
}

void Spell_Shell::Go() {}
Transil::Enumerator Spell_Shell::ShieldBoost() { co_return; }

void Spell_Food::Start() {}
Transil::Enumerator Spell_Food::DoTheBoost() { co_return; }
void Spell_Food::DoFade(float) {}
void Spell_Food::DoGeltowerSpecial() {}
int32_t Spell_Food::BitesFor(Transil::String* variation)
{
    if (variation != nullptr && variation->Equals(Transil::String::New("Fish")))
        return 5;
    if (variation != nullptr && variation->Equals(Transil::String::New("Chicken")))
        return 6;
    return 4;
}

}  // namespace Game

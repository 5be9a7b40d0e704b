/*
 * Registers the content records with the Transil runtime and implements the few that have
 * behaviour. A monster team keeps its members in numbered fields, so the lookups by position are
 * switches over 0 to 3, and the lookups by name first turn the name into a position and then go
 * through the same switches. Failed lookups raise a Transil exception instead of returning null.
 */
#include "Game/Framework/ContentTemplates.h"

#include "Platform/Transil/Json.h"

#include <string>

namespace Game {

TRANSIL_DEFINE_CLASS(MobTemplate, "", "MobTemplate", "Game", Transil::Object) {}
TRANSIL_DEFINE_CLASS(LootTemplate, "", "LootTemplate", "Game", Transil::Object) {}
TRANSIL_DEFINE_CLASS(DungeonTemplate, "", "DungeonTemplate", "Game", Transil::Object) {}
TRANSIL_DEFINE_CLASS(ArtifactTemplate, "", "ArtifactTemplate", "Game", Transil::Object) {}
TRANSIL_DEFINE_CLASS(LibraryTemplate, "", "LibraryTemplate", "Game", Transil::Object) {}
TRANSIL_DEFINE_CLASS(DungeonModifierTemplate, "", "DungeonModifierTemplate", "Game", Transil::Object)
{
    TRANSIL_METHOD(Clone);
}
TRANSIL_DEFINE_CLASS(MobTeamTemplate, "", "MobTeamTemplate", "Game", Transil::Object)
{
    TRANSIL_METHOD(GetMobAt);
    TRANSIL_METHOD(GetBonusAt);
    TRANSIL_METHOD(GetTokenAt);
    TRANSIL_METHOD(GetMobNames);
    TRANSIL_METHOD(GetBonusFor);
    TRANSIL_METHOD(GetTokenFor);
}
// A layout record of the scenes: the data builder writes it as the scene gives it.
TRANSIL_DEFINE_RECORD(DoodadDefinition, "", "DoodadDefinition", "Game", &Transil::ParentClassOf<Transil::Object>,
                      Reference, Transil::kClassPublic | Transil::kClassSerializable)
{
}
TRANSIL_DEFINE_CLASS(GauntletDungeonSpecification, "", "GauntletDungeonSpecification", "Game",
                     VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Update);
}

DungeonModifierTemplate* DungeonModifierTemplate::Clone()
{
    return Transil::JsonSerializer::Deserialize<DungeonModifierTemplate*>(Transil::JsonSerializer::Serialize(this));
}

namespace {

// Being noreturn, it lets the default arms of the three switches below end without a return value.
[[noreturn]] void TeamLookupFailed(const char* what, int32_t i)
{
    const std::string message = std::string("No ") + what + " with index " + std::to_string(i);
    Transil::Raise<Transil::Exception>(message.c_str());
}

}  // namespace

Transil::String* MobTeamTemplate::GetMobAt(int32_t i)
{
    switch (i) {
    case 0:
        return FirstMob;
    case 1:
        return SecondMob;
    case 2:
        return ThirdMob;
    case 3:
        return FourthMob;
    default:
        TeamLookupFailed("mob", i);
    }
}

Transil::String* MobTeamTemplate::GetBonusAt(int32_t i)
{
    switch (i) {
    case 0:
        return FirstBonus;
    case 1:
        return SecondBonus;
    case 2:
        return ThirdBonus;
    case 3:
        return FourthBonus;
    default:
        TeamLookupFailed("bonus", i);
    }
}

Transil::String* MobTeamTemplate::GetTokenAt(int32_t i)
{
    switch (i) {
    case 0:
        return FirstToken;
    case 1:
        return SecondToken;
    case 2:
        return ThirdToken;
    case 3:
        return FourthToken;
    default:
        TeamLookupFailed("token", i);
    }
}

// Builds a new list on each call. Empty positions are left out, so an index in the list is not a
// team position: with only the first and third members set, the third is at index 1, while
// GetBonusAt needs 2.
Transil::List<Transil::String*>* MobTeamTemplate::GetMobNames()
{
    auto* names = Transil::List<Transil::String*>::New();
    for (int32_t i = 0; i < 4; ++i)
        if (!Transil::String::IsNullOrEmpty(GetMobAt(i)))
            names->Add(GetMobAt(i));
    return names;
}

// Null slots are skipped before comparing, so a null p matches none of them and ends in the raise.
int32_t MobTeamTemplate::PositionOf(Transil::String* p)
{
    for (int32_t i = 0; i < 4; ++i)
        if (GetMobAt(i) != nullptr && Transil::String::Equals(GetMobAt(i), p))
            return i;
    // A null p is written as an empty name here, since ToUtf8 can't be called through it.
    const std::string message = "No mob called " + (p != nullptr ? p->ToUtf8() : std::string());
    Transil::Raise<Transil::Exception>(message.c_str());
}

// The result may still be null: finding the monster's position says nothing about whether its
// bonus was filled in.
Transil::String* MobTeamTemplate::GetBonusFor(Transil::String* p) { return GetBonusAt(PositionOf(p)); }

Transil::String* MobTeamTemplate::GetTokenFor(Transil::String* p) { return GetTokenAt(PositionOf(p)); }

}  // namespace Game

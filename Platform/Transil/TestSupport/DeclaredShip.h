#pragma once
// A class whose header only declares the class its fields point to (DeclaredCrew.h defines it, DeclaredShip.cpp
// never includes that): the declared-field tests' holder.
#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Collections.h"

namespace DeclaredScripts {
struct Crew;
}  // namespace DeclaredScripts
// Crew's record publishes Crew*; DeclaredCrew.cpp publishes the list.
TRANSIL_PUBLISHED_TYPE(Transil::List<DeclaredScripts::Crew*>*);

namespace DeclaredScripts {

struct Ship : Transil::Object {
    TRANSIL_CLASS(Ship);
    TRANSIL_DECLARE_FIELD(Crew*, m_Captain);
    TRANSIL_DECLARE_FIELD(int32_t, m_Decks);
    TRANSIL_DECLARE_FIELD(Crew*, m_Stowaway, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Transil::List<Crew*>*, m_Watch);
};

}  // namespace DeclaredScripts

#include "Platform/Transil/TestSupport/DeclaredCrew.h"

#include "Platform/Transil/Collections.h"

namespace DeclaredScripts {

TRANSIL_DEFINE_CLASS(Crew, "DeclaredScripts", "Crew", "TestScripts", Transil::Object) {}
TRANSIL_DEFINE_CLASS(Officer, "DeclaredScripts", "Officer", "TestScripts", Crew) {}

// For Ship::m_Watch, recorded where Crew is only declared.
TRANSIL_PUBLISH_TYPE(Transil::List<Crew*>*);

}  // namespace DeclaredScripts

/*
 * Records Ship while Crew is merely declared; the assertion stops the build once Crew's definition
 * becomes visible here.
 */
#include "Platform/Transil/TestSupport/DeclaredShip.h"

namespace DeclaredScripts {

template <class T>
constexpr bool kDefinedHere = requires
{
    sizeof(T);
};
static_assert(!kDefinedHere<Crew>, "this file records Ship without the definition of Crew");

TRANSIL_DEFINE_CLASS(Ship, "DeclaredScripts", "Ship", "TestScripts", Transil::Object) {}

}  // namespace DeclaredScripts

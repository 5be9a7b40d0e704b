#pragma once
// The class DeclaredShip.h only declares, with its record in DeclaredCrew.cpp.
#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/String.h"

namespace DeclaredScripts {

struct Crew : Transil::Object {
    TRANSIL_CLASS(Crew);
    TRANSIL_DECLARE_FIELD(Transil::String*, m_Name);
    TRANSIL_DECLARE_FIELD(int32_t, m_Rank);
};

// A crew member of a rank of its own: a field of Crew* may hold it.
struct Officer : Crew {
    TRANSIL_CLASS(Officer);
    TRANSIL_DECLARE_FIELD(int32_t, m_Stripes);
};

}  // namespace DeclaredScripts

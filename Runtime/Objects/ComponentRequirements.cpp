/*
 * Forwards each call unchanged to the component rule tables and keeps no state itself.
 */
#include "Runtime/Objects/ComponentRequirements.h"

void BuildComponentRequirementTables() { BuildComponentRuleTables(); }

void DestroyComponentRequirementTables() { CleanupComponentRuleTables(); }

const ComponentClassSet& FindRequiredComponents(int classID) { return GetRequiredComponents(classID); }

#pragma once
// The component requirement tables under the names the engine's later subsystems look them up by. The
// tables themselves are the object model's component rule tables (GameObjectUtility.h): made by its
// initialisation hook (order 0), filled on the first lookup from the built-in class relations, dropped by
// its clean-up hook together with their built flag, so an engine started again in the same process fills
// them afresh. Main thread.
#include "Runtime/Objects/GameObjectUtility.h"

// Fills the tables unless they are filled already.
void BuildComponentRequirementTables();
// Frees the tables and clears their built flag.
void DestroyComponentRequirementTables();
// The component classes, ascending, that a game object must carry before a component of the class; the
// reference stays the same for the class until the tables are destroyed. Empty for a class without
// requirements and for a number outside the class range.
const ComponentClassSet& FindRequiredComponents(int classID);

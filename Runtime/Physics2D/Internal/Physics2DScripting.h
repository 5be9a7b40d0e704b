#pragma once
// The script side of 2D collision messages: the script Collision2D of a record, and the script runtime's table
// that asks for it (installed with the world, removed at its clean-up).
#include "Runtime/Objects/ScriptingTypes.h"

struct Collision2DRecord;

// Null while the script class is not loaded.
ScriptingObjectPtr MakeScriptCollision2D(const Collision2DRecord& record);
void InstallPhysics2DScripting();
void RemovePhysics2DScripting();

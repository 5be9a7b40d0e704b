#pragma once
// The scripting API's object operations that need the object model and the script machinery together:
// creating script assets, destroying objects (delayed or at once), unloading assets, finding the objects of
// a script type, and sending named messages to a game object's script behaviours. Main thread (script code).
#include "Runtime/Objects/ScriptingTypes.h"

class Object;

// Destroys the object after `delay` seconds (0 for a null object's ID: nothing happens). With no delay its
// behaviours, and those of its game object's direct children, are disabled at once. Refused outside play mode.
void DestroyFromScript(SInt32 instanceID, float delay);
// At once; assets are never destroyed this way, whatever the script asked.
void DestroyImmediateFromScript(Object* object, bool allowDestroyingAssets);
// Deletes an asset at once under the object mutex. Scene objects are no assets: refused and logged.
void UnloadAssetFromScript(Object* object);

#pragma once
// The scripting API's object operations that need the object model and the script machinery together:
// creating script assets, destroying objects (delayed or at once), unloading assets, finding the objects of
// a script type, and sending named messages to a game object's script behaviours. Main thread (script code).
#include "Runtime/Objects/ScriptingTypes.h"

class Object;
struct ScriptMessageName;
namespace Vexil {
class GameObject;
}

// Destroys the object after `delay` seconds (0 for a null object's ID: nothing happens). With no delay its
// behaviours, and those of its game object's direct children, are disabled at once. Refused outside play mode.
void DestroyFromScript(SInt32 instanceID, float delay);
// At once; assets are never destroyed this way, whatever the script asked.
void DestroyImmediateFromScript(Object* object, bool allowDestroyingAssets);
// Deletes an asset at once under the object mutex. Scene objects are no assets: refused and logged.
void UnloadAssetFromScript(Object* object);

// A new script asset (a script behaviour without a game object) of the class of the type object: its script
// object, or null for a null type.
ScriptingObjectPtr CreateScriptableObjectFromType(ScriptingObjectPtr typeObject);
// The same for the loaded script of that class name; null and an error when there is none, when it is no
// ScriptableObject or when it did not compile.
ScriptingObjectPtr CreateScriptableObjectFromName(const char* name);
// The script-side constructor's call: an object made by `new` instead of the creation calls gets its
// behaviour (with a warning); one made by them has its instance ID already and is left alone.
void BindNewScriptableObject(ScriptingObjectPtr scriptObject);

// The script wrappers of every live object of the script type, in ascending instance-ID order, as a script
// array of that class; null (and an error) for a null type or one that is no engine object's. Mode 1 leaves
// out assets and objects of inactive game objects; mode 2 keeps hidden objects.
ScriptingArrayPtr FindObjectsOfScriptType(ScriptingObjectPtr typeObject, int mode);

// Calls the named method on each script behaviour of an active game object, in component order; whether a
// receiver was found. Stops when a receiver destroyed the game object.
bool SendScriptMessage(Vexil::GameObject& gameObject, const char* name, ScriptingObjectPtr argument);
bool SendScriptMessage(Vexil::GameObject& gameObject, const ScriptMessageName& name, ScriptingObjectPtr argument);
// SendScriptMessage on the game object, then on each child's game object, depth first; children destroyed
// by receivers on the way are skipped.
bool BroadcastScriptMessage(Vexil::GameObject& gameObject, const char* name, ScriptingObjectPtr argument);
bool BroadcastScriptMessage(Vexil::GameObject& gameObject, const ScriptMessageName& name, ScriptingObjectPtr argument);
// The sends by name so far: each call of SendScriptMessage and BroadcastScriptMessage from outside counts one
// (a broadcast's sends to the children do not). Tests read it to hold a per-frame path to sending nothing by name.
UInt64 ScriptMessagesSentByName();

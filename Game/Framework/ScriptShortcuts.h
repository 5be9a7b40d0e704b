#pragma once
// The one-line calls the game's code makes everywhere: whether an engine object is alive (not destroyed, not
// null), a script string of a C string, a line to the log, and a clip played through the scene's jukebox (none
// without one).
#include "Runtime/ScriptingAPI/EngineObjects.h"

#include "Platform/Transil/String.h"

#include <string>

namespace Game {

// A template, so that it is the exact match beside a package's own liveness call found through its classes.
template <class T>
bool Alive(T* object)
{
    return VexilEngine::Object::op_Implicit(object);
}
inline Transil::String* Key(const char* text) { return Transil::String::New(text); }
void Log(const std::string& line);
void PlayClip(const char* clip, float volume = 1.0f);

}  // namespace Game

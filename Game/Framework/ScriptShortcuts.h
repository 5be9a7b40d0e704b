#pragma once
// The one-line calls the game's code makes everywhere: whether an engine object is alive (not destroyed, not
// null), the scene's one object of a class kept once found, the script string of a name, a line to the log, and
// a clip played through the scene's jukebox (none without one).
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
// The scene's object of class T as a search finds it (FindObjectOfType: null when none), kept in `found` while it
// is alive and its object active in the hierarchy, where a new search finds it again: a search walks every script
// behaviour of the scene, too much for what a frame asks many times (the run's filter, its match finder). For a
// class the scene has one object of.
template <class T>
T* FindOnce(T*& found)
{
    if (!Alive(found) || !found->get_gameObject()->get_activeInHierarchy())
        found = VexilEngine::Object::FindObjectOfType<T>();
    return found;
}
// The one string of that text for the life of the process, as the tween package's keys are: the game's names
// (keys, messages, clip and sprite names) are a fixed set and cost no allocation when named again. Text made
// at run time (a log line with a number in it) is a new string instead (Transil::String::New): it would be kept
// for ever.
inline Transil::String* Key(const char* text) { return Transil::String::Intern(text); }
void Log(const std::string& line);
void PlayClip(const char* clip, float volume = 1.0f);

}  // namespace Game

/*
 * Log builds a new string for each line, while PlayClip interns the clip's name and does nothing
 * without a live jukebox.
 */
#include "Game/Framework/ScriptShortcuts.h"

#include "Game/Framework/Jukebox.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"

namespace Game {

void Log(const std::string& line) { VexilEngine::Debug::Log(Transil::String::New(line.c_str())); }

void PlayClip(const char* clip, float volume)
{
    if (Jukebox* jukebox = Jukebox::Get(); Alive(jukebox))
        jukebox->Play(Key(clip), volume);
}

}  // namespace Game

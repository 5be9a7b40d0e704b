#pragma once
// Small calls the monsters, chests, projectiles and the hammerhorn share: the filter, sound, shakes and the
// small corridor notice ("Critical!", "Deflect!", "Lockpick!").
#include "Game/Framework/Shakes.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/String.h"

namespace Game {
struct Filter;
}  // namespace Game

namespace Game::Foes {

// The run's modifier filter; null in a scene without one, where callers use the neutral answers.
Filter* RunFilter();
// Ordinal; a null text matches nothing.
bool TextIs(Transil::String* text, const char* wanted);
// Through the jukebox, when there is one.
void PlaySound(const char* clip, float volume = 1.0f, float pitch = 1.0f);
// Through the shaker, when there is one.
void ShakeCamera(JuicePriority priority, bool punch, VexilEngine::Vector3 amount, float time);
// The small notice at `position` on the corridor's notification layer; nothing without the prefab.
void ShowSmallNotice(const char* text, VexilEngine::Vector3 position);

}  // namespace Game::Foes

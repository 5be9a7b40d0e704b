#pragma once
// What the end screen, the traps and the spells share: their sounds (at full volume), the run controller when
// there is one, the library entries they discover and the repository's quests they ask about.
#include "Platform/Transil/String.h"

#include <cstdint>

namespace Game {

struct InteractionController;

// The jukebox's clip at volume 1; nothing without a jukebox.
void EffectsPlay(const char* clip, float pitch = 1.0f);
// The scene's run controller, null when there is none.
InteractionController* EffectsParty();
void EffectsDiscover(const char* entry);
// Whether the repository holds the quest of that index and it is complete.
bool EffectsQuestComplete(int32_t index);

}  // namespace Game

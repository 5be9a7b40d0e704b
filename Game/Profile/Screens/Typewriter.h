#pragma once
// The letter-by-letter reveal of a line shared by the announcements and the reward screen: the first k letters for
// k = 0 to the length, 0.045 s apart (a space is shown with the letter before it, without a wait of its own), a
// speech blip at a random pitch 1.2 to 1.8 on every second step as counted by the owner's counter (2: the next step
// blips), then a hold of 1 s growing to 1.6 s at 30 letters.
#include "Packages/DistanceFieldText/SdfTextMesh.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"

#include "Platform/Transil/Coroutine.h"

namespace Game {

inline constexpr float kTypewriterLetterSeconds = 0.045f;

// Runs on owner; realTime: the waits ignore the time scale.
Transil::Enumerator TypewriterReveal(VexilEngine::TransilBehaviour* owner, SdfText::SdfTextMesh* mesh,
                                     Transil::String* text, int32_t* counter, bool realTime);

}  // namespace Game

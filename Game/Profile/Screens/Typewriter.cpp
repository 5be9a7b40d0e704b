/*
 * A coroutine writes growing beginnings of one string into a text mesh and yields a wait between
 * them, while a counter owned by the caller carries the rhythm of the blips from one line to the
 * next.
 */
#include "Game/Profile/Screens/Typewriter.h"

#include "Game/Framework/Helpers.h"
#include "Game/Framework/Jukebox.h"

#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/YieldInstructions.h"

#include "Platform/Transil/String.h"

#include <algorithm>

namespace Game {

namespace {

Transil::Object* TypewriterWait(VexilEngine::TransilBehaviour* owner, float seconds, bool realTime)
{
    if (realTime)
        return owner->StartCoroutine(Helpers::WaitForRealSeconds(seconds));
    return Transil::New<VexilEngine::WaitForSeconds>(seconds);
}

}  // namespace

Transil::Enumerator TypewriterReveal(VexilEngine::TransilBehaviour* owner, SdfText::SdfTextMesh* mesh,
                                     Transil::String* text, int32_t* counter, bool realTime)
{
    const int32_t length = text->Length();
    for (int32_t n = 0; n <= length; ++n) {
        if (*counter == 2) {
            *counter = 0;
            if (Jukebox* jukebox = Jukebox::Get(); VexilEngine::Object::op_Implicit(jukebox))
                jukebox->PlayWithPitch(Transil::String::New("SpeechBase"), 1.0f,
                                       VexilEngine::Random::Range(1.2f, 1.8f));
        }
        ++*counter;
        mesh->set_text(text->Substring(0, n));
        // At(n) is the letter not yet shown. For "a b" the step showing "a" does not wait, so "a "
        // follows at once; n < length keeps the last step inside the string.
        if (n < length && text->At(n) == u' ')
            continue;
        co_yield TypewriterWait(owner, kTypewriterLetterSeconds, realTime);
    }
    // 15 letters hold for 1.3 s; past 30 the hold stays at 1.6 s.
    co_yield TypewriterWait(owner, 1.0f + 0.6f * std::min(1.0f, float(length) / 30.0f), realTime);
}

}  // namespace Game

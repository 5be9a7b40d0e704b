/*
 * Switches three display parts on and off by the import record in the player's profile. Awake
 * hides them, and they stay hidden until some caller invokes Go, which looks the record up anew,
 * writes the spaced score and only then reveals the parts. Parts that are not set are skipped.
 */
#include "Game/Profile/Player/QuillmarkCounter.h"

#include "Game/Framework/Helpers.h"
#include "Game/Profile/Saves/QuillmarkImportData.h"
#include "Game/Profile/ThePlayer.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"

#include "Platform/Transil/String.h"

#include <cstdio>
#include <string>

namespace Game {

TRANSIL_DEFINE_CLASS(QuillmarkCounter, "", "QuillmarkCounter", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Awake);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(Go);
}

namespace {

// Toggles the renderer alone; the part's object stays active.
void CounterShow(VexilEngine::Component* part, bool visible)
{
    if (!VexilEngine::Object::op_Implicit(part))
        return;
    if (auto* renderer = part->GetComponent<VexilEngine::Renderer>())
        renderer->set_enabled(visible);
}

}  // namespace

void QuillmarkCounter::ShowParts(bool visible)
{
    CounterShow(ScoreText, visible);
    CounterShow(FreedomText, visible);
    CounterShow(Sprite, visible);
}

void QuillmarkCounter::Awake() { ShowParts(false); }

Transil::String* QuillmarkCounter::SpacedScore(int32_t score)
{
    // The longest value, -2147483648, takes 11 characters and the terminator, so 16 suffice. A
    // minus sign counts towards the eight: -5 becomes -0000005.
    char digits[16];
    std::snprintf(digits, sizeof digits, "%08d", score);
    std::string shown;
    for (const char* c = digits; *c != '\0'; ++c) {
        shown += *c;
        shown += ' ';
    }
    return Transil::String::New(shown);
}

void QuillmarkCounter::Go()
{
    ThePlayer* player = ThePlayer::Get();
    QuillmarkImportData* import = player != nullptr && player->data != nullptr ? player->data->BestImportData : nullptr;
    if (import == nullptr) {
        // Hides again what an earlier Go may have shown.
        ShowParts(false);
        return;
    }
    VexilEngine::Debug::Log(Transil::String::New("Read import score of" + std::to_string(import->BestAllTimeScore)));
    if (VexilEngine::Object::op_Implicit(ScoreText))
        ExtensionMethods::SetText(ScoreText, SpacedScore(import->BestAllTimeScore));
    ShowParts(true);
}

}  // namespace Game

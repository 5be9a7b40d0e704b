/*
 * Wraps the singletons that effects lean on, so a scene lacking a jukebox, player, controller or
 * repository turns a call into nothing, null or false.
 */
#include "Game/Run/Effects/Internal/EffectsCommon.h"

#include "Game/Framework/Jukebox.h"
#include "Game/Framework/Quest.h"
#include "Game/Framework/Repository.h"
#include "Game/Profile/ThePlayer.h"
#include "Game/Run/Controller/InteractionController.h"

namespace Game {

using VexilEngine::Object;

void EffectsPlay(const char* clip, float pitch)
{
    if (Jukebox* jukebox = Jukebox::Get(); Object::op_Implicit(jukebox))
        jukebox->PlayWithPitch(Transil::String::New(clip), 1.0f, pitch);
}

InteractionController* EffectsParty()
{
    InteractionController* controller = InteractionController::Get();
    // Gives callers a plain null in place of a pointer that fails the engine's object check.
    return Object::op_Implicit(controller) ? controller : nullptr;
}

void EffectsDiscover(const char* entry)
{
    if (ThePlayer* player = ThePlayer::Get(); Object::op_Implicit(player))
        player->SetLibraryEntryDiscovered(Transil::String::New(entry));
}

bool EffectsQuestComplete(int32_t index)
{
    Repository* repo = Repository::Get();
    Quest* quest = nullptr;
    // The order matters: each test guards the next, and quest is read after TryGetValue has filled
    // it. An unknown index counts as not complete.
    return Object::op_Implicit(repo) && repo->AllQuests != nullptr && repo->AllQuests->TryGetValue(index, quest) &&
           quest != nullptr && quest->IsComplete;
}

}  // namespace Game

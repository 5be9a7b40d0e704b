/*
 * Shortcuts that fetch a shared object, test it with Alive and, when it is absent, return null or
 * do nothing, so callers can use them in any scene without checks of their own.
 */
#include "Game/Framework/Helpers.h"
#include "Game/Framework/Jukebox.h"
#include "Game/Framework/PrefabManager.h"
#include "Game/Framework/ScriptShortcuts.h"
#include "Game/Framework/Shakes.h"
#include "Game/Profile/ThePlayer.h"
#include "Game/Run/Controller/Filter.h"
#include "Game/Run/Foes/Internal/FoesCommon.h"

#include "Packages/DistanceFieldText/SdfTextMesh.h"

namespace Game::Foes {

Filter* RunFilter()
{
    Filter* filter = Filter::Get();
    // A destroyed filter is turned into a plain null, so callers can test the result against
    // nullptr without calling Alive again.
    return Alive(filter) ? filter : nullptr;
}

bool TextIs(Transil::String* text, const char* wanted)
{
    return text != nullptr && Transil::String::Equals(text, Transil::String::New(wanted));
}

void PlaySound(const char* clip, float volume, float pitch)
{
    if (Jukebox* jukebox = Jukebox::Get(); Alive(jukebox))
        jukebox->PlayWithPitch(Key(clip), volume, pitch);
}

void ShakeCamera(JuicePriority priority, bool punch, VexilEngine::Vector3 amount, float time)
{
    if (Shaker* shaker = Shaker::Get(); Alive(shaker))
        shaker->RequestCameraShake(amount, time, priority, punch);
}

void ShowSmallNotice(const char* text, VexilEngine::Vector3 position)
{
    PrefabManager* prefabs = PrefabManager::Get();
    // Both the manager and its prefab are checked before anything is created, so a scene lacking
    // either shows no notice and the caller carries on.
    if (!Alive(prefabs) || !Alive(prefabs->GenericSmallNotifier))
        return;
    auto* notice = Transil::Cast<SdfText::SdfTextMesh>(VexilEngine::Object::Instantiate(prefabs->GenericSmallNotifier));
    notice->get_transform()->set_position(ExtensionMethods::OnLayer(position, Layers::CorridorNotifications));
    notice->set_text(Key(text));
}

}  // namespace Game::Foes

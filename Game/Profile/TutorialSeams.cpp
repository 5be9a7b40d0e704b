/*
 * Puts tutorial lessons on screen: it finds a lesson's prefab by number, copies it, and arranges a
 * lesson's speakers. SpawnUnlessDone consults the player's record and hands over to Spawn, which
 * copies what PrefabFor finds. Each step passes null on, so a caller gets null both for a finished
 * lesson and for a missing prefab. Init is not called from this chain; it works on the lesson
 * object it is called on.
 */
#include "Game/Profile/TutorialSeams.h"

#include "Game/Framework/PrefabManager.h"
#include "Game/Framework/ScreenLayout.h"
#include "Game/Profile/ProfilePrefabs.h"
#include "Game/Profile/ThePlayer.h"
#include "Game/Profile/Tutorial/TutorialSayer.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"

#include "Platform/Transil/String.h"

#include <string>

using Transil::String;
using VexilEngine::Object;

namespace Game {

TRANSIL_DEFINE_CLASS(TutorialBase, "", "TutorialBase", "Game", VexilEngine::TransilBehaviour) { TRANSIL_METHOD(Init); }

// For the profile's prefabs' TutorialPrefabs (Profile/ProfilePrefabs.h names the lesson base only).
TRANSIL_PUBLISH_TYPE(Transil::List<TutorialBase*>*);

bool TutorialBase::IgnoreTutorials = false;

void TutorialBase::Init()
{
    VexilEngine::Transform* lesson = get_transform();
    lesson->set_localPosition({0.0f, 0.0f, 100.0f});
    // The shift is added to the position set just above, so the order matters. It applies in
    // landscape in this one level only.
    if (String::ToUtf8(VexilEngine::Application::get_loadedLevelName()) == "DungeonRun" && !ScreenLayout::Portrait())
        lesson->Translate(-1.8f, 0.0f, 0.0f);
    if (Object::op_Implicit(SkeletonSayer))
        SkeletonSayer->HideMe();
    if (Object::op_Implicit(ZombieSayer))
        ZombieSayer->HideMe();
    // The local keeps the first reference while the fields exchange. The exchange is done in
    // place, so a second Init on the same object would swap the speakers back.
    TutorialSayer* wiredSkeleton = SkeletonSayer;
    SkeletonSayer = ZombieSayer;
    ZombieSayer = wiredSkeleton;
    if (Object::op_Implicit(SkeletonSayer) && Object::op_Implicit(SkeletonSayer->characterSprite))
        SkeletonSayer->characterSprite->SetSpriteByName(String::New("RoomMob_Skeleton"));
    if (Object::op_Implicit(ZombieSayer) && Object::op_Implicit(ZombieSayer->characterSprite))
        ZombieSayer->characterSprite->SetSpriteByName(String::New("RoomMob_Zombie"));
}

TutorialBase* TutorialBase::PrefabFor(int32_t lesson)
{
    ProfilePrefabs* prefabs = ProfilePrefabs::Get();
    TutorialBase* prefab = nullptr;
    // The range and the list's length are both tested before get_Item: lesson 14 reads entry 13
    // and needs a list of at least 14, while 0 and 15 go straight to the warning.
    if (lesson >= 1 && lesson <= kLessonCount && Object::op_Implicit(prefabs) && prefabs->TutorialPrefabs != nullptr &&
        lesson <= prefabs->TutorialPrefabs->get_Count())
        prefab = prefabs->TutorialPrefabs->get_Item(lesson - 1);
    if (!Object::op_Implicit(prefab)) {
        VexilEngine::Debug::LogWarning(String::New("No prefab for tutorial lesson " + std::to_string(lesson)));
        return nullptr;
    }
    return prefab;
}

TutorialBase* TutorialBase::Spawn(int32_t lesson)
{
    TutorialBase* prefab = PrefabFor(lesson);
    return prefab != nullptr ? Object::Instantiate<TutorialBase>(prefab) : nullptr;
}

TutorialBase* TutorialBase::SpawnUnlessDone(int32_t lesson)
{
    ThePlayer* player = ThePlayer::Get();
    // Without a player nothing is known to be done or not done, and no lesson is spawned.
    if (!Object::op_Implicit(player) || player->HasDoneTutorial(lesson))
        return nullptr;
    return Spawn(lesson);
}

}  // namespace Game

#pragma once
// The profile's prefabs, set by the scene data beside the prefab registry (Framework/PrefabManager.h) in the hub
// and the run scene: the lessons, the quest card, the load-game, reward and secret-recruit screens, the padlock and
// the helm's dungeon select.
#include "Runtime/ScriptingAPI/EngineObjects.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Collections.h"

namespace Game {

struct DungeonSelectGui;
struct LoadGameGui;
struct Lock;
struct RewardAnimationScreen;
struct SecretCollectNotifier;
struct SingleQuestPanel;
struct TutorialBase;

// Fields named as their classes hide them inside the record: the types go by these names.
using ProfilePrefabQuestPanel = SingleQuestPanel*;
using ProfilePrefabTutorials = Transil::List<TutorialBase*>*;
using ProfilePrefabLoadGameGui = LoadGameGui*;
using ProfilePrefabRewardScreen = RewardAnimationScreen*;

struct ProfilePrefabs : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(ProfilePrefabs);
    TRANSIL_DECLARE_FIELD(DungeonSelectGui*, ArkGuiDungeonSelect, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(ProfilePrefabQuestPanel, SingleQuestPanel, .Flags(Transil::kFieldPublic));
    // Lesson n is entry n - 1.
    TRANSIL_DECLARE_FIELD(ProfilePrefabTutorials, TutorialPrefabs, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SecretCollectNotifier*, CollectPrefab, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(ProfilePrefabLoadGameGui, LoadGameGui, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(ProfilePrefabRewardScreen, RewardAnimationScreen, .Flags(Transil::kFieldPublic));
    // A chest's padlock.
    TRANSIL_DECLARE_FIELD(Lock*, LockPrefab, .Flags(Transil::kFieldPublic));

    // The scene's record; null in a scene without one.
    static ProfilePrefabs* Get();
};

}  // namespace Game

// Published by the lesson base's own file (Profile/TutorialSeams.cpp).
TRANSIL_PUBLISHED_TYPE(Transil::List<Game::TutorialBase*>*);

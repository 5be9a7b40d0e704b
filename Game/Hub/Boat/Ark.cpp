/*
 * Sets up the ship in the hub and its wandering crew. Place puts the ship at its start position
 * and shows sails or masts by completed quests; Populate gives recruited mobs random spawn spots.
 * Both Populate and AddNewWanderer hand their mob to NotAllWhoWanderAreLost, which starts it
 * walking and records it in WanderingMobs, the list used later to halt the crew. A spot leaves
 * SpawnPositions when Populate or GetFreeSpawnPoint hands it out, so that list holds what is still
 * free.
 */
#include "Game/Hub/Boat/Ark.h"

#include "Game/Framework/ContentTemplates.h"
#include "Game/Framework/Quest.h"
#include "Game/Framework/Repository.h"
#include "Game/Framework/ScriptShortcuts.h"
#include "Game/Hub/Boat/BoatMob.h"
#include "Game/Hub/Boat/BoatShopkeeper.h"
#include "Game/Hub/Boat/NavPoint.h"
#include "Game/Hub/HubPrefabs.h"
#include "Game/Hub/Voyage/Progressor.h"
#include "Game/Profile/ThePlayer.h"
#include "Game/Run/Locator.h"

#include "Runtime/ScriptingAPI/InputClasses.h"

#include "Platform/Transil/String.h"

#include <string>

using Transil::String;
using VexilEngine::Object;
using VexilEngine::Vector3;

namespace Game {

TRANSIL_DEFINE_CLASS(BoatSpawnPosition, "", "BoatSpawnPosition", "Game", VexilEngine::TransilBehaviour) {}

TRANSIL_DEFINE_CLASS(Ark, "", "Ark", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Get);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Place);
    TRANSIL_METHOD(Populate);
    TRANSIL_METHOD(NotAllWhoWanderAreLost);
    TRANSIL_METHOD(GetFreeSpawnPoint);
    TRANSIL_METHOD(AddNewWanderer);
    TRANSIL_METHOD(SetCrewToTransitionPosition);
    TRANSIL_METHOD(ForceNotifierOn);
    TRANSIL_METHOD(GetHomeCameraScale);
    TRANSIL_METHOD(GetSpecialCameraScale);
    TRANSIL_METHOD(GetHomeCameraPosition);
}

Ark* Ark::instance = nullptr;

namespace {

// Anything missing, be it the repository, its quest table or the quest itself, counts as not done.
bool ArkQuestDone(Repository* repository, int32_t index)
{
    Quest* quest = nullptr;
    if (repository == nullptr || repository->AllQuests == nullptr || !repository->AllQuests->TryGetValue(index, quest))
        return false;
    return quest != nullptr && quest->IsQuestComplete();
}

}  // namespace

void Ark::Ctor()
{
    // Created empty so that the methods can loop over the lists without null checks.
    NavPoints = Transil::New<Transil::List<NavPoint*>>();
    SpawnPositions = Transil::New<Transil::List<BoatSpawnPosition*>>();
    WanderingMobs = Transil::New<Transil::List<BoatMob*>>();
    QORDAOffset = 6.0f;
    HomeCameraScale = LandscapeHomeCameraScale = SpecialZoomScale = LandscapeSpecialCameraScale = 1.0f;
    PanBonus = 1.0f;
}

Ark* Ark::Get()
{
    // Searches again when the remembered ship is gone, for example after a scene change. The
    // result is null when the scene has none.
    if (!Alive(instance))
        instance = Object::FindObjectOfType<Ark>();
    return instance;
}

void Ark::Place()
{
    repo = Repository::Get();
    get_transform()->set_localPosition(StartPosition);
    // Starts from a fresh list, so placing the ship twice does not enter its points twice. The
    // search includes inactive children.
    NavPoints = Transil::New<Transil::List<NavPoint*>>();
    Transil::Array<NavPoint*>* points = GetComponentsInChildren<NavPoint>(true);
    for (int32_t i = 0; i < points->Length(); ++i)
        NavPoints->Add((*points)[i]);
    // The -1 is never looked up, as ArkQuestDone returns false for a null repository first. Once
    // the sails quest is done the method returns early and leaves the masts object as it is.
    if (ArkQuestDone(repo, repo == nullptr ? -1 : repo->CloudwovenSailsQuestId)) {
        if (Alive(SailsParent))
            SailsParent->SetActive(true);
        return;
    }
    if (Alive(SailsParent))
        SailsParent->SetActive(false);
    if (Alive(MastsParent))
        MastsParent->SetActive(ArkQuestDone(repo, repo == nullptr ? -1 : repo->BrackelMastsQuestID));
}

void Ark::Populate()
{
    repo = Repository::Get();
    // Works on a copy that shrinks as spots are taken; what is left replaces SpawnPositions at the
    // end.
    auto* free = Transil::New<Transil::List<BoatSpawnPosition*>>();
    for (BoatSpawnPosition* spawn : *SpawnPositions)
        free->Add(spawn);
    ThePlayer* player = ThePlayer::Get();
    HubPrefabs* prefabs = HubPrefabs::Get();
    if (repo != nullptr && Alive(player) && Alive(prefabs) && Alive(prefabs->BoatMobPrefab)) {
        for (MobTemplate* mob : *repo->GetAllMobs()) {
            if (mob == nullptr || !player->HasRecruitedMob(mob->MobName))
                continue;
            const std::string name = mob->MobName->ToUtf8();
            // Skeletons and zombies are left out even when recruited. With 5 spots and 8 suitable
            // mobs, the first 5 in list order get a place and the other 3 do not appear.
            if (name == "Skeleton" || name == "Zombie" || free->get_Count() == 0)
                continue;
            BoatMob* wanderer = Object::Instantiate<BoatMob>(prefabs->BoatMobPrefab);
            // The upper bound is exclusive and the count is above zero here, so the index is
            // valid.
            const int32_t i = VexilEngine::Random::Range(0, free->get_Count());
            BoatSpawnPosition* spawn = free->get_Item(i);
            free->RemoveAt(i);
            wanderer->LoadTo(mob);
            NotAllWhoWanderAreLost(wanderer, spawn);
        }
    }
    SpawnPositions = free;
}

void Ark::NotAllWhoWanderAreLost(BoatMob* mob, BoatSpawnPosition* spawn)
{
    VexilEngine::Transform* self = mob->get_transform();
    // The spot's world position is written as a local one, which is right only while the mob has
    // no parent. This therefore comes before set_parent, and AddNewWanderer detaches its sprite
    // first.
    self->set_localPosition(spawn->get_transform()->get_position());
    if (Alive(SpawnPointParent))
        self->set_parent(SpawnPointParent->get_transform());
    self->Translate(0.0f, 0.0f, -0.2f);
    // The limits are set before the coroutine starts, because its first stretch runs inside
    // StartCoroutine.
    mob->minX = spawn->MinLocalX;
    mob->maxX = spawn->MaxLocalX;
    mob->wanderCoroutine = mob->StartCoroutine(mob->DoWander());
    WanderingMobs->Add(mob);
}

BoatSpawnPosition* Ark::GetFreeSpawnPoint()
{
    // Callers have to expect null once all spots are taken.
    if (SpawnPositions->get_Count() == 0)
        return nullptr;
    const int32_t i = VexilEngine::Random::Range(0, SpawnPositions->get_Count());
    BoatSpawnPosition* spawn = SpawnPositions->get_Item(i);
    // Removed so that no second mob is given the same spot.
    SpawnPositions->RemoveAt(i);
    return spawn;
}

void Ark::AddNewWanderer(BoatSpawnPosition* spawn, SpriteToolkit::sk2dSprite* sprite)
{
    // Makes a wanderer out of a sprite already in the scene, so mySprite is set by hand and
    // neither the prefab nor LoadTo is used. The spot must not be null.
    auto* mob = sprite->get_gameObject()->AddComponent<BoatMob>();
    mob->mySprite = sprite;
    sprite->get_transform()->set_parent(nullptr);
    NotAllWhoWanderAreLost(mob, spawn);
}

void Ark::SetCrewToTransitionPosition(Transil::List<BoatShopkeeper*>* keepers)
{
    // Mobs destroyed since they were added stay in the list, hence the check on each. A null
    // keepers list is allowed.
    for (BoatMob* mob : *WanderingMobs)
        if (Alive(mob))
            mob->StopAndFaceForward();
    if (keepers != nullptr)
        for (BoatShopkeeper* keeper : *keepers)
            if (Alive(keeper))
                keeper->StopAndFaceForward();
}

void Ark::ForceNotifierOn()
{
    // Inactive markers are found too, and only the first one is switched on.
    Transil::Array<HelmNotifier*>* markers = GetComponentsInChildren<HelmNotifier>(true);
    if (Transil::ArrayBase::LengthOf(markers) > 0 && Alive((*markers)[0]))
        (*markers)[0]->ForceOn();
}

float Ark::GetHomeCameraScale() { return Locator::Portrait() ? HomeCameraScale : LandscapeHomeCameraScale; }

float Ark::GetSpecialCameraScale() { return Locator::Portrait() ? SpecialZoomScale : LandscapeSpecialCameraScale; }

VexilEngine::Vector3 Ark::GetHomeCameraPosition()
{
    // The landscape offset is added on top of the portrait position, so moving the latter shifts
    // both views.
    return Locator::Portrait() ? IdealCameraPosition : IdealCameraPosition + IdealCameraPosLandscapeMod;
}

}  // namespace Game

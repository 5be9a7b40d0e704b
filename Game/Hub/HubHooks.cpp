// The hub's entries of the areas' hooks (Framework/AreaHooks.h), installed as the program starts.
#include "Game/Framework/AreaHooks.h"
#include "Game/Framework/ClosableGui.h"
#include "Game/Framework/DungeonModel.h"
#include "Game/Framework/ScriptShortcuts.h"
#include "Game/Hub/Boat/Ark.h"
#include "Game/Hub/Boat/ArkLoader.h"
#include "Game/Hub/Boat/BoatCheck.h"
#include "Game/Hub/Boat/TrialActioner.h"
#include "Game/Hub/Boat/TrialCharacter.h"
#include "Game/Hub/Finale/FlightRunner.h"
#include "Game/Hub/Finale/PreflightRunner.h"
#include "Game/Hub/Voyage/GoConfirmer.h"
#include "Game/Hub/Voyage/Progressor.h"
#include "Game/Profile/Screens/SettingsScreen.h"

#include "Platform/Transil/String.h"

namespace Game {

namespace {

using VexilEngine::Object;

// Wakes the character only when three things hold: it is in bed, no settings screen is alive and
// the title menu is not up. Otherwise the tap does nothing here.
void HubBoatTapped()
{
    TrialCharacter* character = TrialCharacter::Get();
    if (Alive(character) && character->inBed && !Alive(Object::FindObjectOfType<SettingsScreen>()) &&
        !ArkLoader::InMenu)
        character->WakeUp();
}

// Makes the pre-flight from its prefab and hangs it under the camera's rig; the sequence then runs
// from the runner's own Start. Without a CameraParent it stays unparented and the position below
// is a world position.
VexilEngine::TransilBehaviour* HubStartPreflight(VexilEngine::TransilBehaviour* prefab)
{
    auto* preflight = Object::Instantiate<PreflightRunner>(Transil::Cast<PreflightRunner>(prefab));
    if (VexilEngine::GameObject* parent = VexilEngine::GameObject::Find(Transil::String::New("CameraParent"));
        Object::op_Implicit(parent))
        preflight->get_transform()->set_parent(parent->get_transform());
    // Set after the parenting, so it counts in the rig's units: under a rig scaled to 0.01, the
    // 460 puts it 4.6 world units ahead. Setting it earlier would give a world position, which the
    // parenting would then keep.
    preflight->get_transform()->set_localPosition({0.0f, 0.75f, 460.0f});
    return preflight;
}

// Does nothing when there is no Progressor. Its object is switched on first, so it is already
// active when it is made ready.
void HubReadyVoyage()
{
    if (Progressor* progressor = Progressor::Get(); Object::op_Implicit(progressor)) {
        progressor->get_gameObject()->SetActive(true);
        progressor->MakeReadyForProgess(Ark::Get());
    }
}

// The flag exists for its initialiser, which installs the hooks during static initialisation. No
// scene object can be relied on that early, so the entries capture nothing and look up the boat,
// loader and runners at each call.
const bool s_HubHooksInstalled = [] {
    SetHubHooks({
        .homeCameraScale =
            [] {
                Ark* ark = Ark::Get();
                return Object::op_Implicit(ark) ? ark->GetHomeCameraScale() : 1.0f;
            },
        .homeCameraPosition =
            [](VexilEngine::Vector3 current) {
                Ark* ark = Ark::Get();
                // Without a boat the caller gets its own position back, so the camera stays put.
                return Object::op_Implicit(ark) ? ark->GetHomeCameraPosition() : current;
            },
        .panBonus =
            [] {
                Ark* ark = Ark::Get();
                return Object::op_Implicit(ark) ? float(ark->PanBonus) : 1.0f;
            },
        .inTitleMenu = [] { return ArkLoader::InMenu; },
        .forceTitleMenu = [] { ArkLoader::ForceMenu = true; },
        .boatTapped = &HubBoatTapped,
        .finaleRunning =
            [] {
                // Either runner counts, as the pre-flight is gone once the flight has taken over.
                return Alive(Object::FindObjectOfType<PreflightRunner>()) ||
                       Alive(Object::FindObjectOfType<FlightRunner>());
            },
        .startPreflight = &HubStartPreflight,
        .checkBoats = [](AreaProblemLog problem) { return BoatCheck::CheckScene(problem); },
        .openStation = [] { return TrialActioner::LiveGui; },
        .closeStation = [] { TrialActioner::LiveGui = nullptr; },
        .dockAt =
            [](Dungeon* dungeon) {
                if (ArkLoader* loader = ArkLoader::Get(); Object::op_Implicit(loader))
                    loader->LoadToDungeon(dungeon->Template);
            },
        .readyVoyage = &HubReadyVoyage,
        .confirmFlight =
            [](VexilEngine::TransilBehaviour* behaviour, VexilEngine::Vector3 at) {
                auto* prefab = Transil::Cast<GoConfirmer>(behaviour);
                if (Object::op_Implicit(prefab))
                    Object::Instantiate(prefab->get_gameObject(), at, VexilEngine::Quaternion::get_identity());
            },
    });
    return true;
}();

}  // namespace

}  // namespace Game

/*
 * Opens the screen that belongs to a boat station. Action moves the camera to the station, holds
 * input for a few frames, picks a prefab by the station's tag and hangs the new screen under the
 * main camera; the helm shows the ready-made SavedDSG instead of a copy. ShopTypeFor and
 * ScreenPrefabFor turn tags into shop kinds and prefabs. The static LiveGui remembers the open
 * screen and keeps a second one from opening over it.
 */
#include "Game/Hub/Boat/TrialActioner.h"

#include "Game/Framework/ClosableGui.h"
#include "Game/Framework/GameEnums.h"
#include "Game/Framework/MainInputManager.h"
#include "Game/Framework/PrefabManager.h"
#include "Game/Framework/Repository.h"
#include "Game/Framework/ScriptShortcuts.h"
#include "Game/Hub/Boat/NavPoint.h"
#include "Game/Hub/HubPrefabs.h"
#include "Game/Hub/Screens/AppraiserGui.h"
#include "Game/Hub/Screens/Beastiary.h"
#include "Game/Hub/Screens/DaviesGui.h"
#include "Game/Hub/Screens/EndlessScreen.h"
#include "Game/Hub/Screens/GardenScreen.h"
#include "Game/Hub/Screens/HattanGui.h"
#include "Game/Hub/Screens/RaritiesShop.h"
#include "Game/Hub/Screens/TavernScreen.h"
#include "Game/Hub/Screens/TileUpgradeShop.h"
#include "Game/Hub/StationScreens.h"
#include "Game/Hub/Voyage/LibraryGui.h"
#include "Game/Profile/Screens/DungeonSelect.h"
#include "Game/Run/Locator.h"

#include "Runtime/ScriptingAPI/RenderingObjects.h"

#include "Platform/Transil/String.h"

#include <string>

using Transil::String;
using VexilEngine::Object;
using VexilEngine::Vector3;

namespace Game {

// Shared by all actioners, so a screen opened through one also blocks the others while it is
// alive.
ClosableGui* TrialActioner::LiveGui = nullptr;

TRANSIL_DEFINE_CLASS(TrialActioner, "", "TrialActioner", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Action);
    TRANSIL_METHOD(ReenableInput);
    TRANSIL_METHOD(MoveTransitionAway);
}

namespace {

// A null tag becomes the empty name, which matches no station.
std::string ActionerTag(String* tag) { return tag == nullptr ? std::string() : tag->ToUtf8(); }

}  // namespace

void TrialActioner::Start()
{
    repo = Repository::Get();
    StartCoroutine(MoveTransitionAway());
}

// Waits three frames and then looks the input manager up again, as the one that was held may be
// gone by then.
Transil::Enumerator TrialActioner::ReenableInput()
{
    for (int frame = 0; frame < 3; ++frame)
        co_yield nullptr;
    if (MainInputManager* input = MainInputManager::Get(); Alive(input))
        input->ForceNoInput = false;
}

// None doubles as the answer "not an upgrade shop", which both ScreenPrefabFor and Action test
// for. The names are compared exactly, including their case.
TileType TrialActioner::ShopTypeFor(String* tag)
{
    const std::string name = ActionerTag(tag);
    if (name == "Smithy")
        return TileType::Sword;
    if (name == "Staffmaker")
        return TileType::Staff;
    if (name == "Shieldmaker")
        return TileType::Shield;
    if (name == "Arcanery")
        return TileType::Special;
    return TileType::None;
}

ClosableGui* TrialActioner::ScreenPrefabFor(String* tag)
{
    HubPrefabs* prefabs = HubPrefabs::Get();
    if (!Alive(prefabs))
        return nullptr;
    const std::string name = ActionerTag(tag);
    // The four upgrade stations share one prefab and differ by the kind that Action sets on the
    // copy. An unknown tag gives null, and so does "Helm", which Action handles before it asks
    // here.
    if (ShopTypeFor(tag) != TileType::None)
        return prefabs->TileUpgradeShop;
    if (name == "Rarities")
        return prefabs->VadadozoGui;
    if (name == "Appraiser")
        return prefabs->Appraiser;
    if (name == "Beastiary")
        return prefabs->BeastiaryGui;
    if (name == "Library")
        return prefabs->LibraryGui;
    if (name == "Tavern")
        return prefabs->MudderGui;
    if (name == "Priory")
        return prefabs->DaviesGui;
    if (name == "Garden")
        return prefabs->AgnetiGui;
    if (name == "Bank")
        return prefabs->HattanGui;
    if (name == "Endless")
        return prefabs->ProeGui;
    return nullptr;
}

void TrialActioner::Action(NavPoint* node)
{
    MainInputManager* input = MainInputManager::Get();
    if (Alive(input)) {
        input->ForceNoInput = true;
        // The release is started along with the hold and before the early returns below, so input
        // comes back even when no screen opens.
        StartCoroutine(ReenableInput());
        // The alternate point guides the camera alone; the screen is still chosen by the tag of
        // the node passed in. A focus at (2, 0.5) sends the camera to (2, 0.65, -500).
        NavPoint* focus = Alive(node->AlternateSeeker) ? node->AlternateSeeker : node;
        const Vector3 at = focus->get_transform()->get_position();
        StartCoroutine(input->DoCameraSeekYouAreResponsibleForReenablingPan(0.2f, Vector3{at.x, at.y + 0.15f, -500.0f},
                                                                            Locator::Portrait() ? 1.75f : 1.4f, false));
    }
    if (Alive(LiveGui))
        return;
    VexilEngine::Camera* camera = VexilEngine::Camera::get_main();
    if (!Alive(camera))
        return;
    VexilEngine::Transform* cameraTransform = camera->get_transform();
    ClosableGui* screen = nullptr;
    if (ActionerTag(node->Tag) == "Helm") {
        if (!Alive(SavedDSG))
            return;
        screen = SavedDSG;
    } else {
        ClosableGui* prefab = ScreenPrefabFor(node->Tag);
        if (!Alive(prefab))
            return;
        // An upgrade shop is copied by its own type, so that its kind can be set. HubPrefabs is
        // alive here, since the prefab just checked came from it.
        if (const TileType kind = ShopTypeFor(node->Tag); kind != TileType::None) {
            // The kind is set before the shop's start-up step.
            TileUpgradeShop* shop = Object::Instantiate<TileUpgradeShop>(HubPrefabs::Get()->TileUpgradeShop);
            shop->ShopType = kind;
            screen = shop;
        } else {
            screen = Object::Instantiate<ClosableGui>(prefab);
        }
    }
    // The parent is set first, so that the position after it is measured from the camera.
    screen->get_transform()->set_parent(cameraTransform);
    screen->get_transform()->set_localPosition(Vector3{0.0f, 0.0f, Layers::ArkGuis + 500.0f});
    LiveGui = screen;
    // The saved screen goes live last, once it is in place and recorded in LiveGui.
    if (screen == SavedDSG)
        SavedDSG->GoLive();
}

}  // namespace Game

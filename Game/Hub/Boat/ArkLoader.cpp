/*
 * Sets up the boat hub when its scene starts: picks the boat for the current ark level, paints
 * river, banks and sky for the docked dungeon, and chooses one of five openings. Start drives it
 * in a fixed order, since the camera, the crew member, the dungeon colours and the monsters depend
 * on the boat that LoadArk leaves in CurrentArk. The openings run as coroutines that hold back
 * player input and hand it on when they finish. Static flags outlive the scene and decide whether
 * the title menu appears again. Most steps check that their object is alive, so a hub with parts
 * absent still opens.
 */
#include "Game/Hub/Boat/ArkLoader.h"

#include "Game/Framework/ContentTemplates.h"
#include "Game/Framework/DungeonToken.h"
#include "Game/Framework/Helpers.h"
#include "Game/Framework/ScriptShortcuts.h"
#include "Game/Framework/Shakes.h"
#include "Game/Framework/Fades.h"
#include "Game/Framework/FingerTappable.h"
#include "Game/Framework/GameEvents.h"
#include "Game/Framework/Jukebox.h"
#include "Game/Framework/MainInputManager.h"
#include "Game/Framework/PlayerBar.h"
#include "Game/Framework/PrefabManager.h"
#include "Game/Framework/Repository.h"
#include "Game/Framework/SceneStartup.h"
#include "Game/Framework/SimpleButton.h"
#include "Game/Framework/SpriteRotator.h"
#include "Game/Hub/Boat/Ark.h"
#include "Game/Hub/Boat/NavPoint.h"
#include "Game/Hub/Boat/TrialActioner.h"
#include "Game/Hub/Boat/TrialCharacter.h"
#include "Game/Profile/ProfilePrefabs.h"
#include "Game/Profile/Saves/StoredValues.h"
#include "Game/Profile/Screens/LoadGame.h"
#include "Game/Profile/Screens/SettingsScreen.h"
#include "Game/Profile/ThePlayer.h"
#include "Game/Profile/TutorialSeams.h"
#include "Game/Run/Locator.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"
#include "Runtime/ScriptingAPI/YieldInstructions.h"

#include "Platform/Transil/Delegate.h"
#include "Platform/Transil/String.h"

#include <algorithm>
#include <climits>
#include <string>

using Transil::String;
using VexilEngine::Object;
using VexilEngine::Vector3;

// SetCameraPositioning picks the value. With tutorial 1 done: TitleMenu when ForceMenu is set in
// landscape, else Music after an uneventful return, else TitlePunch after a rescue or boat
// upgrade. With it not done: PortraitLowering in portrait, FirstMenu in landscape.
TRANSIL_DEFINE_ENUM(Game::HubOpening, "", "HubOpening", "Game")
{
    b.Value("TitleMenu", 0);
    b.Value("Music", 1);
    b.Value("TitlePunch", 2);
    b.Value("PortraitLowering", 3);
    b.Value("FirstMenu", 4);
}

namespace Game {

TRANSIL_DEFINE_CLASS(OverworldElementLoader, "", "OverworldElementLoader", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Get);
    TRANSIL_METHOD(LoadToDungeon);
    TRANSIL_METHOD(ShowSpecials);
    TRANSIL_METHOD(StartParallax);
}

TRANSIL_DEFINE_CLASS(ArkLoader, "", "ArkLoader", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Get);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(OnDestroy);
    TRANSIL_METHOD(LoadArk);
    TRANSIL_METHOD(SetCameraPositioning);
    TRANSIL_METHOD(LoadToDungeon);
    TRANSIL_METHOD(GetArkLevel);
    TRANSIL_METHOD(tappable_OnTap);
    TRANSIL_METHOD(start_OnTap);
    TRANSIL_METHOD(quit_OnTap);
    TRANSIL_METHOD(settings_OnTap);
    TRANSIL_METHOD(load_OnTap);
    TRANSIL_METHOD(new_OnTap);
    TRANSIL_METHOD(ConfirmNewGame);
    TRANSIL_METHOD(WaitForJourneyBeginInput);
    TRANSIL_METHOD(CueJourneyBegin);
    TRANSIL_METHOD(WaitForLower);
    TRANSIL_METHOD(Lowering);
    TRANSIL_METHOD(PunchQORDA);
    TRANSIL_METHOD(GetNewCameraPos);
    TRANSIL_METHOD(PlayHubMusic);
}

// PunchQORDA shows one entry per threshold and indexes both arrays with the same counter, so the
// number of words here must stay equal to its five thresholds.
const char* const ArkLoader::kTitleWords[5] = {"Quest", "of", "the", " Rowing ", "Dead"};

OverworldElementLoader* OverworldElementLoader::instance = nullptr;
bool ArkLoader::InMenu = false;
// Static, so it survives scene loads: the title menu for a returning player shows once, and later
// hub visits skip it. A portrait visit by such a player leaves it set, because only the landscape
// menu, a first journey or a confirmed new game clears it.
bool ArkLoader::ForceMenu = true;

ArkLoader* ArkLoader::instance = nullptr;

// Looks the loader up in the scene when the cached one is absent or no longer alive, so the first
// call after a scene change pays for a search. The result can still be null when the scene has no
// loader.
ArkLoader* ArkLoader::Get()
{
    if (!Alive(instance))
        instance = Object::FindObjectOfType<ArkLoader>();
    return instance;
}

// The cache is static data, which the collector reads as a root: kept past its scene it would hold the whole hub
// that the loader reaches until the next Get.
void ArkLoader::OnDestroy()
{
    // The comparison matters when scenes overlap: if a newer loader is already cached, destroying
    // the old one must not clear it.
    if (instance == this)
        instance = nullptr;
}

namespace {

void LoaderLog(const std::string& line) { VexilEngine::Debug::Log(String::New(line)); }

// Turns a null string into an empty one, so names and tags can be compared and joined without a
// null check at each use.
std::string LoaderText(String* text) { return text == nullptr ? std::string() : text->ToUtf8(); }

void LoaderShow(VexilEngine::Component* part, bool shown)
{
    if (!Alive(part))
        return;
    if (auto* renderer = part->GetComponent<VexilEngine::Renderer>(); Alive(renderer))
        renderer->set_enabled(shown);
}

void LoaderMusic()
{
    if (Jukebox* jukebox = Jukebox::Get(); Alive(jukebox))
        jukebox->PlayMusic(String::New("OverworldMusic1"));
}

}  // namespace

OverworldElementLoader* OverworldElementLoader::Get()
{
    if (!Alive(instance))
        instance = Object::FindObjectOfType<OverworldElementLoader>();
    return instance;
}

// Builds a sprite name from the dungeon's display name by dropping its spaces and adding the
// suffix: "Dark Cave" with "_FarBank" gives "DarkCave_FarBank". A null name leaves the suffix
// alone.
String* OverworldElementLoader::BankSpriteName(String* dungeonName, const char* suffix)
{
    std::string name;
    for (char c : LoaderText(dungeonName))
        if (c != ' ')
            name += c;
    return String::New(name + suffix);
}

// Repaints the scenery for one dungeon. The template is read without a check, so d must not be
// null; each scene part is optional. River and sky colours come from the template's channels with
// alpha fixed at 1.
void OverworldElementLoader::LoadToDungeon(DungeonTemplate* d)
{
    LoaderLog("loading to" + LoaderText(d->DungeonName));
    if (Alive(NearBankSprite))
        NearBankSprite->SetSpriteByName(BankSpriteName(d->DungeonName, "_Nearbank"));
    if (Alive(FarBankSprite))
        FarBankSprite->SetSpriteByName(BankSpriteName(d->DungeonName, "_FarBank"));
    if (Alive(VeryFarSprite))
        VeryFarSprite->SetSpriteByName(BankSpriteName(d->DungeonName, "_FarDistance"));
    const VexilEngine::Color river{d->RiverR, d->RiverG, d->RiverB, 1.0f};
    if (Alive(RiverSprites))
        RiverSprites->SetColors(river);
    if (Alive(RiverSafety))
        RiverSafety->set_color(river);
    if (Alive(SkySprite))
        SkySprite->set_color(VexilEngine::Color{d->SkyR, d->SkyG, d->SkyB, 1.0f});
    if (Alive(FarDistanceParallax))
        FarDistanceParallax->xDampFactor = d->FarParallax;
}

// Switches renderers rather than objects, so the parts stay active and can be found while hidden.
// Only the portrait pair follows the argument; in landscape the renderer is turned on either way.
void OverworldElementLoader::ShowSpecials(bool show)
{
    if (Locator::Portrait()) {
        LoaderShow(PortraitQORDA, show);
        LoaderShow(PortraitLogo, show);
    } else {
        LoaderShow(LandscapeQORDA, true);
    }
}

void OverworldElementLoader::StartParallax()
{
    for (SimpleParallax* parallax : {NearBankParallax, FarBankParallax, RiverParallax, FarDistanceParallax})
        if (Alive(parallax))
            parallax->Go();
}

// Without a repository the level falls back to 1, the lowest one LoadArk accepts as an index into
// ArkPrefabs.
int32_t ArkLoader::GetArkLevel()
{
    Repository* repository = Repository::Get();
    return repository == nullptr ? 1 : repository->CalculateCurrentArkLevel();
}

// Finds the dungeon for the player's dock and repairs the stored dock on the way. Both arguments
// are dereferenced at once, so the caller checks them. Null means that no template could be found;
// Start then leaves the scenery as it was.
DungeonTemplate* ArkLoader::DungeonForDock(Repository* repository, ThePlayer* player)
{
    int32_t n = player->data->CurrentlyDockedAt;
    LoaderLog("Raw number premod is " + std::to_string(n));
    // The store held the dock as the profile was read; a dock set since (or read without the content) is held
    // here by the same rule.
    const int32_t used = StoredValues::DockFor(repository, n);
    if (used != n) {
        VexilEngine::Debug::LogWarning(
            String::New("Dock " + std::to_string(n) + " has no dungeon; the boat docks at " + std::to_string(used)));
        n = used;
        // Written back to the profile data so that later readers of the dock see the same number
        // as the scenery.
        player->data->CurrentlyDockedAt = n;
    }
    DungeonTemplate* d = repository->DungeonTemplates != nullptr ? repository->GetDungeonByIndex(n) : nullptr;
    if (d == nullptr) {
        VexilEngine::Debug::LogError(String::New("No dungeons to dock at"));
        return nullptr;
    }
    LoaderLog("Index is " + std::to_string(n) + "whcih comes back as " + LoaderText(d->DungeonName));
    return d;
}

// LoadArk comes first because everything after it reads CurrentArk. LoadToDungeon must also follow
// it, as it tints the boat's wake.
void ArkLoader::Start()
{
    LoadArk();
    SetCameraPositioning();
    if (Alive(CurrentArk) && Alive(character)) {
        // NavPoints was filled by Place inside LoadArk. The first point tagged "Start" wins; with
        // no such point the character keeps its parent and position.
        for (NavPoint* point : *CurrentArk->NavPoints) {
            if (LoaderText(point->Tag) != "Start")
                continue;
            // The parent is set before the local position, because that position is measured from
            // the boat. Both nav fields then name the same point, so the character begins standing
            // there with no walk pending.
            character->get_transform()->set_parent(CurrentArk->get_transform());
            character->get_transform()->set_localPosition(point->get_transform()->get_localPosition());
            character->currentNavPoint = point;
            character->currentTarget = point;
            break;
        }
    }
    Repository* repository = Repository::Get();
    ThePlayer* player = ThePlayer::Get();
    if (repository != nullptr && Alive(player))
        if (DungeonTemplate* d = DungeonForDock(repository, player))
            LoadToDungeon(d);
    if (Alive(CurrentArk))
        CurrentArk->Populate();
    if (Alive(character)) {
        // On the first boat the character is up from the start. The flag has to be cleared before
        // InitToSleeping runs.
        if (GetArkLevel() == 1)
            character->inBed = false;
        character->InitToSleeping();
    }
}

// Leaves exactly the boat for the current level in CurrentArk and Ark::instance, or null in both
// when none can be made. A boat already in the scene is kept if its object's name fits the level:
// level 3 wants "ArkLevel3". Otherwise it is destroyed and the prefab at index 2 is instantiated.
void ArkLoader::LoadArk()
{
    CurrentArkLevel = GetArkLevel();
    Ark* existing = Object::FindObjectOfType<Ark>();
    // Covers a boat remembered from an earlier load that is not the one the search found.
    // Destruction is immediate here and below, so that no old boat is still in the scene when
    // later code searches for one.
    if (Alive(CurrentArk) && CurrentArk != existing)
        Object::DestroyImmediate(CurrentArk->get_gameObject());
    Ark* boat = nullptr;
    const std::string wanted = "ArkLevel" + std::to_string(CurrentArkLevel);
    if (Alive(existing) && LoaderText(existing->get_gameObject()->get_name()) == wanted) {
        boat = existing;
    } else {
        if (Alive(existing))
            Object::DestroyImmediate(existing->get_gameObject());
        // Levels count from 1 and the array from 0. A level outside the array or an empty slot
        // gives no boat instead of an index error.
        if (ArkPrefabs != nullptr && CurrentArkLevel >= 1 && CurrentArkLevel <= ArkPrefabs->Length() &&
            Alive((*ArkPrefabs)[CurrentArkLevel - 1]))
            boat = Object::Instantiate<Ark>((*ArkPrefabs)[CurrentArkLevel - 1]);
    }
    CurrentArk = boat;
    Ark::instance = boat;
    if (!Alive(boat))
        return;
    boat->get_transform()->set_parent(get_transform());
    // Called directly because the loop below needs NavPoints now and cannot wait for the boat's
    // own Start, which calls Place as well.
    boat->Place();
    for (NavPoint* point : *boat->NavPoints)
        if (auto* tappable = point->GetComponent<FingerTappable>(); Alive(tappable))
            tappable->add_OnTap(Transil::NewDelegate<EventHandler, &ArkLoader::tappable_OnTap>(this));
}

// Sets the pan limits and the camera for the boat, then chooses the opening. It consumes the
// trial's result token and any GameResetter, so a second call in the same scene would see neither
// and could choose differently.
void ArkLoader::SetCameraPositioning()
{
    auto* token = Object::FindObjectOfType<TrialResultsToken>();
    // The flags are copied before the token is destroyed. A boat upgrade makes the return special,
    // while a rescue alone is neither special nor quiet: it gets the title punch with the ordinary
    // boat view.
    const bool special = Alive(token) && token->BoatUpgrade;
    const bool quiet = !Alive(token) || (!token->didRescue && !token->BoatUpgrade);
    if (Alive(token))
        Object::Destroy(token->get_gameObject());
    ThePlayer* player = ThePlayer::Get();
    const bool doneFirst = Alive(player) && player->HasDoneTutorial(1);
    const bool portrait = Locator::Portrait();
    MainInputManager* input = MainInputManager::Get();
    if (Alive(input) && Alive(CurrentArk)) {
        // Positive w pulls the limits inside the boat's extents, negative w pushes them out. For
        // extents -10 to 10, portrait pans from -8.6 to 8.6 and landscape from -12 to 12; the
        // over-pan limits reach 0.5 further on each side.
        const float w = portrait ? 1.4f : -2.0f;
        // The upper limit never falls below 10: a boat 4 high gives 7.5 and is raised to 10, one 8
        // high gives 11.5.
        const float top = std::max(CurrentArk->MaxExtents.y + 3.5f, 10.0f);
        input->minPanBounds = Vector3{CurrentArk->MinExtents.x + w, -0.26f, -1000.0f};
        input->maxPanBounds = Vector3{CurrentArk->MaxExtents.x - w, top, -1000.0f};
        input->minPanOver = Vector3{CurrentArk->MinExtents.x + w - 0.5f, -0.38f, -1000.0f};
        input->maxPanOver = Vector3{CurrentArk->MaxExtents.x - w + 0.5f, top + 0.4f, -1000.0f};
        Vector3 position;
        if (special) {
            input->QuickZoom(CurrentArk->GetSpecialCameraScale(), Vector3::get_zero(), false);
            position = CurrentArk->SpecialCameraPosition;
            if (!portrait)
                position = position + CurrentArk->SpecialCameraPosLandscapeMod;
        } else {
            input->QuickZoom(CurrentArk->GetHomeCameraScale(), Vector3::get_zero(), false);
            position = CurrentArk->GetHomeCameraPosition();
        }
        if (Alive(CameraParent))
            CameraParent->get_transform()->set_position(position);
    }
    if (Alive(OverworldLoader))
        OverworldLoader->StartParallax();
    // Replaces the boat view set above while a landscape menu is open. The "LandscapeLower" clip
    // takes over the rig after the start button is tapped.
    const Vector3 titleSky{0.0f, 17.46444f, -500.0f};
    auto hideBar = [] {
        if (PlayerBar* bar = PlayerBar::Get(); Alive(bar))
            bar->FadeElementsTo(0.0f);
    };
    if (doneFirst) {
        if (ForceMenu && !portrait) {
            Opening = HubOpening::TitleMenu;
            if (Alive(input))
                input->ForceNoInput = input->DisablePan = true;
            if (Alive(OverworldLoader))
                OverworldLoader->ShowSpecials(true);
            hideBar();
            ForceMenu = false;
            if (Alive(CameraParent))
                CameraParent->get_transform()->set_position(titleSky);
            LoaderMusic();
            // Tells Lowering that the music already plays, so it does not schedule another start.
            PrestartedMusic = true;
            StartCoroutine(WaitForJourneyBeginInput());
        } else if (quiet) {
            Opening = HubOpening::Music;
            LoaderMusic();
        } else {
            Opening = HubOpening::TitlePunch;
            // Only the boat upgrade flag is passed on; it selects which camera curve and target
            // the sweep uses.
            StartCoroutine(PunchQORDA(special));
        }
    } else {
        ForceMenu = false;
        if (Alive(input))
            input->ForceNoInput = true;
        if (Alive(OverworldLoader))
            OverworldLoader->ShowSpecials(true);
        if (Alive(CurrentArk))
            hideBar();
        if (portrait) {
            Opening = HubOpening::PortraitLowering;
            if (Alive(CurrentArk))
                CurrentArk->ForceNotifierOn();
            if (Jukebox* jukebox = Jukebox::Get(); Alive(jukebox))
                jukebox->PlayWithPitch(String::New("InitialWaves"), 0.5f, 1.0f);
            PlayRig("PortraitLower");
            StartCoroutine(CueJourneyBegin());
        } else {
            Opening = HubOpening::FirstMenu;
            LoaderMusic();
            PrestartedMusic = true;
            if (Alive(CameraParent))
                CameraParent->get_transform()->set_position(titleSky);
            StartCoroutine(WaitForJourneyBeginInput());
            // Just reset: the start button is tapped at once.
            if (Alive(Object::FindObjectOfType<GameResetter>()) && Alive(OverworldLoader) &&
                OverworldLoader->StartButton != nullptr && Alive(OverworldLoader->StartButton->tappable))
                OverworldLoader->StartButton->tappable->Tap();
        }
    }
    // Destroyed only after the check above has looked for it, and in every opening, so it cannot
    // press the start button on a later visit.
    if (auto* resetter = Object::FindObjectOfType<GameResetter>(); Alive(resetter))
        Object::DestroyImmediate(resetter->get_gameObject());
}

// Expects a non-null d. The wake gets the river's colour, and its object is switched off and on so
// that the effect restarts with it.
void ArkLoader::LoadToDungeon(DungeonTemplate* d)
{
    if (Alive(OverworldLoader))
        OverworldLoader->LoadToDungeon(d);
    if (Alive(CurrentArk) && Alive(CurrentArk->WakeParticles)) {
        VexilEngine::ParticleSystem* wake = CurrentArk->WakeParticles;
        wake->set_startColor(VexilEngine::Color{d->RiverR, d->RiverG, d->RiverB, 1.0f});
        wake->set_enableEmission(true);
        wake->get_gameObject()->SetActive(false);
        wake->get_gameObject()->SetActive(true);
    }
}

// Sends the crew member to the tapped navigation point. With the blink dust bought, a tap made
// while a route is still under way jumps straight there; the first tap, with an empty route, still
// walks.
void ArkLoader::tappable_OnTap(Transil::Object* sender, EventArgs*)
{
    auto* object = Transil::Cast<VexilEngine::GameObject>(sender);
    NavPoint* point = Alive(object) ? object->GetComponent<NavPoint>() : nullptr;
    if (!Alive(point) || !Alive(character))
        return;
    ThePlayer* player = ThePlayer::Get();
    const bool blink = Alive(player) && player->HasBoughtArtifact(String::New(TrialCharacter::kBlinkDust));
    if (!blink || character->NodeRoute == nullptr || character->NodeRoute->get_Count() == 0) {
        try {
            character->MoveToNode(point);
        } catch (const Transil::ScriptException& e) {
            // No route: the tap ends here and the crew member keeps its route.
            VexilEngine::Debug::LogError(String::New(Transil::DescribeException(e.Get())));
        }
        return;
    }
    VexilEngine::Transform* self = character->get_transform();
    Vector3 at = point->get_transform()->get_position();
    // A point may name another object to stand at. Its position is used, but with the loader's own
    // depth.
    if (Alive(point->AlternateSeeker)) {
        at = point->AlternateSeeker->get_transform()->get_position();
        at.z = get_transform()->get_position().z;
    }
    self->set_position(at);
    ExtensionMethods::SetLocalZ(self, -0.6f);
    // The point is recorded and the old route emptied before the arrival runs, so that nothing
    // left over from the walk leads the character away again.
    character->currentNavPoint = point;
    character->currentTarget = point;
    character->NodeRoute->Clear();
    character->DoTargetArrival();
}

// Shuts input off at once, so no second button can be tapped before the waiting coroutine resumes
// and fades the menu out.
void ArkLoader::start_OnTap(Transil::Object*, EventArgs*)
{
    if (MainInputManager* input = MainInputManager::Get(); Alive(input))
        input->ForceNoInput = true;
    startTapped = true;
}

// Runs the title menu: wires its buttons, waits frame by frame for startTapped, then fades the
// buttons and starts the lowering. Buttons need input, so ForceNoInput is lifted here, while
// panning stays off to keep the camera on the title.
Transil::Enumerator ArkLoader::WaitForJourneyBeginInput()
{
    InMenu = true;
    MainInputManager* input = MainInputManager::Get();
    if (Alive(input)) {
        input->ForceNoInput = false;
        input->DisablePan = true;
    }
    ThePlayer* player = ThePlayer::Get();
    // Read before the wait and used after it as well, so the button's wording and the lowering
    // that follows agree.
    const bool doneFirst = Alive(player) && player->HasDoneTutorial(1);
    startTapped = false;
    if (Alive(OverworldLoader)) {
        if (SimpleButton* start = OverworldLoader->StartButton; start != nullptr) {
            if (Alive(start->ButtonText))
                ExtensionMethods::SetText(start->ButtonText, String::New(doneFirst ? "Continue" : "Begin"));
            if (Alive(start->tappable))
                start->tappable->add_OnTap(Transil::NewDelegate<EventHandler, &ArkLoader::start_OnTap>(this));
        }
        // A new game is offered only to a player who has already done tutorial 1; for the others
        // the start button itself reads "Begin".
        if (SimpleButton* fresh = OverworldLoader->NewButton; fresh != nullptr && Alive(fresh->tappable))
            fresh->tappable->get_gameObject()->SetActive(doneFirst);
        if (SimpleButton* quit = OverworldLoader->QuitButton; quit != nullptr && Alive(quit->tappable))
            quit->tappable->add_OnTap(Transil::NewDelegate<EventHandler, &ArkLoader::quit_OnTap>(this));
        if (SimpleButton* settings = OverworldLoader->SettingsButton; settings != nullptr && Alive(settings->tappable))
            settings->tappable->add_OnTap(Transil::NewDelegate<EventHandler, &ArkLoader::settings_OnTap>(this));
        if (SimpleButton* load = OverworldLoader->LoadButton; load != nullptr && Alive(load->tappable))
            load->tappable->add_OnTap(Transil::NewDelegate<EventHandler, &ArkLoader::load_OnTap>(this));
        if (SimpleButton* fresh = OverworldLoader->NewButton; fresh != nullptr && Alive(fresh->tappable))
            fresh->tappable->add_OnTap(Transil::NewDelegate<EventHandler, &ArkLoader::new_OnTap>(this));
    }
    while (!startTapped)
        co_yield nullptr;
    InMenu = false;
    if (Alive(OverworldLoader))
        for (SimpleButton* button :
             {OverworldLoader->StartButton, OverworldLoader->SettingsButton, OverworldLoader->LoadButton,
              OverworldLoader->NewButton, OverworldLoader->QuitButton}) {
            if (button == nullptr)
                continue;
            if (Alive(button->ButtonText)) {
                // Each fade starts from the current alpha, so a button already half transparent
                // does not flash to full first.
                auto* fade = button->ButtonText->get_gameObject()->AddComponent<FadeText>();
                fade->textToFade = button->ButtonText;
                fade->SetParams(button->ButtonText->get_color().a, 0.0f, 0.1f, 0.0f);
            }
            if (Alive(button->ButtonSprite)) {
                auto* fade = button->ButtonSprite->get_gameObject()->AddComponent<FadeSprite>();
                fade->spriteToFade = button->ButtonSprite;
                fade->SetParams(button->ButtonSprite->get_color().a, 0.0f, 0.1f);
            }
        }
    PlayRig("LandscapeLower");
    // A returning player gets control back after the lowering; a first journey goes on to lesson 7
    // instead.
    if (doneFirst)
        StartCoroutine(WaitForLower());
    else
        StartCoroutine(CueJourneyBegin());
}

void ArkLoader::quit_OnTap(Transil::Object*, EventArgs*) { VexilEngine::Application::Quit(); }

void ArkLoader::settings_OnTap(Transil::Object*, EventArgs*)
{
    if (MainInputManager* input = MainInputManager::Get(); Alive(input))
        input->OpenSettingsIfClosed();
    if (auto* settings = Object::FindObjectOfType<SettingsScreen>(); Alive(settings)) {
        // Start is run by hand because HideGameOptions follows in the same call and cannot wait
        // for the engine to start the screen.
        settings->Start();
        settings->HideGameOptions();
    }
}

// Opens the profile list as a child of the camera rig, 40 units along its local z, so it moves
// with the rig. The rig is found by object name, not through the CameraParent field, so renaming
// that object would disable the button.
void ArkLoader::load_OnTap(Transil::Object*, EventArgs*)
{
    ProfilePrefabs* prefabs = ProfilePrefabs::Get();
    VexilEngine::GameObject* rig = VexilEngine::GameObject::Find(String::New("CameraParent"));
    if (!Alive(prefabs) || !Alive(prefabs->LoadGameGui) || !Alive(rig)) {
        VexilEngine::Debug::LogError(String::New("The title menu's load button has no profiles' screen to open"));
        return;
    }
    auto* screen = Object::Instantiate<LoadGameGui>(prefabs->LoadGameGui);
    screen->get_transform()->set_parent(rig->get_transform());
    screen->get_transform()->set_localPosition({0.0f, 0.0f, 40.0f});
    screen->HideNew();
}

void ArkLoader::new_OnTap(Transil::Object*, EventArgs*)
{
    VexilEngine::Camera* camera = VexilEngine::Camera::get_main();
    if (!Alive(QuitConfirmer) || !Alive(camera)) {
        VexilEngine::Debug::LogError(String::New("The title menu's new-game button has no confirmation to open"));
        return;
    }
    // The type is qualified because the member of the same name hides it here.
    auto* dialog = Object::Instantiate<Game::QuitConfirmer>(QuitConfirmer);
    dialog->get_transform()->set_parent(camera->get_transform());
    dialog->get_transform()->set_localPosition({0.0f, 0.0f, 50.0f});
    dialog->SetToNew();
    // The dialog only holds the action; nothing is reset until the player confirms.
    dialog->ConfirmAction = Transil::NewDelegate<Transil::Action<>, &ArkLoader::ConfirmNewGame>(this);
}

// Saves the current profile, swaps in a fresh one and starts the resetter. The two flushes must
// precede ReloadToFresh, or unsaved progress would be replaced before it was written. On the next
// landscape opening the resetter's presence makes SetCameraPositioning tap the start button by
// itself.
void ArkLoader::ConfirmNewGame()
{
    ForceMenu = false;
    if (ThePlayer* player = ThePlayer::Get(); Alive(player)) {
        player->Flush();
        player->FlushToDisk();
        player->ReloadToFresh(player->get_gameObject(), player);
    }
    if (!Alive(GameResetterPrefab)) {
        VexilEngine::Debug::LogError(String::New("The new game has no resetter to restart the game with"));
        return;
    }
    Object::Instantiate<GameResetter>(GameResetterPrefab)->Go();
}

// Gives the file's music helper a member form, which the delayed delegates in Lowering and
// PunchQORDA need.
void ArkLoader::PlayHubMusic() { LoaderMusic(); }

void ArkLoader::PlayRig(const char* clip)
{
    if (!Alive(CameraParent))
        return;
    if (auto* rig = CameraParent->GetComponent<VexilEngine::Animation>(); Alive(rig))
        rig->Play(String::New(clip));
}

Transil::Enumerator ArkLoader::CueJourneyBegin() { return Lowering(true); }

Transil::Enumerator ArkLoader::WaitForLower() { return Lowering(false); }

// Shared tail of both lowerings. It waits for the rig's clip plus 1.2 seconds, returns input or
// starts the lesson, then waits 3.2 seconds more before the player bar fades in. A 5 second clip
// gives 6.2 seconds, and the bar at 9.4.
Transil::Enumerator ArkLoader::Lowering(bool cueJourney)
{
    // Only the portrait lowering arrives without music, having opened with the waves sound; its
    // music follows after 7 seconds.
    if (!PrestartedMusic)
        StartCoroutine(Helpers::CallThisMethodInSeconds(
            Transil::NewDelegate<Transil::Action<>, &ArkLoader::PlayHubMusic>(this), 7.0f));
    // Stays 0 when there is no rig or clip, which leaves a wait of 1.2 seconds.
    float length = 0.0f;
    if (Alive(CameraParent))
        if (auto* rig = CameraParent->GetComponent<VexilEngine::Animation>(); Alive(rig))
            if (VexilEngine::AnimationClip* clip = rig->get_clip(); Alive(clip))
                length = clip->get_length();
    co_yield Transil::New<VexilEngine::WaitForSeconds>(length + 1.2f);
    if (cueJourney) {
        if (Alive(OverworldLoader))
            OverworldLoader->ShowSpecials(false);
        // Lesson 7 hands input back when it ends, so it plays whether or not it was done before.
        TutorialBase::Spawn(7);
    } else {
        if (MainInputManager* input = MainInputManager::Get(); Alive(input)) {
            input->DisablePan = false;
            input->ForceNoInput = false;
        }
        if (Alive(OverworldLoader))
            OverworldLoader->ShowSpecials(false);
    }
    co_yield Transil::New<VexilEngine::WaitForSeconds>(3.2f);
    if (PlayerBar* bar = PlayerBar::Get(); Alive(bar))
        bar->FadeIn(0.4f);
    co_yield nullptr;
}

// Camera position for progress t from 0 to 1, sliding along x toward the boat's view. With base x
// 2 and offset 10, a curve value of 0 gives -8, 0.5 gives -3 and 1 gives 2. Without a curve, t is
// used directly.
Vector3 ArkLoader::GetNewCameraPos(bool special, float t)
{
    if (!Alive(CurrentArk))
        return Vector3::get_zero();
    VexilEngine::AnimationCurve* curve = special ? CurrentArk->SpecialZoomCurve : CurrentArk->BoatViewCurve;
    Vector3 base = special ? CurrentArk->SpecialCameraPosition : CurrentArk->IdealCameraPosition;
    if (!Locator::Portrait())
        base = base + (special ? CurrentArk->SpecialCameraPosLandscapeMod : CurrentArk->IdealCameraPosLandscapeMod);
    const float o = CurrentArk->QORDAOffset;
    const float c = curve == nullptr ? t : curve->Evaluate(t);
    return Vector3{base.x - o + c * o, base.y, base.z};
}

// Sweeps the camera to the boat while the title's words are punched in one by one with a shake.
// Input is off until the loop ends. Without a boat, T is 0, the loop is skipped, nothing is
// divided by T and input returns at once.
Transil::Enumerator ArkLoader::PunchQORDA(bool wasSpecialBoatUpgrade)
{
    MainInputManager* input = MainInputManager::Get();
    if (Alive(input))
        input->ForceNoInput = true;
    VexilEngine::GameObject* title = nullptr;
    try {
        title = VexilEngine::GameObject::FindGameObjectWithTag(String::New("Puncher"));
    } catch (const Transil::ScriptException&) {
        // A scene without the tag has no title to punch: the sweep still runs.
    }
    SdfText::SdfTextMesh* words = Alive(title) ? title->GetComponent<SdfText::SdfTextMesh>() : nullptr;
    // Widens the sweep for the broader screen. It must happen once and before the loop, since
    // GetNewCameraPos reads the offset on every step.
    if (!Locator::Portrait() && Alive(CurrentArk))
        CurrentArk->QORDAOffset *= 2.0f;
    const float T = Alive(CurrentArk) ? CurrentArk->TimeToZoom : 0.0f;
    float elapsed = 0.0f;
    const float shakeTime = 0.3f;
    bool shown[5] = {false, false, false, false, false};
    // Measured in sweep time, which stands still during each word's 0.3 second pause. The second
    // word, due just after 1.0, therefore appears about 1.3 real seconds in, and the fifth, due
    // after 2.2, at about 3.4.
    const float thresholds[5] = {0.6f, 1.0f, 1.4f, 1.8f, 2.2f};
    while (elapsed < T) {
        if (Alive(CameraParent))
            CameraParent->get_transform()->set_position(GetNewCameraPos(wasSpecialBoatUpgrade, elapsed / T));
        int fired = -1;
        // Takes the lowest word not yet shown, one per pass. If a slow frame crosses two
        // thresholds, both words still appear in order, each with its own pause.
        for (int i = 0; i < 5; ++i)
            if (!shown[i] && elapsed > thresholds[i]) {
                fired = i;
                break;
            }
        if (fired < 0) {
            // Time advances only on passes without a word, so the camera holds still through the
            // shake and then goes on from the same place.
            elapsed += VexilEngine::Time::get_deltaTime();
            co_yield nullptr;
            continue;
        }
        shown[fired] = true;
        // The title's renderer is turned on with the first word, so the text it held before is
        // replaced in the same step.
        if (fired == 0 && Alive(title))
            if (auto* renderer = title->GetComponent<VexilEngine::Renderer>(); Alive(renderer))
                renderer->set_enabled(true);
        if (Shaker* shaker = Shaker::Get(); Alive(shaker))
            shaker->RequestCameraShake(shaker->XY * 0.1f, shakeTime, JuicePriority::Important, false);
        if (Alive(words))
            ExtensionMethods::SetText(words, String::New(kTitleWords[fired]));
        if (fired == 4 && Alive(title) && Alive(words)) {
            auto* fade = title->AddComponent<FadeText>();
            fade->textToFade = words;
            fade->SetParams(1.0f, 0.0f, 0.3f, 0.7f);
        }
        co_yield Transil::New<VexilEngine::WaitForSeconds>(shakeTime);
        // The last word also starts the music, half a second after its pause; it is reached only
        // if the boat's TimeToZoom is longer than 2.2.
        if (fired == 4)
            StartCoroutine(Helpers::CallThisMethodInSeconds(
                Transil::NewDelegate<Transil::Action<>, &ArkLoader::PlayHubMusic>(this), 0.5f));
    }
    if (Alive(input))
        input->ForceNoInput = false;
}

}  // namespace Game

/*
 * Extends the content fixture with what the profile screens need: a clock that stands still,
 * sprites over a small made-up atlas, and a quest panel and dungeon screen wired by hand. The
 * builders create objects in the running engine and fill the fields that a prefab would otherwise
 * fill. The file helpers work on paths relative to the save library's persistent folder, so a test
 * can plant a save, read one back or list what was written.
 */
#include "Game/TestSupport/ProfileTestSupport.h"

#include "Game/Framework/FancyCounter.h"
#include "Game/Framework/FingerTappable.h"
#include "Game/Framework/SimpleButton.h"
#include "Game/TestSupport/GameDataTestSupport.h"
#include "Game/Hub/Voyage/GoConfirmer.h"
#include "Game/Profile/Saves/SaveGameManager.h"
#include "Game/Profile/Screens/DungeonSelect.h"
#include "Game/Profile/Screens/QuestPanels.h"
#include "Game/Profile/ThePlayer.h"

#include "Packages/SaveFiles/Coffer.h"
#include "Packages/SaveFiles/CofferCache.h"
#include "Packages/SaveFiles/CofferSettings.h"

#include "Packages/SpriteToolkit/SpriteCollectionData.h"

#include "Runtime/Foundation/ApplicationFolders.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"

#include "Platform/Transil/DateTime.h"
#include "Platform/Transil/DateTimeClockHooks.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace ProfileTest {

// The time the game sees, in UTC ticks. It moves only when a test writes it, so two reads without
// a write between them are equal; SetUp sets it again for each test.
int64_t g_ProfileUtcNowTicks = 0;

namespace {
// The hook is a plain function pointer that can carry no state, which is why the time is a global.
int64_t ProfileFixtureNow() noexcept { return g_ProfileUtcNowTicks; }

// Copies the values in order into a script array of exactly that length.
Transil::Array<VexilEngine::Vector3>* ProfileVectors(std::initializer_list<VexilEngine::Vector3> values)
{
    auto* a = Transil::Array<VexilEngine::Vector3>::New(int32_t(values.size()));
    int32_t i = 0;
    for (VexilEngine::Vector3 v : values)
        a->Set(i++, v);
    return a;
}

// A sprite definition one unit wide and high with its lower left corner at the origin. The name is
// what tells the atlas entries apart; their shapes are the same.
SpriteToolkit::sk2dSpriteDefinition* ProfileUnitQuad(const char* name)
{
    using VexilEngine::Vector2;
    auto* d = Transil::New<SpriteToolkit::sk2dSpriteDefinition>();
    d->name = Transil::String::New(name);
    d->positions = ProfileVectors({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
    // One entry for each of the four corners, left at their default value, since nothing is drawn.
    d->uvs = Transil::Array<Vector2>::New(4);
    // Empty arrays and not null, so code that asks for their length gets 0.
    d->normals = Transil::Array<VexilEngine::Vector3>::New(0);
    d->tangents = Transil::Array<VexilEngine::Vector4>::New(0);
    // The middle of the quad, then its full size: corners from 0 to 1 give middle 0.5 and size 1.
    // Nothing is trimmed, so the untrimmed bounds are the same.
    d->boundsData = ProfileVectors({{0.5f, 0.5f, 0}, {1, 1, 0}});
    d->untrimmedBoundsData = ProfileVectors({{0.5f, 0.5f, 0}, {1, 1, 0}});
    d->texelSize = Vector2{1, 1};
    // Here the second vector is half the size, unlike in the bounds: 0.5 - 0.5 = 0 and 0.5 + 0.5 =
    // 1 give the quad's edges again.
    d->colliderVertices = ProfileVectors({{0.5f, 0.5f, 0}, {0.5f, 0.5f, 0.5f}});
    return d;
}
}  // namespace

VexilEngine::GameObject* ProfileEngineTest::MakeSpriteObject(const char* name)
{
    VexilEngine::GameObject* object = MakeObject(name);
    AddIconSprite(object);
    return object;
}

// Gives the object a mesh filter, a renderer, an atlas of its own and a sprite that uses it. Each
// sprite made here has the same names at the same indices, so a name found through one is found
// through another.
SpriteToolkit::sk2dSprite* ProfileEngineTest::AddIconSprite(VexilEngine::GameObject* object)
{
    object->AddComponent<VexilEngine::MeshFilter>();
    object->AddComponent<VexilEngine::MeshRenderer>();
    auto* atlas = object->AddComponent<SpriteToolkit::sk2dSpriteCollectionData>();
    atlas->version = SpriteToolkit::sk2dSpriteCollectionData::CURRENT_VERSION;
    // A test that makes the game show a sprite of another name must add that name here. New names
    // belong at the end, since the index is the position: "Card" is 0 and "Bradd" is 4.
    const char* names[] = {"Card",  "MobRevealerBase",  "DoodadIndicator", "LargeChest_Closed",
                           "Bradd", "RoomMob_Skeleton", "RoomMob_Zombie"};
    atlas->spriteDefinitions = Transil::Array<SpriteToolkit::sk2dSpriteDefinition*>::New(int32_t(std::size(names)));
    for (int32_t i = 0; i < int32_t(std::size(names)); ++i)
        atlas->spriteDefinitions->Set(i, ProfileUnitQuad(names[i]));
    atlas->spriteCollectionName = Transil::String::New("ProfileAtlas");
    auto* sprite = object->AddComponent<SpriteToolkit::sk2dSprite>();
    // Both fields get the same atlas, so a lookup through either one finds the same definitions.
    sprite->collection = sprite->collectionInst = atlas;
    return sprite;
}

// Builds a panel whose parts are child objects, one for each field. It runs no frame itself, so
// the caller can still change the panel or give it a quest before the next one.
Game::SingleQuestPanel* ProfileEngineTest::MakeQuestPanel(const char* name)
{
    VexilEngine::GameObject* object = MakeObject(name);
    auto* panel = object->AddComponent<Game::SingleQuestPanel>();
    auto child = [this, object](const char* n) {
        VexilEngine::GameObject* c = MakeObject(n);
        c->get_transform()->set_parent(object->get_transform());
        return c;
    };
    panel->questIcon = AddIconSprite(child("Icon"));
    panel->BackgroundSprite = AddIconSprite(child("Card"));
    // This sprite and the characters' one below are there for their atlas, in which the panel
    // looks up names.
    panel->MobSpriteForCollectionLookup = AddIconSprite(child("Mobs"));
    panel->CharacterSpriteForCollectionLookup = AddIconSprite(child("Characters"));
    panel->questTypeMesh = child("Type")->AddComponent<SdfText::SdfTextMesh>();
    panel->questDescriptionMesh = child("Line")->AddComponent<SdfText::SdfTextMesh>();
    panel->QuestTitle = child("Title")->AddComponent<SdfText::SdfTextMesh>();
    panel->CloseButton = child("Close")->AddComponent<Game::FingerTappable>();
    return panel;
}

// Puts the profile in the wanted state, builds the screen with its parts and runs one frame. The
// player and its data must exist by then, for instance from MakePlayer, because the data is
// written straight away.
Game::DungeonSelectGui* ProfileEngineTest::MakeDungeonSelect(int32_t docked, bool flown)
{
    Game::ThePlayer* player = Game::ThePlayer::Get();
    // Written before the screen exists, so its first frame already sees where the player is docked
    // and whether a flight was taken.
    player->data->CurrentlyDockedAt = docked;
    player->data->HasTookFlight = flown;
    auto part = [this](VexilEngine::GameObject* parent, const char* name) {
        VexilEngine::GameObject* object = MakeObject(name);
        object->get_transform()->set_parent(parent->get_transform());
        return object;
    };
    // The button and its tappable sit on the same object, and the button is given the tappable
    // directly.
    auto button = [&](VexilEngine::GameObject* parent, const char* name) {
        auto* made = part(parent, name)->AddComponent<Game::SimpleButton>();
        made->tappable = made->get_gameObject()->AddComponent<Game::FingerTappable>();
        return made;
    };
    auto counter = [&](VexilEngine::GameObject* parent, const char* name) {
        auto* made = part(parent, name)->AddComponent<Game::FancyCounter>();
        made->mesh = made->get_gameObject()->AddComponent<SdfText::SdfTextMesh>();
        return made;
    };
    VexilEngine::GameObject* object = MakeObject("DungeonSelect");
    auto* screen = object->AddComponent<Game::DungeonSelectGui>();
    screen->BackButton = part(object, "Back")->AddComponent<Game::FingerTappable>();
    screen->StartRunButton = part(object, "Start")->AddComponent<Game::FingerTappable>();
    // No field of the screen points at this label; it can be reached only as a child of the start
    // button.
    part(screen->StartRunButton->get_gameObject(), "StartLabel")->AddComponent<SdfText::SdfTextMesh>();
    screen->AddQuestButton = part(object, "Search")->AddComponent<Game::FingerTappable>();
    screen->DungeonNameMesh = part(object, "Name")->AddComponent<SdfText::SdfTextMesh>();
    screen->AllQuestsMesh = part(object, "AllQuests")->AddComponent<SdfText::SdfTextMesh>();
    screen->NextDungeonButton = button(object, "Next");
    screen->PreviousDungeonButton = button(object, "Previous");
    screen->dungeonHeader = part(object, "Header")->AddComponent<Game::DungeonHeader>();
    VexilEngine::GameObject* header = screen->dungeonHeader->get_gameObject();
    screen->dungeonHeader->qualityCounter = counter(header, "Quality");
    screen->dungeonHeader->difficultyCounter = counter(header, "Difficulty");
    // The list keeps the order of the names, so its index 0 is "Mod1" and index 2 is "Mod3".
    screen->dungeonHeader->challengeModMeshes = Transil::List<SdfText::SdfTextMesh*>::New();
    for (const char* line : {"Mod1", "Mod2", "Mod3"})
        screen->dungeonHeader->challengeModMeshes->Add(part(header, line)->AddComponent<SdfText::SdfTextMesh>());
    screen->ConfirmerPrefab = MakeObject("ConfirmerPrefab")->AddComponent<Game::GoConfirmer>();
    // The frame comes last, since it runs the screen with the parts it has; a new part must be
    // assigned above this line.
    Frame();
    return screen;
}

void ProfileEngineTest::SetUp()
{
    char pattern[] = "/tmp/GameProfileTestXXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_Root = pattern;
    SetApplicationRootPath(m_Root.c_str());
    // 2026-06-01 12:00 UTC unless a test moves it.
    g_ProfileUtcNowTicks = Transil::DateTime::Make(2026, 6, 1, 12, 0, 0, 0, Transil::DateTimeKind::Utc).get_Ticks();
    // Installed before the base's set-up, so anything that reads the time while the engine starts
    // gets the fixed time too.
    Transil::SetDateTimeClockHooks({.utcNowTicks = &ProfileFixtureNow});
    GameDataEngineTest::SetUp();
    if (HasFatalFailure())
        return;
    // The base has already started the save library once in AddManagers. It is started again here
    // with the global settings at their defaults and an empty cache, so settings changed by an
    // earlier test have no effect.
    Packages::CofferGlobalSettings::ResetDefaults();
    Packages::CofferCache::fileCaches.clear();
    Packages::CofferInit::Init();
    Packages::Coffer::initialised = true;
    Game::SaveGameManager::ClearCache();
}

void ProfileEngineTest::TearDown()
{
    // The save manager's cache is dropped while the engine is still up; the save library's own
    // statics follow once it has ended.
    Game::SaveGameManager::ClearCache();
    GameDataEngineTest::TearDown();
    Packages::CofferCache::fileCaches.clear();
    Packages::CofferGlobalSettings::ResetDefaults();
    // An empty set of hooks takes the fixed clock out again; otherwise later tests in the same
    // process would keep reading it.
    Transil::SetDateTimeClockHooks({});
    SetApplicationRootPath(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(m_Root, ignored);
}

// Asked for anew on each call, since the path follows the application root and is the test's own
// only between set-up and tear-down.
std::string ProfileEngineTest::Persistent() { return Packages::CofferFilenameData::GetPersistentPath(); }

// A missing file gives an empty vector, just as an empty file does; FileExists tells the two
// apart.
std::vector<uint8_t> ProfileEngineTest::FileBytes(const std::string& relativePath)
{
    std::ifstream in(Persistent() + "/" + relativePath, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void ProfileEngineTest::WriteFileBytes(const std::string& relativePath, const std::vector<uint8_t>& bytes)
{
    std::filesystem::path path = Persistent() + "/" + relativePath;
    // For "a/b.bin" this makes the folder "a" first, because an output stream creates the file but
    // not its folders.
    std::filesystem::create_directories(path.parent_path());
    // Replaces the content of an existing file. The stream closes when the function returns, so
    // the game can read the bytes right after the call.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

bool ProfileEngineTest::FileExists(const std::string& relativePath)
{
    // A folder of that name counts as existing too.
    return std::filesystem::exists(Persistent() + "/" + relativePath);
}

std::vector<std::string> ProfileEngineTest::FilesIn(const std::string& relativeFolder)
{
    std::vector<std::string> names;
    std::error_code ignored;
    // Lists one level only, and subfolders appear by name among the files. With the error code a
    // missing folder gives an empty list and does not throw.
    for (const auto& entry : std::filesystem::directory_iterator(Persistent() + "/" + relativeFolder, ignored))
        names.push_back(entry.path().filename().string());
    // The directory's own order is unspecified, so the names are sorted to compare with a fixed
    // list. The order is by character value: "B" comes before "a".
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace ProfileTest

/*
 * Gives each profile test a temporary save folder of its own, a clock that stands still and empty
 * save caches, and builds the sprite and quest panel objects the tests need. SetUp redirects the
 * root path and the clock before the engine fixture starts, then resets the save package and the
 * save manager's cache. TearDown drops the caches, gives the clock and path back and deletes the
 * folder last. The file helpers take paths relative to the persistent folder, so tests can plant
 * and inspect save files directly.
 */
#include "Game/Profile/TestSupport/ProfileTestSupport.h"

#include "Game/Profile/Saves/SaveGameManager.h"
#include "Game/Profile/Screens/QuestPanels.h"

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

// The fixture's present moment in ticks. A test moves time by assigning it; SetUp puts it back for
// the next test.
int64_t g_ProfileUtcNowTicks = 0;

namespace {
// Reads the global on each call, so a new value counts from the next time the clock is read.
int64_t ProfileFixtureNow() noexcept { return g_ProfileUtcNowTicks; }

Transil::Array<VexilEngine::Vector3>* ProfileVectors(std::initializer_list<VexilEngine::Vector3> values)
{
    auto* a = Transil::Array<VexilEngine::Vector3>::New(int32_t(values.size()));
    int32_t i = 0;
    for (VexilEngine::Vector3 v : values)
        a->Set(i++, v);
    return a;
}

// A sprite covering the square from (0,0) to (1,1). The bounds are stored as centre and full size,
// (0.5, 0.5) and (1, 1), while the collider holds centre and half size. Normals and tangents are
// empty arrays, not null.
SpriteToolkit::sk2dSpriteDefinition* ProfileUnitQuad(const char* name)
{
    using VexilEngine::Vector2;
    auto* d = Transil::New<SpriteToolkit::sk2dSpriteDefinition>();
    d->name = Transil::String::New(name);
    d->positions = ProfileVectors({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
    d->uvs = Transil::Array<Vector2>::New(4);
    d->normals = Transil::Array<VexilEngine::Vector3>::New(0);
    d->tangents = Transil::Array<VexilEngine::Vector4>::New(0);
    d->boundsData = ProfileVectors({{0.5f, 0.5f, 0}, {1, 1, 0}});
    d->untrimmedBoundsData = ProfileVectors({{0.5f, 0.5f, 0}, {1, 1, 0}});
    d->texelSize = Vector2{1, 1};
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

SpriteToolkit::sk2dSprite* ProfileEngineTest::AddIconSprite(VexilEngine::GameObject* object)
{
    object->AddComponent<VexilEngine::MeshFilter>();
    object->AddComponent<VexilEngine::MeshRenderer>();
    auto* atlas = object->AddComponent<SpriteToolkit::sk2dSpriteCollectionData>();
    atlas->version = SpriteToolkit::sk2dSpriteCollectionData::CURRENT_VERSION;
    // These are the names a sprite can be looked up by in tests. The array length and the loop
    // bound below are both 5 and must change together with this list.
    const char* names[] = {"Card", "MobRevealerBase", "DoodadIndicator", "LargeChest_Closed", "Bradd"};
    atlas->spriteDefinitions = Transil::Array<SpriteToolkit::sk2dSpriteDefinition*>::New(5);
    for (int32_t i = 0; i < 5; ++i)
        atlas->spriteDefinitions->Set(i, ProfileUnitQuad(names[i]));
    atlas->spriteCollectionName = Transil::String::New("ProfileAtlas");
    auto* sprite = object->AddComponent<SpriteToolkit::sk2dSprite>();
    // Both fields point at the atlas made here, so the sprite draws on these definitions and needs
    // no collection asset.
    sprite->collection = sprite->collectionInst = atlas;
    return sprite;
}

// Builds a panel with its parts as children. Each of the four sprites gets its own atlas with the
// same names, so a lookup through the mob or character sprite finds the same entries as one
// through the icon.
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
    panel->MobSpriteForCollectionLookup = AddIconSprite(child("Mobs"));
    panel->CharacterSpriteForCollectionLookup = AddIconSprite(child("Characters"));
    panel->questTypeMesh = child("Type")->AddComponent<SdfText::SdfTextMesh>();
    panel->questDescriptionMesh = child("Line")->AddComponent<SdfText::SdfTextMesh>();
    panel->QuestTitle = child("Title")->AddComponent<SdfText::SdfTextMesh>();
    panel->CloseButton = child("Close")->AddComponent<Game::FingerTappable>();
    return panel;
}

void ProfileEngineTest::SetUp()
{
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/GameProfileTestXXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_Root = pattern;
    // Set before the engine and the save package start, so that no path they work out leads to
    // real saves.
    SetApplicationRootPath(m_Root.c_str());
    // 2026-06-01 12:00 UTC unless a test moves it.
    g_ProfileUtcNowTicks = Transil::DateTime::Make(2026, 6, 1, 12, 0, 0, 0, Transil::DateTimeKind::Utc).get_Ticks();
    Transil::SetDateTimeClockHooks({.utcNowTicks = &ProfileFixtureNow});
    GameDataEngineTest::SetUp();
    if (HasFatalFailure())
        return;
    // Defaults first, then Init, so that settings changed by an earlier test do not reach this
    // one. The manager's cache is cleared last, and the first read then goes to the new folder.
    Packages::CofferGlobalSettings::ResetDefaults();
    Packages::CofferCache::fileCaches.clear();
    Packages::CofferInit::Init();
    Packages::Coffer::initialised = true;
    Game::SaveGameManager::ClearCache();
}

void ProfileEngineTest::TearDown()
{
    Game::SaveGameManager::ClearCache();
    GameDataEngineTest::TearDown();
    Packages::CofferCache::fileCaches.clear();
    Packages::CofferGlobalSettings::ResetDefaults();
    Transil::SetDateTimeClockHooks({});
    SetApplicationRootPath(nullptr);
    // With an error code, a folder that cannot be deleted does not throw out of TearDown.
    std::error_code ignored;
    std::filesystem::remove_all(m_Root, ignored);
}

std::string ProfileEngineTest::Persistent() { return Packages::CofferFilenameData::GetPersistentPath(); }

// A missing file gives an empty vector, just as an empty file does; FileExists tells the two
// apart.
std::vector<uint8_t> ProfileEngineTest::FileBytes(const std::string& relativePath)
{
    std::ifstream in(Persistent() + "/" + relativePath, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Creates missing parent folders and replaces the whole content of a file that is already there.
void ProfileEngineTest::WriteFileBytes(const std::string& relativePath, const std::vector<uint8_t>& bytes)
{
    std::filesystem::path path = Persistent() + "/" + relativePath;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

bool ProfileEngineTest::FileExists(const std::string& relativePath)
{
    return std::filesystem::exists(Persistent() + "/" + relativePath);
}

// Names directly inside the folder, without their path. A missing folder gives an empty list, and
// sorting is needed because directory order is unspecified.
std::vector<std::string> ProfileEngineTest::FilesIn(const std::string& relativeFolder)
{
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(Persistent() + "/" + relativeFolder, ignored))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace ProfileTest

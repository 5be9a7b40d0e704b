#pragma once
// The profile's fixture: the content fixture with the application's folders under a fresh temporary root (saves
// land in <root>/Documents), the save library's handlers registered and its caches, the store and the clock hooks
// reset. Helpers read and write the persistent folder's files.
#include "Game/TestSupport/GameDataTestSupport.h"
#include "Game/Profile/Screens/DungeonSelect.h"
#include "Game/Profile/Screens/QuestPanels.h"

#include "Packages/SpriteToolkit/Sprite.h"

#include "Runtime/Mesh/TestSupport/MeshTestModule.h"
#include "Runtime/Particles/ParticlesModule.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Game {
struct SingleQuestPanel;
struct DungeonSelectGui;
}  // namespace Game

namespace ProfileTest {

// The engine's particle systems, for the fixtures whose screens hold sparkles and bursts (AddModules).
inline constexpr EngineTestModule kParticlesModule{
    .name = "Particles",
    .needs = {&Module::Objects, &Module::Meshes},
    .registerClasses = &RegisterParticleClassLifecycles,
};

class ProfileEngineTest : public GameDataTest::GameDataEngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The persistent folder and files in it.
    static std::string Persistent();
    static std::vector<uint8_t> FileBytes(const std::string& relativePath);
    static void WriteFileBytes(const std::string& relativePath, const std::vector<uint8_t>& bytes);
    static bool FileExists(const std::string& relativePath);
    // The names in a folder of the persistent folder, sorted.
    static std::vector<std::string> FilesIn(const std::string& relativeFolder);

    // A drawn sprite on an atlas of unit quads named "Card", the quest panels' icons ("MobRevealerBase",
    // "DoodadIndicator", "LargeChest_Closed", "Bradd") and the lessons' faces ("RoomMob_Skeleton", "RoomMob_Zombie").
    VexilEngine::GameObject* MakeSpriteObject(const char* name);
    static SpriteToolkit::sk2dSprite* AddIconSprite(VexilEngine::GameObject* object);
    // A quest card with its icon, card, the two collection sprites, its three texts and a close button.
    Game::SingleQuestPanel* MakeQuestPanel(const char* name = "Panel");
    // The helm's dungeon select with every part it reads (buttons, header with counters and three modifier lines,
    // the flight confirmation), the profile docked and flown as given, after its first frame. The prefab registry
    // must hold the quest panel.
    Game::DungeonSelectGui* MakeDungeonSelect(int32_t docked, bool flown);

    std::string m_Root;
};

// The UTC clock the tests set (ticks), read by DateTime::Now and UtcNow while a fixture runs.
extern int64_t g_ProfileUtcNowTicks;

}  // namespace ProfileTest

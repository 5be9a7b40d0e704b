#include "Game/Profile/TestSupport/ProfileTestSupport.h"

#include "Game/Profile/Saves/SaveGameManager.h"

#include "Packages/SaveFiles/Coffer.h"
#include "Packages/SaveFiles/CofferCache.h"
#include "Packages/SaveFiles/CofferSettings.h"

#include "Runtime/Foundation/ApplicationFolders.h"

#include "Platform/Transil/DateTime.h"
#include "Platform/Transil/DateTimeClockHooks.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace ProfileTest {

int64_t g_ProfileUtcNowTicks = 0;

namespace {
int64_t ProfileFixtureNow() noexcept { return g_ProfileUtcNowTicks; }
}  // namespace

void ProfileEngineTest::SetUp()
{
    char pattern[] = "/tmp/GameProfileTestXXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_Root = pattern;
    SetApplicationRootPath(m_Root.c_str());
    // 2026-06-01 12:00 UTC unless a test moves it.
    g_ProfileUtcNowTicks = Transil::DateTime::Make(2026, 6, 1, 12, 0, 0, 0, Transil::DateTimeKind::Utc).get_Ticks();
    Transil::SetDateTimeClockHooks({.utcNowTicks = &ProfileFixtureNow});
    GameDataEngineTest::SetUp();
    if (HasFatalFailure())
        return;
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
    std::error_code ignored;
    std::filesystem::remove_all(m_Root, ignored);
}

std::string ProfileEngineTest::Persistent() { return Packages::CofferFilenameData::GetPersistentPath(); }

std::vector<uint8_t> ProfileEngineTest::FileBytes(const std::string& relativePath)
{
    std::ifstream in(Persistent() + "/" + relativePath, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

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

#include "Game/Profile/Saves/SaveGameManager.h"

#include "Game/Framework/ContentTemplates.h"
#include "Game/Profile/ThePlayer.h"

#include "Packages/SaveFiles/Coffer.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"

#include "Platform/Transil/Exception.h"
#include "Platform/Transil/Guid.h"
#include "Platform/Transil/Json.h"
#include "Platform/Transil/String.h"

#include <string>

namespace Game {

TRANSIL_DEFINE_CLASS(GameSettings, "", "GameSettings", "Game", Transil::Object) { TRANSIL_CONSTRUCTOR(Ctor); }

TRANSIL_DEFINE_CLASS(SaveGameManager, "", "SaveGameManager", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Get);
    TRANSIL_METHOD(GetLatestSave);
    TRANSIL_METHOD(GetAllSaveGames);
    TRANSIL_METHOD(SaveGame);
    TRANSIL_METHOD(GetGameSettings);
    TRANSIL_METHOD(SaveSettings);
}

void (*SaveStoreLogHooks::s_Log)(int, const std::string&) = nullptr;
SaveGameManager* SaveGameManager::instance = nullptr;
GameSettings* SaveGameManager::cachedGameSettings = nullptr;

namespace {

using Transil::String;

void SaveStoreLog(const std::string& line)
{
    if (SaveStoreLogHooks::s_Log != nullptr)
        return SaveStoreLogHooks::s_Log(3, line);
    VexilEngine::Debug::Log(String::New(line));
}
void SaveStoreWarn(const std::string& line)
{
    if (SaveStoreLogHooks::s_Log != nullptr)
        return SaveStoreLogHooks::s_Log(2, line);
    VexilEngine::Debug::LogWarning(String::New(line));
}
void SaveStoreError(const std::string& line)
{
    if (SaveStoreLogHooks::s_Log != nullptr)
        return SaveStoreLogHooks::s_Log(0, line);
    VexilEngine::Debug::LogError(String::New(line));
}

std::string SaveStoreText(String* s) { return s == nullptr ? std::string("(null)") : s->ToUtf8(); }

bool SaveStoreEndsWithSav(const std::string& name)
{
    return name.size() >= 4 && name.compare(name.size() - 4, 4, ".sav") == 0;
}

// The profile stored in the file, or null (logged) when it does not read or parse.
PlayerData* SaveStoreReadProfile(const std::string& path)
{
    try {
        String* json = Packages::Coffer::Load<String*>(String::New(path));
        PlayerData* profile = SaveGameManager::ParseProfile(json);
        if (profile == nullptr)
            SaveStoreWarn("The profile " + path + " holds no profile; skipped");
        return profile;
    } catch (const Transil::ScriptException& e) {
        SaveStoreWarn("The profile " + path + " does not read and is skipped: " + Transil::DescribeException(e.Get()));
        return nullptr;
    }
}

template <class T>
void SaveStoreEnsure(T*& field)
{
    if (field == nullptr)
        field = T::New();
}

template <class T>
void SaveStoreEnsureList(Transil::List<T>*& field)
{
    if (field == nullptr)
        field = Transil::New<Transil::List<T>>();
}

}  // namespace

void GameSettings::Ctor()
{
    SoundVolume = 1.0f;
    MusicVolume = 0.7f;
    HorizontalRes = 1120;
    VerticalRes = 700;
    VSync = true;
    ShaderEffects = true;
    ParticleCount = 2;
    DisplayMode = 0;
}

SaveGameManager* SaveGameManager::Get()
{
    if (!VexilEngine::Object::op_Implicit(instance))
        instance = VexilEngine::Object::FindObjectOfType<SaveGameManager>();
    if (instance == nullptr) {
        auto* holder = Transil::New<VexilEngine::GameObject>(String::New("SaveGameManager"));
        VexilEngine::Object::DontDestroyOnLoad(holder);
        instance = holder->AddComponent<SaveGameManager>();
    }
    return instance;
}

void SaveGameManager::ClearCache()
{
    instance = nullptr;
    cachedGameSettings = nullptr;
}

bool SaveGameManager::IsProfileId(String* id)
{
    if (id == nullptr || id->Length() != 36)
        return false;
    const std::string text = id->ToUtf8();
    if (text.size() != 36)
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-')
                return false;
        } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) {
            return false;
        }
    }
    return true;
}

void SaveGameManager::MakeProfileWhole(PlayerData* profile)
{
    if (!IsProfileId(profile->id)) {
        String* fresh = Transil::Guid::NewGuid().ToStringImpl();
        SaveStoreWarn("The profile id " + SaveStoreText(profile->id) + " is not a GUID; the profile is now " +
                      fresh->ToUtf8());
        profile->id = fresh;
    }
    SaveStoreEnsure(profile->RedeemedIronLevels);
    SaveStoreEnsure(profile->SceneTimes);
    SaveStoreEnsure(profile->LockedTimes);
    SaveStoreEnsure(profile->PotionTimes);
    SaveStoreEnsureList(profile->lootItems);
    SaveStoreEnsure(profile->AchievementsDone);
    SaveStoreEnsure(profile->BestDistances);
    SaveStoreEnsureList(profile->savedItems);
    SaveStoreEnsureList(profile->DungeonsUnlocked);
    SaveStoreEnsure(profile->capturedMobs);
    SaveStoreEnsure(profile->recruitedMobs);
    SaveStoreEnsure(profile->completedQuests);
    SaveStoreEnsure(profile->tileUpgrades);
    SaveStoreEnsure(profile->ownedArtifacts);
    SaveStoreEnsure(profile->discoveredLibraryEntries);
    SaveStoreEnsure(profile->viewedLibraryEntries);
    SaveStoreEnsure(profile->tutorialsViewed);
}

PlayerData* SaveGameManager::ParseProfile(String* json)
{
    auto* profile = Transil::JsonSerializer::Deserialize<PlayerData*>(json);
    if (profile != nullptr)
        MakeProfileWhole(profile);
    return profile;
}

PlayerData* SaveGameManager::GetLatestSave()
{
    if (!Packages::Coffer::Exists(String::New(kSaveFolder))) {
        SaveStoreLog("No save directory, bugging out");
        return nullptr;
    }
    PlayerData* result = nullptr;
    int64_t bestInstant = 0;
    for (const std::string& name : Packages::Coffer::GetFiles(String::New(kSaveFolder))) {
        if (!SaveStoreEndsWithSav(name))
            continue;
        PlayerData* profile = SaveStoreReadProfile(kSaveFolder + name);
        if (profile == nullptr)
            continue;
        // The instant, not the wall-clock time: a save after the clocks went back is still the later one.
        const int64_t instant = profile->LastSaveTime.ToUniversalTime().get_Ticks();
        if (result == nullptr || instant >= bestInstant) {
            result = profile;
            bestInstant = instant;
        }
    }
    return result;
}

Transil::List<PlayerData*>* SaveGameManager::GetAllSaveGames()
{
    auto* saves = Transil::New<Transil::List<PlayerData*>>();
    if (!Packages::Coffer::Exists(String::New(kSaveFolder))) {
        SaveStoreLog("No save directory, bugging out");
        return saves;
    }
    for (const std::string& name : Packages::Coffer::GetFiles(String::New(kSaveFolder))) {
        if (!SaveStoreEndsWithSav(name))
            continue;
        if (PlayerData* profile = SaveStoreReadProfile(kSaveFolder + name))
            saves->Add(profile);
    }
    return saves;
}

bool SaveGameManager::SaveGame(String* id, String* json)
{
    if (!IsProfileId(id)) {
        SaveStoreError("The profile was not saved: its id " + SaveStoreText(id) + " is not a GUID");
        return false;
    }
    const std::string path = kSaveFolder + id->ToUtf8() + ".sav";
    try {
        Packages::Coffer::Save(json, String::New(path));
        return true;
    } catch (const Transil::ScriptException& e) {
        SaveStoreError("The profile was not saved to " + path + ": " + Transil::DescribeException(e.Get()));
        return false;
    }
}

bool SaveGameManager::DeleteSave(String* id)
{
    if (!IsProfileId(id)) {
        SaveStoreError("No profile was removed: the id " + SaveStoreText(id) + " is not a GUID");
        return false;
    }
    String* path = String::New(kSaveFolder + id->ToUtf8() + ".sav");
    try {
        if (Packages::Coffer::Exists(path))
            Packages::Coffer::Delete(path);
        return true;
    } catch (const Transil::ScriptException& e) {
        SaveStoreError("The profile " + path->ToUtf8() + " was not removed: " + Transil::DescribeException(e.Get()));
        return false;
    }
}

GameSettings* SaveGameManager::GetGameSettings()
{
    if (cachedGameSettings != nullptr)
        return cachedGameSettings;
    GameSettings* settings = nullptr;
    String* path = String::New(kSettingsPath);
    if (Packages::Coffer::Exists(path)) {
        try {
            settings = Transil::JsonSerializer::Deserialize<GameSettings*>(Packages::Coffer::Load<String*>(path));
            if (settings == nullptr)
                SaveStoreWarn(std::string("The settings ") + kSettingsPath +
                              " hold no settings; the defaults are used");
        } catch (const Transil::ScriptException& e) {
            SaveStoreWarn(std::string("The settings ") + kSettingsPath +
                          " do not read; the defaults are used: " + Transil::DescribeException(e.Get()));
        }
        if (settings == nullptr)
            settings = Transil::New<GameSettings>();
    } else {
        SaveStoreLog("No settings created yet, creating");
        settings = Transil::New<GameSettings>();
        SaveSettings(settings);
    }
    cachedGameSettings = settings;
    return settings;
}

void SaveGameManager::SaveSettings(GameSettings* settings)
{
    cachedGameSettings = settings;
    try {
        Packages::Coffer::Save(Transil::JsonSerializer::Serialize(settings), String::New(kSettingsPath));
    } catch (const Transil::ScriptException& e) {
        SaveStoreError(std::string("The settings were not saved to ") + kSettingsPath + ": " +
                       Transil::DescribeException(e.Get()));
    }
}

}  // namespace Game

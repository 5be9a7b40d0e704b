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
#include <unordered_map>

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

bool SaveStoreEndsWith(const std::string& name, const char* suffix)
{
    const size_t length = std::char_traits<char>::length(suffix);
    return name.size() >= length && name.compare(name.size() - length, length, suffix) == 0;
}

bool SaveStoreEndsWithSav(const std::string& name) { return SaveStoreEndsWith(name, ".sav"); }

// The store reports what it cannot read in a line of its own: the save library's lines about the same failure
// are held back while the store reads.
struct SaveStoreQuietLibrary {
    SaveStoreQuietLibrary()
        : m_Error(Packages::CofferLogHooks::s_LogError), m_Warning(Packages::CofferLogHooks::s_LogWarning)
    {
        Packages::CofferLogHooks::s_LogError = &Ignore;
        Packages::CofferLogHooks::s_LogWarning = &Ignore;
    }
    ~SaveStoreQuietLibrary()
    {
        Packages::CofferLogHooks::s_LogError = m_Error;
        Packages::CofferLogHooks::s_LogWarning = m_Warning;
    }
    SaveStoreQuietLibrary(const SaveStoreQuietLibrary&) = delete;
    SaveStoreQuietLibrary& operator=(const SaveStoreQuietLibrary&) = delete;
    static void Ignore(const std::string&) {}
    void (*m_Error)(const std::string&);
    void (*m_Warning)(const std::string&);
};

// The files this session read a record from or wrote, by path, with the bytes they held then. A file that still
// holds them is known to read: a save over it needs no second reading, which would construct the record (a new
// profile draws its id from the script's seeded random numbers, so a save would shift every later draw).
std::unordered_map<std::string, std::string>& SaveStoreKnownFiles()
{
    static std::unordered_map<std::string, std::string> known;
    return known;
}

std::string SaveStoreBytesText(Transil::Array<uint8_t>* bytes)
{
    return bytes == nullptr ? std::string()
                            : std::string(reinterpret_cast<const char*>(bytes->Data()), size_t(bytes->Length()));
}

// Why a stored record does not read, in the store's words: the save library's messages open with its own error
// prefix, which would make a handled fallback read as an error.
std::string SaveStoreWhy(const Transil::ScriptException& e)
{
    std::string why = Transil::DescribeException(e.Get());
    const std::string prefix = "Coffer Error: ";
    for (size_t at = why.find(prefix); at != std::string::npos; at = why.find(prefix, at))
        why.erase(at, prefix.size());
    return why;
}

// The record of type T in the file, or null with the reason why there is none (it does not read, it does not
// parse, it holds "null"). The bytes that gave a record are remembered as known to read.
template <class T>
T* SaveStoreRead(const std::string& path, std::string& why)
{
    try {
        SaveStoreQuietLibrary quiet;
        String* identifier = String::New(path);
        Transil::Array<uint8_t>* bytes = Packages::Coffer::LoadRaw(identifier);
        Packages::CofferReader reader(bytes, Packages::Coffer::Settings(identifier));
        T* record = Transil::JsonSerializer::Deserialize<T*>(reader.Read<String*>(reader.settings.tag()));
        if (record == nullptr)
            why = "it holds no record";
        else
            SaveStoreKnownFiles()[path] = SaveStoreBytesText(bytes);
        return record;
    } catch (const Transil::ScriptException& e) {
        why = SaveStoreWhy(e);
        return nullptr;
    }
}

// After a write of the store's own: the file now holds a record it made.
void SaveStoreRemember(const std::string& path)
{
    try {
        SaveStoreQuietLibrary quiet;
        SaveStoreKnownFiles()[path] = SaveStoreBytesText(Packages::Coffer::LoadRaw(String::New(path)));
    } catch (const Transil::ScriptException&) {
        SaveStoreKnownFiles().erase(path);
    }
}

// The profile of a listed ".sav" file, else of its backup (".sav.bak"), each fallback said in one line; null,
// said in one line, when neither reads.
PlayerData* SaveStoreReadProfile(const std::string& path)
{
    std::string why;
    PlayerData* profile = SaveStoreRead<PlayerData>(path, why);
    if (profile == nullptr) {
        const std::string backup = path + Packages::CofferFile::kBackupSuffix;
        std::string backupWhy;
        if (Packages::Coffer::Exists(String::New(backup)))
            profile = SaveStoreRead<PlayerData>(backup, backupWhy);
        else
            backupWhy = "there is none";
        if (profile != nullptr)
            SaveStoreWarn("The profile " + path + " does not read (" + why + "); the game goes on from its backup " +
                          backup);
        else
            SaveStoreWarn("The profile " + path + " does not read and is skipped: " + why +
                          "; its backup: " + backupWhy);
    }
    if (profile != nullptr)
        SaveGameManager::MakeProfileWhole(profile);
    return profile;
}

// Every profile of the folder that reads (or whose backup does), in listing order; null without the folder.
Transil::List<PlayerData*>* SaveStoreReadAll()
{
    String* folder = String::New(SaveGameManager::kSaveFolder);
    if (!Packages::Coffer::Exists(folder)) {
        SaveStoreLog("No save directory, bugging out");
        return nullptr;
    }
    auto* profiles = Transil::New<Transil::List<PlayerData*>>();
    for (const std::string& name : Packages::Coffer::GetFiles(folder))
        if (SaveStoreEndsWithSav(name))
            if (PlayerData* profile = SaveStoreReadProfile(SaveGameManager::kSaveFolder + name))
                profiles->Add(profile);
    return profiles;
}

// Before a file is replaced: a damaged one is kept aside (the save library logs the one line), never written
// over. Answers whether the file there read: a file still holding the bytes the store last read a record from or
// wrote is not read again.
template <class T>
bool SaveStoreKeepDamagedAside(const std::string& path)
{
    String* identifier = String::New(path);
    if (!Packages::Coffer::Exists(identifier)) {
        SaveStoreKnownFiles().erase(path);
        return false;
    }
    const auto known = SaveStoreKnownFiles().find(path);
    if (known != SaveStoreKnownFiles().end()) {
        try {
            SaveStoreQuietLibrary quiet;
            if (SaveStoreBytesText(Packages::Coffer::LoadRaw(identifier)) == known->second)
                return true;
        } catch (const Transil::ScriptException&) {
        }
        SaveStoreKnownFiles().erase(known);
    }
    std::string why;
    if (SaveStoreRead<T>(path, why) != nullptr)
        return true;
    Packages::Coffer::SetAside(identifier);
    return false;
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
    SaveStoreKnownFiles().clear();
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
    Transil::List<PlayerData*>* profiles = SaveStoreReadAll();
    if (profiles == nullptr)
        return nullptr;
    PlayerData* result = nullptr;
    int64_t bestInstant = 0;
    for (PlayerData* profile : *profiles) {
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
    Transil::List<PlayerData*>* profiles = SaveStoreReadAll();
    return profiles != nullptr ? profiles : Transil::New<Transil::List<PlayerData*>>();
}

bool SaveGameManager::SaveGame(String* id, String* json)
{
    if (!IsProfileId(id)) {
        SaveStoreError("The profile was not saved: its id " + SaveStoreText(id) + " is not a GUID");
        return false;
    }
    const std::string path = kSaveFolder + id->ToUtf8() + ".sav";
    try {
        // The file there becomes the backup when it reads (a damaged one keeps the backup before it). Both are
        // stored crash-safe, so the profile's file is always whole and so is its backup.
        if (SaveStoreKeepDamagedAside<PlayerData>(path)) {
            try {
                Packages::Coffer::KeepBackup(String::New(path));
            } catch (const Transil::ScriptException& e) {
                SaveStoreWarn("The profile " + path +
                              " is saved without a backup: " + Transil::DescribeException(e.Get()));
            }
        }
        Packages::Coffer::Save(json, String::New(path));
        SaveStoreRemember(path);
        return true;
    } catch (const Transil::ScriptException& e) {
        SaveStoreKnownFiles().erase(path);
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
        // The backup first: one left alone would bring the profile back at the next start.
        String* backup = String::New(path->ToUtf8() + Packages::CofferFile::kBackupSuffix);
        if (Packages::Coffer::Exists(backup))
            Packages::Coffer::Delete(backup);
        SaveStoreKnownFiles().erase(path->ToUtf8());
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
        std::string why;
        settings = SaveStoreRead<GameSettings>(kSettingsPath, why);
        if (settings == nullptr) {
            SaveStoreWarn(std::string("The settings ") + kSettingsPath + " do not read; the defaults are used: " + why);
            settings = Transil::New<GameSettings>();
        }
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
        SaveStoreKeepDamagedAside<GameSettings>(kSettingsPath);
        Packages::Coffer::Save(Transil::JsonSerializer::Serialize(settings), String::New(kSettingsPath));
        SaveStoreRemember(kSettingsPath);
    } catch (const Transil::ScriptException& e) {
        SaveStoreError(std::string("The settings were not saved to ") + kSettingsPath + ": " +
                       Transil::DescribeException(e.Get()));
    }
}

}  // namespace Game

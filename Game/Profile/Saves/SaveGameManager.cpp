#include "Game/Profile/Saves/SaveGameManager.h"

#include "Game/Framework/ContentTemplates.h"
#include "Game/Framework/Repository.h"
#include "Game/Profile/Saves/StoredValues.h"
#include "Game/Profile/ThePlayer.h"

#include "Packages/SaveFiles/Coffer.h"
#include "Packages/SaveFiles/CofferStream.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"

#include "Platform/Transil/Directory.h"
#include "Platform/Transil/Exception.h"
#include "Platform/Transil/Guid.h"
#include "Platform/Transil/Json.h"
#include "Platform/Transil/String.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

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

// A record of no fields: the JSON reader checks a stored text into it without making the stored record.
struct SaveStoreAnyRecord : Transil::Object {
    TRANSIL_CLASS(SaveStoreAnyRecord);
};
TRANSIL_DEFINE_CLASS(SaveStoreAnyRecord, "", "SaveStoreAnyRecord", "Game", Transil::Object) {}

void (*SaveStoreLogHooks::s_Log)(int, const std::string&) = nullptr;
void (*SaveStoreStepHooks::s_BeforeStep)(const char*, const std::string&) = nullptr;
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

// Compared where they stand: a save compares a whole profile, and a copy of it would be thrown away at once.
bool SaveStoreSameBytes(Transil::Array<uint8_t>* bytes, const std::string& text)
{
    return bytes != nullptr && size_t(bytes->Length()) == text.size() &&
           std::memcmp(bytes->Data(), text.data(), text.size()) == 0;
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
// parse, it holds "null"). The file is read unless the caller gives the bytes it just read of it; the bytes that
// gave a record are remembered as known to read, and left in `bytes` for the caller's next steps.
template <class T>
T* SaveStoreReadFrom(const std::string& path, Transil::Array<uint8_t>*& bytes, std::string& why)
{
    try {
        SaveStoreQuietLibrary quiet;
        String* identifier = String::New(path);
        if (bytes == nullptr)
            bytes = Packages::Coffer::LoadRaw(identifier);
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

template <class T>
T* SaveStoreRead(const std::string& path, std::string& why)
{
    Transil::Array<uint8_t>* bytes = nullptr;
    return SaveStoreReadFrom<T>(path, bytes, why);
}

// The file's bytes in one reading, or null when it cannot be read (the checks that follow then say why).
Transil::Array<uint8_t>* SaveStoreLoad(const std::string& path)
{
    try {
        SaveStoreQuietLibrary quiet;
        return Packages::Coffer::LoadRaw(String::New(path));
    } catch (const Transil::ScriptException&) {
        return nullptr;
    }
}

// A record of the store's own written over the file whose bytes it read just before (null: none there): the
// save keeps that file's other records from those bytes, and the bytes it leaves are remembered as known to read
// without a reading back (read only when the save did not write them whole from memory).
void SaveStoreWrite(String* json, const std::string& path, Transil::Array<uint8_t>* storedBytes)
{
    String* identifier = String::New(path);
    Transil::Array<uint8_t>* now = Packages::Coffer::SaveOver(json, identifier, storedBytes);
    try {
        SaveStoreQuietLibrary quiet;
        SaveStoreKnownFiles()[path] = SaveStoreBytesText(now != nullptr ? now : Packages::Coffer::LoadRaw(identifier));
    } catch (const Transil::ScriptException&) {
        SaveStoreKnownFiles().erase(path);
    }
}

// The files of one profile: its own ("<id>.sav"), the temporary file a save writes whole before it renames it
// into place ("<id>.savtmp"), the backup ("<id>.sav.bak") and the mark a removal leaves until it is done
// ("<id>.sav.removing"). Damaged copies kept aside are "<id>.sav[.bak][.n].damaged".
constexpr const char* kSaveStoreRemovingSuffix = ".removing";

struct SaveStoreProfileFiles {
    explicit SaveStoreProfileFiles(const std::string& profilePath)
        : path(profilePath),
          temporary(Packages::CofferStream::TemporaryPath(profilePath)),
          backup(profilePath + Packages::CofferFile::kBackupSuffix),
          removing(profilePath + kSaveStoreRemovingSuffix)
    {
    }
    std::string path;
    std::string temporary;
    std::string backup;
    std::string removing;
};

bool SaveStoreExists(const std::string& path) { return Packages::Coffer::Exists(String::New(path)); }

void SaveStoreBeforeStep(const char* step, const std::string& path)
{
    if (SaveStoreStepHooks::s_BeforeStep != nullptr)
        SaveStoreStepHooks::s_BeforeStep(step, path);
}

// The names in the save folder as the file system lists them, every kind of file included; none without the
// folder.
std::vector<std::string> SaveStoreListing()
{
    std::vector<std::string> names;
    if (!SaveStoreExists(SaveGameManager::kSaveFolder))
        return names;
    const Packages::CofferSettings settings = Packages::Coffer::Settings(String::New(SaveGameManager::kSaveFolder));
    for (String* entry : *Transil::Directory::GetFiles(String::New(settings.filenameData.directoryPath()))) {
        const std::string full = entry->ToUtf8();
        const size_t slash = full.find_last_of("/\\");
        names.push_back(slash == std::string::npos ? full : full.substr(slash + 1));
    }
    return names;
}

// The profile file a listed name is part of: "<x>.sav" itself, and for its backup, its unfinished save and its
// removal's mark "<x>.sav"; empty for any other name.
std::string SaveStoreProfileName(const std::string& name)
{
    if (SaveStoreEndsWithSav(name))
        return name;
    for (const std::string& suffix :
         {std::string(".sav") + Packages::CofferFile::kBackupSuffix, Packages::CofferStream::TemporaryPath(".sav"),
          std::string(".sav") + kSaveStoreRemovingSuffix})
        if (SaveStoreEndsWith(name, suffix.c_str()))
            return name.substr(0, name.size() - suffix.size()) + ".sav";
    return std::string();
}

// The listed names of the profile's files, its removal's mark aside: "<x>.sav", "<x>.savtmp" and "<x>.sav.*" (the
// backup, its temporary file, the damaged copies kept aside).
std::vector<std::string> SaveStoreFilesOf(const SaveStoreProfileFiles& files)
{
    const std::string folder = SaveGameManager::kSaveFolder;
    const std::string stem = files.path.substr(folder.size());
    const std::string mark = files.removing.substr(folder.size());
    std::vector<std::string> found;
    for (const std::string& name : SaveStoreListing())
        if (name != mark && (name == stem || name == Packages::CofferStream::TemporaryPath(stem) ||
                             name.compare(0, stem.size() + 1, stem + ".") == 0))
            found.push_back(folder + name);
    return found;
}

// Ends a removal: every file of the profile goes, the mark last, so that a stop at any step leaves the mark, and
// with it no profile.
void SaveStoreFinishRemoval(const SaveStoreProfileFiles& files)
{
    for (const std::string& path : SaveStoreFilesOf(files)) {
        SaveStoreBeforeStep("remove", path);
        Packages::Coffer::Delete(String::New(path));
        SaveStoreKnownFiles().erase(path);
    }
    SaveStoreBeforeStep("unmark", files.removing);
    Packages::Coffer::Delete(String::New(files.removing));
}

// The profile of a listed ".sav" file. When that file is missing or does not read, the newest profile that reads
// of its unfinished save (a temporary file written whole, which the save had not yet renamed into place) and its
// backup, of equal instants the unfinished save, which was written after the backup; the one taken is said in one
// line, and so is a profile none of them gives, which is skipped. A profile whose removal was stopped has its
// removal finished and gives nothing.
PlayerData* SaveStoreReadProfile(const std::string& path, Repository* repository)
{
    const SaveStoreProfileFiles files(path);
    if (SaveStoreExists(files.removing)) {
        SaveStoreLog("The profile " + path + " was being removed; its removal is finished");
        SaveStoreFinishRemoval(files);
        return nullptr;
    }
    std::string why;
    const bool present = SaveStoreExists(path);
    PlayerData* profile = present ? SaveStoreRead<PlayerData>(path, why) : nullptr;
    if (profile == nullptr) {
        struct Stand {
            const std::string& file;
            const char* what;
            PlayerData* profile = nullptr;
            std::string why = "there is none";
        };
        Stand stands[] = {{files.temporary, "unfinished save"}, {files.backup, "backup"}};
        Stand* taken = nullptr;
        int64_t takenInstant = 0;
        for (Stand& stand : stands) {
            if (SaveStoreExists(stand.file))
                stand.profile = SaveStoreRead<PlayerData>(stand.file, stand.why);
            if (stand.profile == nullptr)
                continue;
            const int64_t instant = stand.profile->LastSaveTime.ToUniversalTime().get_Ticks();
            if (taken == nullptr || instant > takenInstant) {
                taken = &stand;
                takenInstant = instant;
            }
        }
        const std::string lead = "The profile " + path + (present ? " does not read" : " is missing");
        if (taken != nullptr) {
            profile = taken->profile;
            SaveStoreWarn(lead + (present ? " (" + why + ")" : std::string()) + "; the game goes on from its " +
                          taken->what + " " + taken->file);
        } else {
            SaveStoreWarn(lead + " and is skipped" + (present ? ": " + why : std::string()) +
                          "; its backup: " + stands[1].why + "; its unfinished save: " + stands[0].why);
        }
    }
    if (profile != nullptr) {
        SaveGameManager::MakeProfileWhole(profile);
        // The values the screens count and index by, held to what they can mean (in memory: the file keeps its
        // bytes until the next save).
        StoredValues::HoldProfile(profile, repository, path);
    }
    return profile;
}

// Every profile of the folder that reads (or whose unfinished save or backup does), in listing order of the
// first of its files; null without the folder.
Transil::List<PlayerData*>* SaveStoreReadAll()
{
    String* folder = String::New(SaveGameManager::kSaveFolder);
    if (!Packages::Coffer::Exists(folder)) {
        SaveStoreLog("No save directory, bugging out");
        return nullptr;
    }
    std::vector<std::string> names;
    for (const std::string& listed : SaveStoreListing()) {
        const std::string name = SaveStoreProfileName(listed);
        if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    }
    auto* profiles = Transil::New<Transil::List<PlayerData*>>();
    // The content's dungeons give the docks' range (the scene's repository, found once for all the profiles).
    Repository* repository = Repository::Get();
    for (const std::string& name : names)
        if (PlayerData* profile = SaveStoreReadProfile(SaveGameManager::kSaveFolder + name, repository))
            profiles->Add(profile);
    return profiles;
}

// Before a file is replaced: a damaged one is kept aside (the save library logs the one line), never written
// over. Answers whether the file there read: a file still holding the bytes the store last read a record from or
// wrote is not parsed again. The one reading of the file is left in `bytes` (null when no file is there any
// more): the save's later steps work from it rather than read the file again.
template <class T>
bool SaveStoreKeepDamagedAside(const std::string& path, Transil::Array<uint8_t>*& bytes)
{
    bytes = nullptr;
    String* identifier = String::New(path);
    if (!Packages::Coffer::Exists(identifier)) {
        SaveStoreKnownFiles().erase(path);
        return false;
    }
    bytes = SaveStoreLoad(path);
    const auto known = SaveStoreKnownFiles().find(path);
    if (known != SaveStoreKnownFiles().end()) {
        if (SaveStoreSameBytes(bytes, known->second))
            return true;
        SaveStoreKnownFiles().erase(known);
    }
    std::string why;
    if (SaveStoreReadFrom<T>(path, bytes, why) != nullptr)
        return true;
    bytes = nullptr;
    Packages::Coffer::SetAside(identifier);
    return false;
}

// Whether the file holds a record, judged without making the record (which would draw the new profile's id from
// the seeded random numbers): its frame reads, and its JSON is an object. Bytes the store last read a record from
// or wrote hold one.
bool SaveStoreHoldsRecord(const std::string& path)
{
    try {
        SaveStoreQuietLibrary quiet;
        String* identifier = String::New(path);
        Transil::Array<uint8_t>* bytes = Packages::Coffer::LoadRaw(identifier);
        const auto known = SaveStoreKnownFiles().find(path);
        if (known != SaveStoreKnownFiles().end() && SaveStoreSameBytes(bytes, known->second))
            return true;
        Packages::CofferReader reader(bytes, Packages::Coffer::Settings(identifier));
        String* json = reader.Read<String*>(reader.settings.tag());
        return json != nullptr && Transil::JsonSerializer::Deserialize<SaveStoreAnyRecord*>(json) != nullptr;
    } catch (const Transil::ScriptException&) {
        return false;
    }
}

// The newest of the profile's copies is kept before the save's temporary file is written over: with the profile's
// file missing, or kept aside as damaged, a whole unfinished save takes its place (the start-up took it, when it
// was not older than the backup). The bytes read of it are left in `bytes`, now those of the profile's file.
bool SaveStoreTakeUnfinishedSave(const SaveStoreProfileFiles& files, Transil::Array<uint8_t>*& bytes)
{
    if (!SaveStoreExists(files.temporary) || SaveStoreExists(files.path))
        return false;
    std::string why;
    Transil::Array<uint8_t>* unfinishedBytes = nullptr;
    PlayerData* unfinished = SaveStoreReadFrom<PlayerData>(files.temporary, unfinishedBytes, why);
    if (unfinished == nullptr)
        return false;
    if (SaveStoreExists(files.backup)) {
        PlayerData* backup = SaveStoreRead<PlayerData>(files.backup, why);
        if (backup != nullptr &&
            backup->LastSaveTime.ToUniversalTime().get_Ticks() > unfinished->LastSaveTime.ToUniversalTime().get_Ticks())
            return false;
    }
    Packages::Coffer::Rename(String::New(files.temporary), String::New(files.path));
    bytes = unfinishedBytes;
    auto& known = SaveStoreKnownFiles();
    const auto read = known.find(files.temporary);
    if (read != known.end()) {
        known[files.path] = read->second;
        known.erase(files.temporary);
    }
    return true;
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
    StoredValues::ForgetSaid();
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
    const SaveStoreProfileFiles files(path);
    try {
        // A removal of the same id that was stopped half-way ends first: its files are no part of this profile.
        if (SaveStoreExists(files.removing))
            SaveStoreFinishRemoval(files);
        // The file there becomes the backup when it reads (a damaged one is kept aside and keeps the backup before
        // it); a whole unfinished save in place of a missing file is taken for it. A backup that does not read is
        // kept aside before the new one is written. Both are stored crash-safe, so the profile's file is always
        // whole and so is its backup. The file is read once: the check, the backup and the records the new save
        // keeps all come from that one reading.
        Transil::Array<uint8_t>* stored = nullptr;
        if (SaveStoreKeepDamagedAside<PlayerData>(path, stored) || SaveStoreTakeUnfinishedSave(files, stored)) {
            try {
                if (SaveStoreExists(files.backup) && !SaveStoreHoldsRecord(files.backup))
                    Packages::Coffer::SetAside(String::New(files.backup));
                if (stored != nullptr)
                    Packages::Coffer::KeepBackup(String::New(path), stored);
                else
                    Packages::Coffer::KeepBackup(String::New(path));
                const auto known = SaveStoreKnownFiles().find(path);
                if (known != SaveStoreKnownFiles().end())
                    SaveStoreKnownFiles()[files.backup] = known->second;
            } catch (const Transil::ScriptException& e) {
                SaveStoreKnownFiles().erase(files.backup);
                SaveStoreWarn("The profile " + path +
                              " is saved without a backup: " + Transil::DescribeException(e.Get()));
            }
        }
        SaveStoreWrite(json, path, stored);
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
    const SaveStoreProfileFiles files(kSaveFolder + id->ToUtf8() + ".sav");
    try {
        // The mark first: from then on none of the profile's files is a profile, whatever a stop leaves of them,
        // and the next start finishes the removal.
        if (!SaveStoreExists(files.removing)) {
            if (SaveStoreFilesOf(files).empty())
                return true;
            SaveStoreBeforeStep("mark", files.removing);
            Packages::Coffer::SaveRaw(String::New("removing"), String::New(files.removing));
        }
        SaveStoreFinishRemoval(files);
        return true;
    } catch (const Transil::ScriptException& e) {
        SaveStoreError("The profile " + files.path + " was not removed: " + Transil::DescribeException(e.Get()));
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
        StoredValues::HoldSettings(settings, kSettingsPath);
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
        Transil::Array<uint8_t>* stored = nullptr;
        SaveStoreKeepDamagedAside<GameSettings>(kSettingsPath, stored);
        SaveStoreWrite(Transil::JsonSerializer::Serialize(settings), kSettingsPath, stored);
    } catch (const Transil::ScriptException& e) {
        SaveStoreError(std::string("The settings were not saved to ") + kSettingsPath + ": " +
                       Transil::DescribeException(e.Get()));
    }
}

}  // namespace Game

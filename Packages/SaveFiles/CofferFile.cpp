#include "Packages/SaveFiles/CofferFile.h"

#include "Packages/SaveFiles/CofferCache.h"
#include "Packages/SaveFiles/CofferReader.h"
#include "Packages/SaveFiles/CofferStream.h"
#include "Packages/SaveFiles/CofferWriter.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/InputClasses.h"

#include "Platform/Transil/Directory.h"
#include "Platform/Transil/File.h"
#include "Platform/Transil/String.h"

#include <string>

namespace Packages {

namespace {

using Transil::String;

std::string LastComponent(const std::string& path)
{
    size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// The first name of the series "<name>.damaged", "<name>.2.damaged", ... that the test says is free.
template <class F>
std::string FreeSetAsideName(const std::string& name, F&& taken)
{
    for (int n = 1;; ++n) {
        std::string candidate = name + (n == 1 ? "" : "." + std::to_string(n)) + CofferFile::kSetAsideSuffix;
        if (!taken(candidate))
            return candidate;
    }
}

}  // namespace

bool CofferFile::Exists(CofferSettings& settings)
{
    const CofferFilenameData& data = settings.filenameData;
    if (settings.saveLocation == SaveLocation::PlayerPrefs) {
        bool hasKey = VexilEngine::PlayerPrefs::HasKey(String::New(data.playerPrefsPath));
        if (!data.HasTag() || !hasKey)
            return hasKey;
        CofferReader reader(settings);
        return reader.TagExists(data.tag);
    }
    if (settings.saveLocation == SaveLocation::Resources) {
        if (data.extension != ".bytes")
            CofferLogError(
                "Coffer Error: Can only check existence of files from Resources with the extension "
                "'.bytes'.");
        VexilEngine::Object* asset = VexilEngine::Resources::Load(String::New(data.resourcesPath()));
        auto* text = asset != nullptr ? Transil::As<VexilEngine::TextAsset>(asset) : nullptr;
        if (!data.HasTag())
            return text != nullptr;
        if (text == nullptr)
            Transil::ThrowNullReference();
        return CheckForTagInBytes(data.tag, text->get_bytes());
    }
    if (data.IsURL())
        return false;
    if (data.HasTag()) {
        if (!Transil::File::Exists(String::New(data.filePath)))
            return false;
        CofferReader reader(settings);
        return reader.TagExists(data.tag);
    }
    if (data.IsFolder())
        return Transil::Directory::Exists(String::New(data.directoryPath()));
    return Transil::File::Exists(String::New(data.filePath));
}

void CofferFile::Delete(CofferSettings& settings)
{
    const CofferFilenameData& data = settings.filenameData;
    if (settings.saveLocation == SaveLocation::Resources)
        CofferLogError("Coffer Error: You can not delete from Resources.");
    if (data.HasTag()) {
        CofferWriter writer(settings);
        writer.Delete(data.tag);
        writer.Save(true);
        return;
    }
    CofferCache::DeleteCachedFile(data.filePath);
    if (settings.saveLocation == SaveLocation::File) {
        DeleteFile(settings);
    } else if (settings.saveLocation == SaveLocation::PlayerPrefs) {
        if (data.IsFolder())
            CofferLogError("Coffer Error: You cannot delete folders using Coffer for PlayerPrefs.");
        else if (data.IsFile())
            VexilEngine::PlayerPrefs::DeleteKey(String::New(data.playerPrefsPath));
    }
}

void CofferFile::Delete(const std::string& identifier)
{
    CofferSettings settings(identifier);
    Delete(settings);
}

void CofferFile::DeleteFile(CofferSettings& settings)
{
    const CofferFilenameData& data = settings.filenameData;
    String* path = String::New(data.filePath);
    if (data.IsFolder() && Transil::Directory::Exists(path))
        Transil::Directory::Delete(path, true);
    else if (data.IsFile() && Transil::File::Exists(path))
        Transil::File::Delete(path);
}

void CofferFile::Rename(CofferSettings& settings, CofferSettings& newSettings)
{
    const CofferFilenameData& data = settings.filenameData;
    if (settings.saveLocation == SaveLocation::Resources)
        CofferLogError("Coffer Error: You can not rename a file in Resources.");
    if (data.HasTag()) {
        CofferWriter writer(settings);
        if (writer.Rename(data.tag, newSettings.tag()))
            writer.Save(false);
        return;
    }
    CofferCache::DeleteCachedFile(data.filePath);
    CofferCache::DeleteCachedFile(newSettings.filenameData.filePath);
    if (settings.saveLocation == SaveLocation::File) {
        MoveFile(settings, newSettings);
    } else if (settings.saveLocation == SaveLocation::PlayerPrefs) {
        if (data.IsFolder()) {
            CofferLogError("Coffer Error: You cannot rename folders using Coffer for PlayerPrefs.");
        } else if (data.IsFile()) {
            String* oldKey = String::New(data.playerPrefsPath);
            String* value = VexilEngine::PlayerPrefs::GetString(oldKey);
            VexilEngine::PlayerPrefs::DeleteKey(oldKey);
            VexilEngine::PlayerPrefs::SetString(String::New(newSettings.filenameData.playerPrefsPath), value);
        }
    }
}

void CofferFile::MoveFile(CofferSettings& settings, CofferSettings& newSettings)
{
    const CofferFilenameData& data = settings.filenameData;
    String* path = String::New(data.filePath);
    if (data.IsFolder() && Transil::Directory::Exists(path)) {
        Transil::Directory::Move(String::New(data.directoryPath()),
                                 String::New(newSettings.filenameData.directoryPath()));
    } else if (data.IsFile() && Transil::File::Exists(path)) {
        String* folder = String::New(newSettings.filenameData.directoryPath());
        if (!Transil::Directory::Exists(folder))
            Transil::Directory::CreateDirectory(folder);
        Transil::File::Move(path, String::New(newSettings.filenameData.filePath));
    }
}

std::vector<std::string> CofferFile::GetFiles(CofferSettings& settings, const std::string& extension)
{
    if (settings.saveLocation == SaveLocation::PlayerPrefs || settings.saveLocation == SaveLocation::Resources)
        CofferLogError("Coffer Error: You can only use GetFiles when using the File save location.");
    if (!settings.filenameData.IsFolder())
        CofferLogError("Coffer Error: You should only provide GetFiles with a path to a folder, not a file or tag.");
    std::vector<std::string> names;
    auto* found =
        Transil::Directory::GetFiles(String::New(settings.filenameData.directoryPath()), String::New(extension));
    for (String* entry : *found) {
        std::string name = LastComponent(entry->ToUtf8());
        if (!CofferStream::IsTemporaryName(name) && !IsKeptName(name))
            names.push_back(name);
    }
    return names;
}

bool CofferFile::IsKeptName(const std::string& name)
{
    for (const char* suffix : {kSetAsideSuffix, kBackupSuffix}) {
        const size_t length = std::char_traits<char>::length(suffix);
        if (name.size() > length && name.compare(name.size() - length, length, suffix) == 0)
            return true;
    }
    return false;
}

std::string CofferFile::KeepBackup(CofferSettings& settings)
{
    const CofferFilenameData& data = settings.filenameData;
    if (settings.saveLocation != SaveLocation::File || data.IsURL() || !data.IsFile())
        return std::string();
    String* path = String::New(data.filePath);
    if (!Transil::File::Exists(path))
        return std::string();
    return KeepBackup(settings, Transil::File::ReadAllBytes(path));
}

std::string CofferFile::KeepBackup(CofferSettings& settings, Transil::Array<uint8_t>* fileBytes)
{
    const CofferFilenameData& data = settings.filenameData;
    if (settings.saveLocation != SaveLocation::File || data.IsURL() || !data.IsFile() || fileBytes == nullptr)
        return std::string();
    CofferSettings backup = settings.Clone(data.filePath + kBackupSuffix);
    backup.encrypt = false;  // the bytes go as they are
    backup.fileMode = CofferFileMode::Create;
    CofferWriter writer(backup);
    writer.WriteRaw(fileBytes);
    writer.Save(false);
    return backup.filenameData.filePath;
}

std::string CofferFile::SetAside(CofferSettings& settings)
{
    const CofferFilenameData& data = settings.filenameData;
    std::string from;
    std::string to;
    if (settings.saveLocation == SaveLocation::PlayerPrefs) {
        String* key = String::New(data.playerPrefsPath);
        if (!VexilEngine::PlayerPrefs::HasKey(key))
            return std::string();
        from = data.playerPrefsPath;
        to = FreeSetAsideName(
            from, [](const std::string& name) { return VexilEngine::PlayerPrefs::HasKey(String::New(name)); });
        VexilEngine::PlayerPrefs::SetString(String::New(to), VexilEngine::PlayerPrefs::GetString(key));
        VexilEngine::PlayerPrefs::DeleteKey(key);
    } else if (settings.saveLocation == SaveLocation::File && !data.IsURL()) {
        String* path = String::New(data.filePath);
        if (!Transil::File::Exists(path))
            return std::string();
        from = data.filePath;
        to = FreeSetAsideName(from, [](const std::string& name) { return Transil::File::Exists(String::New(name)); });
        // Never over another file: the name is free, and Move refuses to overwrite should it be taken meanwhile.
        Transil::File::Move(path, String::New(to));
    } else {
        return std::string();
    }
    CofferCache::DeleteCachedFile(data.filePath);
    CofferLogWarning("Coffer: " + from + " does not read; it is kept aside as " + to +
                     " and the save goes to a new file.");
    return to;
}

std::vector<std::string> CofferFile::GetFolders(CofferSettings& settings)
{
    if (settings.saveLocation == SaveLocation::PlayerPrefs || settings.saveLocation == SaveLocation::Resources)
        CofferLogError("Coffer Error: You can only use GetFolders when using the File save location.");
    if (!settings.filenameData.IsFolder())
        CofferLogError("Coffer Error: You should only provide GetFolders with a path to a folder, not a file or tag.");
    std::vector<std::string> names;
    for (String* entry : *Transil::Directory::GetDirectories(String::New(settings.filenameData.directoryPath())))
        names.push_back(LastComponent(entry->ToUtf8()));
    return names;
}

std::vector<std::string> CofferFile::GetTags(CofferSettings& settings)
{
    CofferReader reader(settings);
    return reader.GetTags();
}

bool CofferFile::CheckForTagInBytes(const std::string& tag, Transil::Array<uint8_t>* bytes)
{
    CofferSettings settings(SaveLocation::Memory);
    CofferReader reader(bytes, settings);
    return reader.TagExists(tag);
}

void CofferFile::CreateFolder(const std::string& path) { Transil::Directory::CreateDirectory(String::New(path)); }

}  // namespace Packages

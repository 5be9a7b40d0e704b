#pragma once
// Questions and housekeeping about one stored file, folder or tag as a whole: existence, deleting, renaming or
// moving, and listing file names, folder names or tags. A tag in the identifier makes it a record operation.
#include "Packages/SaveFiles/CofferSettings.h"

#include "Platform/Transil/Array.h"

#include <string>
#include <vector>

namespace Packages {

struct CofferFile {
    static bool Exists(CofferSettings& settings);
    static void Delete(CofferSettings& settings);
    static void Delete(const std::string& identifier);
    static void DeleteFile(CofferSettings& settings);
    static void Rename(CofferSettings& settings, CofferSettings& newSettings);
    static void MoveFile(CofferSettings& settings, CofferSettings& newSettings);
    // Bare names; temporary files of an unfinished save, backups and damaged files kept aside are never listed.
    static std::vector<std::string> GetFiles(CofferSettings& settings, const std::string& extension = "*");
    // Keeps stored data that does not read out of a save's way, never deleting it: a file is renamed to the first
    // free name of filePath + ".damaged", filePath + ".2.damaged", ...; a preferences value moves to such a key.
    // Logs one warning naming both. Answers the name it now has ("" when nothing was stored).
    static std::string SetAside(CofferSettings& settings);
    // Keeps the stored file, as it is now, as its backup filePath + ".bak", through the crash-safe store: the
    // backup is a whole earlier file or the one before, never a torn one. Files only; answers the backup's path
    // ("" when there was no file to keep).
    static std::string KeepBackup(CofferSettings& settings);
    // The same from the file's bytes as the caller has just read them, so that the file is not read again.
    static std::string KeepBackup(CofferSettings& settings, Transil::Array<uint8_t>* fileBytes);
    // Whether a listed name is a backup or a damaged file kept aside.
    static bool IsKeptName(const std::string& name);
    static constexpr const char* kSetAsideSuffix = ".damaged";
    static constexpr const char* kBackupSuffix = ".bak";
    static std::vector<std::string> GetFolders(CofferSettings& settings);
    static std::vector<std::string> GetTags(CofferSettings& settings);
    static bool CheckForTagInBytes(const std::string& tag, Transil::Array<uint8_t>* bytes);
    static void CreateFolder(const std::string& path);
};

}  // namespace Packages

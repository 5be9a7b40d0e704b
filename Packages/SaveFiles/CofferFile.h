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
    // Bare names; temporary files of an unfinished save are never listed.
    static std::vector<std::string> GetFiles(CofferSettings& settings, const std::string& extension = "*");
    static std::vector<std::string> GetFolders(CofferSettings& settings);
    static std::vector<std::string> GetTags(CofferSettings& settings);
    static bool CheckForTagInBytes(const std::string& tag, Transil::Array<uint8_t>* bytes);
    static void CreateFolder(const std::string& path);
};

}  // namespace Packages

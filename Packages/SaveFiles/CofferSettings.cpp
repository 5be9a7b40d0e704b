/*
 * Turns an identifier such as "folder/name.ext?tag=a&encrypt=true" into the paths and options for
 * one save operation. A settings object starts as a copy of the static defaults, then hands itself
 * to the filename parser, which splits off the path, works out the file, prefs and folder
 * locations, and writes the parameters back into that same settings object. The defaults, the
 * cached persistent folder and the log hooks are static state shared by all callers. Malformed
 * paths and incomplete parameter pairs throw, while unknown names and bad values are only logged
 * and leave the setting as it was.
 */
#include "Packages/SaveFiles/CofferSettings.h"

#include "Packages/SaveFiles/Coffer.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"

#include "Platform/Transil/Exception.h"
#include "Platform/Transil/Path.h"
#include "Platform/Transil/String.h"

#include <algorithm>

#ifndef VEXIL_SAVE_ENCRYPTION_PASSWORD
// The build can define this macro to supply the initial password; the #ifndef keeps a value that
// is already defined.
#define VEXIL_SAVE_ENCRYPTION_PASSWORD ""
#endif
#ifndef VEXIL_SAVE_WEB_PASSWORD
#define VEXIL_SAVE_WEB_PASSWORD ""
#endif

namespace Packages {

// These values are copied into each CofferSettings as it is built, so changing one later affects
// only settings created afterwards.
SaveLocation CofferGlobalSettings::s_DefaultSaveLocation = SaveLocation::File;
OptimizeMode CofferGlobalSettings::defaultOptimizeMode = OptimizeMode::Fast;
CofferFormat CofferGlobalSettings::defaultFormat = CofferFormat::Binary;
bool CofferGlobalSettings::defaultEncrypt = false;
std::string CofferGlobalSettings::defaultEncryptionPassword = VEXIL_SAVE_ENCRYPTION_PASSWORD;
EncryptionType CofferGlobalSettings::defaultEncryptionType = EncryptionType::AES128;
std::string CofferGlobalSettings::defaultWebUsername = "Coffer";
std::string CofferGlobalSettings::defaultWebPassword = VEXIL_SAVE_WEB_PASSWORD;
std::string CofferGlobalSettings::defaultWebFilename = "file.coffer";
int32_t CofferGlobalSettings::defaultBufferSize = 4098;
std::string CofferGlobalSettings::defaultPCDataPath;
std::string CofferGlobalSettings::defaultMacDataPath;
std::string CofferFilenameData::persistentDataPath;

// This platform is no web player: the stored default holds.
SaveLocation CofferGlobalSettings::get_defaultSaveLocation() { return s_DefaultSaveLocation; }

// Repeats the initial values of the definitions above, so a default changed or added there has to
// be changed here too. Clearing persistentDataPath also drops the cached folder, which makes the
// next GetPersistentPath ask the engine again. The log hooks are left as they are.
void CofferGlobalSettings::ResetDefaults()
{
    s_DefaultSaveLocation = SaveLocation::File;
    defaultOptimizeMode = OptimizeMode::Fast;
    defaultFormat = CofferFormat::Binary;
    defaultEncrypt = false;
    defaultEncryptionPassword = VEXIL_SAVE_ENCRYPTION_PASSWORD;
    defaultEncryptionType = EncryptionType::AES128;
    defaultWebUsername = "Coffer";
    defaultWebPassword = VEXIL_SAVE_WEB_PASSWORD;
    defaultWebFilename = "file.coffer";
    defaultBufferSize = 4098;
    defaultPCDataPath.clear();
    defaultMacDataPath.clear();
    CofferFilenameData::persistentDataPath.clear();
}

// A null string raises the runtime's null reference exception here, so the overloads taking
// Transil::String* need no check of their own.
std::string CofferUtf8(Transil::String* text)
{
    if (text == nullptr)
        Transil::ThrowNullReference();
    return text->ToUtf8();
}

// While a hook is null, messages go on to the engine's log; a hook that is set replaces the
// engine's log for that message.
void (*CofferLogHooks::s_LogError)(const std::string& message) = nullptr;
void (*CofferLogHooks::s_LogWarning)(const std::string& message) = nullptr;

void CofferLogError(const std::string& message)
{
    if (CofferLogHooks::s_LogError != nullptr) {
        CofferLogHooks::s_LogError(message);
        return;
    }
    VexilEngine::Debug::LogError(Transil::String::New(message));
}

void CofferLogWarning(const std::string& message)
{
    if (CofferLogHooks::s_LogWarning != nullptr) {
        CofferLogHooks::s_LogWarning(message);
        return;
    }
    // With only the error hook set, warnings go to it as well, so a host that installs a single
    // hook still receives both kinds.
    if (CofferLogHooks::s_LogError != nullptr) {
        CofferLogHooks::s_LogError(message);
        return;
    }
    VexilEngine::Debug::LogWarning(Transil::String::New(message));
}

namespace {

// Runs one of the Transil path functions on a UTF-8 string. A null result becomes an empty string,
// so callers need only test for empty.
std::string PathPiece(Transil::String* (*function)(Transil::String*), const std::string& path)
{
    Transil::String* result = function(Transil::String::New(path));
    return result != nullptr ? result->ToUtf8() : std::string();
}

// Changes only ASCII A to Z and ignores the locale; the bytes of multi-byte UTF-8 characters pass
// through untouched.
std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return text;
}

// The match is exact, so "True" or "1" is logged and rejected, and the target keeps its earlier
// value.
bool ParseBool(const std::string& name, const std::string& value, bool& into)
{
    if (value == "true") {
        into = true;
        return true;
    }
    if (value == "false") {
        into = false;
        return true;
    }
    CofferLogError(name + " should be either 'true' of 'false', not '" + value + "'.");
    return false;
}

// A relative path whose ".." pieces climb above the folder it is relative to.
bool ClimbsOut(const std::string& path)
{
    // Depth counts the folders entered below the start. "a/../b" goes 1, 0, 1 and passes;
    // "a/../../b" goes 1, 0, -1 and is reported at the second "..", even though a later piece
    // would go down again.
    int depth = 0;
    size_t start = 0;
    // The bound is inclusive so that an empty path or a trailing separator yields one last empty
    // piece. The final pass sets start to size + 1, which ends the loop.
    while (start <= path.size()) {
        size_t end = path.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = path.size();
        std::string piece = path.substr(start, end - start);
        if (piece == "..") {
            if (--depth < 0)
                return true;
        } else if (!piece.empty() && piece != ".") {
            // Empty pieces from doubled separators and "." do not move, so they must not count as
            // depth that a later ".." could use up.
            ++depth;
        }
        start = end + 1;
    }
    return false;
}

}  // namespace

CofferFilenameData::CofferFilenameData(const std::string& path, CofferSettings& settings, bool useParameters)
{
    // The paths are set before Init because Init returns at once for an empty identifier; the
    // object then still points at the persistent folder.
    persistentPath = GetPersistentPath();
    playerPrefsPath = persistentPath;
    filePath = persistentPath;
    Init(path, settings, useParameters);
}

void CofferFilenameData::Init(const std::string& path, CofferSettings& settings, bool useParameters)
{
    if (path.empty())
        return;
    isAbsolute = PathIsAbsolute(path);
    fullString = path;
    persistentPath = isAbsolute ? std::string() : GetPersistentPath();
    std::vector<std::string> pieces;
    // Splits at each '?'. There is always at least one piece, so pieces[0] below is valid even
    // when no '?' occurs.
    for (size_t start = 0;;) {
        size_t mark = path.find('?', start);
        pieces.push_back(path.substr(start, mark == std::string::npos ? std::string::npos : mark - start));
        if (mark == std::string::npos)
            break;
        start = mark + 1;
    }
    const std::string& location = pieces[0];
    if (location.empty())
        Transil::ThrowArgumentOutOfRange("path", "The identifier has no path before its parameters.");
    pathType = GetPathType(location);
    // Only paths joined to the persistent folder are checked; absolute paths and URLs are used as
    // given. This has to run before filePath is built from the pieces.
    if (!isAbsolute && pathType != PathType::URL && ClimbsOut(location))
        Transil::ThrowArgument("Coffer Error: The path climbs out of the save folder.", "identifier");
    userFolder = PathPiece(&Transil::Path::GetDirectoryName, location);
    filename =
        pathType == PathType::Folder ? std::string() : PathPiece(&Transil::Path::GetFileNameWithoutExtension, location);
    extension = PathPiece(&Transil::Path::GetExtension, location);
    // For a relative "a/b.txt" whose parts come back as "a", "b" and ".txt", filePath becomes
    // persistentPath + "/a/b.txt" while playerPrefsPath is just "a/b.txt".
    if (isAbsolute || pathType == PathType::URL)
        filePath = location;
    else if (!userFolder.empty())
        filePath = persistentPath + "/" + userFolder + "/" + filename + extension;
    else
        filePath = persistentPath + "/" + filename + extension;
    playerPrefsPath = !userFolder.empty() ? userFolder + "/" + filename + extension : filename + extension;
    // Takes over the tag the settings already carry, so cloning settings with a new identifier
    // keeps the old tag unless a parameter replaces it.
    tag = settings.filenameData.tag;
    if (pieces.size() == 1)
        return;
    // The path fields are already filled in at this point, so a second '?' loses all parameters
    // but keeps the path.
    if (pieces.size() > 2) {
        CofferLogError(
            "Coffer Error: There should be no more than one '?' character in your filepath. Please check "
            "that you have not accidentally put in more than one.");
        return;
    }
    // '=' and '&' are treated alike, so names land on even indexes and values on odd ones:
    // "tag=a&encrypt=true" gives tag, a, encrypt, true. A value containing either character shifts
    // everything after it; "password=a=b" gives three items.
    std::vector<std::string> items;
    const std::string& parameters = pieces[1];
    for (size_t start = 0;;) {
        size_t mark = parameters.find_first_of("=&", start);
        items.push_back(parameters.substr(start, mark == std::string::npos ? std::string::npos : mark - start));
        if (mark == std::string::npos)
            break;
        start = mark + 1;
    }
    if (items.size() % 2 != 0)
        CofferLogError(
            "Coffer Error: One or more parameters are missing a value, or parameter value contains invalid "
            "character such as '=' or '&'.");
    if (!useParameters)
        return;
    // Pairs are applied in order, so those before an incomplete one have already changed the
    // settings when the exception is thrown. A bare trailing '?' gives one empty item and throws
    // as well. Only the name is lowercased; values keep their case.
    for (size_t i = 0; i < items.size(); i += 2) {
        if (i + 1 >= items.size())
            Transil::ThrowArgumentOutOfRange("index", "A parameter has no value.");
        ProcessParameter(Lower(items[i]), items[i + 1], settings);
    }
}

// Expects the name in lower case already. Only the tag is stored in this object; the other
// recognised options go into the caller's settings.
void CofferFilenameData::ProcessParameter(const std::string& name, const std::string& value, CofferSettings& settings)
{
    if (name == "tag") {
        tag = value;
    } else if (name == "encrypt") {
        ParseBool(name, value, settings.encrypt);
    } else if (name == "encryptiontype") {
        // Only the listed spellings match; another casing such as "Aes128" is logged and the type
        // stays unchanged.
        if (value == "AES128" || value == "aes128")
            settings.encryptionType = EncryptionType::AES128;
        else if (value == "obfuscate" || value == "Obfuscate")
            settings.encryptionType = EncryptionType::Obfuscate;
        else
            CofferLogError(value + " is not a valid encryption type.");
    } else if (name == "savelocation") {
        if (value == "playerprefs" || value == "PlayerPrefs" || value == "Playerprefs")
            settings.saveLocation = SaveLocation::PlayerPrefs;
        else if (value == "resources" || value == "Resources")
            settings.saveLocation = SaveLocation::Resources;
        else if (value == "file" || value == "File")
            settings.saveLocation = SaveLocation::File;
        else if (value == "memory" || value == "Memory")
            settings.saveLocation = SaveLocation::Memory;
        else
            CofferLogError(name + " should be either 'File', 'PlayerPrefs', 'Resources' or 'Memory', not '" + value +
                           "'.");
    } else if (name == "encryptionpassword" || name == "password") {
        settings.encryptionPassword = value;
    } else if (name == "webusername") {
        settings.webUsername = value;
    } else if (name == "webpassword") {
        settings.webPassword = value;
    } else if (name == "filename" || name == "webfilename") {
        settings.webFilename = value;
    } else if (name == "savenormals") {
        ParseBool(name, value, settings.saveNormals);
    } else if (name == "saveuv") {
        ParseBool(name, value, settings.saveUV);
    } else if (name == "saveuv2") {
        ParseBool(name, value, settings.saveUV2);
    } else if (name == "savetangents") {
        // An "id" pair is accepted without a message and its value is dropped.
        ParseBool(name, value, settings.saveTangents);
    } else if (name != "id") {
        CofferLogError("Coffer Error: Unknown parameter '" + name + "'.");
    }
}

std::string CofferFilenameData::directoryPath() const
{
    if (isAbsolute)
        return userFolder;
    return userFolder.empty() ? persistentPath : persistentPath + "/" + userFolder;
}

// The result has no extension and no leading slashes: folder "/a" with name "b" gives "a/b".
std::string CofferFilenameData::resourcesPath() const
{
    if (userFolder.empty())
        return filename;
    std::string path = userFolder + "/" + filename;
    size_t first = path.find_first_not_of('/');
    return first == std::string::npos ? std::string() : path.substr(first);
}

// A URL takes precedence over the requested location. Locations other than File and PlayerPrefs
// have no path here and give an empty string.
std::string CofferFilenameData::GetSavePath(SaveLocation location) const
{
    if (IsURL() || location == SaveLocation::File)
        return filePath;
    if (location == SaveLocation::PlayerPrefs)
        return playerPrefsPath;
    return std::string();
}

bool CofferFilenameData::PathIsAbsolute(const std::string& path)
{
    if (!path.empty() && (path[0] == '/' || path[0] == '\\'))
        return true;
    // Covers drive paths such as "C:/x". The separator is required, so "C:" or "C:x" counts as
    // relative.
    return path.size() > 2 && path[1] == ':' && (path[2] == '\\' || path[2] == '/');
}

bool CofferFilenameData::PathIsURL(const std::string& path)
{
    // Six characters are enough for the longer prefix, "https:". The scheme is matched in any
    // case, and something must follow the colon.
    std::string lower = Lower(path.substr(0, 6));
    if (lower.rfind("https:", 0) == 0)
        return path.size() > 6;
    if (lower.rfind("http:", 0) == 0)
        return path.size() > 5;
    return false;
}

bool CofferFilenameData::PathIsFolder(const std::string& path)
{
    return !path.empty() && (path.back() == '/' || path.back() == '\\');
}

PathType CofferFilenameData::GetPathType(const std::string& path)
{
    if (PathIsURL(path))
        return PathType::URL;
    return PathIsFolder(path) ? PathType::Folder : PathType::File;
}

std::string CofferFilenameData::GetPersistentPath()
{
    // The engine is asked only while the cache is empty; a value assigned beforehand is used
    // instead of the engine's folder.
    if (!persistentDataPath.empty())
        return persistentDataPath;
    persistentDataPath = CofferUtf8(VexilEngine::Application::get_persistentDataPath());
    return persistentDataPath;
}

CofferSettings::CofferSettings()
    : saveLocation(CofferGlobalSettings::get_defaultSaveLocation()),
      optimizeMode(CofferGlobalSettings::defaultOptimizeMode),
      format(CofferGlobalSettings::defaultFormat),
      encrypt(CofferGlobalSettings::defaultEncrypt),
      encryptionPassword(CofferGlobalSettings::defaultEncryptionPassword),
      encryptionType(CofferGlobalSettings::defaultEncryptionType),
      webUsername(CofferGlobalSettings::defaultWebUsername),
      webPassword(CofferGlobalSettings::defaultWebPassword),
      webFilename(CofferGlobalSettings::defaultWebFilename),
      bufferSize(CofferGlobalSettings::defaultBufferSize)
{
    Init();
}

// Delegation runs the default constructor, including Init, first. The location is assigned
// afterwards so that the defaults cannot overwrite it.
CofferSettings::CofferSettings(SaveLocation location) : CofferSettings() { saveLocation = location; }

CofferSettings::CofferSettings(const std::string& identifier) : CofferSettings()
{
    // The parser writes options into *this while it runs, and the finished filename data is stored
    // only afterwards. The delegated constructor has already filled in the defaults that the
    // parameters override.
    filenameData = CofferFilenameData(identifier, *this, true);
}

CofferSettings::CofferSettings(Transil::String* identifier) : CofferSettings(CofferUtf8(identifier)) {}

void CofferSettings::Init()
{
    if (Coffer::initialised)
        return;
    Coffer::Init();
    // The constructor copied the defaults before Coffer::Init ran, so they are read again here to
    // pick up any it changed.
    saveLocation = CofferGlobalSettings::get_defaultSaveLocation();
    optimizeMode = CofferGlobalSettings::defaultOptimizeMode;
    format = CofferGlobalSettings::defaultFormat;
    encrypt = CofferGlobalSettings::defaultEncrypt;
    encryptionPassword = CofferGlobalSettings::defaultEncryptionPassword;
    encryptionType = CofferGlobalSettings::defaultEncryptionType;
    webUsername = CofferGlobalSettings::defaultWebUsername;
    webPassword = CofferGlobalSettings::defaultWebPassword;
    webFilename = CofferGlobalSettings::defaultWebFilename;
}

CofferSettings CofferSettings::Clone() const
{
    CofferSettings clone;
    // Everything is copied from the source except two fields: the buffer size stays at the current
    // global default and the format becomes Binary, whatever the source used.
    int32_t buffer = clone.bufferSize;
    clone = *this;
    clone.bufferSize = buffer;
    clone.format = CofferFormat::Binary;
    return clone;
}

CofferSettings CofferSettings::Clone(const std::string& identifier) const
{
    CofferSettings clone = Clone();
    // The clone still holds the source's filename data while the new identifier is parsed, which
    // is where the parser finds the tag to carry over. Parameters change the clone, not the
    // source.
    clone.filenameData = CofferFilenameData(identifier, clone, true);
    return clone;
}

CofferSettings CofferSettings::Clone(Transil::String* identifier) const { return Clone(CofferUtf8(identifier)); }

bool CofferSettings::IsImageFile() const
{
    // The stored extension includes its dot, and lowercasing it lets ".PNG" match.
    std::string lower = Lower(filenameData.extension);
    return lower == ".jpg" || lower == ".png" || lower == ".jpeg";
}

std::vector<uint8_t> CofferSettings::MeshSettingsToByteArray() const
{
    // The count comes first, then seven flags as 0 or 1. Their order is the data layout, so
    // rearranging them changes what a reader of the bytes sees.
    return {meshSettingsCount,
            static_cast<uint8_t>(saveNormals),
            static_cast<uint8_t>(saveUV),
            static_cast<uint8_t>(saveUV2),
            static_cast<uint8_t>(saveTangents),
            static_cast<uint8_t>(saveSubmeshes),
            static_cast<uint8_t>(saveSkinning),
            static_cast<uint8_t>(saveColors)};
}

// Reads flags from index 0 in the order normals, UV, UV2, tangents, submeshes, skinning, colors.
// Fewer than four bytes change nothing, and flags past the end keep their current value: {1, 0, 1,
// 0, 1} sets the first five and leaves skinning and colors alone.
void CofferSettings::MeshSettingsFromByteArray(const std::vector<uint8_t>& bytes)
{
    if (bytes.size() < 4)
        return;
    saveNormals = bytes[0] != 0;
    saveUV = bytes[1] != 0;
    saveUV2 = bytes[2] != 0;
    saveTangents = bytes[3] != 0;
    if (bytes.size() > 4)
        saveSubmeshes = bytes[4] != 0;
    if (bytes.size() > 5)
        saveSkinning = bytes[5] != 0;
    if (bytes.size() > 6)
        saveColors = bytes[6] != 0;
}

// An empty password is accepted as long as encryption is off; with encryption on it throws.
void CofferSettings::CheckPassword() const
{
    if (encrypt && encryptionPassword.empty())
        Transil::ThrowArgument("Coffer Error: Encryption is on but no encryption password is set.",
                               "encryptionPassword");
}

}  // namespace Packages

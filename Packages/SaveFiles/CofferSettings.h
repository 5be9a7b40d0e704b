#pragma once
// The options of one save-file operation: where the data lives, how it is stored, and the parsed identifier
// ("save/p1.sav?tag=a&encrypt=true"). Plain C++ values (no script references), copied freely.
#include <cstdint>
#include <string>
#include <vector>

namespace Transil {
struct String;
}

namespace Packages {

// The header vocabulary of a tag record.
enum class CofferKey : uint8_t {
    _NativeArray = 0x51,
    _Dictionary = 0x52,
    _List = 0x53,
    _HashSet = 0x54,
    _Queue = 0x55,
    _Stack = 0x56,
    _Obfuscate = 0x79,
    _Size = 0x7A,
    _Terminator = 0x7B,
    _Null = 0x7C,
    _Settings = 0x7D,
    _Tag = 0x7E,
    _Encrypt = 0x7F,
};

enum class SaveLocation : int32_t { PlayerPrefs = 0, File = 1, Resources = 2, Memory = 3 };
enum class OptimizeMode : int32_t { Fast = 0, LowMemory = 1 };
enum class CofferFormat : int32_t { Binary = 0 };
enum class EncryptionType : int32_t { AES128 = 0, Obfuscate = 1 };
enum class CofferFileMode : int32_t { Create = 0, Append = 1, Open = 2 };
enum class PathType : int32_t { File = 0, Folder = 1, URL = 2 };

// The process-wide defaults every new settings object starts from. The passwords are settings of the build
// configuration (VEXIL_SAVE_ENCRYPTION_PASSWORD, VEXIL_SAVE_WEB_PASSWORD); no message ever holds them.
struct CofferGlobalSettings {
    static SaveLocation s_DefaultSaveLocation;
    static OptimizeMode defaultOptimizeMode;
    static CofferFormat defaultFormat;
    static bool defaultEncrypt;
    static std::string defaultEncryptionPassword;
    static EncryptionType defaultEncryptionType;
    static std::string defaultWebUsername;
    static std::string defaultWebPassword;
    static std::string defaultWebFilename;
    static int32_t defaultBufferSize;
    // The desktop players' data folders: kept, never read on this platform.
    static std::string defaultPCDataPath;
    static std::string defaultMacDataPath;

    // The web players' branch (PlayerPrefs) is not built on this platform.
    static SaveLocation get_defaultSaveLocation();
    static void set_defaultSaveLocation(SaveLocation value) { s_DefaultSaveLocation = value; }
    // Back to the values the process started with (tests).
    static void ResetDefaults();
};

class CofferSettings;

// The parsed identifier.
struct CofferFilenameData {
    std::string fullString;
    std::string persistentPath;
    std::string userFolder;
    std::string filename;
    std::string extension;
    std::string tag;
    std::string playerPrefsPath;
    std::string filePath;
    PathType pathType = PathType::Folder;
    bool isAbsolute = false;

    // The cached persistent folder; empty until first needed.
    static std::string persistentDataPath;

    CofferFilenameData() = default;
    CofferFilenameData(const std::string& path, CofferSettings& settings, bool useParameters = true);

    bool HasTag() const { return !tag.empty(); }
    bool IsURL() const { return pathType == PathType::URL; }
    bool IsFolder() const { return pathType == PathType::Folder; }
    bool IsFile() const { return pathType == PathType::File; }
    bool IsAbsolute() const { return isAbsolute; }
    std::string directoryPath() const;
    std::string resourcesPath() const;
    std::string GetSavePath(SaveLocation location) const;

    static bool PathIsAbsolute(const std::string& path);
    static bool PathIsURL(const std::string& path);
    static bool PathIsFolder(const std::string& path);
    static PathType GetPathType(const std::string& path);
    static std::string GetPersistentPath();

private:
    void Init(const std::string& path, CofferSettings& settings, bool useParameters);
    void ProcessParameter(const std::string& name, const std::string& value, CofferSettings& settings);
};

class CofferSettings {
public:
    CofferFilenameData filenameData;
    SaveLocation saveLocation;
    OptimizeMode optimizeMode;
    CofferFormat format;
    bool encrypt;
    std::string encryptionPassword;
    EncryptionType encryptionType;
    std::string webUsername;
    std::string webPassword;
    std::string webFilename;
    bool saveNormals = true;
    bool saveUV = true;
    bool saveUV2 = true;
    bool saveTangents = true;
    bool saveSubmeshes = true;
    bool saveSkinning = true;
    bool saveColors = true;
    uint8_t meshSettingsCount = 7;
    std::string name = "CofferSettings";
    CofferFileMode fileMode = CofferFileMode::Create;
    int32_t bufferSize;

    CofferSettings();
    explicit CofferSettings(SaveLocation location);
    explicit CofferSettings(const std::string& identifier);
    explicit CofferSettings(Transil::String* identifier);

    CofferSettings Clone() const;
    CofferSettings Clone(const std::string& identifier) const;
    CofferSettings Clone(Transil::String* identifier) const;

    const std::string& tag() const { return filenameData.tag; }
    void set_tag(const std::string& value) { filenameData.tag = value; }
    bool IsImageFile() const;
    std::vector<uint8_t> MeshSettingsToByteArray() const;
    void MeshSettingsFromByteArray(const std::vector<uint8_t>& bytes);

    // Encryption is on and has no password: an argument error before anything is opened or written.
    void CheckPassword() const;

private:
    void Init();
};

// The text of a script string (null raises NullReferenceException).
std::string CofferUtf8(Transil::String* text);
// Logs an error line through the engine's log, or through the hook when one is set (a fuzz target, which runs
// without the engine).
void CofferLogError(const std::string& message);
// A warning line: through s_LogWarning, else s_LogError when only that one is set, else the engine's log.
void CofferLogWarning(const std::string& message);
struct CofferLogHooks {
    static void (*s_LogError)(const std::string& message);
    static void (*s_LogWarning)(const std::string& message);
};

}  // namespace Packages

#pragma once
// The script component "Packages.CofferGlobalSettings": put on an object of a scene or of the start-up prefab,
// it copies its fields into the process-wide defaults (CofferGlobalSettings) as it wakes, so every settings object
// made after that starts from them. The default location stays File on this platform whatever its saveLocation
// says; the format and the web file name are never changed.
#include "Runtime/ScriptingAPI/EngineObjects.h"

#include "Platform/Transil/String.h"

namespace Packages {

struct CofferGlobalSettingsComponent : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(CofferGlobalSettingsComponent);
    // A SaveLocation (not consulted), an OptimizeMode and an EncryptionType, as their numbers.
    TRANSIL_DECLARE_FIELD(int32_t, saveLocation, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, optimizeMode, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::String*, PCDataPath, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::String*, MacDataPath, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, encrypt, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::String*, encryptionPassword, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, encryptionType, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::String*, webUsername, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::String*, webPassword, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, bufferSize, .Flags(Transil::kFieldPublic));

    void Ctor() { bufferSize = 4098; }
    void Awake();
};

}  // namespace Packages

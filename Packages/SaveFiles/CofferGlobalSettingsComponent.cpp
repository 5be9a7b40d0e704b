/*
 * Hands the values entered on the component to CofferGlobalSettings in Awake. Settings objects
 * made earlier keep the defaults they started from, so the component has to wake before the first
 * save or load that relies on its values. Missing texts become empty strings, and numbers outside
 * the known choices fall back to a fixed one.
 */
#include "Packages/SaveFiles/CofferGlobalSettingsComponent.h"

#include "Packages/SaveFiles/CofferSettings.h"

namespace Packages {

TRANSIL_DEFINE_CLASS(CofferGlobalSettingsComponent, "Packages", "CofferGlobalSettings", "Packages",
                     VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Awake);
}

namespace {

// A text field can be null, and converting it directly would then fail.
std::string CofferGlobalText(Transil::String* text) { return text != nullptr ? text->ToUtf8() : std::string(); }

}  // namespace

void CofferGlobalSettingsComponent::Awake()
{
    // This platform is no web player: the files are the default location.
    CofferGlobalSettings::set_defaultSaveLocation(SaveLocation::File);
    // Any number but LowMemory's selects Fast, unknown ones included.
    CofferGlobalSettings::defaultOptimizeMode =
        optimizeMode == static_cast<int32_t>(OptimizeMode::LowMemory) ? OptimizeMode::LowMemory : OptimizeMode::Fast;
    CofferGlobalSettings::defaultEncrypt = encrypt;
    CofferGlobalSettings::defaultEncryptionPassword = CofferGlobalText(encryptionPassword);
    CofferGlobalSettings::defaultEncryptionType = encryptionType == static_cast<int32_t>(EncryptionType::Obfuscate)
                                                      ? EncryptionType::Obfuscate
                                                      : EncryptionType::AES128;
    CofferGlobalSettings::defaultWebUsername = CofferGlobalText(webUsername);
    CofferGlobalSettings::defaultWebPassword = CofferGlobalText(webPassword);
    // A buffer needs a byte at least; a smaller size would stall the chunked copies.
    CofferGlobalSettings::defaultBufferSize = bufferSize > 0 ? bufferSize : 4098;
    CofferGlobalSettings::defaultPCDataPath = CofferGlobalText(PCDataPath);
    CofferGlobalSettings::defaultMacDataPath = CofferGlobalText(MacDataPath);
}

}  // namespace Packages

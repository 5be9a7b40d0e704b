#include "Packages/SaveFiles/Coffer.h"

#include "Packages/SaveFiles/CofferCache.h"
#include "Packages/SaveFiles/CofferHandlers.h"

#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/TextureAPI.h"

#include "Platform/Transil/Encoding.h"
#include "Platform/Transil/String.h"

#include <cstring>

namespace Packages {

TRANSIL_DEFINE_CLASS(CofferInit, "Packages", "CofferInit", "Packages", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Awake);
    TRANSIL_METHOD(Start);
}

void CofferInit::Start() { VexilEngine::Object::Destroy(get_gameObject(), 0.0f); }

void CofferInit::Init()
{
    CofferTypeManager::types = std::make_unique<CofferTypeManager::Registry>();
    auto add = [](auto handler) { CofferTypeManager::AddCofferType(std::move(handler)); };
    add(std::make_shared<Coffer_Vector2>());
    add(std::make_shared<Coffer_Vector3>());
    add(std::make_shared<Coffer_Vector4>());
    add(std::make_shared<Coffer_Texture2D>());
    add(std::make_shared<Coffer_Quaternion>());
    add(std::make_shared<Coffer_Mesh>());
    add(std::make_shared<Coffer_Color>());
    add(std::make_shared<Coffer_Color32>());
    add(std::make_shared<Coffer_Material>());
    add(std::make_shared<Coffer_Rect>());
    add(std::make_shared<Coffer_Bounds>());
    add(std::make_shared<Coffer_Transform>());
    add(std::make_shared<Coffer_BoxCollider>());
    add(std::make_shared<Coffer_CapsuleCollider>());
    add(std::make_shared<Coffer_SphereCollider>());
    add(std::make_shared<Coffer_MeshCollider>());
    add(std::make_shared<Coffer_bool>());
    add(std::make_shared<Coffer_byte>());
    add(std::make_shared<Coffer_char>());
    add(std::make_shared<Coffer_decimal>());
    add(std::make_shared<Coffer_double>());
    add(std::make_shared<Coffer_float>());
    add(std::make_shared<Coffer_int>());
    add(std::make_shared<Coffer_long>());
    add(std::make_shared<Coffer_short>());
    add(std::make_shared<Coffer_string>());
    add(std::make_shared<Coffer_uint>());
    add(std::make_shared<Coffer_ulong>());
    add(std::make_shared<Coffer_ushort>());
    add(std::make_shared<Coffer_Enum>());
    add(std::make_shared<Coffer_Matrix4x4>());
    add(std::make_shared<Coffer_BoneWeight>());
    add(std::make_shared<Coffer_SkinnedMeshRenderer>());
    add(std::make_shared<Coffer_sbyte>());
    add(std::make_shared<Coffer_Sprite>());
}

bool Coffer::initialised = false;

void Coffer::Init()
{
    initialised = true;
    VexilEngine::Object* prefab = VexilEngine::Resources::Load(Transil::String::New("Coffer/CofferInit"));
    if (prefab != nullptr)
        VexilEngine::Object::Instantiate(prefab);
    if (CofferTypeManager::types == nullptr) {
        // Without the start-up prefab no handler would be registered and every save would fail.
        CofferLogError(
            "Coffer Error: The start-up prefab Coffer/CofferInit could not be loaded; the built-in types "
            "are registered without it.");
        CofferInit::Init();
    }
}

namespace {

Transil::Array<uint8_t>* Utf8Bytes(Transil::String* text)
{
    std::string utf8 = CofferUtf8(text);
    auto* bytes = Transil::Array<uint8_t>::New(static_cast<int32_t>(utf8.size()));
    if (!utf8.empty())
        std::memcpy(bytes->Data(), utf8.data(), utf8.size());
    return bytes;
}

std::vector<std::string> Listed(std::vector<std::string> names) { return names; }

}  // namespace

void Coffer::StoreRaw(Transil::Array<uint8_t>* bytes, const CofferSettings& settings)
{
    if (bytes == nullptr)
        Transil::ThrowNullReference();
    CofferWriter writer(settings);
    writer.WriteRaw(bytes);
    writer.Save(false);
}

void Coffer::SaveRaw(Transil::Array<uint8_t>* bytes, Transil::String* identifier)
{
    StoreRaw(bytes, Settings(identifier));
}

void Coffer::SaveRaw(Transil::Array<uint8_t>* bytes, Transil::String* identifier, const CofferSettings& settings)
{
    StoreRaw(bytes, Settings(identifier, settings));
}

void Coffer::SaveRaw(Transil::String* text, Transil::String* identifier) { SaveRaw(Utf8Bytes(text), identifier); }

void Coffer::AppendRaw(Transil::Array<uint8_t>* bytes, Transil::String* identifier)
{
    CofferSettings settings = Settings(identifier);
    settings.fileMode = CofferFileMode::Append;
    StoreRaw(bytes, settings);
}

void Coffer::AppendRaw(Transil::Array<uint8_t>* bytes, Transil::String* identifier, const CofferSettings& given)
{
    CofferSettings settings = Settings(identifier, given);
    settings.fileMode = CofferFileMode::Append;
    StoreRaw(bytes, settings);
}

void Coffer::AppendRaw(Transil::String* text, Transil::String* identifier) { AppendRaw(Utf8Bytes(text), identifier); }

Transil::Array<uint8_t>* Coffer::LoadRaw(Transil::String* identifier)
{
    CofferReader reader(Settings(identifier));
    return reader.ReadRaw();
}

Transil::Array<uint8_t>* Coffer::LoadRaw(Transil::String* identifier, const CofferSettings& settings)
{
    CofferReader reader(Settings(identifier, settings));
    return reader.ReadRaw();
}

CofferData* Coffer::LoadAll(Transil::String* identifier)
{
    CofferReader reader(Settings(identifier));
    return reader.ReadAll();
}

CofferData* Coffer::LoadAll(Transil::String* identifier, const CofferSettings& settings)
{
    CofferReader reader(Settings(identifier, settings));
    return reader.ReadAll();
}

void Coffer::CacheFile(Transil::String* identifier)
{
    CofferReader reader(Settings(identifier));
    reader.CacheFile();
}

void Coffer::SaveImage(VexilEngine::Texture2D* texture, Transil::String* identifier)
{
    CofferSettings settings = Settings(identifier);
    std::string extension = settings.filenameData.extension;
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    if (extension != ".png")
        CofferLogError(
            "Coffer Error: Coffer.SaveImage can only be used to save PNG files. Please change your path "
            "extension to PNG.");
    Transil::Ref<VexilEngine::Texture2D> image(texture);
    StoreRaw(image->EncodeToPNG(), settings);
}

VexilEngine::Texture2D* Coffer::LoadImage(Transil::String* identifier)
{
    CofferSettings settings = Settings(identifier);
    if (!settings.IsImageFile())
        CofferLogError(
            "Coffer.LoadImage can only be used to load JPG and PNG files.\nThe exception thrown is as "
            "follows:\n");
    CofferReader reader(settings);
    return LoadImage(reader.ReadRaw());
}

VexilEngine::Texture2D* Coffer::LoadImage(Transil::Array<uint8_t>* bytes)
{
    auto* texture = Transil::New<VexilEngine::Texture2D>(1, 1);
    texture->LoadImage(bytes);
    return texture;
}

bool Coffer::Exists(Transil::String* identifier)
{
    CofferSettings settings = Settings(identifier);
    return CofferFile::Exists(settings);
}

bool Coffer::Exists(Transil::String* identifier, const CofferSettings& given)
{
    CofferSettings settings = Settings(identifier, given);
    return CofferFile::Exists(settings);
}

void Coffer::Delete(Transil::String* identifier)
{
    CofferSettings settings = Settings(identifier);
    CofferFile::Delete(settings);
}

void Coffer::Delete(Transil::String* identifier, const CofferSettings& given)
{
    CofferSettings settings = Settings(identifier, given);
    CofferFile::Delete(settings);
}

void Coffer::Rename(Transil::String* identifier, Transil::String* newIdentifier)
{
    CofferSettings settings = Settings(identifier);
    CofferSettings newSettings = Settings(newIdentifier);
    CofferFile::Rename(settings, newSettings);
}

void Coffer::Rename(Transil::String* identifier, Transil::String* newIdentifier, const CofferSettings& given)
{
    CofferSettings settings = Settings(identifier, given);
    CofferSettings newSettings = Settings(newIdentifier, given);
    CofferFile::Rename(settings, newSettings);
}

std::vector<std::string> Coffer::GetFiles(Transil::String* identifier)
{
    CofferSettings settings = Settings(identifier);
    return Listed(CofferFile::GetFiles(settings));
}

std::vector<std::string> Coffer::GetFiles(Transil::String* identifier, Transil::String* searchPattern)
{
    CofferSettings settings = Settings(identifier);
    return Listed(CofferFile::GetFiles(settings, CofferUtf8(searchPattern)));
}

std::vector<std::string> Coffer::GetFolders(Transil::String* identifier)
{
    CofferSettings settings = Settings(identifier);
    return CofferFile::GetFolders(settings);
}

std::vector<std::string> Coffer::GetTags(Transil::String* identifier)
{
    CofferSettings settings = Settings(identifier);
    return CofferFile::GetTags(settings);
}

std::string Coffer::SetAside(Transil::String* identifier)
{
    CofferSettings settings = Settings(identifier);
    return CofferFile::SetAside(settings);
}

std::string Coffer::KeepBackup(Transil::String* identifier)
{
    CofferSettings settings = Settings(identifier);
    return CofferFile::KeepBackup(settings);
}

std::string Coffer::KeepBackup(Transil::String* identifier, Transil::Array<uint8_t>* fileBytes)
{
    CofferSettings settings = Settings(identifier);
    return CofferFile::KeepBackup(settings, fileBytes);
}

void Coffer::DeleteDefaultFolder()
{
    if (CofferGlobalSettings::get_defaultSaveLocation() == SaveLocation::PlayerPrefs) {
        VexilEngine::PlayerPrefs::DeleteAll();
        return;
    }
    Delete(Transil::String::New(CofferFilenameData::GetPersistentPath() + "/"));
}

}  // namespace Packages

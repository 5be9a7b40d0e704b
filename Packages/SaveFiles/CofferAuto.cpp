#include "Packages/SaveFiles/CofferAuto.h"

#include "Packages/SaveFiles/Coffer.h"

#include "Runtime/ScriptingAPI/PhysicsAPI.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"
#include "Runtime/ScriptingAPI/YieldInstructions.h"

namespace Packages {

TRANSIL_DEFINE_CLASS(CofferAuto, "Packages", "CofferAuto", "Packages", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Save);
    TRANSIL_METHOD(Load);
    TRANSIL_METHOD(Awake);
    TRANSIL_METHOD(OnEnable);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(OnDisable);
    TRANSIL_METHOD(OnApplicationQuit);
    TRANSIL_METHOD(SaveRoutine);
}

void CofferAuto::Ctor()
{
    saveOnDisable = true;
    saveOnInterval = true;
    saveInterval = 20.0f;
    loadOnEnable = true;
    uniqueTag = Transil::String::New("");
    saveFile = Transil::String::New("defaultFile.txt");
    saveLocation = static_cast<int32_t>(SaveLocation::File);
    encryptionPassword = Transil::String::New(CofferGlobalSettings::defaultEncryptionPassword);
    webUsername = Transil::String::New(CofferGlobalSettings::defaultWebUsername);
    webPassword = Transil::String::New(CofferGlobalSettings::defaultWebPassword);
}

CofferSettings CofferAuto::Settings()
{
    CofferSettings settings(saveFile);
    settings.saveLocation = saveLocation == static_cast<int32_t>(SaveLocation::File)
                                ? CofferGlobalSettings::get_defaultSaveLocation()
                                : static_cast<SaveLocation>(saveLocation);
    settings.encrypt = encrypt;
    settings.encryptionPassword = encryptionPassword != nullptr ? encryptionPassword->ToUtf8() : std::string();
    settings.webUsername = webUsername != nullptr ? webUsername->ToUtf8() : std::string();
    settings.webPassword = webPassword != nullptr ? webPassword->ToUtf8() : std::string();
    return settings;
}

std::string CofferAuto::GetFullFilename(const std::string& tagExtension)
{
    if (uniqueTag == nullptr || uniqueTag->Length() == 0)
        uniqueTag = get_gameObject()->get_name();
    std::string prefix = uniqueTag->ToUtf8();
    if (prefix.find_first_of("?&=") != std::string::npos) {
        CofferLogError("Coffer Error: The tag '" + prefix +
                       "' holds '?', '&' or '=', which would split the identifier's parameters; it is not saved or "
                       "loaded.");
        return std::string();
    }
    return CofferUtf8(saveFile) + "?tag=" + prefix + tagExtension;
}

namespace {

// The item's identifier, and whether its record is there to load.
bool Loadable(CofferAuto* self, const std::string& identifier, CofferSettings& settings)
{
    return !identifier.empty() && Coffer::Exists(Transil::String::New(identifier), settings);
}

template <class C>
C* FetchOrAdd(VexilEngine::GameObject* owner)
{
    C* found = owner->GetComponent<C>();
    return found != nullptr ? found : owner->AddComponent<C>();
}

}  // namespace

void CofferAuto::SavePosition()
{
    std::string id = GetFullFilename("position");
    if (!id.empty())
        Coffer::Save(get_transform()->get_position(), Transil::String::New(id), Settings());
}

void CofferAuto::LoadPosition()
{
    CofferSettings settings = Settings();
    std::string id = GetFullFilename("position");
    if (Loadable(this, id, settings))
        get_transform()->set_position(Coffer::Load<VexilEngine::Vector3>(Transil::String::New(id), settings));
}

void CofferAuto::SaveRotation()
{
    std::string id = GetFullFilename("rotation");
    if (!id.empty())
        Coffer::Save(get_transform()->get_rotation(), Transil::String::New(id), Settings());
}

void CofferAuto::LoadRotation()
{
    CofferSettings settings = Settings();
    std::string id = GetFullFilename("rotation");
    if (Loadable(this, id, settings))
        get_transform()->set_rotation(Coffer::Load<VexilEngine::Quaternion>(Transil::String::New(id), settings));
}

void CofferAuto::SaveScale()
{
    std::string id = GetFullFilename("scale");
    if (!id.empty())
        Coffer::Save(get_transform()->get_localScale(), Transil::String::New(id), Settings());
}

void CofferAuto::LoadScale()
{
    CofferSettings settings = Settings();
    std::string id = GetFullFilename("scale");
    if (Loadable(this, id, settings))
        get_transform()->set_localScale(Coffer::Load<VexilEngine::Vector3>(Transil::String::New(id), settings));
}

void CofferAuto::SaveMesh()
{
    auto* filter = get_gameObject()->GetComponent<VexilEngine::MeshFilter>();
    VexilEngine::Mesh* mesh = filter != nullptr ? filter->get_mesh() : nullptr;
    std::string id = mesh != nullptr ? GetFullFilename("mesh") : std::string();
    if (!id.empty())
        Coffer::Save(mesh, Transil::String::New(id), Settings());
}

void CofferAuto::LoadMesh()
{
    CofferSettings settings = Settings();
    std::string id = GetFullFilename("mesh");
    if (!Loadable(this, id, settings))
        return;
    auto* filter = FetchOrAdd<VexilEngine::MeshFilter>(get_gameObject());
    auto* loaded = Coffer::Load<VexilEngine::Mesh*>(Transil::String::New(id), settings);
    // The filter's own mesh (a shared asset is first copied by it, so no asset is destroyed).
    if (filter->get_sharedMesh() != nullptr)
        VexilEngine::Object::Destroy(filter->get_mesh());
    filter->set_mesh(loaded);
}

void CofferAuto::SaveSphereCollider()
{
    auto* collider = get_gameObject()->GetComponent<VexilEngine::SphereCollider>();
    std::string id = collider != nullptr ? GetFullFilename("spherecollider") : std::string();
    if (!id.empty())
        Coffer::Save(collider, Transil::String::New(id), Settings());
}

void CofferAuto::LoadSphereCollider()
{
    CofferSettings settings = Settings();
    std::string id = GetFullFilename("spherecollider");
    if (Loadable(this, id, settings))
        Coffer::LoadInto(Transil::String::New(id), FetchOrAdd<VexilEngine::SphereCollider>(get_gameObject()), settings);
}

void CofferAuto::SaveBoxCollider()
{
    auto* collider = get_gameObject()->GetComponent<VexilEngine::BoxCollider>();
    std::string id = collider != nullptr ? GetFullFilename("boxcollider") : std::string();
    if (!id.empty())
        Coffer::Save(collider, Transil::String::New(id), Settings());
}

void CofferAuto::LoadBoxCollider()
{
    CofferSettings settings = Settings();
    std::string id = GetFullFilename("boxcollider");
    if (Loadable(this, id, settings))
        Coffer::LoadInto(Transil::String::New(id), FetchOrAdd<VexilEngine::BoxCollider>(get_gameObject()), settings);
}

void CofferAuto::SaveCapsuleCollider()
{
    auto* collider = get_gameObject()->GetComponent<VexilEngine::CapsuleCollider>();
    std::string id = collider != nullptr ? GetFullFilename("capsulecollider") : std::string();
    if (!id.empty())
        Coffer::Save(collider, Transil::String::New(id), Settings());
}

void CofferAuto::LoadCapsuleCollider()
{
    CofferSettings settings = Settings();
    std::string id = GetFullFilename("capsulecollider");
    if (Loadable(this, id, settings))
        Coffer::LoadInto(Transil::String::New(id), FetchOrAdd<VexilEngine::CapsuleCollider>(get_gameObject()),
                         settings);
}

void CofferAuto::SaveMeshCollider()
{
    auto* collider = get_gameObject()->GetComponent<VexilEngine::MeshCollider>();
    std::string id = collider != nullptr ? GetFullFilename("meshcollider") : std::string();
    if (!id.empty())
        Coffer::Save(collider, Transil::String::New(id), Settings());
}

void CofferAuto::LoadMeshCollider()
{
    CofferSettings settings = Settings();
    std::string id = GetFullFilename("meshcollider");
    if (Loadable(this, id, settings))
        Coffer::LoadInto(Transil::String::New(id), FetchOrAdd<VexilEngine::MeshCollider>(get_gameObject()), settings);
}

void CofferAuto::Save()
{
    if (savePosition)
        SavePosition();
    if (saveRotation)
        SaveRotation();
    if (saveScale)
        SaveScale();
    if (saveMesh)
        SaveMesh();
    if (saveSphereCollider)
        SaveSphereCollider();
    if (saveBoxCollider)
        SaveBoxCollider();
    if (saveCapsuleCollider)
        SaveCapsuleCollider();
    if (saveMeshCollider)
        SaveMeshCollider();
}

void CofferAuto::Load()
{
    if (savePosition)
        LoadPosition();
    if (saveRotation)
        LoadRotation();
    if (saveScale)
        LoadScale();
    if (saveMesh)
        LoadMesh();
    if (saveSphereCollider)
        LoadSphereCollider();
    if (saveBoxCollider)
        LoadBoxCollider();
    if (saveCapsuleCollider)
        LoadCapsuleCollider();
    if (saveMeshCollider)
        LoadMeshCollider();
}

void CofferAuto::Awake()
{
    if (isPlayMaker)
        return;
    if (saveOnInterval)
        StartCoroutine(SaveRoutine());
    if (loadOnAwake)
        Load();
}

void CofferAuto::OnEnable()
{
    if (!isPlayMaker && loadOnEnable)
        Load();
}

void CofferAuto::Start()
{
    if (!isPlayMaker && loadOnStart)
        Load();
}

void CofferAuto::OnDisable()
{
    if (!isPlayMaker && saveOnDisable && !isQuitting)
        Save();
}

void CofferAuto::OnApplicationQuit()
{
    if (isPlayMaker)
        return;
    isQuitting = true;
    Save();
}

Transil::Enumerator CofferAuto::SaveRoutine()
{
    for (;;) {
        if (isQuitting)
            co_return;
        co_yield Transil::New<VexilEngine::WaitForSeconds>(saveInterval);
        Save();
    }
}

}  // namespace Packages

#include "Runtime/Persistence/DefaultResourceRegistry.h"

#include "Runtime/Foundation/InitCleanupHooks.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Persistence/PersistentManager.h"

#include <algorithm>
#include <cstring>

namespace {

const char kBuiltinResourcePath[] = "Library/vexil default resources";

struct BuiltinResource {
    SInt64 localIdentifier;
    const char* name;
    const char* className;
};

// In registration order.
const BuiltinResource kBuiltinResources[] = {
    {17, "Internal-ErrorShader.shader", "Shader"},
    {62, "Camera-DepthNormalTexture.shader", "Shader"},
    {64, "Internal-PrePassCollectShadows.shader", "Shader"},
    {65, "Internal-CombineDepthNormals.shader", "Shader"},
    {66, "Internal-BlitCopy.shader", "Shader"},
    {68, "Internal-Clear.shader", "Shader"},
    {70, "Internal-SplashShadowCaster.shader", "Shader"},
    {71, "Internal-SplashShadowBlur.shader", "Shader"},
    {72, "Internal-SplashShadowReceiver.shader", "Shader"},
    {73, "Internal-SplashShadowReceiverSimple.shader", "Shader"},
    {102, "Internal-Flare.shader", "Shader"},
    {105, "Internal-Halo.shader", "Shader"},
    {10001, "Soft.psd", "Texture2D"},
    {9000, "Internal-GUITextureClip.shader", "Shader"},
    {9001, "Internal-GUITextureClipText.shader", "Shader"},
    {9002, "Internal-GUITexture.shader", "Shader"},
    {9003, "Internal-GUITextureBlit.shader", "Shader"},
    {10100, "Arial.ttf", "Material"},
    {10101, "Font.shader", "Shader"},
    {10102, "Arial.ttf", "Font"},
    {10103, "Arial.ttf", "Texture2D"},
    {10104, "Font.mat", "Material"},
    {10202, "Cube.fbx", "Mesh"},
    {10206, "New-Cylinder.fbx", "Mesh"},
    {10207, "New-Sphere.fbx", "Mesh"},
    {10208, "New-Capsule.fbx", "Mesh"},
    {10209, "New-Plane.fbx", "Mesh"},
    {10210, "Quad.fbx", "Mesh"},
    {10211, "icosphere.fbx", "Mesh"},
    {10212, "icosahedron.fbx", "Mesh"},
    {10213, "pyramid.fbx", "Mesh"},
    {10200, "Sphere.fbx", "Mesh"},
    {10203, "Cylinder.fbx", "Mesh"},
    {10204, "Plane.fbx", "Mesh"},
    {10205, "Capsule.fbx", "Mesh"},
    {10401, "EscToExit_back.png", "Texture2D"},
    {10402, "EscToExit_text.png", "Texture2D"},
    {10411, "WarningSign.psd", "Texture2D"},
    {10753, "Sprites-Default.shader", "Shader"},
    {10754, "Sprites-Default.mat", "Material"},
    {11000, "GameSkin/GameSkin.guiskin", "TransilBehaviour"},
    {11001, "GameSkin/box.png", "Texture2D"},
    {11002, "GameSkin/button active.png", "Texture2D"},
    {11003, "GameSkin/button hover.png", "Texture2D"},
    {11004, "GameSkin/button on hover.png", "Texture2D"},
    {11005, "GameSkin/button on.png", "Texture2D"},
    {11006, "GameSkin/button.png", "Texture2D"},
    {11007, "GameSkin/horizontal scrollbar thumb.png", "Texture2D"},
    {11008, "GameSkin/horizontal scrollbar.png", "Texture2D"},
    {11009, "GameSkin/horizontalslider.png", "Texture2D"},
    {11010, "GameSkin/slider thumb active.png", "Texture2D"},
    {11011, "GameSkin/slider thumb.png", "Texture2D"},
    {11012, "GameSkin/slidert humb hover.png", "Texture2D"},
    {11013, "GameSkin/toggle active.png", "Texture2D"},
    {11014, "GameSkin/toggle hover.png", "Texture2D"},
    {11015, "GameSkin/toggle on hover.png", "Texture2D"},
    {11016, "GameSkin/toggle on.png", "Texture2D"},
    {11017, "GameSkin/toggle on active.png", "Texture2D"},
    {11018, "GameSkin/toggle.png", "Texture2D"},
    {11019, "GameSkin/vertical scrollbar thumb.png", "Texture2D"},
    {11020, "GameSkin/vertical scrollbar.png", "Texture2D"},
    {11021, "GameSkin/verticalslider.png", "Texture2D"},
    {11022, "GameSkin/window on.png", "Texture2D"},
    {11023, "GameSkin/window.png", "Texture2D"},
    {11024, "GameSkin/textfield.png", "Texture2D"},
    {11025, "GameSkin/textfield on.png", "Texture2D"},
    {11026, "GameSkin/textfield hover.png", "Texture2D"},
    {11998, "DeveloperConsole", "TransilScript"},
    {11999, "UserAuthorizationDialog", "TransilScript"},
    {12001, "GUISkin", "TransilScript"},
};

// The names modules look up while graphics start, before the table is filled.
const char* const kNamesFoundBeforeRegistration[] = {
    "Internal-Halo.shader", "Internal-GUITexture.shader", "Soft.psd",
    "UI/UI-Default.shader", "UI/UI-DefaultFont.shader",   "Normal-Diffuse.shader",
};

bool IsFoundBeforeRegistration(const char* name)
{
    for (const char* allowed : kNamesFoundBeforeRegistration) {
        if (strcmp(allowed, name) == 0)
            return true;
    }
    return false;
}

bool EntryLess(const DefaultResourceRegistry::Entry& entry, const char* name, int classID)
{
    const int order = strcmp(entry.name, name);
    return order != 0 ? order < 0 : entry.classID < classID;
}

DefaultResourceRegistry* s_DefaultResourceRegistry = nullptr;

void InitializeRegistryHook(void*) { InitializeDefaultResourceRegistry(); }
void CleanupRegistryHook(void*) { CleanupDefaultResourceRegistry(); }
const bool s_RegistryHookRegistered = RegisterInitCleanupHook(nullptr, InitializeRegistryHook, CleanupRegistryHook, 0);

}  // namespace

void InitializeDefaultResourceRegistry()
{
    if (s_DefaultResourceRegistry == nullptr)
        s_DefaultResourceRegistry = VexilNew<DefaultResourceRegistry>(kMemResource);
}

void CleanupDefaultResourceRegistry()
{
    VexilDelete(s_DefaultResourceRegistry, kMemResource);
    s_DefaultResourceRegistry = nullptr;
}

DefaultResourceRegistry& DefaultResourceRegistry::Instance()
{
    (void)s_RegistryHookRegistered;
    return *s_DefaultResourceRegistry;
}

DefaultResourceRegistry* DefaultResourceRegistry::InstanceIfCreated() { return s_DefaultResourceRegistry; }

void DefaultResourceRegistry::RegisterBuiltinResources(ResolveFileObjectIDFunction resolve)
{
    m_Path = kBuiltinResourcePath;
    m_Registered = true;
    m_Entries.clear();
    m_Entries.reserve(sizeof(kBuiltinResources) / sizeof(kBuiltinResources[0]));
    for (const BuiltinResource& resource : kBuiltinResources)
        m_Entries.push_back({resource.name, ClassNameToID(resource.className), resource.localIdentifier,
                             resolve(m_Path, resource.localIdentifier)});
    std::sort(m_Entries.begin(), m_Entries.end(),
              [](const Entry& a, const Entry& b) { return EntryLess(a, b.name, b.classID); });
}

SInt32 DefaultResourceRegistry::GetInstanceID(int classID, const char* name) const
{
    const auto found = std::lower_bound(m_Entries.begin(), m_Entries.end(), classID,
                                        [name](const Entry& entry, int id) { return EntryLess(entry, name, id); });
    if (found == m_Entries.end() || found->classID != classID || strcmp(found->name, name) != 0)
        return 0;
    return found->instanceID;
}

Object* DefaultResourceRegistry::Find(int classID, const char* name) const
{
    if (name == nullptr)
        return nullptr;
    if (!m_Registered && !IsFoundBeforeRegistration(name))
        return nullptr;
    const SInt32 instanceID = GetInstanceID(classID, name);
    Object* object = nullptr;
    if (instanceID != 0) {
        InstanceIDMap* map = GetInstanceIDMap();
        object = map != nullptr ? map->FindObject(instanceID) : nullptr;
        if (object == nullptr)
            object = LoadPersistentObject(instanceID);
    }
    if (object != nullptr && IsDerivedFromClassID(object->GetClassID(), classID))
        return object;
    VEXIL_ERROR((std::string("The resource ") + name + " could not be loaded from the resource file!").c_str());
    return nullptr;
}

namespace {
SInt32 ResolveBuiltinResource(const std::string& path, SInt64 localIdentifier)
{
    PersistentManager* manager = GetPersistentManagerPtr();
    return manager != nullptr ? manager->ResolveFileObjectID(path, localIdentifier) : 0;
}
}  // namespace

void DefaultResourceRegistry::RegisterBuiltinResources() { RegisterBuiltinResources(ResolveBuiltinResource); }

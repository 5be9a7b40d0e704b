#pragma once
// CofferAuto: a component that stores and restores parts of its own game object without code (the transform's
// position, rotation and scale, its mesh filter's mesh, and its sphere, box and capsule colliders), all in one file under tags made of a
// per-object prefix and the item's word. It saves on a timer, when disabled and when the application quits, and
// loads when enabled, woken or started, as its flags say. A prefix holding '?', '&' or '=' (which would split
// the identifier's parameters) is logged and its items are skipped.
#include "Platform/Transil/Coroutine.h"
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/ScriptAttributes.h"

#include <string>

namespace Packages {

class CofferSettings;

struct CofferAuto : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(CofferAuto);
    TRANSIL_DECLARE_FIELD(bool, saveOnDisable, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, saveOnInterval, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, saveInterval, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, loadOnEnable, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, loadOnAwake, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, loadOnStart, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, isPlayMaker, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::String*, uniqueTag, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, savePosition, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, saveRotation, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, saveScale, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, saveMesh, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, saveSphereCollider, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, saveBoxCollider, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, saveCapsuleCollider, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, saveMeshCollider, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::String*, saveFile, .Flags(Transil::kFieldPublic));
    // A SaveLocation; File means the global default location.
    TRANSIL_DECLARE_FIELD(int32_t, saveLocation, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, encrypt, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::String*, encryptionPassword, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::String*, webUsername, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::String*, webPassword, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, isQuitting);

    void Ctor();

    void Save();
    void Load();
    void SavePosition();
    void LoadPosition();
    void SaveRotation();
    void LoadRotation();
    void SaveScale();
    void LoadScale();
    // The mesh filter's own mesh, with the channels the settings' mesh flags name; a load adds the filter when
    // missing and destroys the mesh it held.
    void SaveMesh();
    void LoadMesh();
    void SaveSphereCollider();
    void LoadSphereCollider();
    void SaveBoxCollider();
    void LoadBoxCollider();
    void SaveCapsuleCollider();
    void LoadCapsuleCollider();
    void SaveMeshCollider();
    void LoadMeshCollider();

    // saveFile + "?tag=" + the prefix + the item's word; empty (logged) when the prefix would split the
    // parameters. An empty prefix becomes the game object's name, kept from then on.
    std::string GetFullFilename(const std::string& tagExtension);

    void Awake();
    void OnEnable();
    void Start();
    void OnDisable();
    void OnApplicationQuit();
    Transil::Enumerator SaveRoutine();

    CofferSettings Settings();
};

}  // namespace Packages

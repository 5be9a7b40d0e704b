#pragma once
// What coroutines yield: the waits, a coroutine handle and the asynchronous operations. The engine reads
// `m_Seconds` and `m_Ptr` (the native record) by name.
#include "Runtime/ScriptingAPI/EngineObjects.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/CoreClasses.h"
#include "Platform/Transil/String.h"

namespace VexilEngine {

struct YieldInstruction : Transil::Object {
    TRANSIL_CLASS(YieldInstruction);
};

struct WaitForSeconds : YieldInstruction {
    TRANSIL_CLASS(WaitForSeconds);
    float m_Seconds;
    void Ctor(float seconds) { m_Seconds = seconds; }
};

struct WaitForFixedUpdate : YieldInstruction {
    TRANSIL_CLASS(WaitForFixedUpdate);
};

struct WaitForEndOfFrame : YieldInstruction {
    TRANSIL_CLASS(WaitForEndOfFrame);
};

// The handle of a running coroutine: its native record. Releasing gives the record up (a handle without one
// does nothing) and clears m_Ptr.
struct Coroutine : YieldInstruction {
    TRANSIL_CLASS(Coroutine);
    void* m_Ptr;
    void ReleaseCoroutine();
    // The release, protected: a failure is logged, never raised, and m_Ptr is cleared either way.
    void Finalize();
};

// An asynchronous operation: its native record, of which the script object holds one reference.
struct AsyncOperation : YieldInstruction {
    TRANSIL_CLASS(AsyncOperation);
    void* m_Ptr;
    // Drops the reference (a request without an operation does nothing) and clears m_Ptr.
    void InternalDestroy();
    // 0 to 1. A request without an operation raises NullReferenceException "GetRef".
    float get_progress();
    void set_allowSceneActivation(bool allow);
    // InternalDestroy, protected as Coroutine's.
    void Finalize();
};

// A load from the resources folder: its asset is Resources.Load of the path and type.
struct ResourceRequest : AsyncOperation {
    TRANSIL_CLASS(ResourceRequest);
    TRANSIL_DECLARE_FIELD(Transil::String*, m_Path, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Transil::TypeObject*, m_Type, .Flags(Transil::kFieldPrivate));
    VexilEngine::Object* get_asset();
};

// A load from an asset bundle: the bundle's LoadAsset (with its checks), or every hit without them.
struct AssetBundleRequest : AsyncOperation {
    TRANSIL_CLASS(AssetBundleRequest);
    TRANSIL_DECLARE_FIELD(AssetBundle*, m_AssetBundle, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Transil::String*, m_Path, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Transil::TypeObject*, m_Type, .Flags(Transil::kFieldPrivate));
    VexilEngine::Object* get_asset();
    Transil::ArrayBase* get_allAssets();
};

// A request to create an asset bundle: the bundle once made (null before).
struct AssetBundleCreateRequest : AsyncOperation {
    TRANSIL_CLASS(AssetBundleCreateRequest);
    AssetBundle* get_assetBundle();
    // The bundle is used without checking it against this player.
    void DisableCompatibilityChecks();
};

}  // namespace VexilEngine

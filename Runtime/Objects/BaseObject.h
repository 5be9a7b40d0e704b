#pragma once
// Object: the root of every engine object (game objects, components, assets, managers). It carries what the
// object model needs of every instance: the instance ID the instance-ID map finds it by, a packed header
// word, an optional list of event callbacks and the handle of its script wrapper.
#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/Objects/ScriptingTypes.h"
#include "Runtime/Serialization/SerializationTypes.h"

#include <cstddef>

class BinaryWriteTransfer;
class BinaryReadTransfer;
class PPtrRemapTransfer;
class TypeTreeTransfer;
class SwappedBinaryReadTransfer;
class CheckedReadTransfer;

// How a factory's caller wants the new object registered (CreateObjectFromClassID).
enum ObjectCreationMode : int {
    kCreateObjectDefault = 0,            // registered under the object mutex
    kCreateObjectFromNonMainThread = 1,  // the caller registers it later
    kCreateObjectDefaultNoLock = 2,      // registered; the caller already holds the object mutex
};

// What AwakeFromLoad is told about how the object came to be complete.
enum AwakeFromLoadMode : int {
    kDefaultAwakeFromLoad = 0,      // made by code
    kDidLoadFromDisk = 3,           // read from a serialized file
    kInstantiateAwakeFromLoad = 4,  // a clone made by instantiation
    kActivateAwakeFromLoad = 8,     // a component of a game object that becomes active
};

// Event types handed to event callbacks.
enum ObjectEventType : int {
    kObjectBecameVisible = 0,
    kObjectBecameInvisible = 1,
    kWillDestroyObject = 2,
    kAnimatorClearedBinding = 3,
};

class Object;
typedef void (*ObjectEventCallback)(void* userData, Object* sender, int eventType);

// One node of an object's event-callback list, newest first; 24 bytes from the "EventManager" pool.
struct ObjectEventList {
    void* userData;
    ObjectEventList* next;
    ObjectEventCallback callback;
};

class Object {
public:
    // Header word layout.
    static constexpr UInt32 kMemoryLabelMask = 0xFFF;  // bits 0-11
    static constexpr int kHideFlagsShift = 14;         // bits 14-19
    static constexpr UInt32 kHideFlagsMask = 63u << kHideFlagsShift;
    static constexpr UInt32 kPersistentBit = 1u << 20;
    static constexpr int kClassIDShift = 21;  // bits 21-31: class IDs lie below 2048
    static constexpr UInt32 kClassIDMask = 0x7FFu << kClassIDShift;

    // The hide flags (bits of GetHideFlags / SetHideFlags): what editors show and save, and what the sweep of
    // unused assets leaves. DontSave and HideAndDontSave are combinations.
    enum HideFlags : UInt32 {
        kHideInHierarchy = 1,
        kHideInInspector = 2,
        kDontSaveInEditor = 4,
        kNotEditable = 8,
        kDontSaveInBuild = 16,
        kDontUnloadUnusedAsset = 32,
        kDontSave = kDontSaveInEditor | kDontSaveInBuild | kDontUnloadUnusedAsset,  // 52
        kHideAndDontSave = kDontSave | kHideInHierarchy | kNotEditable,             // 61
    };

    Object(MemoryLabel label, ObjectCreationMode mode);

    // The virtual operations, in virtual-table order (the destructor takes the first two entries). Derived
    // classes append theirs after the last one.
    virtual ~Object();
    virtual void MainThreadCleanup();
    virtual void AwakeFromLoad(int awakeMode);
    virtual void AwakeFromLoadThreaded();
    virtual void CheckConsistency();
    virtual void Reset();
    virtual void ResetFromContext();
    virtual const char* GetName() const;
    virtual void SetName(const char* name);
    virtual bool ClassFlagQuery() const;
    virtual void SetHideFlags(UInt32 flags);
    virtual size_t GetRuntimeMemorySize() const;
    virtual int ClassIDQuery() const;
    virtual void SetCachedScriptingObject(ScriptingObjectPtr object);
    virtual void* ReservedQuery() const;
    virtual void VirtualRedirectTransfer(BinaryWriteTransfer& transfer);
    virtual void VirtualRedirectTransfer(BinaryReadTransfer& transfer);
    virtual void VirtualRedirectTransfer(PPtrRemapTransfer& transfer);
    virtual void VirtualRedirectTransfer(TypeTreeTransfer& transfer);
    virtual void VirtualRedirectTransfer(SwappedBinaryReadTransfer& transfer);
    virtual void VirtualRedirectTransfer(CheckedReadTransfer& transfer);
    virtual void ReservedHook();

    // Object's own part of every class's field walk: it has no fields. Each class's Transfer calls its
    // base's first, so every walk starts here.
    template <class TransferFunction>
    void Transfer(TransferFunction&)
    {
    }

    SInt32 GetInstanceID() const { return m_InstanceID; }
    void SetInstanceID(SInt32 instanceID) { m_InstanceID = instanceID; }
    UInt32 GetHeaderBits() const { return m_Bits; }
    MemoryLabel GetMemoryLabel() const { return static_cast<MemoryLabel>(m_Bits & kMemoryLabelMask); }
    UInt32 GetHideFlags() const { return (m_Bits & kHideFlagsMask) >> kHideFlagsShift; }
    bool IsPersistent() const { return (m_Bits & kPersistentBit) != 0; }
    void SetIsPersistent(bool persistent);
    // The class ID kept in the header (written at registration); ClassIDQuery answers the class's own.
    int GetClassID() const { return static_cast<int>(m_Bits >> kClassIDShift); }
    void SetClassIDBits(int classID);
    const char* GetClassName() const;

    // Read without the object lock (a wrapper is looked up on any attached thread): the acquire pairs with the
    // release in SetCachedScriptingObject, so a wrapper seen here is seen bound.
    ScriptingObjectPtr GetCachedScriptingObject() const
    {
        return __atomic_load_n(&m_ScriptingObject, __ATOMIC_ACQUIRE);
    }
    UInt32 GetCachedScriptingGCHandle() const { return m_ScriptingGCHandle; }

    void AddEventCallback(ObjectEventCallback callback, void* userData);
    void RemoveEventCallback(ObjectEventCallback callback, void* userData);
    bool HasEventCallback(ObjectEventCallback callback, void* userData) const;
    void NotifyEventCallbacks(int eventType);

    // Registration of the class itself (class ID 0, abstract, no factory).
    static int GetClassIDStatic() { return 0; }
    static const char* GetClassStringStatic() { return "Object"; }
    static bool IsAbstractStatic() { return true; }
    static void RegisterClass();

private:
    friend void DeleteObjectMainThreadPart(Object* object);

    SInt32 m_InstanceID;
    UInt32 m_Bits;
    ObjectEventList* m_EventIndex;
    UInt32 m_ScriptingGCHandle;
    ScriptingObjectPtr m_ScriptingObject;
};

// Deletion paths. Every one accepts null. An object leaves the instance-ID map and has its callbacks and
// MainThreadCleanup run before its destructor; its memory is freed with the label in its header.
void DeleteObject(Object* object);
void DeleteObjectLocked(Object* object);
void DeleteObjectUnlocked(Object* object);        // the caller holds the object mutex
void DeleteObjectMainThreadPart(Object* object);  // main thread, under the object mutex
void DeleteObjectBackgroundPart(Object* object);  // any thread, no lock: the object is out of the map
void DestroyObjectByInstanceID(SInt32 instanceID);

// One engine-wide main-thread flag: set around script code that must not destroy game objects immediately.
void SetImmediateDestroyForbidden(bool forbidden);
bool IsImmediateDestroyForbidden();
// This player always runs in play mode.
bool IsInPlayMode();

// The "EventManager" pool behind every event-callback list (an initialisation hook pair of order 0).
void InitializeObjectEventPool();
void CleanupObjectEventPool();

// Declares the static registration and the overrides every class repeats; put it first in the class body.
// The class defines `template <class TransferFunction> void Transfer(TransferFunction&)` calling
// Super::Transfer first, and its .cpp uses VEXIL_IMPLEMENT_OBJECT_CLASS (ObjectClassImplementation.h).
#define VEXIL_DECLARE_OBJECT_CLASS(ClassName, BaseName)                         \
public:                                                                         \
    typedef BaseName Super;                                                     \
    static int GetClassIDStatic();                                              \
    static const char* GetClassStringStatic();                                  \
    static bool IsAbstractStatic();                                             \
    static void RegisterClass();                                                \
    static Object* Produce(MemoryLabel label, ObjectCreationMode mode);         \
    int ClassIDQuery() const override;                                          \
    void VirtualRedirectTransfer(BinaryWriteTransfer& transfer) override;       \
    void VirtualRedirectTransfer(BinaryReadTransfer& transfer) override;        \
    void VirtualRedirectTransfer(PPtrRemapTransfer& transfer) override;         \
    void VirtualRedirectTransfer(TypeTreeTransfer& transfer) override;          \
    void VirtualRedirectTransfer(SwappedBinaryReadTransfer& transfer) override; \
    void VirtualRedirectTransfer(CheckedReadTransfer& transfer) override;

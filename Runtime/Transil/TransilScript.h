#pragma once
// TransilScript: the asset that names a script class (class name, namespace, assembly) and the execution
// order of the behaviours that run it. TransilScriptCache: the per-class record both scripts and behaviours
// hold, with the script kind and the method table resolved once per class, shared through the script
// manager's registry.
#include "Runtime/Foundation/DynamicArray.h"
#include "Runtime/Foundation/Hash128.h"
#include "Runtime/Objects/ScriptingTypes.h"
#include "Runtime/Transil/TextAsset.h"

#include <atomic>
#include <cstring>
#include <string>
#include <vector>

class ScriptCommandCache;  // the script field command lists of one class, built by the script field serializer

// A method of the table: empty when the reference is null.
struct ScriptMethodSlot {
    ScriptingMethodPtr method = nullptr;
    // A per-frame method's typed entry when it is a C++ instance method that returns nothing: the behaviour
    // passes call it without the runtime's invoke and its argument walk. Null for every other method.
    void (*direct)(Transil::Object* self) = nullptr;
    UInt8 flags = 0;
    bool IsEmpty() const { return method == nullptr; }
};

// The named slots of the method table, in this order; message index j is slot kScriptMethodCount + j.
enum ScriptMethodIndex {
    kScriptUpdate,
    kScriptLateUpdate,
    kScriptFixedUpdate,
    kScriptAwake,
    kScriptStart,
    kScriptMain,
    kScriptOnRenderObject,
    kScriptOnEnable,
    kScriptOnDisable,
    kScriptOnDisableINTERNAL,
    kScriptCoroutineStart,
    kScriptCoroutineMain,
    kScriptOnRenderImage,
    kScriptOnDrawGizmos,
    kScriptOnGUI,
    kScriptOnValidate,
    kScriptOnSerializeNetworkView,
    kScriptOnNetworkInstantiate,
    kScriptOnDestroy,
    kScriptOnAudioFilterRead,
    kScriptOnDidApplyAnimationProperties,
    kScriptOnStateEnter,
    kScriptOnStateExit,
    kScriptOnStateUpdate,
    kScriptOnStateMove,
    kScriptOnStateIK,
    kScriptOnStateMachineEnter,
    kScriptOnStateMachineExit,
    kScriptMethodCount  // 28
};
extern const char* const TransilScriptCacheMethodNames[kScriptMethodCount];

// Script kinds (scriptType): 0, 1 and 2 are valid; negative values say why a class cannot be a script.
enum ScriptType {
    kScriptTypeTransilBehaviourDerived = 0,
    kScriptTypeScriptableObjectDerived = 1,
    kScriptTypeValidScriptableObject = 2,
    kScriptTypeNotInitialized = -1,
    kScriptTypeClassNotDerived = -2,
    kScriptTypeClassNotFound = -3,
    kScriptTypeClassIsAbstract = -4,
    kScriptTypeClassIsInterface = -5,
    kScriptTypeClassIsGeneric = -6,
    kScriptTypeScriptMissing = -7,
};

// Shared by every holder of one class; the registry's own hold is the count of 1 a cache starts with.
// Class, kind and method table never change once built; the command cache is published once.
struct TransilScriptCache {
    std::atomic<SInt32> refCount{1};
    ScriptingClassPtr klass = nullptr;
    dynamic_array<ScriptMethodSlot> methods{kMemDynamicArray};
    SInt32 scriptType = kScriptTypeNotInitialized;
    // The registry key: "image:namespace:name" ("ClassNotFound" without a class), and its 32-bit hash.
    // The registry compares the full key, so two classes whose keys share a hash get two caches.
    std::string classKey;
    SInt32 classKeyHash = 0;
    bool isStateMachineBehaviour = false;
    bool sharedBetweenAnimators = false;
    // Null at creation; the script field serializer publishes it once with a compare-and-swap and frees it
    // with the cache (SetScriptCommandCacheDestructor).
    std::atomic<ScriptCommandCache*> commandCache{nullptr};
    // The instance methods that named messages (SendMessage, StartCoroutine by name) found in the class's
    // hierarchy, or null for a name it has none of; at most kMaxMessageMethods names (a class
    // gets a handful). Main thread.
    struct MessageMethod {
        UInt32 hash;  // ScriptMessageName's
        std::string name;
        ScriptingMethodPtr method;
    };
    static constexpr size_t kMaxMessageMethods = 64;
    std::vector<MessageMethod> messageMethods;
    // The entry last learnt for each value of a hash's low bits (its index + 1; 0 for none): most lookups meet
    // their name there at once, the others search the list.
    static constexpr UInt32 kMessageSlotMask = 15;
    UInt8 messageSlots[kMessageSlotMask + 1] = {};
    // The method cached for a name of that hash and length; false while the name is not cached.
    bool FindMessageMethod(UInt32 hash, const char* name, size_t length, ScriptingMethodPtr& method) const
    {
        auto matches = [&](const MessageMethod& entry) {
            return entry.hash == hash && entry.name.size() == length &&
                   std::memcmp(entry.name.data(), name, length) == 0;
        };
        const UInt8 slot = messageSlots[hash & kMessageSlotMask];
        if (slot != 0 && matches(messageMethods[slot - 1u])) {
            method = messageMethods[slot - 1u].method;
            return true;
        }
        for (const MessageMethod& entry : messageMethods) {
            if (matches(entry)) {
                method = entry.method;
                return true;
            }
        }
        return false;
    }
    // Learns the method (null for none) of a name not cached yet; past kMaxMessageMethods names nothing is kept.
    void LearnMessageMethod(UInt32 hash, const char* name, size_t length, ScriptingMethodPtr method)
    {
        if (messageMethods.size() >= kMaxMessageMethods)
            return;
        messageMethods.push_back({hash, std::string(name, length), method});
        messageSlots[hash & kMessageSlotMask] = UInt8(messageMethods.size());
    }

    static void Retain(TransilScriptCache* cache);
    static void Release(TransilScriptCache* cache);
    const ScriptMethodSlot& GetMethod(int index) const;
};

// How a cache's command cache is freed; set by the script field serializer (none: it is not freed).
typedef void (*ScriptCommandCacheDestructor)(ScriptCommandCache* commandCache);
void SetScriptCommandCacheDestructor(ScriptCommandCacheDestructor destructor);

// "image:namespace:name" of a class.
std::string MakeScriptClassKey(ScriptingClassPtr klass);
// The cache of a class (found in the registry or newly built, logging script errors against `context`). A
// found cache is returned as it is; a new one enters the registry when its holder retains it.
TransilScriptCache* BuildScriptCache(ScriptingClassPtr klass, Object* context);
// BuildScriptCache and Retain as one step under the registry's lock, so that a cache found in the registry
// cannot be freed by its last other holder before this one holds it: how every holder takes its cache.
TransilScriptCache* AcquireScriptCache(ScriptingClassPtr klass, Object* context);
bool IsValidScriptType(int scriptType);
std::string GetScriptTypeErrorMessage(int scriptType, const char* className);

class TransilScript : public TextAsset {
    VEXIL_DECLARE_OBJECT_CLASS(TransilScript, TextAsset)
public:
    TransilScript(MemoryLabel label, ObjectCreationMode mode);
    ~TransilScript() override;

    // Releases the cache.
    void MainThreadCleanup() override;
    // Rebuilds the cache unless the loading thread already did (mode flag 2).
    void AwakeFromLoad(int awakeMode) override;
    void AwakeFromLoadThreaded() override;
    bool ClassFlagQuery() const override { return true; }
    const std::string& GetScriptClassName() const override;

    ScriptingClassPtr GetClass() const;
    // The cache's script kind; -1 without a cache.
    int GetScriptType() const;
    TransilScriptCache* GetScriptCache() const { return m_ScriptCache; }
    // "Namespace.Class", or the class name alone without a namespace.
    std::string GetScriptFullClassName() const;
    const std::string& GetNamespace() const { return m_Namespace; }
    const std::string& GetAssemblyName() const { return m_AssemblyName; }
    int GetExecutionOrder() const { return m_ExecutionOrder; }
    void SetExecutionOrder(int order) { m_ExecutionOrder = order; }
    bool IsEditorScript() const { return m_IsEditorScript; }
    const Hash128& GetPropertiesHash() const { return m_PropertiesHash; }

    // Sets the text, names and flag, clears the properties hash and registers the script.
    void Init(const std::string& scriptText, const std::string& className, const std::string& nameSpace,
              const std::string& assemblyName, bool isEditorScript);
    // Init from a class: empty text, its name and namespace, its image's name with ".dll".
    void InitFromClass(ScriptingClassPtr klass);
    // Finds the class by its names, then RebuildFromClass.
    void Rebuild();
    // Releases the old cache, builds (or finds) the class's cache and retains it.
    void RebuildFromClass(ScriptingClassPtr klass);

    // Version 4: the name, "m_ExecutionOrder", "m_PropertiesHash", "m_ClassName", "m_Namespace",
    // "m_AssemblyName", "m_IsEditorScript". The text asset's fields are not stored.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    SInt32 m_ExecutionOrder = 0;
    Hash128 m_PropertiesHash{};
    TransilScriptCache* m_ScriptCache = nullptr;
    std::string m_ClassName;
    std::string m_Namespace;
    std::string m_AssemblyName;
    bool m_IsEditorScript = false;
};

// A new script for the class, with a new instance ID, initialised from the class and awoken (mode 4). Used
// when a component of a script class is added for which no script is registered.
TransilScript* CreateTransilScriptForClass(ScriptingClassPtr klass);
// The manager's set of scripts (instance IDs).
void RegisterScript(TransilScript& script);
// The first script, in ascending instance-ID order, of that class name or class; entries whose object is
// gone are dropped on the way. Null for none.
TransilScript* FindScriptByClassName(const char* name);
TransilScript* FindScriptByClass(ScriptingClassPtr klass);

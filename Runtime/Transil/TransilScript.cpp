/*
 * Works out whether the engine can use a script class and which of its methods answer which engine
 * call, and ties script assets to that result. A script stores class, namespace and assembly
 * names; Rebuild looks the class up by them and AcquireScriptCache finds or builds its cache. With
 * a manager, scripts of one class share a cache through its registry, under the registry's mutex
 * and counted by Retain and Release. Building fills the fixed method names' slots first, then
 * those of the message table. The last functions create scripts and search the manager's set of
 * script IDs.
 */
#include "Runtime/Transil/TransilScript.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/MurmurHash.h"
#include "Runtime/Foundation/PathUtilities.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Objects/ScriptingBackendApi.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/Serialization/SerializedHash128.h"

#include "Platform/Transil/Class.h"
#include "Platform/Transil/ClassRecord.h"

#include <atomic>
#include <cstring>
#include <map>
#include <type_traits>
#include <vector>

// The position in this table is the slot index, so the order has to match the kScript constants.
// Start and Main stand here twice because each has a plain slot and a coroutine slot. The state
// callbacks have to stay last: FillNamedSlots treats every index from kScriptOnStateEnter on as
// one of them, and those after kScriptOnStateIK as state machine callbacks with two parameters.
const char* const TransilScriptCacheMethodNames[kScriptMethodCount] = {
    "Update",
    "LateUpdate",
    "FixedUpdate",
    "Awake",
    "Start",
    "Main",
    "OnRenderObject",
    "OnEnable",
    "OnDisable",
    "OnDisableINTERNAL",
    "Start",
    "Main",
    "OnRenderImage",
    "OnDrawGizmos",
    "OnGUI",
    "OnValidate",
    "OnSerializeNetworkView",
    "OnNetworkInstantiate",
    "OnDestroy",
    "OnAudioFilterRead",
    "OnDidApplyAnimationProperties",
    "OnStateEnter",
    "OnStateExit",
    "OnStateUpdate",
    "OnStateMove",
    "OnStateIK",
    "OnStateMachineEnter",
    "OnStateMachineExit",
};

namespace {

constexpr UInt32 kScriptKeySeed = 0xD00DD00D;
constexpr int32_t kScriptErrorMode = 0x804;
constexpr const char* kScriptCacheSource = "Runtime/Transil/TransilScriptCache";
// Has to equal the ID given to VEXIL_IMPLEMENT_OBJECT_CLASS below, because
// CreateTransilScriptForClass creates an object by this number and casts it to TransilScript
// without a check.
constexpr int kTransilScriptClassID = 115;

std::atomic<ScriptCommandCacheDestructor> s_CommandCacheDestructor{nullptr};

void LogScriptError(const std::string& message, Object* context)
{
    LogMessage(message.c_str(), 0, kScriptCacheSource, 0, kScriptErrorMode,
               context != nullptr ? context->GetInstanceID() : 0);
}

// Release calls this with the registry lock held, so the command cache destructor runs under that
// lock too. The exchange takes the command cache out of the script cache before it is handed on.
void FreeScriptCache(TransilScriptCache* cache)
{
    if (ScriptCommandCache* commands = cache->commandCache.exchange(nullptr)) {
        // This acquire load pairs with the release store in SetScriptCommandCacheDestructor:
        // whatever was written before the destructor was installed is visible by the time it is
        // called.
        if (ScriptCommandCacheDestructor destructor = s_CommandCacheDestructor.load(std::memory_order_acquire))
            destructor(commands);
    }
    VexilDelete(cache, kMemTransil);
}

// A no-op lock when there is no manager (and so no registry).
struct RegistryLock {
    // Keeps the manager it was given, so that the destructor unlocks the very mutex locked here.
    // AcquireScriptCache holds one of these while BuildScriptCache and Retain take their own, so
    // the mutex has to allow the same thread to lock it again.
    explicit RegistryLock(ScriptingManager* manager) : m_Manager(manager)
    {
        if (m_Manager != nullptr)
            m_Manager->GetScriptCacheMutex().Lock();
    }
    ~RegistryLock()
    {
        if (m_Manager != nullptr)
            m_Manager->GetScriptCacheMutex().Unlock();
    }
    ScriptingManager* m_Manager;
};

}  // namespace

void SetScriptCommandCacheDestructor(ScriptCommandCacheDestructor destructor)
{
    s_CommandCacheDestructor.store(destructor, std::memory_order_release);
}

// ---- TransilScriptCache ----

const ScriptMethodSlot& TransilScriptCache::GetMethod(int index) const
{
    // One shared empty slot answers every index out of range, so callers get a valid reference and
    // test its method for null. Refused classes depend on this, since their caches are returned
    // before the slots are sized.
    static const ScriptMethodSlot kEmpty;
    if (index < 0 || static_cast<size_t>(index) >= methods.size())
        return kEmpty;
    return methods[index];
}

void TransilScriptCache::Retain(TransilScriptCache* cache)
{
    // A null cache is let through, so AcquireScriptCache can pass on a failed allocation
    // unchecked.
    if (cache == nullptr)
        return;
    ScriptingManager* manager = GetTransilManager();
    RegistryLock lock(manager);
    cache->refCount.fetch_add(1, std::memory_order_relaxed);
    // Registration happens here and not in BuildScriptCache: a cache that was built but not yet
    // retained can't be found by its key.
    if (manager != nullptr)
        manager->RegisterScriptCache(cache->classKey, cache);
}

void TransilScriptCache::Release(TransilScriptCache* cache)
{
    if (cache == nullptr)
        return;
    ScriptingManager* manager = GetTransilManager();
    RegistryLock lock(manager);
    // fetch_sub returns the count from before the subtraction, hence the extra minus one: an old
    // count of 1 gives 0 and the cache is freed at once.
    if (cache->refCount.fetch_sub(1, std::memory_order_acq_rel) - 1 == 0) {
        FreeScriptCache(cache);
        return;
    }
    // Only the registry's hold left: the entry goes, and the cache with it. A cache that never entered the
    // registry (its key was taken, or there is no manager) is freed the same way once only that hold is left.
    if (cache->refCount.load(std::memory_order_acquire) <= 1) {
        // The erase reads the key out of the cache, so it has to come before the free. It happens
        // under the same lock as the lookup in BuildScriptCache, which keeps another thread from
        // finding an entry whose cache is about to go.
        if (manager != nullptr)
            manager->EraseScriptCache(cache->classKey, cache);
        cache->refCount.store(0, std::memory_order_release);
        FreeScriptCache(cache);
    }
}

// ---- Building ----

std::string MakeScriptClassKey(ScriptingClassPtr klass)
{
    // Image, namespace and class name together identify the cache. Image TestScripts, namespace
    // Game and class Mover give "TestScripts:Game:Mover"; an empty namespace leaves two colons
    // side by side.
    return FormatString("%s:%s:%s", ScriptingImageGetName(ScriptingClassGetImage(klass)),
                        ScriptingClassGetNamespace(klass), ScriptingClassGetName(klass));
}

bool IsValidScriptType(int scriptType) { return scriptType >= 0 && scriptType <= 2; }

std::string GetScriptTypeErrorMessage(int scriptType, const char* className)
{
    // A null or empty class name appears as "Unknown" in the messages that name the class. Types
    // without a case of their own give an empty string, so an empty result means there is nothing
    // to report.
    const char* name = className != nullptr && className[0] != '\0' ? className : "Unknown";
    switch (scriptType) {
    case kScriptTypeNotInitialized:
        return FormatString("The class named '%s' is not yet initialized!", name);
    case kScriptTypeClassNotDerived:
        return FormatString("The class named '%s' is not derived from TransilBehaviour or ScriptableObject!", name);
    case kScriptTypeClassNotFound:
        return FormatString("The class named '%s' does not exist!", name);
    case kScriptTypeClassIsAbstract:
        return FormatString("The class named '%s' is abstract. The script class can't be abstract!", name);
    case kScriptTypeClassIsInterface:
        return FormatString("The class named '%s' is an interface. The script can't be an interface!", name);
    case kScriptTypeClassIsGeneric:
        return FormatString("The class named '%s' is generic. Generic TransilBehaviours are not supported!", name);
    case kScriptTypeScriptMissing:
        return "The referenced script on this Behaviour is missing!";
    default:
        return std::string();
    }
}

namespace {

// Compares the text and not the pointers, so a name from the slot table finds the same name held
// by a class. The map keeps only the pointers, so the names have to outlive it.
struct NameLess {
    bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
};
typedef std::map<const char*, ScriptingMethodPtr, NameLess> MethodsByName;

ScriptingClassPtr ParameterClass(ScriptingMethodPtr method, int index)
{
    return ScriptingTypeToClass(ScriptingMethodGetParamType(method, index));
}

// Checks the parameter count first, then each parameter against the class the engine will pass.
// Returns false after logging one error, against the context object if there is one; the caller
// then leaves the slot empty.
bool CheckMethodSignature(ScriptingMethodPtr method, ScriptingClassPtr klass, const ScriptingClassPtr* expected,
                          int count, const CommonScriptingClasses& common, Object* context)
{
    const char* className = ScriptingClassGetName(klass);
    const char* methodName = ScriptingMethodGetName(method);
    if (ScriptingMethodGetParamCount(method) != count) {
        LogScriptError(FormatString("%sThe function must have exactly %i parameters.\n%s",
                                    FormatString("Script error (%s): %s.\n", className, methodName).c_str(), count,
                                    "The function will be ignored."),
                       context);
        return false;
    }
    for (int i = 0; i < count; ++i) {
        ScriptingClassPtr parameter = ParameterClass(method, i);
        // The test runs from the expected class to the declared one, because the method receives
        // an object of the expected class. A parameter declared as a base of that class or as
        // System.Object can take it; one declared as a more derived class can't and is refused.
        if (parameter != nullptr &&
            (parameter == common.m_System_Object || ScriptingClassIsSubclassOf(expected[i], parameter)))
            continue;
        // The message lists the whole expected signature and not just the parameter that failed:
        // expected classes named A, B and C give "A and B and C".
        std::string names;
        for (int k = 0; k < count; ++k) {
            if (k > 0)
                names += " and ";
            names += ScriptingClassGetName(expected[k]);
        }
        LogScriptError(FormatString("Script error(%s): %s.\n", className, methodName) +
                           "The function parameters have to be of type: " + names + "." + "\n" +
                           "The function will be ignored.",
                       context);
        return false;
    }
    return true;
}

// The class's own methods of that name, then each base's, stopping before `stop`.
ScriptingMethodPtr FindMethodBelowClass(const char* name, ScriptingClassPtr klass, ScriptingClassPtr stop)
{
    for (ScriptingClassPtr current = klass; current != nullptr && current != stop;
         current = ScriptingClassGetParent(current)) {
        // Each step searches a single class. A search that included the bases would run past
        // `stop` and find the methods declared there. If `stop` is null or not among the bases,
        // the walk goes up to the root.
        if (ScriptingMethodPtr method = FindScriptingMethod(current, name, -1, kScriptingMethodThisClassOnly))
            return method;
    }
    return nullptr;
}

// The typed entry of a per-frame method (its parameters were checked: none) when it is an instance method of
// C++ that returns nothing, else null: the passes invoke the others through the runtime.
using DirectFrameMethod = void (*)(Transil::Object* self);
DirectFrameMethod DirectFrameEntry(ScriptingMethodPtr method)
{
    // The cast at the end is valid only for a function that takes the object alone and returns
    // nothing, so each condition here and below guards that call. A missing return type counts as
    // void.
    if (method->IsStatic() || method->m_Direct == nullptr || method->ParameterCount() != 0)
        return nullptr;
    const Transil::Type* result = method->m_ReturnType;
    if (result != nullptr && result->m_Class != nullptr && result->m_Class != Transil::ClassOf<void>())
        return nullptr;
    return reinterpret_cast<DirectFrameMethod>(method->m_Direct);
}

// Goes through the fixed names and fills the slot of each one the class has with an acceptable
// signature. A refused method leaves its slot empty, which looks to callers just like a method the
// class doesn't have. Needs cache.methods sized beforehand, as the slots are written without a
// range check.
void FillNamedSlots(TransilScriptCache& cache, const MethodsByName& byName, const CommonScriptingClasses& common,
                    Object* context)
{
    ScriptingClassPtr klass = cache.klass;
    const char* className = ScriptingClassGetName(klass);
    for (int k = 0; k < kScriptMethodCount; ++k) {
        const char* name = TransilScriptCacheMethodNames[k];
        auto found = byName.find(name);
        if (found == byName.end())
            continue;
        ScriptingMethodPtr method = found->second;
        bool accepted;
        if (k >= kScriptOnStateEnter) {
            // The name map also holds methods inherited from StateMachineBehaviour, so the method
            // is looked up again below that class. A class that doesn't override the callback gets
            // no slot, and no signature error for it.
            method = FindMethodBelowClass(name, klass, common.m_StateMachineBehaviour);
            if (method == nullptr)
                continue;
            const ScriptingClassPtr stateTypes[] = {common.m_Animator, common.m_AnimatorStateInfo,
                                                    common.m_System_Int32};
            const ScriptingClassPtr machineTypes[] = {common.m_Animator, common.m_System_Int32};
            accepted = k <= kScriptOnStateIK ? CheckMethodSignature(method, klass, stateTypes, 3, common, context)
                                             : CheckMethodSignature(method, klass, machineTypes, 2, common, context);
        } else if (k == kScriptOnRenderImage) {
            const ScriptingClassPtr types[] = {common.m_RenderTexture, common.m_RenderTexture};
            accepted = CheckMethodSignature(method, klass, types, 2, common, context);
        } else if (k == kScriptOnSerializeNetworkView) {
            const ScriptingClassPtr types[] = {common.m_BitStream, common.m_NetworkMessageInfo};
            // The second parameter is optional. One parameter is checked against BitStream alone;
            // any other count is checked against both, so a method with 0 or 3 parameters is
            // refused with a message asking for exactly 2.
            const int count = ScriptingMethodGetParamCount(method) == 1 ? 1 : 2;
            accepted = CheckMethodSignature(method, klass, types, count, common, context);
        } else if (k == kScriptOnNetworkInstantiate) {
            const ScriptingClassPtr types[] = {common.m_NetworkMessageInfo};
            accepted = CheckMethodSignature(method, klass, types, 1, common, context);
        } else if (k == kScriptOnAudioFilterRead) {
            const ScriptingClassPtr types[] = {common.m_FloatArray, common.m_System_Int32};
            accepted = CheckMethodSignature(method, klass, types, 2, common, context);
        } else if (ScriptingMethodGetParamCount(method) > 0) {
            LogScriptError(std::string("Script error (") + className + "): " + name + "() can not take parameters.",
                           context);
            accepted = false;
        } else if (common.m_System_IEnumerator != nullptr &&
                   ScriptingTypeToClass(ScriptingMethodGetReturnType(method)) == common.m_System_IEnumerator) {
            // A coroutine Start or Main belongs to the coroutine slots only.
            accepted = k == kScriptCoroutineStart || k == kScriptCoroutineMain;
            // Start and Main are skipped silently at their plain slots because the same method is
            // accepted at the coroutine slot. A Start returning IEnumerator therefore fills only
            // kScriptCoroutineStart, while one returning nothing fills both Start slots. An Update
            // returning IEnumerator has no such second slot, so it is logged and dropped.
            if (!accepted && k != kScriptStart && k != kScriptMain)
                LogScriptError(std::string("Script error (") + className + "): " + name + "() can not be a coroutine.",
                               context);
        } else {
            accepted = true;
        }
        if (!accepted)
            continue;
        cache.methods[k].method = method;
        // Only the three per-frame methods get a direct entry. It may still be null with the
        // method set, and the call then goes through the runtime.
        if (k == kScriptUpdate || k == kScriptLateUpdate || k == kScriptFixedUpdate)
            cache.methods[k].direct = DirectFrameEntry(method);
    }
}

// Tells whether a method's single parameter can take what the message carries. The checks go from
// the class named by the message, through System.Object, collisions and engine classes, to plain
// values. `expected` is written only after all of them have failed.
bool MessageParameterAccepted(const MessageRecord& message, ScriptingClassPtr parameter,
                              const CommonScriptingClasses& common, std::string& expected)
{
    const SInt32 type = message.parameterType;
    if (message.scriptParameterClassName != nullptr) {
        ScriptingClassPtr named =
            FindScriptingClass("VexilEngine.dll", "VexilEngine", message.scriptParameterClassName);
        if (named != nullptr && parameter == named)
            return true;
    }
    if (parameter == common.m_System_Object)
        return true;
    // The null test matters: if neither the parameter's class nor the common class is known, both
    // are null, and the comparison alone would accept the parameter.
    if (type == kMessageParameterCollision2D && parameter == common.m_Collision2D && parameter != nullptr)
        return true;
    if (type == kMessageParameterCollision && parameter == common.m_Collision && parameter != nullptr)
        return true;
    // parameterType holds either an engine class ID or one of the kMessageParameter constants; a
    // value above 0 and below kClassCount is treated as a class ID.
    const bool isClassID = type > 0 && type < kClassCount;
    if (isClassID) {
        const int parameterClassID = ClassIDForScriptingClass(parameter);
        // The sent object's class has to derive from the parameter's class, so a handler may
        // declare a base class of what it receives. A negative ID means the parameter is no engine
        // class, and the later checks decide.
        if (parameterClassID >= 0 && IsDerivedFromClassID(type, parameterClassID))
            return true;
    }
    if (type == kMessageParameterScriptObject)
        return true;
    if ((parameter == common.m_System_Boolean && type == kMessageParameterBool) ||
        (parameter == common.m_System_Int32 && type == kMessageParameterInt) ||
        (parameter == common.m_System_Single && type == kMessageParameterFloat))
        return true;
    if (type == kMessageParameterCollision2D)
        expected = "Collision2D";
    else if (type == kMessageParameterCollision)
        expected = "Collision";
    else if (isClassID)
        expected = ClassIDToName(type);
    else if (message.scriptParameterClassName != nullptr)
        expected = message.scriptParameterClassName;
    return false;
}

void FillMessageSlots(TransilScriptCache& cache, const MethodsByName& byName, const CommonScriptingClasses& common,
                      Object* context)
{
    const MessageHandlerTable* table = GetMessageHandlerTable();
    // BuildScriptCache reserves no message slots without a table, so there is nothing to fill.
    if (table == nullptr)
        return;
    for (int j = 0; j < table->GetMessageCount(); ++j) {
        const MessageRecord* message = table->GetMessageRecord(j);
        if (message == nullptr || (message->options & kMessageSendToScripts) == 0 || message->messageName == nullptr)
            continue;
        auto found = byName.find(message->messageName);
        if (found == byName.end())
            continue;
        ScriptingMethodPtr method = found->second;
        const int parameterCount = ScriptingMethodGetParamCount(method);
        std::string problem;
        // A handler may always leave the parameter out: with 0 parameters neither branch sets a
        // problem, even if the message carries a value. Two or more are refused whatever their
        // types.
        if (parameterCount >= 2) {
            problem = "The message must have 0 or 1 parameters.\n";
        } else if (parameterCount == 1) {
            std::string expected;
            if (message->parameterType == kMessageParameterNone)
                problem = "The message may not have any parameters.\n";
            else if (!MessageParameterAccepted(*message, ParameterClass(method, 0), common, expected))
                problem = "This message parameter has to be of type: " + expected + "\n";
        }
        if (!problem.empty()) {
            LogScriptError(
                std::string("Script error: ") + message->messageName + "\n" + problem + "The message will be ignored.",
                context);
            continue;
        }
        // Message slots follow the named ones. With the 28 names of the table above, message 3
        // lands in slot 31. A message's slot thus depends on its position in the handler table.
        cache.methods[kScriptMethodCount + j].method = method;
    }
}

}  // namespace

TransilScriptCache* BuildScriptCache(ScriptingClassPtr klass, Object* context)
{
    TransilManager* manager = GetTransilManager();
    // All classes that weren't found share this one key, and with it one cache of type
    // kScriptTypeScriptMissing once it is registered.
    const std::string key = klass != nullptr ? MakeScriptClassKey(klass) : std::string("ClassNotFound");
    RegistryLock lock(manager);
    if (manager != nullptr) {
        // A cache that is found comes back as it is, so signature errors are logged when a class's
        // cache is built and not again for each script that shares it. The caller has to Retain
        // the result in either case.
        if (TransilScriptCache* found = manager->FindScriptCache(key))
            return found;
    }

    TransilScriptCache* cache = VexilNew<TransilScriptCache>(kMemTransil);
    if (cache == nullptr)
        return nullptr;
    cache->klass = klass;
    cache->classKey = key;
    cache->classKeyHash = static_cast<SInt32>(MurmurHash2(key.data(), key.size(), kScriptKeySeed));

    static const CommonScriptingClasses kNoClasses{};
    const CommonScriptingClasses& common = manager != nullptr ? manager->GetCommonClasses() : kNoClasses;
    if (klass == nullptr) {
        cache->scriptType = kScriptTypeScriptMissing;
        return cache;
    }
    // The order of these tests picks the error that is reported: an abstract class that also
    // derives from neither base is reported as abstract. Each refusal still returns a cache, which
    // carries the class and the reason but no method slots.
    if (ScriptingClassIsAbstract(klass)) {
        cache->scriptType = kScriptTypeClassIsAbstract;
        return cache;
    }
    if (ScriptingClassIsGeneric(klass)) {
        cache->scriptType = kScriptTypeClassIsGeneric;
        return cache;
    }
    if (ScriptingClassIsSubclassOf(klass, common.m_TransilBehaviour)) {
        cache->scriptType = kScriptTypeTransilBehaviourDerived;
    } else if (ScriptingClassIsSubclassOf(klass, common.m_ScriptableObject)) {
        cache->scriptType = kScriptTypeScriptableObjectDerived;
    } else {
        cache->scriptType = kScriptTypeClassNotDerived;
        return cache;
    }

    const MessageHandlerTable* table = GetMessageHandlerTable();
    // Has to come before the two fill functions, which index straight into the array. Slots they
    // don't touch stay empty.
    cache->methods.resize_initialized(kScriptMethodCount + (table != nullptr ? table->GetMessageCount() : 0));

    // For a name, the most derived class's first instance method wins.
    MethodsByName byName;
    std::vector<ScriptingMethodPtr> methods;
    for (ScriptingClassPtr current = klass; current != nullptr; current = ScriptingClassGetParent(current)) {
        methods.clear();
        ScriptingClassGetMethods(current, methods);
        for (ScriptingMethodPtr method : methods) {
            // emplace leaves an existing entry alone. As the walk starts at the class itself, an
            // Update in Mover is kept and an Update in one of its bases is ignored.
            if (ScriptingMethodIsInstance(method))
                byName.emplace(ScriptingMethodGetName(method), method);
        }
        // Tested after the methods were collected, so those of m_Object itself still count and
        // only classes above it are left out.
        if (current == common.m_Object)
            break;
    }
    FillNamedSlots(*cache, byName, common, context);
    FillMessageSlots(*cache, byName, common, context);

    cache->isStateMachineBehaviour = ScriptingClassIsSubclassOf(klass, common.m_StateMachineBehaviour);
    cache->sharedBetweenAnimators = ScriptingClassHasAttribute(klass, common.m_SharedBetweenAnimatorsAttribute);
    return cache;
}

TransilScriptCache* AcquireScriptCache(ScriptingClassPtr klass, Object* context)
{
    // Held across both calls: otherwise another thread could look up the same key after the build
    // but before Retain registers it, and build a second cache.
    RegistryLock lock(GetTransilManager());
    TransilScriptCache* cache = BuildScriptCache(klass, context);
    TransilScriptCache::Retain(cache);
    return cache;
}

// ---- TransilScript ----

TransilScript::TransilScript(MemoryLabel label, ObjectCreationMode mode) : TextAsset(label, mode) {}

TransilScript::~TransilScript()
{
    TransilScriptCache::Release(m_ScriptCache);
    m_ScriptCache = nullptr;
}

void TransilScript::MainThreadCleanup()
{
    // The pointer is cleared after the release because the destructor releases it again; Release
    // then sees null and does nothing, and the count drops once.
    TransilScriptCache::Release(m_ScriptCache);
    m_ScriptCache = nullptr;
    Super::MainThreadCleanup();
}

void TransilScript::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    // A mode with the bit of value 2 set keeps the cache the script already has: mode 3 skips the
    // rebuild, mode 1 does it.
    if ((awakeMode & 2) == 0)
        Rebuild();
}

void TransilScript::AwakeFromLoadThreaded()
{
    Super::AwakeFromLoadThreaded();
    Rebuild();
}

const std::string& TransilScript::GetScriptClassName() const { return m_ClassName; }

// Null both before the first Rebuild and when the class wasn't found. GetScriptType tells the two
// apart: kScriptTypeNotInitialized without a cache, kScriptTypeScriptMissing with one.
ScriptingClassPtr TransilScript::GetClass() const { return m_ScriptCache != nullptr ? m_ScriptCache->klass : nullptr; }

int TransilScript::GetScriptType() const
{
    return m_ScriptCache != nullptr ? m_ScriptCache->scriptType : kScriptTypeNotInitialized;
}

std::string TransilScript::GetScriptFullClassName() const
{
    // Class Mover in namespace Game gives "Game.Mover"; without a namespace the result is "Mover",
    // with no leading dot.
    return m_Namespace.empty() ? m_ClassName : m_Namespace + "." + m_ClassName;
}

// Stores the names and registers the script, but doesn't look the class up. GetClass keeps its old
// answer until Rebuild runs.
void TransilScript::Init(const std::string& scriptText, const std::string& className, const std::string& nameSpace,
                         const std::string& assemblyName, bool isEditorScript)
{
    SetScriptText(scriptText);
    m_ClassName = className;
    m_Namespace = nameSpace;
    m_AssemblyName = assemblyName;
    m_IsEditorScript = isEditorScript;
    ClearHash128(m_PropertiesHash);
    RegisterScript(*this);
}

void TransilScript::InitFromClass(ScriptingClassPtr klass)
{
    // The assembly name is stored with its dll extension, the form Rebuild passes to
    // FindScriptingClass.
    Init("", ScriptingClassGetName(klass), ScriptingClassGetNamespace(klass),
         AppendExtension(ScriptingImageGetName(ScriptingClassGetImage(klass)), "dll"), false);
}

void TransilScript::Rebuild()
{
    RebuildFromClass(FindScriptingClass(m_AssemblyName.c_str(), m_Namespace.c_str(), GetScriptClassName().c_str()));
}

void TransilScript::RebuildFromClass(ScriptingClassPtr klass)
{
    // If this script was the last holder, the old cache is freed here, so the next line builds a
    // new one even for the same class. Method slots taken from the old cache must not be used
    // after this unless their user retained it.
    TransilScriptCache::Release(m_ScriptCache);
    m_ScriptCache = AcquireScriptCache(klass, this);
}

namespace {

constexpr UInt32 kScriptFieldMetaFlags = 0x10;

}  // namespace

template <class TransferFunction>
void TransilScript::Transfer(TransferFunction& transfer)
{
    // The text asset's fields are not stored with a script.
    NamedObject::Transfer(transfer);
    // None of the fields below refers to another object, so a walk over references has nothing
    // more to visit.
    if constexpr (std::is_same_v<TransferFunction, PPtrRemapTransfer>) {
        return;
    } else {
        transfer.DeclareVersion(4);
        transfer.Transfer(m_ExecutionOrder, "m_ExecutionOrder", kScriptFieldMetaFlags);
        // The hash travels through a wrapper and is copied back afterwards. Reading needs that
        // copy to reach the member; when writing, it puts back the same value.
        SerializedHash128 hash{m_PropertiesHash};
        transfer.Transfer(hash, "m_PropertiesHash", kScriptFieldMetaFlags);
        m_PropertiesHash = hash.value;
        transfer.Transfer(m_ClassName, "m_ClassName", kScriptFieldMetaFlags);
        transfer.Transfer(m_Namespace, "m_Namespace", kScriptFieldMetaFlags);
        transfer.Transfer(m_AssemblyName, "m_AssemblyName", kScriptFieldMetaFlags);
        transfer.Transfer(m_IsEditorScript, "m_IsEditorScript", 1);
        if constexpr (std::is_same_v<TransferFunction, CheckedReadTransfer>) {
            // Data of version 1 or lower names its assembly by an identifier. It is converted
            // here, after the ordinary fields, so that the result replaces whatever was read into
            // m_AssemblyName. The identifier "CSharp" becomes "Assembly - CSharp.dll" and keeps
            // the namespace as read; the two special identifiers set the namespace as well.
            if (transfer.StoredVersionAtMost(1)) {
                std::string identifier;
                transfer.Transfer(identifier, "m_AssemblyIdentifier");
                if (identifier == "Vexil Engine Special") {
                    m_AssemblyName = "VexilEngine.dll";
                    m_Namespace = "VexilEngine";
                } else if (identifier == "Vexil Editor Special") {
                    m_AssemblyName = "VexilEditor.dll";
                    m_Namespace = "VexilEditor";
                } else {
                    m_AssemblyName = "Assembly - " + identifier + ".dll";
                }
            }
        }
    }
}

VEXIL_IMPLEMENT_OBJECT_CLASS(TransilScript, 115, false)

// ---- The manager's scripts ----

TransilScript* CreateTransilScriptForClass(ScriptingClassPtr klass)
{
    Object* object = CreateObjectFromClassID(kTransilScriptClassID, 0, kMemBaseObject, kCreateObjectDefault);
    TransilScript* script = static_cast<TransilScript*>(object);
    if (script == nullptr)
        return nullptr;
    script->Reset();
    script->InitFromClass(klass);
    // Comes last because the Rebuild it leads to finds the class by the names InitFromClass has
    // just stored.
    script->AwakeFromLoad(kInstantiateAwakeFromLoad);
    return script;
}

void RegisterScript(TransilScript& script)
{
    // The set holds instance IDs and not pointers, so it doesn't keep a script alive. Without a
    // manager the script is not registered, and the searches below can't find it.
    if (TransilManager* manager = GetTransilManager())
        manager->GetScripts().insert(script.GetInstanceID());
}

namespace {

template <class Match>
TransilScript* FindScript(Match match)
{
    TransilManager* manager = GetTransilManager();
    if (manager == nullptr)
        return nullptr;
    TransilManager::ScriptSet& scripts = manager->GetScripts();
    for (auto it = scripts.begin(); it != scripts.end();) {
        PPtr<TransilScript> reference;
        reference.SetInstanceID(*it);
        TransilScript* script = reference;  // may load it
        if (script == nullptr) {
            // An ID that no longer leads to a script is removed during the search. erase returns
            // the next position, so the loop must not advance again on this path.
            it = scripts.erase(it);
            continue;
        }
        if (match(*script))
            return script;
        ++it;
    }
    return nullptr;
}

}  // namespace

// Compares the class name without its namespace. If two registered scripts share a name, the first
// in the set's order is returned.
TransilScript* FindScriptByClassName(const char* name)
{
    if (name == nullptr)
        return nullptr;
    return FindScript([name](const TransilScript& script) { return script.GetScriptClassName() == name; });
}

TransilScript* FindScriptByClass(ScriptingClassPtr klass)
{
    // Scripts whose class wasn't found answer null from GetClass, so a search for null would
    // return one of them as a match.
    if (klass == nullptr)
        return nullptr;
    return FindScript([klass](const TransilScript& script) { return script.GetClass() == klass; });
}

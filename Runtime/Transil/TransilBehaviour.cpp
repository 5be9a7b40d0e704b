/*
 * Ties an engine component to its script object and keeps the two in step through loading,
 * reassignment, cloning and destruction. A changed script reference goes from AssignScript through
 * RebuildTransilInstance to SetScript, which drops the old binding, takes a counted class cache
 * and binds a given or newly made script object. Transfer reads the reference before the script's
 * own fields, because those need the bound object. The method table points into the cache, so it
 * is cleared whenever the cache is released. The object model reaches these operations through
 * hooks installed at class initialisation.
 */
#include "Runtime/Transil/TransilBehaviour.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ModuleInterfaces.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/ScriptBehaviourHooks.h"
#include "Runtime/Objects/ScriptingBackendApi.h"
#include "Runtime/Objects/ScriptingStackTrace.h"
#include "Runtime/Objects/TransferKinds.h"
#include "Runtime/Serialization/FieldRenameRegistry.h"
#include "Runtime/Transil/Internal/TransilBehaviourComponentRules.h"
#include "Runtime/Transil/Internal/TransilBehaviourPropertyBinding.h"
#include "Runtime/Transil/ScriptFieldCommands.h"
#include "Runtime/Transil/TransilScript.h"

namespace {

constexpr const char* kBehaviourSource = "Runtime/Transil/TransilBehaviour";

void LogBehaviourWarning(const std::string& message, SInt32 instanceID)
{
    LogMessage(message.c_str(), 0, kBehaviourSource, 0, kLogModeWarning, instanceID);
}

void LogBehaviourError(const std::string& message, SInt32 instanceID)
{
    LogMessage(message.c_str(), 0, kBehaviourSource, 0, kLogModeError, instanceID);
}

}  // namespace

TransilBehaviour::TransilBehaviour(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode),
      m_ScriptCache(nullptr),
      m_Methods(nullptr),
      m_AwakeCalled(false),
      m_StartCalled(false),
      m_UseGUILayout(true),
      m_DestroyStarted(false),
      m_UnusedUpdateMethods(0),
      m_UpdateNode(this),
      m_LateUpdateNode(this),
      m_FixedUpdateNode(this),
      m_GUINode(this),
      m_RenderObjectNode(this),
      m_GUIState(nullptr),
      m_GUIStateDeleter(nullptr),
      m_AudioCustomFilter(nullptr),
      m_AudioCustomFilterDeleter(nullptr)
{
    // An empty ring is a head that points at itself, so this must be done before a coroutine is
    // linked or the ring is walked.
    m_Coroutines.InitAsListHead();
}

TransilBehaviour::~TransilBehaviour()
{
    // The state and its deleter are stored together by whoever made the state. It lives until the
    // destructor, unlike the audio filter, which goes in MainThreadCleanup.
    if (m_GUIState != nullptr && m_GUIStateDeleter != nullptr)
        m_GUIStateDeleter(m_GUIState);
    m_GUIState = nullptr;
    // An object deleted without its main-thread part (a produce that failed) still holds its cache.
    m_Methods = nullptr;
    // After a normal MainThreadCleanup the pointer is already null here, so the counted reference
    // is not given back twice.
    TransilScriptCache::Release(m_ScriptCache);
    m_ScriptCache = nullptr;
}

void TransilBehaviour::MainThreadCleanup()
{
    // A behaviour deleted without being deactivated (a script asset, a direct delete) still owns its
    // coroutines: their records must not outlive the owner they point at.
    StopAllCoroutines();
    // The nodes point at this object; one left linked would lead a later pass to freed memory.
    m_UpdateNode.RemoveFromList();
    m_FixedUpdateNode.RemoveFromList();
    m_LateUpdateNode.RemoveFromList();
    m_GUINode.RemoveFromList();
    m_RenderObjectNode.RemoveFromList();
    if (m_AudioCustomFilter != nullptr && m_AudioCustomFilterDeleter != nullptr)
        m_AudioCustomFilterDeleter(m_AudioCustomFilter);
    m_AudioCustomFilter = nullptr;
    // The table is storage inside the cache's method vector, so the pointer is dropped before the
    // reference that keeps it alive.
    m_Methods = nullptr;
    TransilScriptCache::Release(m_ScriptCache);
    m_ScriptCache = nullptr;
    Super::MainThreadCleanup();
}

void TransilBehaviour::ResetFromContext() { SmartReset(); }

void TransilBehaviour::SmartReset()
{
    // Needs a bound script object, and in play mode the script's Reset is not called.
    if (GetInstance() != nullptr && !IsInPlayMode())
        CallMethodByName("Reset");
}

void TransilBehaviour::ResetAndAwakeFromCode()
{
    // The engine side is reset first, so the script's Reset sees default engine fields and can
    // change them before the object awakes.
    Reset();
    SmartReset();
    AwakeFromLoad(kInstantiateAwakeFromLoad);
}

const char* TransilBehaviour::GetName() const
{
    // While attached, the object shares its game object's name; m_Name is neither read here nor
    // updated by SetName, so it may hold an older value.
    if (m_GameObject != nullptr)
        return m_GameObject->GetName();
    return m_Name.c_str();
}

void TransilBehaviour::SetName(const char* name)
{
    if (m_GameObject != nullptr) {
        m_GameObject->SetName(name);
        return;
    }
    // Null becomes an empty name, so GetName still returns a valid string.
    m_Name = name != nullptr ? name : "";
}

// ---- Serialized form ----

template <class TransferFunction>
void TransilBehaviour::Transfer(TransferFunction& transfer)
{
    // The inherited part goes first, which fixes its place at the front of the stored layout.
    Super::Transfer(transfer);
    // These two kinds just read the object, so they can take the members directly. The other kinds
    // may change the reference and work on a copy, which lets AssignScript compare old with new.
    if constexpr (std::is_same_v<TransferFunction, TypeTreeTransfer> ||
                  std::is_same_v<TransferFunction, BinaryWriteTransfer>) {
        transfer.Transfer(m_Script, "m_Script");
        transfer.Transfer(m_Name, "m_Name", 1);
    } else if constexpr (kIsRemapKind<TransferFunction>) {
        PPtr<TransilScript> script = m_Script;
        transfer.Transfer(script, "m_Script");
        // Assigned only if the remap changed the reference and wants it stored: a new script ID
        // rebuilds the binding and replaces the script object.
        if (transfer.GetWriteBack() && script != m_Script)
            AssignScript(script);
    } else {
        // The reading kinds: an absent field (checked read) keeps the current reference.
        PPtr<TransilScript> script = m_Script;
        transfer.Transfer(script, "m_Script");
        transfer.Transfer(m_Name, "m_Name", 1);
        // Comes after the name, to follow the stored order, and before the script's fields,
        // because it may create the object that the code below reads them into.
        AssignScript(script);
    }
    // The reference visit of the script's fields needs no object when they only name references; every
    // other kind works on the bound object.
    if (ScriptingObjectPtr instance = GetInstance())
        TransferScriptInstance(transfer, instance, GetClass(), m_ScriptCache);
}

// ---- Binding ----

bool BindScriptingObject(Object& object, ScriptingObjectPtr scriptObject)
{
    // Binding the same script object a second time counts as success; a different one is refused
    // and the existing wrapper stays.
    if (scriptObject == nullptr)
        return false;
    // The test for a wrapper and the three writes share one lock, so two threads cannot both find
    // the object free and bind different script objects.
    LockObjectMutex();
    bool bound = false;
    if (object.GetCachedScriptingObject() == nullptr) {
        ScriptingObjectSetInstanceID(scriptObject, object.GetInstanceID());
        ScriptingObjectSetCachedPtr(scriptObject, &object);
        object.SetCachedScriptingObject(scriptObject);
        bound = true;
    } else {
        bound = object.GetCachedScriptingObject() == scriptObject;
    }
    UnlockObjectMutex();
    return bound;
}

ScriptingObjectPtr TransilBehaviour::GetInstance() const { return GetCachedScriptingObject(); }

bool TransilBehaviour::IsInstanceAlive() const
{
    // A wrapper can outlive its link: once its back pointer is cleared, GetInstance still returns
    // it but this reports false.
    ScriptingObjectPtr instance = GetInstance();
    return instance != nullptr && ScriptingObjectGetCachedPtr(instance) != nullptr;
}

const ScriptMethodSlot& TransilBehaviour::GetMethod(int index) const
{
    static const ScriptMethodSlot kEmpty;
    // An index outside the table gives the shared empty slot, so callers need no range check. With
    // 30 methods, 29 is the last index that reaches the table.
    if (m_Methods == nullptr || m_ScriptCache == nullptr || index < 0 ||
        static_cast<size_t>(index) >= m_ScriptCache->methods.size())
        return kEmpty;
    return m_Methods[index];
}

ScriptingClassPtr TransilBehaviour::GetClass() const
{
    return m_ScriptCache != nullptr ? m_ScriptCache->klass : nullptr;
}

int TransilBehaviour::GetScriptType() const
{
    return m_ScriptCache != nullptr ? m_ScriptCache->scriptType : kScriptTypeNotInitialized;
}

namespace {

// The m_Script object when it is in memory (never loading it), or null.
TransilScript* FindLoadedScript(SInt32 instanceID)
{
    if (instanceID == 0)
        return nullptr;
    InstanceIDMap* map = GetInstanceIDMap();
    if (map == nullptr)
        return nullptr;
    LockObjectMutex();
    Object* object = map->FindObject(instanceID);
    UnlockObjectMutex();
    // An ID may resolve to an object of another class, so the class is checked before the static
    // cast.
    if (object == nullptr || !IsDerivedFromClassID(object->GetClassID(), TransilScript::GetClassIDStatic()))
        return nullptr;
    return static_cast<TransilScript*>(object);
}

}  // namespace

std::string TransilBehaviour::GetScriptClassName() const
{
    // The script asset comes first, since it can name the class even while nothing is bound; the
    // bound class is the fallback.
    if (TransilScript* script = FindLoadedScript(m_Script.GetInstanceID()))
        return script->GetScriptClassName();
    if (ScriptingClassPtr klass = GetClass())
        return ScriptingClassGetName(klass);
    return std::string();
}

std::string TransilBehaviour::GetScriptFullClassName() const
{
    if (TransilScript* script = FindLoadedScript(m_Script.GetInstanceID()))
        return script->GetScriptFullClassName();
    if (ScriptingClassPtr klass = GetClass()) {
        const char* nameSpace = ScriptingClassGetNamespace(klass);
        // A class Door in namespace Game gives "Game.Door"; with a null or empty namespace it
        // gives "Door", without a leading dot.
        if (nameSpace == nullptr || nameSpace[0] == '\0')
            return ScriptingClassGetName(klass);
        return std::string(nameSpace) + "." + ScriptingClassGetName(klass);
    }
    return std::string();
}

void TransilBehaviour::CheckScriptMissing()
{
    if (GetClass() != nullptr)
        return;
    if (IsInPlayMode())
        LogBehaviourWarning("The referenced script on this Behaviour is missing!", GetInstanceID());
}

void TransilBehaviour::AssignScript(PPtr<TransilScript> script, ScriptingObjectPtr instance)
{
    // Keeping the binding for an unchanged ID preserves the script object and its state when the
    // same reference is read again. A passed instance is not bound in this case.
    if (script.GetInstanceID() == m_Script.GetInstanceID()) {
        CheckScriptMissing();
        return;
    }
    // Stored before SetScript runs, because the warnings there look up the class name through
    // m_Script.
    m_Script = script;
    TransilScript* loaded = m_Script;  // may load it
    // If the script cannot be resolved, the class is null, yet the rebuild still runs and so
    // releases the previous script's binding.
    RebuildTransilInstance(loaded != nullptr ? loaded->GetClass() : nullptr, instance, loaded);
}

void TransilBehaviour::RebuildTransilInstance(ScriptingClassPtr klass, ScriptingObjectPtr instance,
                                              TransilScript* script)
{
    // Which passes the behaviour sits in depends on its class's methods, so it leaves them under
    // the old binding and joins again under the new one. A behaviour that was not added stays out.
    const bool added = IsAddedToManager();
    if (added)
        RemoveFromManager();
    SetScript(klass, instance, script);
    if (added)
        AddToManager();
}

void TransilBehaviour::ReleaseScriptBinding()
{
    // BindScriptingObject refuses an object that already has a wrapper, so without this step the
    // next script object could not be bound.
    if (GetCachedScriptingObject() != nullptr)
        SetCachedScriptingObject(nullptr);
    m_Methods = nullptr;
    TransilScriptCache::Release(m_ScriptCache);
    m_ScriptCache = nullptr;
}

void TransilBehaviour::SetScript(ScriptingClassPtr klass, ScriptingObjectPtr instance, TransilScript* script)
{
    ReleaseScriptBinding();
    // The bits were set for the previous script object; left in place, they would keep the new one
    // out of passes it never opted out of.
    m_UnusedUpdateMethods = 0;
    // The script's own class takes precedence over the argument, which counts only when there is
    // no script.
    if (script != nullptr)
        klass = script->GetClass();
    m_ScriptCache = AcquireScriptCache(klass, this);
    if (m_ScriptCache == nullptr)
        return;
    const int scriptType = m_ScriptCache->scriptType;
    // An invalid type keeps the cache but gets no table: GetClass and GetScriptType still answer,
    // while GetMethod returns empty slots and no script object is made.
    if (!IsValidScriptType(scriptType)) {
        if (IsInPlayMode())
            LogBehaviourWarning(GetScriptTypeErrorMessage(scriptType, GetScriptFullClassName().c_str()),
                                GetInstanceID());
        return;
    }
    m_Methods = m_ScriptCache->methods.data();
    // A supplied object is bound as it is; its constructor is not run from here.
    if (instance != nullptr) {
        BindScriptingObject(*this, instance);
        return;
    }
    ScriptingObjectPtr created = ScriptingObjectNew(m_ScriptCache->klass);
    if (created == nullptr) {
        if (IsInPlayMode())
            LogBehaviourWarning(
                FormatString("The script behaviour '%s' could not be instantiated!", GetScriptFullClassName().c_str()),
                GetInstanceID());
        return;
    }
    // Bound before its constructor runs, so that the constructor already finds its engine object.
    BindScriptingObject(*this, created);
    // An exception in the constructor is logged and not passed on, and the script object is not
    // unbound because of it.
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObjectRunDefaultConstructor(created, &exception);
    if (exception != nullptr)
        LogScriptingException(exception, ScriptingObjectGetInstanceID(created), "");
}

void TransilBehaviour::SetScriptClass(ScriptingClassPtr klass, ScriptingObjectPtr instance)
{
    // A null class leaves the current binding alone; it does not clear it.
    if (klass == nullptr) {
        CheckScriptMissing();
        return;
    }
    // A registered, usable script is preferred, because m_Script then names it and the reference
    // can be stored. An unusable one is reported, and the binding is still built from the class
    // below.
    if (TransilScript* script = FindScriptByClass(klass)) {
        const bool validType = IsValidScriptType(script->GetScriptType());
        if (validType && script->GetClass() != nullptr) {
            AssignScript(PPtr<TransilScript>(script), instance);
            return;
        }
        if (!validType)
            LogBehaviourError(FormatString("Instance of %s couldn't be created. The the script class needs to derive "
                                           "from ScriptableObject.",
                                           ScriptingClassGetName(klass)),
                              0);
        else
            LogBehaviourError(FormatString("Instance of %s couldn't be created. All script needs to successfully "
                                           "compile first!",
                                           ScriptingClassGetName(klass)),
                              0);
    }
    // From the class alone: a script that m_Script may still name is not this class's.
    RebuildTransilInstance(klass, instance, nullptr);
}

void TransilBehaviour::CopyScriptFrom(const TransilBehaviour& source)
{
    // Follows the source's script when it resolves. Otherwise, a source bound from a class alone
    // passes on that class, and one without a class leads to the missing-script check.
    TransilScript* script = source.m_Script;
    if (script != nullptr)
        AssignScript(source.m_Script);
    else
        SetScriptClass(source.GetClass(), nullptr);
}

// ---- Registration and hooks ----

namespace {

// The cast is unchecked, so the hooks that use it must be given a TransilBehaviour.
TransilBehaviour& AsBehaviour(Object* object) { return *static_cast<TransilBehaviour*>(object); }

SInt32 BehaviourScriptExecutionOrder(Object* behaviour)
{
    // Without a script the order is 0.
    TransilScript* script = AsBehaviour(behaviour).GetScript();
    return script != nullptr ? script->GetExecutionOrder() : 0;
}

void BehaviourSetScriptFromLoad(Object* behaviour, SInt32 scriptInstanceID, Object* script)
{
    TransilBehaviour& self = AsBehaviour(behaviour);
    // Stores the ID without building anything. Once SetScript below has bound the script, Transfer
    // reads the same ID, and AssignScript keeps that script object instead of making a second one.
    self.SetScriptReferenceForLoad(PPtr<TransilScript>::FromInstanceID(scriptInstanceID));
    // Without its script (not read yet, or missing) the behaviour stays unbound: its read binds it, or says the
    // script is missing.
    if (script == nullptr || !IsDerivedFromClassID(script->GetClassID(), TransilScript::GetClassIDStatic()))
        return;
    // The class can be null because SetScript takes it from the script.
    self.SetScript(nullptr, nullptr, static_cast<TransilScript*>(script));
}

bool BehaviourCallDisableBeforeUnload(Object* behaviour) { return AsBehaviour(behaviour).CallOnDisableBeforeUnload(); }

SInt32 BehaviourScriptInstanceID(Object* behaviour) { return AsBehaviour(behaviour).GetScriptInstanceID(); }

void BehaviourVisitScriptObjects(Object* behaviour, void (*visit)(ScriptingObjectPtr object, void* userData),
                                 void* userData)
{
    TransilBehaviour& self = AsBehaviour(behaviour);
    // The bound object and the coroutines' enumerators are both reported, as an enumerator may be
    // held by nothing but its running coroutine.
    if (ScriptingObjectPtr instance = self.GetInstance())
        visit(instance, userData);
    self.VisitCoroutineScriptObjects(visit, userData);
}

void BehaviourSetupCloneScript(Object& copy, Object& source)
{
    static_cast<TransilBehaviour&>(copy).CopyScriptFrom(static_cast<TransilBehaviour&>(source));
}

bool BehaviourWillDestroyHasRun(Object& behaviour)
{
    return static_cast<TransilBehaviour&>(behaviour).GetDestroyStarted();
}

std::string BehaviourScriptClassName(Object& behaviour)
{
    return static_cast<TransilBehaviour&>(behaviour).GetScriptClassName();
}

std::string BehaviourScriptFullClassName(Object& behaviour)
{
    return static_cast<TransilBehaviour&>(behaviour).GetScriptFullClassName();
}

bool BehaviourAssignScript(Object& behaviour, ScriptingClassPtr scriptClass)
{
    // Read beforehand, because the object may be gone once SetScriptClass returns.
    const SInt32 instanceID = behaviour.GetInstanceID();
    static_cast<TransilBehaviour&>(behaviour).SetScriptClass(scriptClass, nullptr);
    // The script's constructor may have destroyed its own object.
    InstanceIDMap* map = GetInstanceIDMap();
    // Only the address of the behaviour is compared, so a destroyed object is not read; false
    // tells the caller not to use it any more.
    return map != nullptr && map->FindObject(instanceID) == &behaviour;
}

void InstallBehaviourHooks()
{
    // Designated initialisers must keep the order in which the hook struct declares its fields, so
    // a new hook goes at its declared position.
    SetScriptBehaviourHooks({
        .scriptExecutionOrder = &BehaviourScriptExecutionOrder,
        .setScriptFromLoad = &BehaviourSetScriptFromLoad,
        .callDisableBeforeUnload = &BehaviourCallDisableBeforeUnload,
        .scriptInstanceID = &BehaviourScriptInstanceID,
        .visitScriptObjects = &BehaviourVisitScriptObjects,
        .setupCloneScript = &BehaviourSetupCloneScript,
        .willDestroyHasRun = &BehaviourWillDestroyHasRun,
        .scriptClassName = &BehaviourScriptClassName,
        .scriptFullClassName = &BehaviourScriptFullClassName,
        .sameScriptClass = &SameScriptClass,
        .findScriptClassByName = &FindScriptClassByName,
        .canAddScriptBehaviour = &CanAddScriptBehaviour,
        .assignScript = &BehaviourAssignScript,
    });
}

}  // namespace

void TransilBehaviour::SetScriptReferenceForLoad(PPtr<TransilScript> script) { m_Script = script; }

void TransilBehaviour::InitializeClass()
{
    RegisterAllMessagesHandler(GetClassIDStatic(), &TransilBehaviour::HandleNotifyMessage,
                               &TransilBehaviour::CanHandleNotifyMessage);
    RegisterFieldRename("GUISkin", "customStyles", "m_CustomStyles");
    RegisterFieldRename("TransilBehaviour", "m_EditorClassIdentifier", "m_ScriptingClassIdentifier");
    // Created ahead of the registration below, which hands this binding to the animation module.
    CreateTransilBehaviourPropertyBinding();
    // The behaviour's "m_Enabled" animates through the animation module's registry, when it runs.
    if (IAnimation* animation = GetKinetraAnimationInterface())
        animation->RegisterCustomBinding(GetClassIDStatic(), kTransilBehaviourCustomBindingType,
                                         GetTransilBehaviourPropertyBinding());
    InstallBehaviourHooks();
}

void TransilBehaviour::CleanupClass()
{
    // Undoes the binding and the hooks that InitializeClass set up.
    DestroyTransilBehaviourPropertyBinding();
    ResetScriptBehaviourHooks();
}

VEXIL_IMPLEMENT_OBJECT_CLASS(TransilBehaviour, 114, false)
VEXIL_INSTANTIATE_TRANSFERS(TransilBehaviour)

void RegisterTransilBehaviourClassLifecycle()
{
    // Registration and initialisation are separate callbacks, and CleanupClass is the counterpart
    // of InitializeClass; the null leaves one callback unused.
    SetClassLifecycleCallbacks(TransilBehaviour::GetClassIDStatic(), &TransilBehaviour::RegisterClass,
                               &TransilBehaviour::InitializeClass, nullptr, &TransilBehaviour::CleanupClass);
}

// When a script behaviour calls which method of its script object: at load, on joining and leaving the
// behaviour managers, in the per-frame passes, in the camera, GUI and audio callbacks, and before it is
// destroyed.
//
// Script code may destroy the behaviour during any call. The script object lives on (the caller's stack
// holds it) and the engine clears its native pointer when the behaviour goes, so after every call that can
// run script code the sequence asks the script object, never `this`, whether to go on.
#include "Runtime/Transil/TransilBehaviour.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ScriptingBackendApi.h"
#include "Runtime/Objects/ScriptingStackTrace.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/Transil/TransilBehaviourServices.h"
#include "Runtime/Transil/ScriptingInvocation.h"
#include "Runtime/Transil/TransilScript.h"

#include "Platform/Transil/Exception.h"
#include "Platform/Transil/Invoke.h"
#include "Platform/Transil/StackFrames.h"

namespace {

constexpr int kCameraClassID = 20;
// Due at once and run by the next frame-start, fixed-step or frame pass.
constexpr int kStartCallModes = kDelayedCallFixedStep | kDelayedCallDynamicFrame | kDelayedCallFrameStart;
constexpr float kStartCallDelay = -10.0f;
constexpr int kAwakeFromAnimation = 0x10;

bool Alive(ScriptingObjectPtr instance) { return ScriptingObjectGetCachedPtr(instance) != nullptr; }

bool HasMethod(const TransilBehaviour& behaviour, int index) { return !behaviour.GetMethod(index).IsEmpty(); }

bool IsActiveInHierarchy(const TransilBehaviour& behaviour)
{
    Vexil::GameObject* gameObject = behaviour.GetGameObjectPtr();
    return gameObject != nullptr && gameObject->IsActiveInHierarchy();
}

bool HasStart(const TransilBehaviour& behaviour)
{
    return HasMethod(behaviour, kScriptCoroutineStart) || HasMethod(behaviour, kScriptCoroutineMain);
}

// Main, then Start: either may be a coroutine.
void RunStart(TransilBehaviour& behaviour, ScriptingObjectPtr instance)
{
    const ScriptMethodSlot& main = behaviour.GetMethod(kScriptCoroutineMain);
    if (!main.IsEmpty()) {
        behaviour.CallMethodWithCoroutine(main, nullptr);
        if (!Alive(instance))
            return;
    }
    const ScriptMethodSlot& start = behaviour.GetMethod(kScriptCoroutineStart);
    if (!start.IsEmpty())
        behaviour.CallMethodWithCoroutine(start, nullptr);
}

// Runs Start when it has not run; false when the behaviour did not survive it.
bool EnsureStarted(TransilBehaviour& behaviour, ScriptingObjectPtr instance)
{
    if (behaviour.m_StartCalled)
        return true;
    behaviour.m_StartCalled = true;
    RunStart(behaviour, instance);
    return Alive(instance);
}

Vexil::Component* FindCamera(const TransilBehaviour& behaviour)
{
    Vexil::GameObject* gameObject = behaviour.GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->FindComponentByClassID(kCameraClassID) : nullptr;
}

// The camera's filters hold this one function for every behaviour, so that removal matches {behaviour,
// callback}.
void CallRenderImageFilter(TransilBehaviour& behaviour, RenderTexture* source, RenderTexture* destination)
{
    behaviour.RenderImageFilter(source, destination);
}

// Appends the node at the end of the list, unlinking it first; nothing when it is the list itself.
void AppendToList(TransilBehaviourListNode& node, TransilBehaviourListNode* list)
{
    if (list == nullptr || list == &node)
        return;
    node.RemoveFromList();
    node.InsertBefore(*list);
}

const CommonScriptingClasses* CommonClasses()
{
    TransilManager* manager = GetTransilManager();
    return manager != nullptr ? &manager->GetCommonClasses() : nullptr;
}

}  // namespace

bool TransilBehaviour::IsScriptCallExempt() const
{
    const TransilScriptCache* cache = GetScriptCache();
    return cache != nullptr && cache->isStateMachineBehaviour && !cache->sharedBetweenAnimators && IsPersistent();
}

// ---- Load ----

void TransilBehaviour::AwakeFromLoad(int awakeMode)
{
    if (Vexil::GameObject* gameObject = GetGameObjectPtr())
        gameObject->UpdateMessageMask();
    ScriptingObjectPtr instance = GetInstance();
    if (instance == nullptr) {
        Behaviour::AwakeFromLoad(awakeMode);
        return;
    }
    const bool exempt = IsScriptCallExempt();
    if ((awakeMode & kAwakeFromAnimation) != 0 && !exempt && IsActiveInHierarchy(*this) &&
        HasMethod(*this, kScriptOnDidApplyAnimationProperties)) {
        CallMethod(GetMethod(kScriptOnDidApplyAnimationProperties));
        if (!Alive(instance))
            return;
    }
    const bool active = IsActiveInHierarchy(*this);
    if (!exempt && GetEnabled() && active) {
        // The base joins the managers, and joining runs Awake and OnEnable.
        Behaviour::AwakeFromLoad(awakeMode);
        return;
    }

    const bool awakeNeeded = !exempt && !m_AwakeCalled && active;
    bool enableAsWell = false;
    if (const TransilScriptCache* cache = GetScriptCache(); cache != nullptr && !m_AwakeCalled) {
        if (!cache->isStateMachineBehaviour)
            enableAsWell = cache->scriptType == kScriptTypeScriptableObjectDerived ||
                           cache->scriptType == kScriptTypeValidScriptableObject;
        else if (!cache->sharedBetweenAnimators)
            enableAsWell = !IsPersistent();
        else
            enableAsWell = true;
    }
    if (awakeNeeded || enableAsWell) {
        CallAwake();
        if (!Alive(instance))
            return;
        if (enableAsWell && HasMethod(*this, kScriptOnEnable)) {
            CallMethod(GetMethod(kScriptOnEnable));
            if (!Alive(instance))
                return;
        }
    }
    Behaviour::AwakeFromLoad(awakeMode);
}

void TransilBehaviour::CallAwake()
{
    m_AwakeCalled = true;
    if (!HasMethod(*this, kScriptAwake))
        return;
    ScriptingObjectPtr instance = GetInstance();
    if (!CallMethod(GetMethod(kScriptAwake)) && Alive(instance))
        SetEnabled(false);
}

// ---- Joining and leaving the managers ----

void TransilBehaviour::AddToManager()
{
    ScriptingObjectPtr instance = GetInstance();
    if (instance == nullptr || IsScriptCallExempt())
        return;
    // On every join: a Start that has not run is due again; once it ran the call does nothing.
    if (HasStart(*this))
        CallDelayed(&TransilBehaviour::DelayedStartCall, PPtr<Object>(this), kStartCallDelay, nullptr, 0.0f, nullptr,
                    kStartCallModes);
    AddToUpdateLists();
    if (!m_AwakeCalled) {
        CallAwake();
        if (!Alive(instance) || !GetEnabled())
            return;
    }
    if (HasMethod(*this, kScriptOnEnable)) {
        if (IsActiveInHierarchy(*this))
            CallMethod(GetMethod(kScriptOnEnable));
        if (!Alive(instance) || !GetEnabled())
            return;
    }
    AddImageAndAudioFilters();
}

namespace {

int UpdateExecutionOrder(const TransilBehaviour& behaviour)
{
    TransilScript* script = behaviour.GetScript();
    return script != nullptr ? script->GetExecutionOrder() : 0;
}

// The manager and node of a per-frame method; null for another index.
BehaviourListNode* UpdateNodeOf(TransilBehaviour& behaviour, int methodIndex, BaseBehaviourManager** manager)
{
    switch (methodIndex) {
    case kScriptUpdate:
        *manager = &GetBehaviourManager();
        return &behaviour.m_UpdateNode;
    case kScriptLateUpdate:
        *manager = &GetLateBehaviourManager();
        return &behaviour.m_LateUpdateNode;
    case kScriptFixedUpdate:
        *manager = &GetFixedBehaviourManager();
        return &behaviour.m_FixedUpdateNode;
    default:
        return nullptr;
    }
}

// Joins the pass of the method when the class has it and the instance uses it.
void JoinUpdateList(TransilBehaviour& behaviour, int methodIndex, int executionOrder)
{
    if (!HasMethod(behaviour, methodIndex) || !behaviour.IsUpdateMethodUsed(methodIndex))
        return;
    BaseBehaviourManager* manager = nullptr;
    if (BehaviourListNode* node = UpdateNodeOf(behaviour, methodIndex, &manager))
        manager->AddBehaviour(*node, executionOrder);
}

bool IsUpdateMethodIndex(int methodIndex)
{
    return methodIndex == kScriptUpdate || methodIndex == kScriptLateUpdate || methodIndex == kScriptFixedUpdate;
}

}  // namespace

bool TransilBehaviour::IsUpdateMethodUsed(int methodIndex) const
{
    return IsUpdateMethodIndex(methodIndex) && (m_UnusedUpdateMethods & (1u << methodIndex)) == 0;
}

void TransilBehaviour::SetUpdateMethodUsed(int methodIndex, bool used)
{
    if (!IsUpdateMethodIndex(methodIndex) || used == IsUpdateMethodUsed(methodIndex))
        return;
    const UInt8 bit = UInt8(1u << methodIndex);
    m_UnusedUpdateMethods = used ? UInt8(m_UnusedUpdateMethods & ~bit) : UInt8(m_UnusedUpdateMethods | bit);
    if (!BehaviourManagersExist())
        return;
    BaseBehaviourManager* manager = nullptr;
    BehaviourListNode* node = UpdateNodeOf(*this, methodIndex, &manager);
    if (!used) {
        node->RemoveFromList();
        return;
    }
    // Joined only where AddToManager would have joined it; on the next join otherwise.
    if (!IsAddedToManager() || node->IsInList() || GetInstance() == nullptr || IsScriptCallExempt())
        return;
    JoinUpdateList(*this, methodIndex, UpdateExecutionOrder(*this));
}

void TransilBehaviour::AddToUpdateLists()
{
    // Without the managers (a tool or test that runs no frames) there is no list to join.
    if (BehaviourManagersExist()) {
        const int executionOrder = UpdateExecutionOrder(*this);
        JoinUpdateList(*this, kScriptUpdate, executionOrder);
        JoinUpdateList(*this, kScriptFixedUpdate, executionOrder);
        JoinUpdateList(*this, kScriptLateUpdate, executionOrder);
    }
    if (HasMethod(*this, kScriptOnRenderObject)) {
        const CameraServices* camera = GetCameraServices();
        if (camera != nullptr && camera->renderObjectList != nullptr)
            AppendToList(m_RenderObjectNode, camera->renderObjectList());
    }
    if (HasMethod(*this, kScriptOnGUI)) {
        const GUIServices* gui = GetGUIServices();
        if (gui != nullptr && gui->behaviourList != nullptr)
            AppendToList(m_GUINode, gui->behaviourList());
    }
}

void TransilBehaviour::AddImageAndAudioFilters()
{
    const CameraServices* cameras = GetCameraServices();
    if (cameras != nullptr && cameras->addImageFilter != nullptr && HasMethod(*this, kScriptOnRenderImage)) {
        if (Vexil::Component* camera = FindCamera(*this)) {
            ScriptingMethodPtr method = GetMethod(kScriptOnRenderImage).method;
            const CommonScriptingClasses* common = CommonClasses();
            ImageFilter filter{this, &CallRenderImageFilter, false, false};
            if (common != nullptr) {
                filter.transformsToLDR = ScriptingMethodHasAttribute(method, common->m_ImageEffectTransformsToLDR);
                filter.opaque = ScriptingMethodHasAttribute(method, common->m_ImageEffectOpaque);
            }
            cameras->addImageFilter(*camera, filter);
        }
    }
    SetAudioFilterBypass(false);
}

void TransilBehaviour::RemoveFromManager()
{
    m_UpdateNode.RemoveFromList();
    m_FixedUpdateNode.RemoveFromList();
    m_LateUpdateNode.RemoveFromList();
    m_GUINode.RemoveFromList();
    m_RenderObjectNode.RemoveFromList();
    ScriptingObjectPtr instance = GetInstance();
    const CameraServices* cameras = GetCameraServices();
    if (instance != nullptr && cameras != nullptr && cameras->removeImageFilter != nullptr &&
        HasMethod(*this, kScriptOnRenderImage)) {
        if (Vexil::Component* camera = FindCamera(*this))
            cameras->removeImageFilter(*camera, ImageFilter{this, &CallRenderImageFilter, false, false});
    }
    if (instance == nullptr || IsScriptCallExempt())
        return;
    if (Alive(instance) && m_AwakeCalled && HasMethod(*this, kScriptOnDisable))
        CallMethod(GetMethod(kScriptOnDisable));
    if (Alive(instance) && m_AwakeCalled && HasMethod(*this, kScriptOnDisableINTERNAL))
        CallMethod(GetMethod(kScriptOnDisableINTERNAL));
    if (Alive(instance) && HasStart(*this))
        CancelCallDelayed(PPtr<Object>(this), &TransilBehaviour::DelayedStartCall, nullptr, nullptr);
    if (Alive(instance))
        SetAudioFilterBypass(true);
}

void TransilBehaviour::Deactivate(int operation)
{
    StopAllCoroutines();
    Behaviour::Deactivate(operation);
}

void TransilBehaviour::WillDestroyComponent()
{
    VEXIL_FAIL_IF_OBJECT(
        m_DestroyStarted, GetInstanceID(),
        "DestroyImmediate should not be called on the same game object when destroying a TransilBehaviour");
    m_DestroyStarted = true;
    ScriptingObjectPtr instance = GetInstance();
    if (instance == nullptr || !m_AwakeCalled)
        return;
    // Script assets never leave managers, so they hear OnDisable here; behaviours heard it on deactivation.
    const int scriptType = GetScriptType();
    if (scriptType == kScriptTypeScriptableObjectDerived || scriptType == kScriptTypeValidScriptableObject) {
        if (HasMethod(*this, kScriptOnDisable))
            CallMethod(GetMethod(kScriptOnDisable));
        if (Alive(instance) && HasMethod(*this, kScriptOnDisableINTERNAL))
            CallMethod(GetMethod(kScriptOnDisableINTERNAL));
    }
    if (Alive(instance) && HasMethod(*this, kScriptOnDestroy))
        CallMethod(GetMethod(kScriptOnDestroy));
}

bool TransilBehaviour::CallOnDisableBeforeUnload()
{
    ScriptingObjectPtr instance = GetInstance();
    if (static_cast<TransilScript*>(GetScript()) == nullptr || instance == nullptr)
        return true;
    if (GetScriptCache() == nullptr || IsScriptCallExempt() || GetScriptType() == kScriptTypeTransilBehaviourDerived)
        return Alive(instance);
    if (HasMethod(*this, kScriptOnDisable))
        CallMethod(GetMethod(kScriptOnDisable));
    if (Alive(instance) && HasMethod(*this, kScriptOnDisableINTERNAL))
        CallMethod(GetMethod(kScriptOnDisableINTERNAL));
    return Alive(instance);
}

// ---- Per-frame calls ----

namespace {

// A frame method's exception, logged against its behaviour: off the per-frame path, so that the path keeps
// nothing but the call's own values across the call.
__attribute__((noinline, cold)) void LogFrameException(const TransilBehaviour& behaviour, Transil::Object* exception)
{
    LogScriptingException(static_cast<ScriptingExceptionPtr>(exception), behaviour.GetInstanceID(), "");
}

// A frame method without a typed entry: the runtime's invoke, logged the way an invocation logs.
__attribute__((noinline)) void InvokeFrameMethod(const TransilBehaviour& behaviour, const Transil::Method* method,
                                                 Transil::Object* self)
{
    Transil::Object* exception = nullptr;
    Transil::Invoke(method, self, nullptr, &exception);
    if (exception != nullptr)
        LogFrameException(behaviour, exception);
}

// Where a frame method is called from: the behaviour managers' passes, or anyone else.
enum class FrameCaller { Pass, Other };

// The body of the frame calls; each names its slot as a constant.
//
// A pass calls only the behaviours in its lists, and a behaviour is in them only while it is enabled, its game
// object active in the hierarchy and its script not exempt from calls: disabling it, deactivating its object (or
// a parent) and destroying it all take it out of the lists at once, so a pass under way never reaches it. A call
// from a pass therefore asks none of that again, except after running Start, whose script may have deactivated
// the object. A call from anywhere else checks everything.
template <FrameCaller Caller>
__attribute__((always_inline)) inline void CallFrameMethod(TransilBehaviour& behaviour, int methodIndex)
{
    // The wrapper and the table are read directly: this runs for every behaviour in every pass.
    ScriptingObjectPtr instance = behaviour.GetCachedScriptingObject();
    if (instance == nullptr)
        return;
    // The script object's first lines (its header and first fields) are read by the call: fetched while the
    // checks run (the pass fetched the line it starts in).
    __builtin_prefetch(static_cast<const char*>(instance) + 64);
    __builtin_prefetch(static_cast<const char*>(instance) + 128);
    __builtin_prefetch(static_cast<const char*>(instance) + 191);
    if (Caller == FrameCaller::Other && behaviour.IsScriptCallExempt())
        return;
    if (!behaviour.GetStartCalled()) [[unlikely]] {
        if (!EnsureStarted(behaviour, instance))
            return;
        if (Caller == FrameCaller::Pass && !IsActiveInHierarchy(behaviour))
            return;
    }
    const ScriptMethodSlot* methods = behaviour.GetMethods();
    if (methods == nullptr || methodIndex < 0 || methodIndex >= kScriptMethodCount)
        return;
    const ScriptMethodSlot& slot = methods[methodIndex];
    if (slot.IsEmpty() || (Caller == FrameCaller::Other && !IsActiveInHierarchy(behaviour)))
        return;
    // The hot path of every frame: the table's update slots hold parameterless methods only, so the call
    // goes straight to the runtime without building an argument block, and is logged the way an invocation
    // logs. A C++ method that returns nothing is called through its typed entry, inside the frame and the
    // catch the runtime's invoke would give it.
    Transil::Object* self = static_cast<Transil::Object*>(instance);
    if (slot.direct == nullptr) {
        InvokeFrameMethod(behaviour, slot.method, self);
        return;
    }
    Transil::Object* exception = nullptr;
    {
        Transil::FrameScope frame(slot.method);
        try {
            slot.direct(self);
        } catch (...) {
            exception = Transil::ExceptionObjectFromCurrent(frame.Depth());
        }
    }
    if (exception != nullptr) [[unlikely]]
        LogFrameException(behaviour, exception);
}

}  // namespace

void TransilBehaviour::Update() { CallFrameMethod<FrameCaller::Pass>(*this, kScriptUpdate); }
void TransilBehaviour::FixedUpdate() { CallFrameMethod<FrameCaller::Pass>(*this, kScriptFixedUpdate); }
void TransilBehaviour::LateUpdate() { CallFrameMethod<FrameCaller::Pass>(*this, kScriptLateUpdate); }
void TransilBehaviour::CallUpdateMethod(int methodIndex) { CallFrameMethod<FrameCaller::Other>(*this, methodIndex); }

void TransilBehaviour::DelayedStartCall(Object* object, void*)
{
    TransilBehaviour& behaviour = *static_cast<TransilBehaviour*>(object);
    ScriptingObjectPtr instance = behaviour.GetInstance();
    if (instance != nullptr)
        EnsureStarted(behaviour, instance);
}

void TransilBehaviour::CallOnRenderObject()
{
    ScriptingObjectPtr instance = GetInstance();
    if (instance == nullptr || !EnsureStarted(*this, instance))
        return;
    if (HasMethod(*this, kScriptOnRenderObject) && IsActiveInHierarchy(*this))
        CallMethod(GetMethod(kScriptOnRenderObject));
}

void TransilBehaviour::RenderImageFilter(RenderTexture* source, RenderTexture* destination)
{
    ScriptingObjectPtr instance = GetInstance();
    if (instance == nullptr || IsScriptCallExempt() || !EnsureStarted(*this, instance))
        return;
    const ScriptMethodSlot& slot = GetMethod(kScriptOnRenderImage);
    if (slot.IsEmpty())
        return;
    ScriptingInvocation invocation(slot.method);
    invocation.object = instance;
    invocation.objectInstanceID = GetInstanceID();
    // Render textures are engine objects: Object is the first base of their single-inheritance chain.
    invocation.arguments.AddObject(GetOrCreateScriptingObject(reinterpret_cast<Object*>(source)));
    invocation.arguments.AddObject(GetOrCreateScriptingObject(reinterpret_cast<Object*>(destination)));
    invocation.Invoke();
}

bool TransilBehaviour::CallOnGUI(int layout, int skin)
{
    ScriptingObjectPtr instance = GetInstance();
    if (instance == nullptr || !HasMethod(*this, kScriptOnGUI))
        return false;
    if (!EnsureStarted(*this, instance))
        return false;
    const GUIServices* gui = GetGUIServices();
    if (gui != nullptr && gui->beginBehaviourGUI != nullptr)
        if (ObjectGUIState* state = GetOrCreateGUIState())
            gui->beginBehaviourGUI(*state);
    const CommonScriptingClasses* common = CommonClasses();
    const SInt32 instanceID = GetInstanceID();

    ScriptingInvocation begin(common != nullptr ? common->m_GUIUtility_BeginGUI : nullptr);
    begin.objectInstanceID = instanceID;
    begin.arguments.AddInt(skin);
    begin.arguments.AddInt(instanceID);
    begin.arguments.AddInt(layout);
    begin.Invoke();

    ScriptingInvocationNoArgs onGUI(GetMethod(kScriptOnGUI).method);
    onGUI.object = instance;
    onGUI.objectInstanceID = instanceID;
    onGUI.logException = false;
    ScriptingExceptionPtr exception = nullptr;
    onGUI.Invoke(&exception);
    if (exception != nullptr) {
        ScriptingInvocation endFromException(
            FindScriptingMethod("VexilEngine.dll", "VexilEngine", "GUIUtility", "EndGUIFromException"));
        endFromException.objectInstanceID = instanceID;
        endFromException.arguments.AddObject(reinterpret_cast<ScriptingObjectPtr>(exception));
        const bool handled = endFromException.InvokeBool();
        if (gui != nullptr && gui->endBehaviourGUI != nullptr)
            gui->endBehaviourGUI(true);
        if (!handled)
            LogScriptingException(exception, instanceID, "");
        return false;  // an interrupted call never counts as having used the event
    }
    ScriptingInvocation end(common != nullptr ? common->m_GUIUtility_EndGUI : nullptr);
    end.objectInstanceID = instanceID;
    end.arguments.AddInt(layout);
    end.Invoke();
    if (gui != nullptr && gui->endBehaviourGUI != nullptr)
        gui->endBehaviourGUI(false);
    return gui != nullptr && gui->isCurrentEventUsed != nullptr && gui->isCurrentEventUsed();
}

ObjectGUIState* TransilBehaviour::GetOrCreateGUIState()
{
    if (m_GUIState == nullptr) {
        const GUIServices* gui = GetGUIServices();
        if (gui != nullptr && gui->createObjectGUIState != nullptr) {
            m_GUIState = gui->createObjectGUIState();
            m_GUIStateDeleter = gui->destroyObjectGUIState;
        }
    }
    return m_GUIState;
}

// ---- Audio filter ----

AudioFilterDSP* TransilBehaviour::GetOrCreateAudioFilterDSP()
{
    const AudioModuleServices* audio = GetAudioFilterServices();
    if (audio == nullptr)
        return nullptr;
    if (m_AudioCustomFilter == nullptr) {
        if (!HasMethod(*this, kScriptOnAudioFilterRead) || !IsActiveInHierarchy(*this) ||
            audio->createCustomFilter == nullptr)
            return nullptr;
        m_AudioCustomFilter = audio->createCustomFilter(*this);
        m_AudioCustomFilterDeleter = audio->destroyFilter;
        if (m_AudioCustomFilter == nullptr)
            return nullptr;
    }
    return audio->getOrCreateDSP != nullptr ? audio->getOrCreateDSP(*m_AudioCustomFilter) : nullptr;
}

AudioFilterDSP* TransilBehaviour::GetAudioFilterDSP()
{
    const AudioModuleServices* audio = GetAudioFilterServices();
    if (audio == nullptr || m_AudioCustomFilter == nullptr || audio->getDSP == nullptr)
        return nullptr;
    return audio->getDSP(*m_AudioCustomFilter);
}

void TransilBehaviour::SetAudioFilterBypass(bool bypass)
{
    const AudioModuleServices* audio = GetAudioFilterServices();
    if (audio == nullptr)
        return;
    if (AudioFilterDSP* dsp = GetOrCreateAudioFilterDSP(); dsp != nullptr && audio->setBypass != nullptr)
        audio->setBypass(*dsp, bypass);
}

#pragma once
// TransilBehaviour: the engine component that carries a script. It names its script asset (m_Script),
// serializes the script object's fields after its own, binds the script object to itself as its script
// wrapper and turns the engine's lifecycle and per-frame passes into calls of the script's methods. The
// same class also hosts the objects of script assets (ScriptableObject classes): the cache's scriptType
// tells the two apart.
//
// The script object is not a field: it is the wrapper kept in the Object header. It is alive while it still
// points back at this object (ScriptingObjectGetCachedPtr non-null); a script that destroys its own object
// during a call clears that.
//
// The operations are defined in several files: binding, serialization and registration here; the lifecycle
// and per-frame calls in TransilBehaviourLifecycle.cpp; script calls and messages in
// TransilBehaviourMessages.cpp; coroutines in TransilBehaviourCoroutines.cpp.
#include "Runtime/Foundation/LabeledString.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/ListNode.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Objects/ScriptingTypes.h"

#include <string>

class TransilScript;
struct TransilScriptCache;
struct ScriptMethodSlot;
struct MessageData;
class NativeCoroutine;    // a running coroutine of a behaviour (TransilBehaviourCoroutines.cpp)
class ObjectGUIState;     // the immediate-mode GUI module's per-behaviour state
class AudioCustomFilter;  // the audio module's filter that calls OnAudioFilterRead
class AudioFilterDSP;     // the DSP of such a filter
class RenderTexture;

class TransilBehaviour;
// The nodes of the camera manager's render-object list and the GUI manager's behaviour list.
typedef ListNode<TransilBehaviour> TransilBehaviourListNode;

// A message's name with its length and hash, worked out once per send: every behaviour of the receiving object
// looks the name up in its class's message cache, which compares the hash and the length before the text.
struct ScriptMessageName {
    // FNV-1a over the bytes of the name.
    static constexpr UInt32 kHashStart = 2166136261u;
    static UInt32 HashStep(UInt32 hash, char c) { return (hash ^ UInt8(c)) * 16777619u; }

    explicit ScriptMessageName(const char* name);
    // A name whose length and hash the caller worked out while it wrote the text.
    ScriptMessageName(const char* name, size_t nameLength, UInt32 nameHash)
        : text(name), length(nameLength), hash(nameHash)
    {
    }
    const char* text;
    size_t length;
    UInt32 hash;
};

class TransilBehaviour : public Behaviour {
    VEXIL_DECLARE_OBJECT_CLASS(TransilBehaviour, Behaviour)
public:
    TransilBehaviour(MemoryLabel label, ObjectCreationMode mode);
    // Frees the GUI object state (the name goes with the string).
    ~TransilBehaviour() override;

    // ---- Object, Component and Behaviour operations ----
    // Unlinks the five nodes, has the audio filter destroyed, releases the script cache.
    void MainThreadCleanup() override;
    void AwakeFromLoad(int awakeMode) override;  // lifecycle
    // The context reset of objects added by code: SmartReset.
    void ResetFromContext() override;
    // The game object's name; m_Name while detached.
    const char* GetName() const override;
    void SetName(const char* name) override;
    // The stored layout depends on the script: copies compare type trees first.
    bool ClassFlagQuery() const override { return true; }
    UInt32 GetMessageMask() override;  // messages: GetSupportedMessages
    // Before destruction (OnDestroy); a second call logs and does nothing.
    void WillDestroyComponent() override;  // lifecycle: OnWillBeDestroyed
    // StopAllCoroutines, then Behaviour's.
    void Deactivate(int operation) override;  // lifecycle
    // The passes' calls (lifecycle): as CallUpdateMethod(0), (2) and (1), for a behaviour in the pass's list,
    // which is enabled and on an active object.
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void AddToManager() override;       // lifecycle
    void RemoveFromManager() override;  // lifecycle
    // The GUI manager's event dispatch; whether the current event was used.
    virtual bool CallOnGUI(int layout, int skin);  // lifecycle

    // Behaviour part, "m_Script", "m_Name", then the script object's fields when there is one.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // ---- Binding a script ----
    // A changed reference rebuilds the binding (RebuildTransilInstance); an unchanged one only checks for a
    // missing script. `instance` is bound instead of a new script object when given.
    void AssignScript(PPtr<TransilScript> script, ScriptingObjectPtr instance = nullptr);
    // Releases the old binding, takes the cache of the script's class (or of `klass` without a script) and,
    // for a valid script type, binds `instance` or a new script object, whose constructor then runs.
    void SetScript(ScriptingClassPtr klass, ScriptingObjectPtr instance, TransilScript* script);
    // Through the class's registered script when there is a usable one, else from the class alone.
    void SetScriptClass(ScriptingClassPtr klass, ScriptingObjectPtr instance = nullptr);
    // A clone takes its source's script (or class).
    void CopyScriptFrom(const TransilBehaviour& source);
    // Leaves the managers when added, SetScript, joins them again; the added flag itself is kept. `script`
    // is the dereferenced m_Script, or null to build from the class alone.
    void RebuildTransilInstance(ScriptingClassPtr klass, ScriptingObjectPtr instance, TransilScript* script);
    // In play mode, without a class: "The referenced script on this Behaviour is missing!".
    void CheckScriptMissing();
    // For objects made by code: Reset, SmartReset, AwakeFromLoad(4).
    void ResetAndAwakeFromCode();
    // With a script instance and outside play mode: the script's Reset.
    void SmartReset();
    // The loader's first step, before SetScript and before any field is read: the stored reference alone.
    void SetScriptReferenceForLoad(PPtr<TransilScript> script);

    // ---- Queries ----
    PPtr<TransilScript> GetScript() const { return m_Script; }
    SInt32 GetScriptInstanceID() const { return m_Script.GetInstanceID(); }
    TransilScriptCache* GetScriptCache() const { return m_ScriptCache; }
    // The cache's method table; null while the script type is not valid.
    const ScriptMethodSlot* GetMethods() const { return m_Methods; }
    // The slot of the table (named slots, then 28 + message index); an empty slot without a table.
    const ScriptMethodSlot& GetMethod(int index) const;
    // The cache's class, or null.
    ScriptingClassPtr GetClass() const;
    // The cache's scriptType; -1 without a cache.
    int GetScriptType() const;
    // The script's class name and "Namespace.Class" (the name alone without a namespace), from the m_Script
    // object when it is loaded (never loading it: safe while loading), else the cache's class; "" for none.
    std::string GetScriptClassName() const;
    std::string GetScriptFullClassName() const;
    // The bound script object (the cached wrapper), or null.
    ScriptingObjectPtr GetInstance() const;
    // The script object exists and still points back at this object.
    bool IsInstanceAlive() const;

    bool GetAwakeCalled() const { return m_AwakeCalled; }
    bool GetStartCalled() const { return m_StartCalled; }
    bool GetUseGUILayout() const { return m_UseGUILayout; }
    bool GetDestroyStarted() const { return m_DestroyStarted; }

    // ---- Lifecycle and per-frame calls (TransilBehaviourLifecycle.cpp) ----
    // The stored asset of an unshared state machine behaviour: no script calls.
    bool IsScriptCallExempt() const;
    // Calls the per-frame method of the index, checking all that a pass's list vouches for.
    void CallUpdateMethod(int methodIndex);
    // Whether the pass of a per-frame method (kScriptUpdate, kScriptLateUpdate, kScriptFixedUpdate) calls this
    // behaviour: a behaviour sits in the pass of each such method its class has, unless its script marked the
    // method unused for this instance. Marking it unused leaves the pass at once (a pass under way no longer
    // reaches it); marking it used again joins the pass at the end of its execution order while the behaviour is
    // in its managers, as one enabled again does, else on its next join. A new script binding uses every method.
    // Other indices are ignored.
    void SetUpdateMethodUsed(int methodIndex, bool used);
    bool IsUpdateMethodUsed(int methodIndex) const;
    void CallAwake();
    void AddToUpdateLists();
    void AddImageAndAudioFilters();
    void SetAudioFilterBypass(bool bypass);
    AudioFilterDSP* GetOrCreateAudioFilterDSP();
    AudioFilterDSP* GetAudioFilterDSP();
    void CallOnRenderObject();
    void RenderImageFilter(RenderTexture* source, RenderTexture* destination);
    // The delayed-call callback that runs Main and Start once.
    static void DelayedStartCall(Object* behaviour, void* userData);
    // Before unused assets are unloaded: OnDisable for script assets; whether the script object still lives.
    bool CallOnDisableBeforeUnload();
    // Made on first use (by the GUI module's factory), kept until the destructor.
    ObjectGUIState* GetOrCreateGUIState();

    // ---- Script calls and messages (TransilBehaviourMessages.cpp) ----
    bool CallMethod(const ScriptMethodSlot& method);
    ScriptMethodSlot FindMethod(const char* name) const;
    ScriptMethodSlot FindMethod(const ScriptMessageName& name) const;
    bool CallMethodByName(const char* name);
    ScriptingObjectPtr CallMethodWithArgument(const ScriptMethodSlot& method, ScriptingObjectPtr argument,
                                              ScriptingExceptionPtr* exception);
    NativeCoroutine* CallMethodWithCoroutine(const ScriptMethodSlot& method, ScriptingObjectPtr argument);
    NativeCoroutine* TryCreateCoroutine(const ScriptMethodSlot& method, ScriptingObjectPtr result);
    int GetSupportedMessages();
    // The message handler of class 114 and its filter.
    static void HandleNotifyMessage(Object* receiver, int messageIndex, MessageData& data);
    static bool CanHandleNotifyMessage(Object* receiver, int messageIndex, MessageData& data);

    // ---- Coroutines (TransilBehaviourCoroutines.cpp) ----
    static NativeCoroutine* CreateCoroutine(TransilBehaviour& behaviour, ScriptingObjectPtr enumerator,
                                            const ScriptMethodSlot& method);
    ScriptingObjectPtr StartCoroutineAuto(ScriptingObjectPtr enumerator);
    NativeCoroutine* StartCoroutineByName(const char* name, ScriptingObjectPtr argument);
    void StopCoroutineByName(const char* name);
    void StopCoroutineViaEnumerator(ScriptingObjectPtr enumerator);
    void StopCoroutine(NativeCoroutine* coroutine);
    void StopAllCoroutines();
    void StopCoroutineRecord(NativeCoroutine* coroutine);
    // Hands the enumerator of each running coroutine to the visitor (the unused-asset sweep's reachability).
    void VisitCoroutineScriptObjects(void (*visit)(ScriptingObjectPtr object, void* userData), void* userData);

    // ---- Class start-up and clean-up ----
    // The message handler, the field renames and the enable-state animation binding.
    static void InitializeClass();
    // Frees the animation binding.
    static void CleanupClass();

private:
    // First and together, what every per-frame call reads (the pass is bound by reaching its behaviours): the
    // class's cache and table, then the flags.
    TransilScriptCache* m_ScriptCache;  // counted reference; null until a class is known
    const ScriptMethodSlot* m_Methods;  // the cache's table; null while the type is not valid

public:
    // ---- Fields the other files of the class work on ----
    bool m_AwakeCalled;     // Awake has run (or was attempted)
    bool m_StartCalled;     // Main / Start have run (or were attempted)
    bool m_UseGUILayout;    // read by the GUI manager's layout pass
    bool m_DestroyStarted;  // WillDestroyComponent has run
    // Bit i: the per-frame method of index i is marked unused for this instance (SetUpdateMethodUsed).
    UInt8 m_UnusedUpdateMethods;
    // Written when the behaviour joins or leaves a pass; the pass itself reads its own slots.
    BehaviourListNode m_UpdateNode;
    BehaviourListNode m_LateUpdateNode;
    BehaviourListNode m_FixedUpdateNode;
    // The head of the ring of running coroutines, oldest first; an empty ring points at itself.
    ListNode<NativeCoroutine> m_Coroutines;
    TransilBehaviourListNode m_GUINode;
    TransilBehaviourListNode m_RenderObjectNode;
    // The GUI state and the audio filter are types of optional modules: whoever makes one stores with it
    // the function that frees it.
    ObjectGUIState* m_GUIState;
    void (*m_GUIStateDeleter)(ObjectGUIState* state);
    AudioCustomFilter* m_AudioCustomFilter;
    void (*m_AudioCustomFilterDeleter)(AudioCustomFilter* filter);

private:
    void ReleaseScriptBinding();

    PPtr<TransilScript> m_Script;
    LabeledString m_Name;
};

// The wrapper binding of a script object to its engine object, under the object mutex: only when the object
// has no wrapper yet are the script object's instance ID and native pointer set and it becomes the wrapper.
// Whether this script object is now the object's wrapper.
bool BindScriptingObject(Object& object, ScriptingObjectPtr scriptObject);

// The types a script class requires on its game object (AttributeHelperEngine.GetRequiredComponents), or null.
ScriptingArrayPtr GetRequiredComponentsForClass(ScriptingClassPtr klass);

// The class's registration entry; its initialisation installs the object model's script behaviour hooks
// (Runtime/Objects/ScriptBehaviourHooks.h).
void RegisterTransilBehaviourClassLifecycle();

/*
 * Ties engine objects and class IDs to the classes and objects of the scripting runtime. Waking
 * the manager opens the named assemblies, looks up the common classes and methods in them, builds
 * the tables between class IDs and script classes, and then installs the log hooks; each step
 * relies on the ones before. The free functions below use those results to find the engine class
 * of a script class and to create the wrapper of an engine object. Threads the runtime did not
 * start are attached through a counter kept per thread. Only script references and assembly names
 * are stored: images and tables are built again on waking.
 */
#include "Runtime/Objects/TransilManager.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/Internal/SceneTransferHelpers.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/ScriptingBackendApi.h"
#include "Runtime/Objects/ScriptingStackTrace.h"
#include "Runtime/Objects/StoredArrayTransfer.h"

#include "Runtime/Foundation/Thread.h"

#include "Platform/Transil/Class.h"
#include "Platform/Transil/RuntimeApi.h"

#include <algorithm>
#include <cstring>

namespace {
// The script behaviour's class, defined above the object model.
constexpr int kTransilBehaviourClassID = 114;
}  // namespace

TransilManager* GetTransilManager() { return GetTransilManagerPtr(); }

ScriptingManager::ScriptingManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}
ScriptingManager::~ScriptingManager() = default;
void ScriptingManager::RebuildClassIDToScriptingClass() {}
bool ScriptingManager::ScriptingManagerQuery() const { return false; }

// Binary search over pairs that RebuildClassIDToScriptingClass leaves sorted by class pointer and
// free of duplicates; any other writer must keep that order. Only exact matches are listed, so a
// script subclass of an engine class gives -1.
int ScriptingManager::ClassIDForClass(ScriptingClassPtr klass) const
{
    auto found = std::lower_bound(m_ClassIDsByClass.begin(), m_ClassIDsByClass.end(), klass,
                                  [](const ClassAndID& entry, ScriptingClassPtr value) { return entry.klass < value; });
    if (found == m_ClassIDsByClass.end() || found->klass != klass)
        return -1;
    return found->classID;
}

ScriptingObjectPtr ScriptingManager::NewScriptingObject(ScriptingClassPtr klass) const
{
    return klass != nullptr ? ScriptingObjectNew(klass) : nullptr;
}

// The mutex guards the map, not the cache behind the returned pointer. Whoever destroys a cache
// must make sure that no caller still uses it.
TransilScriptCache* ScriptingManager::FindScriptCache(const std::string& key) const
{
    m_ScriptCacheMutex.Lock();
    auto found = m_ScriptCaches.find(key);
    TransilScriptCache* cache = found != m_ScriptCaches.end() ? found->second : nullptr;
    m_ScriptCacheMutex.Unlock();
    return cache;
}

// The first cache registered under a key wins. A caller must go on with the returned pointer, and
// if that is not its own cache, its own was not stored and is still its to dispose of.
TransilScriptCache* ScriptingManager::RegisterScriptCache(const std::string& key, TransilScriptCache* cache)
{
    m_ScriptCacheMutex.Lock();
    // Indexing adds a null entry for a new key, which is why null counts as free here.
    TransilScriptCache*& entry = m_ScriptCaches[key];
    if (entry == nullptr)
        entry = cache;
    TransilScriptCache* registered = entry;
    m_ScriptCacheMutex.Unlock();
    return registered;
}

// Removes the entry only while it still refers to this cache, so a caller whose cache lost the
// registration cannot remove the winner's. The cache itself is not deleted.
bool ScriptingManager::EraseScriptCache(const std::string& key, const TransilScriptCache* cache)
{
    m_ScriptCacheMutex.Lock();
    auto found = m_ScriptCaches.find(key);
    const bool erased = found != m_ScriptCaches.end() && found->second == cache;
    if (erased)
        m_ScriptCaches.erase(found);
    m_ScriptCacheMutex.Unlock();
    return erased;
}

TransilManager::TransilManager(MemoryLabel label, ObjectCreationMode mode)
    : ScriptingManager(label, mode),
      m_ExtractStringFromExceptionInternal(nullptr),
      m_PostprocessStacktrace(nullptr),
      m_SetProjectFolder(nullptr)
{
}

TransilManager::~TransilManager()
{
    // Takes out the hooks that AwakeFromLoad installed before the members are torn down, so later
    // log output no longer reaches them.
    SetLogPreprocessor(nullptr);
    SetLogCallback(nullptr);
    m_AssemblyImages.clear();
    m_AssemblyImages.shrink_to_fit();
    m_AssemblyNames.clear();
    m_AssemblyNames.shrink_to_fit();
}

void TransilManager::AwakeFromLoad(int)
{
    // The class look-ups below go through the context's script manager. A manager woken as it is loaded, before
    // the context pass has placed it, stands in its slot meanwhile so they find the assemblies it opens.
    ManagerContext& context = GetManagerContext();
    // Takes the slot only if it is empty, has a class assigned, and this manager is of that class
    // or derived from it. A manager already in place is not replaced.
    if (context.GetManager(ManagerContext::kTransilManager) == nullptr &&
        context.GetClassID(ManagerContext::kTransilManager) != -1 &&
        IsDerivedFromClassID(GetClassID(), context.GetClassID(ManagerContext::kTransilManager)))
        context.SetManager(ManagerContext::kTransilManager, this);

    // Assemblies: one image per name, null where the name is empty or the assembly does not open.
    m_AssemblyImages.clear();
    m_AssemblyImages.reserve(m_AssemblyNames.size());
    for (const LabeledString& name : m_AssemblyNames) {
        ScriptingImagePtr image = nullptr;
        if (!name.empty())
            image = RuntimeApi::OpenAssembly(RuntimeApi::GetCurrentDomain(), name.c_str());
        // A null is stored as well, so that an image keeps the index of its name. With the names
        // "A.dll", "" and "B.dll", the image of B stays at index 2.
        m_AssemblyImages.push_back(image);
    }

    FillCommonScriptingClasses(m_CommonClasses);
    m_ExtractStringFromExceptionInternal = m_CommonClasses.m_StackTraceUtility_ExtractStringFromExceptionInternal;
    m_PostprocessStacktrace = m_CommonClasses.m_StackTraceUtility_PostprocessStacktrace;
    m_SetProjectFolder = m_CommonClasses.m_StackTraceUtility_SetProjectFolder;

    // Must follow the opening of the assemblies, because it looks up each class through FindClass,
    // which searches those images.
    RebuildClassIDToScriptingClass();
    SetLogPreprocessor(ScriptingLogPreprocessor);
    SetLogCallback(ScriptingLogCallback);
}

// Null is turned away first: it would otherwise match the slot of an assembly that did not open
// and return that index.
int TransilManager::GetAssemblyIndex(ScriptingImagePtr image) const
{
    if (image == nullptr)
        return -1;
    for (size_t i = 0; i < m_AssemblyImages.size(); ++i) {
        if (m_AssemblyImages[i] == image)
            return static_cast<int>(i);
    }
    return -1;
}

// Null can mean two things: the index is out of range, or the assembly at that index did not open.
ScriptingImagePtr TransilManager::GetAssemblyImage(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_AssemblyImages.size())
        return nullptr;
    return m_AssemblyImages[index];
}

// The assembly name is ignored. The core image is searched first, then the assemblies in list
// order, so with equal names the earliest match wins.
ScriptingClassPtr TransilManager::FindClass(const char*, const char* nameSpace, const char* name) const
{
    if (nameSpace == nullptr || name == nullptr)
        return nullptr;
    if (ScriptingClassPtr klass = ScriptingClassFromName(Transil::Image::Core(), nameSpace, name))
        return klass;
    for (ScriptingImagePtr image : m_AssemblyImages) {
        if (ScriptingClassPtr klass = ScriptingClassFromName(image, nameSpace, name))
            return klass;
    }
    return nullptr;
}

// The answer may be the class of a base: RebuildClassIDToScriptingClass fills in the nearest one
// when an engine class has no script class of its own. Gaps between IDs hold null.
ScriptingClassPtr TransilManager::GetClassForClassID(int classID) const
{
    if (classID < 0 || static_cast<size_t>(classID) >= m_ClassIDToScriptingClass.size())
        return nullptr;
    return m_ClassIDToScriptingClass[classID];
}

// Builds both directions: class ID to the exact or nearest script class, and script class back to
// the one ID that matches it exactly.
void TransilManager::RebuildClassIDToScriptingClass()
{
    std::vector<SInt32> classIDs;
    FindAllDerivedClasses(0, classIDs, false);
    SInt32 largest = 0;
    for (SInt32 classID : classIDs)
        largest = classID > largest ? classID : largest;
    // The table is indexed by ID, so its size follows the largest ID and not the number of
    // classes: IDs 0, 1 and 116 need 117 entries.
    m_ClassIDToScriptingClass.assign(static_cast<size_t>(largest) + 1, nullptr);
    m_ClassIDsByClass.clear();

    ScriptingClassPtr objectClass = FindClass("VexilEngine.dll", "VexilEngine", "Object");
    // Without the script base class nothing can be matched. The tables are already reset, so
    // look-ups return null or -1 instead of old entries.
    if (objectClass == nullptr)
        return;
    // Finds the script class with the same name as the engine class, trying the main namespace
    // before the audio one. A class that merely shares the name but is not derived from the script
    // Object is rejected.
    auto exact = [&](int classID) -> ScriptingClassPtr {
        const char* name = ClassIDToName(classID);
        ScriptingClassPtr klass = FindClass("VexilEngine.dll", "VexilEngine", name);
        if (klass == nullptr)
            klass = FindClass("VexilEngine.dll", "VexilEngine.Audio", name);
        return klass != nullptr && ScriptingClassIsSubclassOf(klass, objectClass) ? klass : nullptr;
    };
    for (SInt32 classID : classIDs) {
        ScriptingClassPtr own = exact(classID);
        ScriptingClassPtr nearest = own;
        // Every base chain ends at Object (0); the step cap only guards a corrupt registry with a cycle.
        for (int id = classID, steps = 0; nearest == nullptr && id != 0 && steps < kClassCount; ++steps) {
            id = GetBaseClassID(id);
            nearest = exact(id);
        }
        m_ClassIDToScriptingClass[classID] = nearest;
        // Only an exact match goes into the reverse table. If the nearest one did too, a base
        // script class could be reported with the ID of a derived engine class.
        if (own != nullptr)
            m_ClassIDsByClass.push_back({own, classID});
    }
    // Equal classes must be adjacent for std::unique, and the stable sort keeps them in their
    // order from classIDs, so the first ID listed for a class is the one that survives.
    std::stable_sort(m_ClassIDsByClass.begin(), m_ClassIDsByClass.end(),
                     [](const ClassAndID& a, const ClassAndID& b) { return a.klass < b.klass; });
    m_ClassIDsByClass.erase(std::unique(m_ClassIDsByClass.begin(), m_ClassIDsByClass.end(),
                                        [](const ClassAndID& a, const ClassAndID& b) { return a.klass == b.klass; }),
                            m_ClassIDsByClass.end());
}

// ---- Common classes ----

ScriptingClassPtr RequireScriptingClass(const char* assembly, const char* nameSpace, const char* name)
{
    ScriptingClassPtr klass = FindScriptingClass(assembly, nameSpace, name);
    // A missing type is logged and null is returned, so callers must still cope with null.
    if (klass == nullptr)
        VEXIL_ERROR(FormatString("Unable to find type [%s]%s.%s", assembly, nameSpace, name).c_str());
    return klass;
}

ScriptingMethodPtr RequireScriptingMethod(const char* assembly, const char* nameSpace, const char* className,
                                          const char* methodName)
{
    ScriptingClassPtr klass = FindScriptingClass(assembly, nameSpace, className);
    ScriptingMethodPtr method = klass != nullptr ? FindScriptingMethod(klass, methodName, -1, 0) : nullptr;
    // One message covers both failures, a missing class and a missing method, as either leaves
    // method null.
    if (method == nullptr)
        VEXIL_ERROR(
            FormatString("Unable to find method %s in [%s]%s.%s", methodName, assembly, nameSpace, className).c_str());
    return method;
}

// Driven by a table: each entry names a class or a method and gives the byte offset of the field
// in common that receives it. The kind of entry must match the type of the field, since the raw
// copy bypasses type checking.
void FillCommonScriptingClasses(CommonScriptingClasses& common)
{
    size_t count = 0;
    const CommonScriptingEntry* entries = GetCommonScriptingEntries(count);
    char* base = reinterpret_cast<char*>(&common);
    for (size_t i = 0; i < count; ++i) {
        const CommonScriptingEntry& entry = entries[i];
        if (!entry.isMethod) {
            ScriptingClassPtr klass = entry.required
                                          ? RequireScriptingClass(entry.assembly, entry.nameSpace, entry.name)
                                          : FindScriptingClass(entry.assembly, entry.nameSpace, entry.name);
            // Copied even when null, so a class that was not found overwrites whatever an earlier
            // fill left in the field.
            std::memcpy(base + entry.offset, &klass, sizeof(klass));
            continue;
        }
        // "Class.Method": the class part names the class, the rest the method.
        const char* dot = std::strchr(entry.name, '.');
        const std::string className = dot != nullptr ? std::string(entry.name, dot) : std::string(entry.name);
        const char* methodName = dot != nullptr ? dot + 1 : "";
        ScriptingMethodPtr method = nullptr;
        // Required entries log an error when they are missing; optional ones silently stay null.
        if (entry.required) {
            method = RequireScriptingMethod(entry.assembly, entry.nameSpace, className.c_str(), methodName);
        } else if (ScriptingClassPtr klass = FindScriptingClass(entry.assembly, entry.nameSpace, className.c_str())) {
            method = FindScriptingMethod(klass, methodName, -1, 0);
        }
        std::memcpy(base + entry.offset, &method, sizeof(method));
    }
    common.m_SerializePrivateVariables = GetBuiltinScriptingClass("SerializePrivateVariables");
    common.m_FormerlySerializedAsAttribute = GetBuiltinScriptingClass("FormerlySerializedAsAttribute", true);
    // This and the next line read fields of common, so they have to come after the loop that fills
    // it by offset.
    common.m_EngineImage = ScriptingClassGetImage(common.m_Object);
    common.m_FloatArray = ScriptingArrayClassOf(common.m_System_Single, 1);
}

// ---- Engine classes of script classes and wrappers ----

int ClassIDForScriptingClass(ScriptingClassPtr klass)
{
    // Climbs from the class towards the script Object and returns the first ancestor whose name is
    // a registered engine class of the right kind. For a script class Player derived from
    // TransilBehaviour, "Player" names no engine class, so the next step tries its parent.
    const TransilManager* manager = GetTransilManager();
    if (manager == nullptr)
        return -1;
    const CommonScriptingClasses& common = manager->GetCommonClasses();
    if (common.m_Object == nullptr)
        return -1;
    // Bounded by the depth of the script class hierarchy.
    for (ScriptingClassPtr current = klass; current != nullptr; current = ScriptingClassGetParent(current)) {
        // Once a class is not derived from the script Object, none of its parents can be either,
        // so the climb ends early.
        if (!ScriptingClassIsSubclassOf(current, common.m_Object))
            return -1;
        const char* name = ScriptingClassGetName(current);
        // Scriptable objects share the engine class of script behaviours, so the name is replaced
        // before the look-up.
        if (current == common.m_ScriptableObject)
            name = "TransilBehaviour";
        const int classID = ClassNameToID(name);
        const bool isScript = ScriptingClassIsSubclassOf(current, common.m_TransilBehaviour) ||
                              ScriptingClassIsSubclassOf(current, common.m_ScriptableObject);
        // A script behaviour named like an engine class is not that engine class: the walk goes on to its
        // script base.
        if (classID >= 0 && GetClassRecord(classID) != nullptr &&
            IsDerivedFromClassID(classID, kTransilBehaviourClassID) == isScript)
            return classID;
    }
    return -1;
}

ScriptingObjectPtr GetOrCreateScriptingObject(Object* object)
{
    if (object == nullptr)
        return nullptr;
    // The common case takes no lock. A null here is only a hint, which is why the field is read
    // again under the mutex below.
    if (ScriptingObjectPtr existing = object->GetCachedScriptingObject())
        return existing;
    if (object->GetClassID() == kTransilBehaviourClassID)
        return nullptr;  // a behaviour's wrapper comes from its script when the behaviour is made
    // The wrapper is created before the mutex is taken, so the lock is not held while the runtime
    // allocates. The price is that a thread that loses the race has made one for nothing.
    ScriptingObjectPtr wrapper = CreateScriptingObjectForClassID(object->GetClassID());
    if (wrapper == nullptr)
        return nullptr;
    // Two threads may race to wrap one object: the first to bind wins and the other's object is dropped.
    LockObjectMutex();
    ScriptingObjectPtr bound = object->GetCachedScriptingObject();
    if (bound == nullptr) {
        // The wrapper gets its pointer and instance ID before the object refers to it, because the
        // unlocked read above can return it from then on.
        ScriptingObjectSetCachedPtr(wrapper, object);
        ScriptingObjectSetInstanceID(wrapper, object->GetInstanceID());
        object->SetCachedScriptingObject(wrapper);
        bound = wrapper;
    }
    UnlockObjectMutex();
    return bound;
}

// Keeps one wrapper per record through a handle that the caller stores, and replaces it when the
// old target is gone. No lock is taken, so calls for the same handle must not overlap.
ScriptingObjectPtr GetOrCreateHandleWrapper(void* record, ScriptingGCHandle& handle, ScriptingClassPtr klass)
{
    if (record == nullptr)
        return nullptr;
    if (handle != 0) {
        if (ScriptingObjectPtr target = ScriptingGCHandleGetTarget(handle))
            return target;
        ScriptingGCHandleFree(handle);
        // Cleared at once, so that the caller is not left with a freed handle if the creation
        // below fails.
        handle = 0;
    }
    ScriptingObjectPtr wrapper = ScriptingObjectNew(klass);
    if (wrapper == nullptr)
        return nullptr;
    handle = ScriptingGCHandleNew(wrapper);
    // m_Ptr, the first field of such wrappers.
    *reinterpret_cast<void**>(static_cast<char*>(static_cast<void*>(wrapper)) + 16) = record;
    return wrapper;
}

// ---- Foreign threads ----

namespace {
// Attachments nest: count is how many are open on this thread, and thread is set while count is
// above 0.
struct ThreadAttachment {
    int count = 0;
    ScriptingThreadPtr thread = nullptr;
};
thread_local ThreadAttachment t_Attachment;
}  // namespace

// Only the outermost call attaches. A nested one raises the count and returns the same thread,
// whatever domain it passes. Attaching twice takes two calls of DetachScriptingThread, and only
// the second really detaches.
ScriptingThreadPtr AttachScriptingThread(ScriptingDomainPtr domain)
{
    ThreadAttachment& attachment = t_Attachment;
    if (attachment.count == 0) {
        attachment.thread = RuntimeApi::AttachCurrentThread(domain != nullptr ? domain : RuntimeApi::GetRootDomain());
        // The count is still 0 after a failure, so the next call tries again and no detach is
        // owed.
        if (attachment.thread == nullptr)
            return nullptr;
    }
    ++attachment.count;
    return attachment.thread;
}

bool DetachScriptingThread()
{
    ThreadAttachment& attachment = t_Attachment;
    // A detach without a matching attach is refused, which keeps the count from going below 0.
    if (attachment.count == 0)
        return false;
    if (--attachment.count == 0) {
        RuntimeApi::DetachThread(attachment.thread);
        attachment.thread = nullptr;
    }
    return true;
}

// Does nothing on the main thread. Elsewhere m_Attached records whether the count was raised, so
// the destructor gives back exactly what was taken. As the count belongs to the thread, the scope
// must end on the thread it began on.
ScriptingThreadAttachScope::ScriptingThreadAttachScope()
    : m_Attached(!CurrentThreadIsMainThread() && AttachScriptingThread(RuntimeApi::GetRootDomain()) != nullptr)
{
}

ScriptingThreadAttachScope::~ScriptingThreadAttachScope()
{
    if (m_Attached)
        DetachScriptingThread();
}

namespace {

// One stored script reference: the transfer's persistent-pointer visit under the script class's type name.
// The script class itself lives with the script layer; the reference needs only its instance ID.
struct ScriptReference {
    SInt32 instanceID = 0;
    static const char* GetTypeString() { return "PPtr<TransilScript>"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.VisitPPtr(instanceID);
    }
};

// The stored "set": an array node like a vector's, elements in ascending order.
struct ScriptReferenceSet {
    std::vector<ScriptReference> elements;
    static const char* GetTypeString() { return "set"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferStoredArray(transfer, elements, [](TransferFunction& remap, ScriptReference& element) {
            remap.Transfer(element, CommonString(kCommonStringData));
        });
    }
};

}  // namespace

// One template serves writing, reading and remapping. The IDs pass through a temporary vector,
// because the elements of a sorted set cannot be changed in place.
template <class TransferFunction>
void TransilManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.DeclareVersion(2);

    ScriptReferenceSet scripts;
    // A plain read skips this copy, as its result comes from the stored data. A checked read needs
    // it: if the field is absent, the current IDs stay in the vector and are put back below.
    if constexpr (!TransferFunction::kIsReading || kIsCheckedReadKind<TransferFunction>) {
        // Written, visited, or kept when the stored data lacks the field.
        scripts.elements.reserve(m_Scripts.size());
        for (SInt32 instanceID : m_Scripts)
            scripts.elements.push_back({instanceID});
    }
    transfer.Transfer(scripts, "m_Scripts");
    // Plain writing leaves m_Scripts alone. After a read or remap the set is rebuilt, and IDs that
    // have become equal collapse into one.
    if constexpr (TransferFunction::kIsReading || kIsRemapKind<TransferFunction>) {
        // A remap that writes back may reorder the IDs: the set sorts them again.
        m_Scripts.clear();
        for (const ScriptReference& script : scripts.elements)
            m_Scripts.insert(script.instanceID);
    }

    // The order matters: the position of a name is the index that GetAssemblyImage takes. The
    // images follow from these names when the manager wakes.
    transfer.Transfer(m_AssemblyNames, "m_AssemblyNames");
}

VEXIL_IMPLEMENT_OBJECT_CLASS(TransilManager, 116, false)

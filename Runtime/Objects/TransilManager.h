#pragma once
// TransilManager: the global manager of the script layer. It holds the project's scripts and the names of
// the script assemblies, opens those assemblies when it awakes, looks up the script classes and methods the
// engine calls by name, and finds script classes for the bridge.
//
// It is the global manager of manager-context slot 5; GetTransilManager answers that slot.
#include "Runtime/Foundation/LabeledString.h"
#include "Runtime/Foundation/Mutex.h"
#include "Runtime/Objects/CommonScriptingClasses.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/ScriptingTypes.h"
#include "Runtime/Serialization/LabelAllocator.h"

#include <map>
#include <set>
#include <string>
#include <vector>

struct TransilScriptCache;

// The script layer's manager base: it appends two operations after GameManager's, the rebuild of the
// script class per class ID and a query that answers false. It connects engine classes with script classes:
// the common classes and methods looked up once by name, the engine class of exact script classes, and the
// registry of shared script caches.
class ScriptingManager : public GlobalGameManager {
public:
    ScriptingManager(MemoryLabel label, ObjectCreationMode mode);
    ~ScriptingManager() override;

    virtual void RebuildClassIDToScriptingClass();
    virtual bool ScriptingManagerQuery() const;

    const CommonScriptingClasses& GetCommonClasses() const { return m_CommonClasses; }
    CommonScriptingClasses& GetCommonClasses() { return m_CommonClasses; }
    // The class ID whose script class is exactly this class; -1 when none.
    int ClassIDForClass(ScriptingClassPtr klass) const;
    // A new zeroed object of the class (no constructor run); null for a null class.
    ScriptingObjectPtr NewScriptingObject(ScriptingClassPtr klass) const;

    // The registry of shared script caches, keyed by the class's full key ("image:namespace:name"): two
    // classes whose keys share a hash still get caches of their own. The loading thread builds caches while
    // the main thread does: every use of the registry and of the counts of registered caches happens under
    // GetScriptCacheMutex (recursive).
    TransilScriptCache* FindScriptCache(const std::string& key) const;
    // Enters the cache under the key unless a non-null cache is registered there; the cache registered after.
    TransilScriptCache* RegisterScriptCache(const std::string& key, TransilScriptCache* cache);
    // Removes the entry when it holds exactly this cache.
    bool EraseScriptCache(const std::string& key, const TransilScriptCache* cache);
    size_t GetScriptCacheCount() const { return m_ScriptCaches.size(); }
    Mutex& GetScriptCacheMutex() const { return m_ScriptCacheMutex; }

protected:
    // {class, class ID} of the exact script classes, sorted by class for ClassIDForClass.
    struct ClassAndID {
        ScriptingClassPtr klass;
        SInt32 classID;
    };
    std::vector<ClassAndID, LabelAllocator<ClassAndID, kMemScriptManager>> m_ClassIDsByClass;
    CommonScriptingClasses m_CommonClasses{};

private:
    std::map<std::string, TransilScriptCache*, std::less<std::string>,
             LabelAllocator<std::pair<const std::string, TransilScriptCache*>, kMemScriptManager>>
        m_ScriptCaches;
    mutable Mutex m_ScriptCacheMutex;
};

class TransilManager : public ScriptingManager {
    VEXIL_DECLARE_OBJECT_CLASS(TransilManager, ScriptingManager)
public:
    TransilManager(MemoryLabel label, ObjectCreationMode mode);
    // Removes the log preprocessor and frees both arrays.
    ~TransilManager() override;

    // Opens the assemblies, looks up the common classes and methods, rebuilds the script class per class ID
    // and installs the log preprocessor.
    void AwakeFromLoad(int awakeMode) override;

    // Index of an opened assembly image, -1 when it is not one of them.
    int GetAssemblyIndex(ScriptingImagePtr image) const;
    // Null for an index out of range or an assembly that did not open.
    ScriptingImagePtr GetAssemblyImage(int index) const;
    int GetAssemblyCount() const { return static_cast<int>(m_AssemblyImages.size()); }
    // The class by namespace and name: the core library, then every opened assembly in order.
    ScriptingClassPtr FindClass(const char* assembly, const char* nameSpace, const char* name) const;
    // The script class of the class ID: its own, or that of its nearest engine base that has one; null for an
    // unregistered class ID.
    ScriptingClassPtr GetClassForClassID(int classID) const;
    // The script class per class ID: the "VexilEngine" (or "VexilEngine.Audio") class named like the engine
    // class, when it derives from VexilEngine.Object, else its nearest base's; and the exact classes' IDs.
    void RebuildClassIDToScriptingClass() override;

    typedef std::set<SInt32, std::less<SInt32>, LabelAllocator<SInt32, kMemScriptManager>> ScriptSet;
    typedef std::vector<LabeledString, LabelAllocator<LabeledString, kMemScriptManager>> AssemblyNames;
    // The project's scripts (instance IDs of TransilScript objects, ascending).
    ScriptSet& GetScripts() { return m_Scripts; }
    AssemblyNames& GetAssemblyNames() { return m_AssemblyNames; }

    // Common methods of VexilEngine.StackTraceUtility, looked up when the manager awakes; null when missing.
    ScriptingMethodPtr GetExtractStringFromExceptionMethod() const { return m_ExtractStringFromExceptionInternal; }
    ScriptingMethodPtr GetPostprocessStacktraceMethod() const { return m_PostprocessStacktrace; }
    ScriptingMethodPtr GetSetProjectFolderMethod() const { return m_SetProjectFolder; }

    // Stored: "m_Scripts" (a "set" of "PPtr<TransilScript>") and "m_AssemblyNames" (a "vector" of "string").
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    ScriptSet m_Scripts;
    ScriptingMethodPtr m_ExtractStringFromExceptionInternal;
    ScriptingMethodPtr m_PostprocessStacktrace;
    ScriptingMethodPtr m_SetProjectFolder;
    AssemblyNames m_AssemblyNames;
    std::vector<ScriptingImagePtr, LabelAllocator<ScriptingImagePtr, kMemScriptManager>> m_AssemblyImages;
    std::vector<ScriptingClassPtr, LabelAllocator<ScriptingClassPtr, kMemScriptManager>> m_ClassIDToScriptingClass;
};

// The manager of manager-context slot 5, null while the slot is empty.
TransilManager* GetTransilManager();

// Fills every entry of the record by name; required entries that are missing are logged.
void FillCommonScriptingClasses(CommonScriptingClasses& common);
// The class, or null and "Unable to find type [assembly]namespace.name" logged.
ScriptingClassPtr RequireScriptingClass(const char* assembly, const char* nameSpace, const char* name);
// The method, or null and "Unable to find method m in [assembly]namespace.class" logged.
ScriptingMethodPtr RequireScriptingMethod(const char* assembly, const char* nameSpace, const char* className,
                                          const char* methodName);

// The class ID that instances of a script class are made of (114 for script behaviours and script assets),
// or -1 for a class that is not an engine object's.
int ClassIDForScriptingClass(ScriptingClassPtr klass);
// The script wrapper of a native object, made and bound on first request; null for null, for a script
// behaviour without one (it gets its wrapper from its script) and for a class without a script class.
ScriptingObjectPtr GetOrCreateScriptingObject(Object* object);
// The wrapper of a native record that is no engine object and keeps its wrapper through a GC handle: the
// handle's live target, else a new object of the class whose first field (m_Ptr) is the record.
ScriptingObjectPtr GetOrCreateHandleWrapper(void* record, ScriptingGCHandle& handle, ScriptingClassPtr klass);

// Attach bookkeeping for threads that call into scripts from outside: counted per thread, so nested attaches
// need as many detaches, and any number of threads may be attached at once. Attach gives the runtime's thread
// record (null when the runtime refused); detach is false for a thread this did not attach.
ScriptingThreadPtr AttachScriptingThread(ScriptingDomainPtr domain);
bool DetachScriptingThread();
// Attaches for its lifetime, except on the main thread.
class ScriptingThreadAttachScope {
public:
    ScriptingThreadAttachScope();
    ~ScriptingThreadAttachScope();
    ScriptingThreadAttachScope(const ScriptingThreadAttachScope&) = delete;
    ScriptingThreadAttachScope& operator=(const ScriptingThreadAttachScope&) = delete;

private:
    bool m_Attached;
};

#pragma once
// TransilManager: the global manager of the script layer. It holds the project's scripts and the names of
// the script assemblies, opens those assemblies when it awakes, looks up the script classes and methods the
// engine calls by name, and finds script classes for the bridge.
//
// It is the global manager of manager-context slot 5; GetTransilManager answers that slot.
#include "Runtime/Foundation/LabeledString.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/ScriptingTypes.h"
#include "Runtime/Serialization/LabelAllocator.h"

#include <set>
#include <vector>

// The script layer's manager base: it appends two operations after GameManager's, the rebuild of the
// script class per class ID and a query that answers false.
class ScriptingManager : public GlobalGameManager {
public:
    ScriptingManager(MemoryLabel label, ObjectCreationMode mode);
    ~ScriptingManager() override;

    virtual void RebuildClassIDToScriptingClass();
    virtual bool ScriptingManagerQuery() const;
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
    // The script class registered for exactly this class ID; null when none.
    ScriptingClassPtr GetClassForClassID(int classID) const;
    // The script class per class ID: the "VexilEngine" (or "VexilEngine.Audio") class named like the engine
    // class, when it derives from VexilEngine.Object.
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

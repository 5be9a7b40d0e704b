#pragma once
// TransilManager: the global manager of the script layer. It holds the project's scripts and the names of
// the script assemblies, opens those assemblies when it awakes, looks up the script classes and methods the
// engine calls by name, and finds script classes for the bridge.
//
// Until the game-manager bases and the manager context exist, the manager is a plain class: the one live
// instance registers itself on construction, and GetTransilManager answers it.
#include "Runtime/Foundation/LabeledString.h"
#include "Runtime/Objects/ScriptingTypes.h"
#include "Runtime/Serialization/LabelAllocator.h"

#include <set>
#include <vector>

class TransilManager {
public:
    TransilManager();
    // Removes the log preprocessor and frees both arrays.
    ~TransilManager();
    TransilManager(const TransilManager&) = delete;
    TransilManager& operator=(const TransilManager&) = delete;

    // Opens the assemblies, looks up the common classes and methods, rebuilds the script class per class ID
    // and installs the log preprocessor.
    void AwakeFromLoad(int awakeMode);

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
    void RebuildClassIDToScriptingClass();

    typedef std::set<SInt32, std::less<SInt32>, LabelAllocator<SInt32, kMemScriptManager>> ScriptSet;
    typedef std::vector<LabeledString, LabelAllocator<LabeledString, kMemScriptManager>> AssemblyNames;
    // The project's scripts (instance IDs of TransilScript objects, ascending).
    ScriptSet& GetScripts() { return m_Scripts; }
    AssemblyNames& GetAssemblyNames() { return m_AssemblyNames; }

    // Common methods of VexilEngine.StackTraceUtility, looked up when the manager awakes; null when missing.
    ScriptingMethodPtr GetExtractStringFromExceptionMethod() const { return m_ExtractStringFromExceptionInternal; }
    ScriptingMethodPtr GetPostprocessStacktraceMethod() const { return m_PostprocessStacktrace; }
    ScriptingMethodPtr GetSetProjectFolderMethod() const { return m_SetProjectFolder; }

private:
    ScriptSet m_Scripts;
    ScriptingMethodPtr m_ExtractStringFromExceptionInternal;
    ScriptingMethodPtr m_PostprocessStacktrace;
    ScriptingMethodPtr m_SetProjectFolder;
    AssemblyNames m_AssemblyNames;
    std::vector<ScriptingImagePtr, LabelAllocator<ScriptingImagePtr, kMemScriptManager>> m_AssemblyImages;
    std::vector<ScriptingClassPtr, LabelAllocator<ScriptingClassPtr, kMemScriptManager>> m_ClassIDToScriptingClass;
};

// The live manager, null when there is none.
TransilManager* GetTransilManager();

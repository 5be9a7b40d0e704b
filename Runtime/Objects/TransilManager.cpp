#include "Runtime/Objects/TransilManager.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/Internal/SceneTransferHelpers.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/ScriptingBackendApi.h"
#include "Runtime/Objects/ScriptingStackTrace.h"

#include "Platform/Transil/Class.h"
#include "Platform/Transil/RuntimeApi.h"

TransilManager* GetTransilManager() { return GetTransilManagerPtr(); }

ScriptingManager::ScriptingManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}
ScriptingManager::~ScriptingManager() = default;
void ScriptingManager::RebuildClassIDToScriptingClass() {}
bool ScriptingManager::ScriptingManagerQuery() const { return false; }

TransilManager::TransilManager(MemoryLabel label, ObjectCreationMode mode)
    : ScriptingManager(label, mode),
      m_ExtractStringFromExceptionInternal(nullptr),
      m_PostprocessStacktrace(nullptr),
      m_SetProjectFolder(nullptr)
{
}

TransilManager::~TransilManager()
{
    SetLogPreprocessor(nullptr);
    m_AssemblyImages.clear();
    m_AssemblyImages.shrink_to_fit();
    m_AssemblyNames.clear();
    m_AssemblyNames.shrink_to_fit();
}

void TransilManager::AwakeFromLoad(int)
{
    // Assemblies: one image per name, null where the name is empty or the assembly does not open.
    m_AssemblyImages.clear();
    m_AssemblyImages.reserve(m_AssemblyNames.size());
    for (const LabeledString& name : m_AssemblyNames) {
        ScriptingImagePtr image = nullptr;
        if (!name.empty())
            image = RuntimeApi::OpenAssembly(RuntimeApi::GetCurrentDomain(), name.c_str());
        m_AssemblyImages.push_back(image);
    }

    // The stack-trace methods the bridge calls; the rest of the common classes belong to the script layer's
    // manager part.
    ScriptingClassPtr stackTraceUtility = FindClass("VexilEngine.dll", "VexilEngine", "StackTraceUtility");
    m_ExtractStringFromExceptionInternal = FindScriptingMethod(stackTraceUtility, "ExtractStringFromExceptionInternal");
    m_PostprocessStacktrace = FindScriptingMethod(stackTraceUtility, "PostprocessStacktrace");
    m_SetProjectFolder = FindScriptingMethod(stackTraceUtility, "SetProjectFolder");

    RebuildClassIDToScriptingClass();
    SetLogPreprocessor(ScriptingLogPreprocessor);
}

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

ScriptingImagePtr TransilManager::GetAssemblyImage(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_AssemblyImages.size())
        return nullptr;
    return m_AssemblyImages[index];
}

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

ScriptingClassPtr TransilManager::GetClassForClassID(int classID) const
{
    if (classID < 0 || static_cast<size_t>(classID) >= m_ClassIDToScriptingClass.size())
        return nullptr;
    return m_ClassIDToScriptingClass[classID];
}

void TransilManager::RebuildClassIDToScriptingClass()
{
    std::vector<SInt32> classIDs;
    FindAllDerivedClasses(0, classIDs, false);
    SInt32 largest = 0;
    for (SInt32 classID : classIDs)
        largest = classID > largest ? classID : largest;
    m_ClassIDToScriptingClass.assign(static_cast<size_t>(largest) + 1, nullptr);

    ScriptingClassPtr objectClass = FindClass("VexilEngine.dll", "VexilEngine", "Object");
    if (objectClass == nullptr)
        return;
    for (SInt32 classID : classIDs) {
        const char* name = ClassIDToName(classID);
        ScriptingClassPtr klass = FindClass("VexilEngine.dll", "VexilEngine", name);
        if (klass == nullptr)
            klass = FindClass("VexilEngine.dll", "VexilEngine.Audio", name);
        if (klass != nullptr && ScriptingClassIsSubclassOf(klass, objectClass))
            m_ClassIDToScriptingClass[classID] = klass;
    }
}

namespace {

// One stored script reference: the transfer's persistent-pointer visit under the script class's type name.
// The script class itself lives with the script layer; the reference needs only its instance ID.
struct ScriptReference {
    SInt32 instanceID = 0;
    static const char* GetTypeString() { return "PPtr<TransilScript>"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) { transfer.VisitPPtr(instanceID); }
};

// The stored "set": an array node like a vector's, elements in ascending order.
struct ScriptReferenceSet {
    std::vector<ScriptReference> elements;
    static const char* GetTypeString() { return "set"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        if constexpr (kIsTypeTreeKind<TransferFunction>) {
            transfer.EnterArray(CommonString(kCommonStringArray), CommonString(kCommonStringArray), nullptr, 0);
            ScriptReference element;
            transfer.Transfer(element, CommonString(kCommonStringData));
            transfer.LeaveArray();
        } else if constexpr (kIsRemapKind<TransferFunction>) {
            for (ScriptReference& element : elements)
                transfer.Transfer(element, CommonString(kCommonStringData));
        } else {
            transfer.TransferSTLArray(elements);
        }
    }
};

}  // namespace

template <class TransferFunction>
void TransilManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.DeclareVersion(2);

    ScriptReferenceSet scripts;
    if constexpr (!TransferFunction::kIsReading || kIsCheckedReadKind<TransferFunction>) {
        // Written, visited, or kept when the stored data lacks the field.
        scripts.elements.reserve(m_Scripts.size());
        for (SInt32 instanceID : m_Scripts)
            scripts.elements.push_back({instanceID});
    }
    transfer.Transfer(scripts, "m_Scripts");
    if constexpr (TransferFunction::kIsReading || kIsRemapKind<TransferFunction>) {
        // A remap that writes back may reorder the IDs: the set sorts them again.
        m_Scripts.clear();
        for (const ScriptReference& script : scripts.elements)
            m_Scripts.insert(script.instanceID);
    }

    transfer.Transfer(m_AssemblyNames, "m_AssemblyNames");
}

VEXIL_IMPLEMENT_OBJECT_CLASS(TransilManager, 116, false)

/*
 * Keeps tables of assembly, namespace, class and method names that refer to one another by index,
 * and runs the script methods that two index lists pick from them. A list entry is resolved step
 * by step: method record, class record, assembly and namespace names, then the script class and
 * method looked up by name. An index outside its table is logged and its entry skipped, while a
 * name the lookup does not find is skipped without a message. The same tables pass through one
 * templated walk for reading, writing and type description, so the order of calls there is the
 * stored format.
 */
#include "Runtime/Player/Internal/RuntimeInitializeOnLoadManager.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/ScriptingBackendApi.h"
#include "Runtime/Transil/ScriptingInvocation.h"

#include <string>
#include <type_traits>

template <class TransferFunction>
void RuntimeInitializeOnLoadManager::ClassInfo::Transfer(TransferFunction& transfer)
{
    // The strings are the names under which a type tree lists the fields and a checked read finds
    // them, so renaming a member must leave its string alone.
    transfer.Transfer(m_AssemblyNameIndex, "m_AssemblyNameIndex");
    transfer.Transfer(m_NamespaceIndex, "m_NamespaceIndex");
    transfer.AlignTo4();
    transfer.Transfer(m_ClassName, "m_ClassName");
    transfer.AlignTo4();
    transfer.Transfer(m_NumOfMethods, "m_NumOfMethods");
    transfer.Transfer(m_MethodIndex, "m_MethodIndex");
    transfer.AlignTo4();
    // The flag takes one byte in the stream, so the alignment after it adds three bytes before the
    // next record begins.
    transfer.Transfer(m_IsVexilClass, "m_IsVexilClass");
    transfer.AlignTo4();
}

template <class TransferFunction>
void RuntimeInitializeOnLoadManager::ClassMethodInfo::Transfer(TransferFunction& transfer)
{
    // For class 0, "First" and order 5 the record is 20 bytes: the index, the length 5, five
    // characters, three bytes of padding and the order number.
    transfer.Transfer(m_ClassIndex, "m_ClassIndex");
    transfer.Transfer(m_MethodName, "m_MethodName");
    transfer.AlignTo4();
    // The run does not read this number; order comes only from the positions in the two index
    // lists.
    transfer.Transfer(m_OrderNumber, "m_OrderNumber");
    transfer.AlignTo4();
}

RuntimeInitializeOnLoadManager::RuntimeInitializeOnLoadManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode)
{
}

RuntimeInitializeOnLoadManager::~RuntimeInitializeOnLoadManager() = default;

template <class TransferFunction>
void RuntimeInitializeOnLoadManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // No object references: the remap walks the base only.
    if constexpr (!std::is_same_v<TransferFunction, PPtrRemapTransfer>) {
        transfer.DeclareVersion(1);
        transfer.Transfer(m_AssemblyNames, "m_AssemblyNames");
        transfer.Transfer(m_NamespaceNames, "m_NamespaceNames");
        transfer.AlignTo4();
        transfer.Transfer(m_ClassInfos, "m_ClassInfos");
        transfer.AlignTo4();
        transfer.Transfer(m_ClassMethodInfos, "m_ClassMethodInfos");
        transfer.AlignTo4();
        // No alignment call follows this list. Its four-byte elements need no padding, but an
        // added call would set the align flag on its type tree node.
        transfer.Transfer(m_VexilMethodExecutionOrders, "m_VexilMethodExecutionOrders");
        transfer.Transfer(m_MethodExecutionOrders, "m_MethodExecutionOrders");
        transfer.AlignTo4();
    }
}

void RuntimeInitializeOnLoadManager::RunInitializeOnLoadMethods()
{
    const ManagerArray<SInt32> engineList = m_VexilMethodExecutionOrders;
    RunMethodList(engineList);
    // Copied only after the engine pass, so changes that engine methods make to the game list take
    // effect in this run.
    const ManagerArray<SInt32> gameList = m_MethodExecutionOrders;
    RunMethodList(gameList);
}

// The loop walks the caller's list by reference, so the caller must pass storage that script code
// cannot change meanwhile.
void RuntimeInitializeOnLoadManager::RunMethodList(const ManagerArray<SInt32>& methodIndices)
{
    for (const SInt32 methodIndex : methodIndices) {
        // The build keeps every index inside its table; damaged data must not read past one.
        if (methodIndex < 0 || size_t(methodIndex) >= m_ClassMethodInfos.size()) {
            VEXIL_ERROR_OBJECT(
                ("RuntimeInitializeOnLoadManager: method index " + std::to_string(methodIndex) + " is out of range")
                    .c_str(),
                GetInstanceID());
            continue;
        }
        // This reference, and the one to the class record below, must not be used after Invoke,
        // since the script may resize the tables. They are fetched afresh for the next entry.
        const ClassMethodInfo& method = m_ClassMethodInfos[size_t(methodIndex)];
        if (method.m_ClassIndex < 0 || size_t(method.m_ClassIndex) >= m_ClassInfos.size()) {
            VEXIL_ERROR_OBJECT(("RuntimeInitializeOnLoadManager: class index " + std::to_string(method.m_ClassIndex) +
                                " of method " + std::string(method.m_MethodName.c_str()) + " is out of range")
                                   .c_str(),
                               GetInstanceID());
            continue;
        }
        const ClassInfo& info = m_ClassInfos[size_t(method.m_ClassIndex)];
        if (info.m_AssemblyNameIndex < 0 || size_t(info.m_AssemblyNameIndex) >= m_AssemblyNames.size() ||
            info.m_NamespaceIndex < 0 || size_t(info.m_NamespaceIndex) >= m_NamespaceNames.size()) {
            VEXIL_ERROR_OBJECT(("RuntimeInitializeOnLoadManager: name index of class " +
                                std::string(info.m_ClassName.c_str()) + " is out of range")
                                   .c_str(),
                               GetInstanceID());
            continue;
        }
        // The method's strings are copied: the invoked script code may reach the manager.
        const LabeledString assemblyName = m_AssemblyNames[size_t(info.m_AssemblyNameIndex)];
        const LabeledString namespaceName = m_NamespaceNames[size_t(info.m_NamespaceIndex)];
        const LabeledString className = info.m_ClassName;
        const LabeledString methodName = method.m_MethodName;

        ScriptingClassPtr klass = FindScriptingClass(assemblyName.c_str(), namespaceName.c_str(), className.c_str());
        if (klass == nullptr)
            continue;
        ScriptingInvocation invocation = ScriptingInvocation::FromMethodName(klass, methodName.c_str());
        if (invocation.method == nullptr)
            continue;
        invocation.objectInstanceID = GetInstanceID();
        // A script exception is logged and does not leave this call, so the loop carries on with
        // the next entry.
        invocation.Invoke();
    }
}

RuntimeInitializeOnLoadManager* GetRuntimeInitializeOnLoadManager()
{
    // The cast is unchecked, so the slot may hold only this type. An empty slot gives null.
    return static_cast<RuntimeInitializeOnLoadManager*>(
        GetManagerContext().GetManager(ManagerContext::kRuntimeInitializeOnLoadManager));
}

void RegisterRuntimeInitializeOnLoadManagerClassLifecycle()
{
    SetClassLifecycleCallbacks(RuntimeInitializeOnLoadManager::GetClassIDStatic(),
                               &RuntimeInitializeOnLoadManager::RegisterClass, nullptr, nullptr, nullptr);
}

// The ID must equal the one the manager context reports for this manager's slot.
VEXIL_IMPLEMENT_OBJECT_CLASS(RuntimeInitializeOnLoadManager, 300, false)

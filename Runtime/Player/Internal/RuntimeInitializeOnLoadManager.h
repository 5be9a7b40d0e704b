#pragma once
// RuntimeInitializeOnLoadManager: the global manager (class ID 300, manager-context slot 17) that the build
// fills with the static script methods to run once when the player starts, without any scene object asking
// for them. Two lists name the methods by index: the engine's list runs first, then the game's. The player
// runs them once, right after the first level has been loaded. Main thread.
#include "Runtime/Foundation/LabeledString.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Serialization/LabelAllocator.h"

#include <vector>

class RuntimeInitializeOnLoadManager : public GlobalGameManager {
    VEXIL_DECLARE_OBJECT_CLASS(RuntimeInitializeOnLoadManager, GlobalGameManager)
public:
    template <class T>
    using ManagerArray = std::vector<T, LabelAllocator<T, kMemManager>>;

    // A class that owns listed methods. Only the three names are used by the run; the rest is carried.
    struct ClassInfo {
        SInt32 m_AssemblyNameIndex = 0;  // into m_AssemblyNames
        SInt32 m_NamespaceIndex = 0;     // into m_NamespaceNames
        LabeledString m_ClassName;
        SInt32 m_NumOfMethods = 0;
        SInt32 m_MethodIndex = 0;
        bool m_IsVexilClass = false;

        static const char* GetTypeString() { return "ClassInfo"; }
        template <class TransferFunction>
        void Transfer(TransferFunction& transfer);
    };

    // One static method without parameters. m_OrderNumber is carried, not used: the lists give the order.
    struct ClassMethodInfo {
        SInt32 m_ClassIndex = 0;  // into m_ClassInfos
        LabeledString m_MethodName;
        SInt32 m_OrderNumber = 0;

        static const char* GetTypeString() { return "ClassMethodInfo"; }
        template <class TransferFunction>
        void Transfer(TransferFunction& transfer);
    };

    RuntimeInitializeOnLoadManager(MemoryLabel label, ObjectCreationMode mode);
    ~RuntimeInitializeOnLoadManager() override;

    // Runs a copy of the engine's list, then a copy of the game's, so a method that reaches the manager
    // cannot disturb the iteration.
    void RunInitializeOnLoadMethods();
    // Calls each listed method as a static call without arguments. A class or method the script runtime
    // does not know is skipped silently; a script exception is logged by the invocation and the list goes
    // on. An index outside its table (damaged data) is logged and skipped.
    void RunMethodList(const ManagerArray<SInt32>& methodIndices);

    ManagerArray<LabeledString>& GetAssemblyNames() { return m_AssemblyNames; }
    ManagerArray<LabeledString>& GetNamespaceNames() { return m_NamespaceNames; }
    ManagerArray<ClassInfo>& GetClassInfos() { return m_ClassInfos; }
    ManagerArray<ClassMethodInfo>& GetClassMethodInfos() { return m_ClassMethodInfos; }
    ManagerArray<SInt32>& GetVexilMethodExecutionOrders() { return m_VexilMethodExecutionOrders; }
    ManagerArray<SInt32>& GetMethodExecutionOrders() { return m_MethodExecutionOrders; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    ManagerArray<LabeledString> m_AssemblyNames;
    ManagerArray<LabeledString> m_NamespaceNames;
    ManagerArray<ClassInfo> m_ClassInfos;
    ManagerArray<ClassMethodInfo> m_ClassMethodInfos;
    ManagerArray<SInt32> m_VexilMethodExecutionOrders;  // the engine's list, run first
    ManagerArray<SInt32> m_MethodExecutionOrders;       // the game's list, run second
};

// The manager in manager-context slot 17; null when the start-up data held none.
RuntimeInitializeOnLoadManager* GetRuntimeInitializeOnLoadManager();

// Gives class ID 300 its register callback (no initialise, post-initialise or clean-up callbacks).
void RegisterRuntimeInitializeOnLoadManagerClassLifecycle();

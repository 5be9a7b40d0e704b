#include "Runtime/Foundation/InitCleanupHooks.h"

#include "Runtime/Foundation/Internal/InitCleanupHookTable.h"
#include "Runtime/Foundation/LogAssert.h"

bool InitCleanupHookTable::Register(void* object, InitCleanupFunction initialize, InitCleanupFunction cleanup,
                                    int order)
{
    if (m_Count >= kCapacity) {
        // Only counted here: during static initialisation the log cannot be used yet.
        ++m_Refused;
        return false;
    }
    m_Entries[m_Count] = Entry{order, initialize, cleanup, object, 0};
    ++m_Count;
    return true;
}

void InitCleanupHookTable::SortByOrder()
{
    // Insertion sort: no allocation, at most 100 entries, and it keeps registration order among equal orders.
    for (int i = 1; i < m_Count; ++i) {
        Entry entry = m_Entries[i];
        int j = i;
        for (; j > 0 && m_Entries[j - 1].order > entry.order; --j)
            m_Entries[j] = m_Entries[j - 1];
        m_Entries[j] = entry;
    }
}

void InitCleanupHookTable::ReportRefused()
{
    if (m_Refused == m_RefusedReported)
        return;
    VEXIL_ERROR(FormatString("Initialisation and clean-up hook table is full (%d entries): %d registration(s) refused",
                             kCapacity, m_Refused - m_RefusedReported)
                    .c_str());
    m_RefusedReported = m_Refused;
}

void InitCleanupHookTable::RunInit()
{
    SortByOrder();
    // The count is read again on every step: an initialiser may append hooks, which run in this same pass.
    for (int i = 0; i < m_Count; ++i) {
        Entry& entry = m_Entries[i];
        if (entry.initialize == nullptr || entry.done)
            continue;
        InitCleanupFunction initialize = entry.initialize;
        void* object = entry.object;
        initialize(object);
        m_Entries[i].done = 1;
    }
    ReportRefused();
}

void InitCleanupHookTable::RunCleanup()
{
    for (int i = m_Count - 1; i >= 0; --i) {
        if (m_Entries[i].cleanup != nullptr)
            m_Entries[i].cleanup(m_Entries[i].object);
    }
}

namespace {
constinit InitCleanupHookTable s_HookTable;
}

bool RegisterInitCleanupHook(void* object, InitCleanupFunction initialize, InitCleanupFunction cleanup, int order)
{
    return s_HookTable.Register(object, initialize, cleanup, order);
}

void RunRegisteredInitFunctions() { s_HookTable.RunInit(); }
void RunRegisteredCleanupFunctions() { s_HookTable.RunCleanup(); }

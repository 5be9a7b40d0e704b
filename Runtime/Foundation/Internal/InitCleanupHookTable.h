#pragma once
// The fixed table behind the init/clean-up hook functions; tests drive their own instance.
#include "Runtime/Foundation/InitCleanupHooks.h"

#include <cstdint>

class InitCleanupHookTable {
public:
    static constexpr int kCapacity = 100;

    struct Entry {
        int32_t order;
        InitCleanupFunction initialize;
        InitCleanupFunction cleanup;
        void* object;
        uint8_t done;
    };

    // Constant-initialised: a static instance is ready before any dynamic initialiser runs.
    constexpr InitCleanupHookTable() = default;

    bool Register(void* object, InitCleanupFunction initialize, InitCleanupFunction cleanup, int order);
    void RunInit();
    void RunCleanup();

    int GetCount() const { return m_Count; }
    int GetRefusedCount() const { return m_Refused; }
    const Entry& GetEntry(int index) const { return m_Entries[index]; }

private:
    void SortByOrder();
    void ReportRefused();

    int32_t m_Count = 0;
    int32_t m_Refused = 0;          // registrations turned away because the table was full
    int32_t m_RefusedReported = 0;  // of those, how many were already logged
    Entry m_Entries[kCapacity] = {};
};

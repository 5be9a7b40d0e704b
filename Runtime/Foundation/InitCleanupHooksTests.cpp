#include "Runtime/Foundation/InitCleanupHooks.h"
#include "Runtime/Foundation/Internal/InitCleanupHookTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {
// Each hook's object is a Probe that records into a shared log: "i<name>" for init, "c<name>" for clean-up.
struct Probe {
    std::string* log;
    const char* name;
    InitCleanupHookTable* table;  // for hooks that register more hooks
    struct Probe* child;
};

void Init(void* object)
{
    Probe* p = static_cast<Probe*>(object);
    *p->log += std::string("i") + p->name;
}
void Cleanup(void* object)
{
    Probe* p = static_cast<Probe*>(object);
    *p->log += std::string("c") + p->name;
}
void InitAndRegisterChild(void* object)
{
    Init(object);
    Probe* p = static_cast<Probe*>(object);
    p->table->Register(p->child, Init, Cleanup, -5);
}
}  // namespace

TEST(InitCleanupHookTable, LowerOrdersInitialiseFirstAndCleanUpLast)
{
    InitCleanupHookTable table;
    std::string log;
    Probe a{&log, "A"}, b{&log, "B"}, c{&log, "C"};
    table.Register(&a, Init, Cleanup, 1);
    table.Register(&b, Init, Cleanup, 0);
    table.Register(&c, Init, Cleanup, 0);
    table.RunInit();
    EXPECT_EQ(log, "iBiCiA");
    log.clear();
    table.RunCleanup();
    EXPECT_EQ(log, "cAcCcB");
}

TEST(InitCleanupHookTable, HookRegisteredByAnInitialiserRunsInTheSamePass)
{
    InitCleanupHookTable table;
    std::string log;
    Probe child{&log, "K"};
    Probe parent{&log, "P", &table, &child};
    table.Register(&parent, InitAndRegisterChild, Cleanup, 0);
    table.RunInit();
    // The child's lower order does not move it ahead within the pass that registered it.
    EXPECT_EQ(log, "iPiK");
    EXPECT_EQ(table.GetCount(), 2);
}

TEST(InitCleanupHookTable, SecondRunCallsOnlyNewHooks)
{
    InitCleanupHookTable table;
    std::string log;
    Probe a{&log, "A"}, b{&log, "B"};
    table.Register(&a, Init, Cleanup, 0);
    table.RunInit();
    table.Register(&b, Init, Cleanup, 0);
    log.clear();
    table.RunInit();
    EXPECT_EQ(log, "iB");
}

TEST(InitCleanupHookTable, NullFunctionsAreSkippedAndCleanupIgnoresDoneFlags)
{
    InitCleanupHookTable table;
    std::string log;
    Probe a{&log, "A"}, b{&log, "B"}, c{&log, "C"};
    table.Register(&a, nullptr, Cleanup, 0);
    table.Register(&b, Init, nullptr, 0);
    table.Register(&c, Init, Cleanup, 0);
    // Clean-ups run even though no initialiser ever ran.
    table.RunCleanup();
    EXPECT_EQ(log, "cCcA");
    log.clear();
    table.RunInit();
    EXPECT_EQ(log, "iBiC");
}

TEST(InitCleanupHookTable, RegistrationBeyondCapacityIsRefusedWithoutTouchingMemory)
{
    // A canary right behind the table catches any write past its last entry.
    struct Guarded {
        InitCleanupHookTable table;
        unsigned char canary[64];
    };
    Guarded guarded;
    std::memset(guarded.canary, 0xA5, sizeof guarded.canary);
    std::string log;
    Probe probe{&log, "x"};
    for (int i = 0; i < InitCleanupHookTable::kCapacity; ++i)
        ASSERT_TRUE(guarded.table.Register(&probe, Init, nullptr, 0));
    EXPECT_FALSE(guarded.table.Register(&probe, Init, Cleanup, 0));
    EXPECT_FALSE(guarded.table.Register(&probe, Init, Cleanup, 0));
    EXPECT_EQ(guarded.table.GetCount(), InitCleanupHookTable::kCapacity);
    EXPECT_EQ(guarded.table.GetRefusedCount(), 2);
    for (unsigned char byte : guarded.canary)
        ASSERT_EQ(byte, 0xA5);
    // The full table still runs (and logs the refusals) normally.
    guarded.table.RunInit();
    EXPECT_EQ(log.size(), 2u * InitCleanupHookTable::kCapacity);
}

namespace {
int s_StaticHookRuns = 0;
void CountStaticHook(void* object) { ++*static_cast<int*>(object); }
// Registered from a static initialiser, before main and any allocator set-up.
const bool s_StaticHookRegistered = RegisterInitCleanupHook(&s_StaticHookRuns, CountStaticHook, nullptr, 0);
}  // namespace

TEST(InitCleanupHooks, HookRegisteredDuringStaticInitialisationRunsOnce)
{
    EXPECT_TRUE(s_StaticHookRegistered);
    RunRegisteredInitFunctions();
    RunRegisteredInitFunctions();
    EXPECT_EQ(s_StaticHookRuns, 1);
}

// libFuzzer target of a Meadow snapshot and state (Tools/RunFuzzer.sh MeadowSnapshotFuzzer builds and runs it): the
// run of MeadowSnapshotRun.h with 0 workers. Whatever the bytes: no crash, and no non-finite number in a record
// handed to the engine.
#include "Packages/Meadow/Fuzz/MeadowSnapshotRun.h"
#include "Runtime/ScriptingBindings/TestSupport/ScriptEngineStart.h"

#include "Platform/Transil/Threading.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool started = [] {
        StartScriptEngine();
        Transil::ThreadPool::SetWorkerCount(0);
        auto* manager = Transil::New<Meadow::MeadowC>();
        Transil::GCHandleNew(manager);
        manager->isReady = true;
        Meadow::Store(Meadow::MeadowC::reference, manager);
        return true;
    }();
    (void)started;
    if (!Meadow::Fuzz::RunSnapshot(data, size))
        __builtin_trap();
    return 0;
}

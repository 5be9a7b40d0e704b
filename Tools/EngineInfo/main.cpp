// Starts the engine foundation the way the engine's pre-initialisation does (main thread, allocators, the
// main thread's temporary stack, the file system registry, the initialisation hooks), exercises the
// temporary and job allocators from worker threads, prints the memory overview and shuts down in reverse.
// Stands in as the main program until the player exists.
#include "Runtime/Foundation/CommandLine.h"
#include "Runtime/Foundation/FileSystem.h"
#include "Runtime/Foundation/InitCleanupHooks.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/Foundation/MemorySystem.h"
#include "Runtime/Foundation/Thread.h"

#include <cstring>
#include <string>

namespace {
void* WorkerBody(void*)
{
    for (int i = 0; i < 1000; ++i) {
        void* scratch = MallocWithLabel(4096, 16, kMemTempAlloc);
        void* shared = MallocWithLabel(256, 16, kMemTempJobAlloc);
        memset(scratch, 0, 4096);
        memset(shared, 0, 256);
        FreeWithLabel(shared, kMemTempJobAlloc);
        FreeWithLabel(scratch, kMemTempAlloc);
    }
    return nullptr;
}
}  // namespace

int main(int argc, char** argv)
{
    SetMainThreadID(CurrentThreadID());
    MemorySystem::Get().InitializeThreadTempAllocator(0);
    CreateFileSystemRegistry();
    RunRegisteredInitFunctions();
    ParseCommandLine(argc, argv);

    VEXIL_LOG("EngineInfo: engine foundation started");
    const char* names[] = {"VexilWorker", "VexilWorker", "AsyncReadManager", "WebStreamDecompression"};
    Thread workers[4];
    for (int i = 0; i < 4; ++i) {
        workers[i].SetName(names[i]);
        if (!workers[i].Run(&WorkerBody, nullptr))
            return 1;
    }
    for (Thread& worker : workers)
        worker.WaitForExit();
    MemorySystem::Get().EndOfFrame(0);

    std::string overview;
    MemorySystem::Get().PrintOverview(overview);
    ConsolePrintf("%s", overview.c_str());

    RunRegisteredCleanupFunctions();
    DestroyFileSystemRegistry();
    MemorySystem::Get().EndOfFrame(1);
    MemorySystem::Get().ReleaseThreadTempAllocator();
    return 0;
}

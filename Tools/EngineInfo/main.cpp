// Starts the engine foundation (memory system, logging, a worker thread), prints the memory overview and stops.
// Stands in as the main program until the player exists.
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/Foundation/Thread.h"

#include <cstring>

namespace {
void* WorkerBody(void*)
{
    void* block = MallocWithLabel(4096, 16, kMemTempAlloc);
    memset(block, 0, 4096);
    FreeWithLabel(block, kMemTempAlloc);
    return nullptr;
}
}  // namespace

int main(int argc, char** argv)
{
    LogString("EngineInfo: starting the engine foundation");
    Thread worker;
    worker.SetName("VexilWorker");
    if (!worker.Run(&WorkerBody, nullptr))
        return 1;
    worker.WaitForExit();
    LogString("EngineInfo: done");
    return 0;
}
